// A small baseline JPEG encoder (one grey channel, the standard Huffman tables) for the
// benchmark snapshot: its pictures must be real pictures a browser decodes, with the entropy
// of real JPEG data, and each one different.

const ZIGZAG = [0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,
  7, 14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53,
  60, 61, 54, 47, 55, 62, 63];

const LUMINANCE = [16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56,
  14, 17, 22, 29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92,
  49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99];

const DC_BITS = [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0];
const DC_VALUES = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11];
const AC_BITS = [0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d];
const AC_VALUES = [
  0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07,
  0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0,
  0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28,
  0x29, 0x2a, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49,
  0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69,
  0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89,
  0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7,
  0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5,
  0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2,
  0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8,
  0xf9, 0xfa];

// Canonical Huffman codes: symbol -> [code, length].
function huffmanCodes(bits, values) {
  const codes = new Map();
  let code = 0;
  let k = 0;
  for (let length = 1; length <= 16; length += 1) {
    for (let i = 0; i < bits[length - 1]; i += 1) codes.set(values[k++], [code++, length]);
    code <<= 1;
  }
  return codes;
}
const DC_CODES = huffmanCodes(DC_BITS, DC_VALUES);
const AC_CODES = huffmanCodes(AC_BITS, AC_VALUES);

const COS = Array.from({ length: 64 }, (_, i) => {
  const x = i >> 3;
  const u = i & 7;
  return Math.cos(((2 * x + 1) * u * Math.PI) / 16) * (u === 0 ? Math.SQRT1_2 : 1) / 2;
});

function forwardDct(block) {
  const rows = new Float64Array(64);
  for (let y = 0; y < 8; y += 1) {
    for (let u = 0; u < 8; u += 1) {
      let sum = 0;
      for (let x = 0; x < 8; x += 1) sum += block[y * 8 + x] * COS[x * 8 + u];
      rows[y * 8 + u] = sum;
    }
  }
  const out = new Float64Array(64);
  for (let u = 0; u < 8; u += 1) {
    for (let v = 0; v < 8; v += 1) {
      let sum = 0;
      for (let y = 0; y < 8; y += 1) sum += rows[y * 8 + u] * COS[y * 8 + v];
      out[v * 8 + u] = sum;
    }
  }
  return out;
}

class BitWriter {
  constructor() {
    this.bytes = [];
    this.buffer = 0;
    this.count = 0;
  }

  write(code, length) {
    for (let i = length - 1; i >= 0; i -= 1) {
      this.buffer = (this.buffer << 1) | ((code >> i) & 1);
      this.count += 1;
      if (this.count === 8) {
        this.bytes.push(this.buffer);
        if (this.buffer === 0xff) this.bytes.push(0); // byte stuffing
        this.buffer = 0;
        this.count = 0;
      }
    }
  }

  flush() {
    if (this.count > 0) this.write((1 << (8 - this.count)) - 1, 8 - this.count);
  }
}

const magnitude = (value) => (value === 0 ? 0 : 32 - Math.clz32(Math.abs(value)));
const bitsOf = (value, size) => (value < 0 ? value + (1 << size) - 1 : value);

// Encodes `pixels` (width x height grey levels, 0-255) as a baseline JPEG of `quality` 1-100.
export function encodeGreyJpeg(pixels, width, height, quality = 75) {
  const scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
  const table = LUMINANCE.map((q) => Math.min(255, Math.max(1, Math.floor((q * scale + 50) / 100))));
  const out = [0xff, 0xd8, 0xff, 0xe0, 0, 16, 0x4a, 0x46, 0x49, 0x46, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0];
  out.push(0xff, 0xdb, 0, 67, 0, ...ZIGZAG.map((i) => table[i]));
  out.push(0xff, 0xc0, 0, 11, 8, height >> 8, height & 255, width >> 8, width & 255, 1, 1, 0x11, 0);
  out.push(0xff, 0xc4, 0, 3 + 16 + DC_VALUES.length, 0x00, ...DC_BITS, ...DC_VALUES);
  out.push(0xff, 0xc4, 0, 3 + 16 + AC_VALUES.length, 0x10, ...AC_BITS, ...AC_VALUES);
  out.push(0xff, 0xda, 0, 8, 1, 1, 0, 0, 63, 0);
  const writer = new BitWriter();
  const block = new Float64Array(64);
  const quantised = new Int32Array(64);
  let previousDc = 0;
  for (let by = 0; by < height; by += 8) {
    for (let bx = 0; bx < width; bx += 8) {
      for (let y = 0; y < 8; y += 1) {
        for (let x = 0; x < 8; x += 1) {
          const px = Math.min(width - 1, bx + x);
          const py = Math.min(height - 1, by + y);
          block[y * 8 + x] = pixels[py * width + px] - 128;
        }
      }
      const coefficients = forwardDct(block);
      for (let k = 0; k < 64; k += 1) quantised[k] = Math.round(coefficients[ZIGZAG[k]] / table[ZIGZAG[k]]);
      const dc = quantised[0] - previousDc;
      previousDc = quantised[0];
      const dcSize = magnitude(dc);
      writer.write(...DC_CODES.get(dcSize));
      if (dcSize) writer.write(bitsOf(dc, dcSize), dcSize);
      let zeros = 0;
      for (let k = 1; k < 64; k += 1) {
        const value = quantised[k];
        if (value === 0) {
          zeros += 1;
          continue;
        }
        while (zeros > 15) {
          writer.write(...AC_CODES.get(0xf0));
          zeros -= 16;
        }
        const size = magnitude(value);
        writer.write(...AC_CODES.get((zeros << 4) | size));
        writer.write(bitsOf(value, size), size);
        zeros = 0;
      }
      if (zeros > 0) writer.write(...AC_CODES.get(0x00));
    }
  }
  writer.flush();
  return Buffer.from([...out, ...writer.bytes, 0xff, 0xd9]);
}

// A deterministic pseudo-random source (mulberry32).
export function randomSource(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// A picture like a photographed page: soft shapes over a gradient, with grain. Each seed
// gives a different picture.
export function photoLike(seed, width, height) {
  const random = randomSource(seed);
  const pixels = new Uint8Array(width * height);
  const shapes = Array.from({ length: 6 + Math.floor(random() * 6) }, () => ({
    x: random() * width, y: random() * height, r: 10 + random() * width / 3, level: random() * 160 - 80,
  }));
  const gx = random() * 2 - 1;
  const gy = random() * 2 - 1;
  const grain = 18 + random() * 14;
  const field = new Float32Array(width * height);
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) field[y * width + x] = 128 + gx * (x - width / 2) * 0.4 + gy * (y - height / 2) * 0.4;
  }
  for (const shape of shapes) {
    for (let y = Math.max(0, Math.floor(shape.y - shape.r)); y < Math.min(height, shape.y + shape.r); y += 1) {
      for (let x = Math.max(0, Math.floor(shape.x - shape.r)); x < Math.min(width, shape.x + shape.r); x += 1) {
        const d = Math.sqrt((x - shape.x) ** 2 + (y - shape.y) ** 2);
        if (d < shape.r) field[y * width + x] += shape.level * (1 - d / shape.r);
      }
    }
  }
  for (let i = 0; i < field.length; i += 1) {
    pixels[i] = Math.max(0, Math.min(255, Math.round(field[i] + (random() - 0.5) * grain)));
  }
  return pixels;
}
