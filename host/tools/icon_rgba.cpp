// Build-time tool: draws an SVG at a square size and writes the raw, straight-alpha RGBA
// bytes that the window icon is made from.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: zelu-icon-rgba <icon.svg> <size> <output.rgba>\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(argv[1], &error);
    if (!handle) {
        std::fprintf(stderr, "zelu-icon-rgba: %s\n", error ? error->message : "cannot read the SVG");
        return 1;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, double(size), double(size)};
    if (!rsvg_handle_render_document(handle, cr, &viewport, &error)) {
        std::fprintf(stderr, "zelu-icon-rgba: %s\n", error ? error->message : "cannot draw the SVG");
        return 1;
    }
    cairo_surface_flush(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<unsigned char> rgba;
    rgba.reserve(std::size_t(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Cairo keeps native-endian premultiplied ARGB words.
            const auto* p = pixels + y * stride + x * 4;
            const unsigned int word = p[0] | (p[1] << 8) | (p[2] << 16) | (unsigned(p[3]) << 24);
            const unsigned int a = word >> 24;
            auto straight = [a](unsigned int c) { return a ? (c * 255 + a / 2) / a : 0u; };
            rgba.push_back(static_cast<unsigned char>(straight((word >> 16) & 0xff)));
            rgba.push_back(static_cast<unsigned char>(straight((word >> 8) & 0xff)));
            rgba.push_back(static_cast<unsigned char>(straight(word & 0xff)));
            rgba.push_back(static_cast<unsigned char>(a));
        }
    }
    FILE* out = std::fopen(argv[3], "wb");
    if (!out || std::fwrite(rgba.data(), 1, rgba.size(), out) != rgba.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "zelu-icon-rgba: cannot write %s\n", argv[3]);
        return 1;
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return 0;
}
