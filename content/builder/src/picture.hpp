// Our SVG drawings become JPEG pictures carried in the class record as data addresses.
#pragma once

#include <optional>
#include <string>

namespace zelu::content {

struct Jpeg {
    std::string bytes;
    int width = 0;
    int height = 0;
};

constexpr int picture_width = 400;

// Draws an SVG document `width` pixels wide, its height in proportion, on a white background,
// and encodes it as JPEG. When the SVG cannot be drawn, gives nothing and says why in `problem`.
std::optional<Jpeg> svg_to_jpeg(const std::string& svg, int width, std::string& problem);

// "data:image/jpg;base64,..." - the form the views expect in `imgs`.
std::string jpeg_data_address(const std::string& jpeg_bytes);

}  // namespace zelu::content
