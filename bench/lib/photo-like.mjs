// Pictures for the benchmark snapshot: real JPEGs a browser decodes, with the entropy of real
// photographs, each one different. The encoding is jpeg-js's.
import jpeg from 'jpeg-js';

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

// `photoLike(seed, ...)` as a JPEG of `quality` 1-100 (grey, in jpeg-js's colour encoding).
export function photoLikeJpeg(seed, width, height, quality) {
  const grey = photoLike(seed, width, height);
  const rgba = Buffer.alloc(width * height * 4, 255);
  for (let i = 0; i < grey.length; i += 1) rgba.fill(grey[i], i * 4, i * 4 + 3);
  return jpeg.encode({ data: rgba, width, height }, quality).data;
}
