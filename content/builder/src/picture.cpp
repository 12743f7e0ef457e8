#include "picture.hpp"

#include <cairo.h>
#include <glib.h>
#include <librsvg/rsvg.h>

#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cmath>
#include <memory>
#include <vector>

#include <jpeglib.h>

namespace zelu::content {

namespace {

constexpr int jpeg_quality = 82;
constexpr int tallest_picture = 4000;

// The drawing's own size, from width/height or, failing that, its viewBox.
bool intrinsic_size(RsvgHandle* handle, double& w, double& h) {
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) && w > 0 && h > 0) return true;
    gboolean has_viewbox = FALSE;
    RsvgRectangle viewbox{};
    rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr, &has_viewbox, &viewbox);
    if (!has_viewbox || viewbox.width <= 0 || viewbox.height <= 0) return false;
    w = viewbox.width;
    h = viewbox.height;
    return true;
}

struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void jump_out(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1);
}

// Encodes rows of 8-bit RGB.
bool encode_jpeg(const std::vector<unsigned char>& rgb, int width, int height, std::string& out) {
    jpeg_compress_struct info{};
    JpegFailure failure{};
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = jump_out;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(failure.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, jpeg_quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(&rgb[info.next_scanline * static_cast<std::size_t>(width) * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    out.assign(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return true;
}

}  // namespace

std::optional<Jpeg> svg_to_jpeg(const std::string& svg, int width, std::string& problem) {
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error), g_object_unref);
    if (!handle) {
        problem = std::string("not a drawable SVG: ") + (error ? error->message : "unknown error");
        if (error) g_error_free(error);
        return std::nullopt;
    }
    double w = 0, h = 0;
    if (!intrinsic_size(handle.get(), w, h)) {
        problem = "the SVG has neither a size nor a viewBox";
        return std::nullopt;
    }
    const int height = static_cast<int>(std::lround(width * h / w));
    if (height < 1 || height > tallest_picture) {
        problem = "the SVG's proportions give a picture " + std::to_string(height) + " pixels high";
        return std::nullopt;
    }

    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
        problem = std::string("the SVG cannot be drawn: ") + (error ? error->message : "unknown error");
        if (error) g_error_free(error);
        return std::nullopt;
    }
    cairo_surface_flush(surface.get());

    // Cairo's RGB24 pixels are native-endian 32-bit words 0x00RRGGBB.
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            unsigned char* px = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            px[0] = (row[x] >> 16) & 255;
            px[1] = (row[x] >> 8) & 255;
            px[2] = row[x] & 255;
        }
    }
    Jpeg jpeg{{}, width, height};
    if (!encode_jpeg(rgb, width, height, jpeg.bytes)) {
        problem = "JPEG encoding failed";
        return std::nullopt;
    }
    return jpeg;
}

std::string jpeg_data_address(const std::string& jpeg_bytes) {
    const std::unique_ptr<gchar, decltype(&g_free)> base64(
        g_base64_encode(reinterpret_cast<const guchar*>(jpeg_bytes.data()), jpeg_bytes.size()), g_free);
    return std::string("data:image/jpg;base64,") + base64.get();
}

}  // namespace zelu::content
