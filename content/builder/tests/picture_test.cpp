// SVG drawings become JPEG data addresses that decode to a picture of the right size.
#include "picture.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>

#include <memory>
#include <vector>

namespace zelu::content {
namespace {

// A decoded picture as tightly packed RGB rows, three bytes per pixel, top row first.
struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    std::array<int, 3> at(int x, int y) const {
        // The row index is widened to size_t before multiplying; pixel (100, 100) of a 400-wide
        // picture starts at byte (100 × 400 + 100) × 3 = 120300.
        const auto* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

// Decodes JPEG bytes from memory with libjpeg. The standard error manager ends the process on a
// fatal error rather than returning, so corrupt bytes end the whole test run instead of failing
// one expectation.
Decoded decode_jpeg(const std::string& bytes) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    // Set after the header is read and before decompression starts, so any source colour space
    // comes out as RGB.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    Decoded d;
    d.width = static_cast<int>(info.output_width);
    d.height = static_cast<int>(info.output_height);
    d.rgb.resize(static_cast<std::size_t>(d.width) * d.height * 3);
    // Each call decodes one scanline straight into its row of the buffer and advances
    // output_scanline.
    while (info.output_scanline < info.output_height) {
        unsigned char* row = &d.rgb[static_cast<std::size_t>(info.output_scanline) * d.width * 3];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return d;
}

// JPEG is lossy, so each channel may differ by up to 24 from the intended colour.
void expect_near(std::array<int, 3> got, std::array<int, 3> want, const char* where) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 24) << where << " channel " << i;
}

// The viewBox is 200 by 100, and at the expected 400-pixel width the scale is 2, giving 200 pixels
// of height. The red square covers x 0 to 200, so (100, 100) is red and (300, 100) lies in the
// undrawn half.
TEST(Picture, SvgRoundTripsToAJpegDataAddressOfTheRightSize) {
    // Left half red, right half left transparent: it must come out white.
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 100">
        <rect x="0" y="0" width="100" height="100" fill="#ff0000"/></svg>)";
    std::string problem;
    const auto jpeg = svg_to_jpeg(svg, picture_width, problem);
    ASSERT_TRUE(jpeg.has_value()) << problem;

    const std::string address = jpeg_data_address(jpeg->bytes);
    const std::string prefix = "data:image/jpg;base64,";
    ASSERT_EQ(address.rfind(prefix, 0), 0u);
    gsize size = 0;
    // g_base64_decode returns a newly allocated buffer; the unique_ptr frees it with g_free.
    const std::unique_ptr<guchar, decltype(&g_free)> decoded(g_base64_decode(address.c_str() + prefix.size(), &size),
                                                             g_free);
    const std::string bytes(reinterpret_cast<const char*>(decoded.get()), size);
    EXPECT_EQ(bytes, jpeg->bytes);
    ASSERT_GE(bytes.size(), 3u);
    // Every JPEG begins with the FF D8 start-of-image marker, followed by the FF of the next
    // marker.
    EXPECT_EQ(bytes.substr(0, 3), std::string("\xFF\xD8\xFF"));

    const Decoded picture = decode_jpeg(bytes);
    EXPECT_EQ(picture.width, 400);
    EXPECT_EQ(picture.height, 200);
    expect_near(picture.at(100, 100), {255, 0, 0}, "inside the red square");
    expect_near(picture.at(300, 100), {255, 255, 255}, "transparent area");
}

// Width 50 scaled to 400 is a factor of 8, so the height of 150 becomes 1200 and the circle's
// centre (25, 75) lands at (200, 600).
TEST(Picture, SizeComesFromWidthAndHeightWhenThereIsNoViewBox) {
    std::string problem;
    const auto jpeg = svg_to_jpeg(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="50" height="150"><circle cx="25" cy="75" r="20" fill="blue"/></svg>)",
        picture_width, problem);
    ASSERT_TRUE(jpeg.has_value()) << problem;
    const Decoded picture = decode_jpeg(jpeg->bytes);
    EXPECT_EQ(picture.width, 400);
    EXPECT_EQ(picture.height, 1200);
    expect_near(picture.at(200, 600), {0, 0, 255}, "centre of the circle");
}

// Only the start of each problem text is fixed. A 10 by 1000 viewBox at 400 pixels wide would be
// 40000 pixels high, and that is refused.
TEST(Picture, DrawingsThatCannotBeUsedSayWhy) {
    const struct {
        const char* svg;
        const char* problem_start;
    } cases[] = {
        {"<svg this is not xml", "not a drawable SVG"},
        {R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="10" height="10"/></svg>)",
         "the SVG has neither a size nor a viewBox"},
        {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 1000"/>)",
         "the SVG's proportions give a picture 40000 pixels high"},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_FALSE(svg_to_jpeg(c.svg, picture_width, problem).has_value()) << c.svg;
        EXPECT_EQ(problem.rfind(c.problem_start, 0), 0u) << problem;
    }
}

// Empty input gives the bare prefix; three bytes make four characters, two bytes take one '=' and
// four bytes take two. The last case is built with an explicit length so its zero bytes are kept.
TEST(Picture, DataAddressCarriesEveryByteWithPadding) {
    const struct {
        std::string bytes;
        const char* base64;
    } cases[] = {
        {"", ""},
        {"Man", "TWFu"},
        {"Ma", "TWE="},
        {std::string("\xFF\0\xD8\0", 4), "/wDYAA=="},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jpeg_data_address(c.bytes), std::string("data:image/jpg;base64,") + c.base64) << c.base64;
}

}  // namespace
}  // namespace zelu::content
