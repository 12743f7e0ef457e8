// Build-time tool: draws one of our SVG drawings into the form a file of the program needs,
// chosen by the output's extension:
//   .rgba  raw straight-alpha RGBA, `width` pixels square (the window icon)
//   .png   PNG with transparency kept
//   .jpg   JPEG on white
// A width of 0 keeps the drawing's own size.
#include "picture.hpp"
#include "read_file.hpp"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool ends_with(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "zelu-render-svg: %s\n", message.c_str());
    return 1;
}

// Cairo keeps native-endian premultiplied ARGB words; files want straight RGBA bytes.
std::vector<unsigned char> straight_rgba(cairo_surface_t* surface) {
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    std::vector<unsigned char> rgba;
    rgba.reserve(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned int word;
            std::memcpy(&word, pixels + y * stride + x * 4, 4);
            const unsigned int a = word >> 24;
            auto straight = [a](unsigned int c) { return static_cast<unsigned char>(a ? (c * 255 + a / 2) / a : 0u); };
            rgba.push_back(straight((word >> 16) & 0xff));
            rgba.push_back(straight((word >> 8) & 0xff));
            rgba.push_back(straight(word & 0xff));
            rgba.push_back(static_cast<unsigned char>(a));
        }
    }
    return rgba;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: zelu-render-svg <drawing.svg> <width, 0 for its own> <output.rgba|.png|.jpg>\n");
        return 2;
    }
    const std::string input = argv[1];
    int width = std::atoi(argv[2]);
    const std::string output = argv[3];

    const std::optional<std::string> text = zelu::content::read_file(input);
    if (!text) return fail("cannot read " + input);

    if (ends_with(output, ".jpg")) {
        std::string problem;
        const auto jpeg = zelu::content::svg_to_jpeg(*text, width > 0 ? width : zelu::content::picture_width, problem);
        if (!jpeg) return fail(input + ": " + problem);
        std::ofstream(output, std::ios::binary) << jpeg->bytes;
        return 0;
    }

    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text->data()), text->size(), &error);
    if (!handle) return fail(input + ": " + (error ? error->message : "not an SVG drawing"));
    double own_width = 0, own_height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &own_width, &own_height) || own_width <= 0)
        own_width = own_height = 256;
    const bool square = ends_with(output, ".rgba");
    if (width <= 0) width = static_cast<int>(std::lround(own_width));
    const int height = square ? width : static_cast<int>(std::lround(width * own_height / own_width));

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, double(width), double(height)};
    if (!rsvg_handle_render_document(handle, cr, &viewport, &error))
        return fail(input + ": " + (error ? error->message : "cannot draw"));
    cairo_surface_flush(surface);

    int status = 0;
    if (square) {
        const auto rgba = straight_rgba(surface);
        std::ofstream out(output, std::ios::binary);
        out.write(reinterpret_cast<const char*>(rgba.data()), static_cast<std::streamsize>(rgba.size()));
        if (!out) status = fail("cannot write " + output);
    } else if (ends_with(output, ".png")) {
        if (cairo_surface_write_to_png(surface, output.c_str()) != CAIRO_STATUS_SUCCESS)
            status = fail("cannot write " + output);
    } else {
        status = fail("unknown output kind: " + output);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return status;
}
