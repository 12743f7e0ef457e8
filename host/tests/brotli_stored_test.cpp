/*
 * Tests store_uncompressed, which wraps bytes in a Brotli stream of uncompressed meta-blocks, and
 * read_uncompressed, which accepts only such streams.
 */
#include "brotli_codec.h"
#include "brotli_stored.h"

#include <gtest/gtest.h>

#include <string>

using zelu::blob::read_uncompressed;
using zelu::blob::store_uncompressed;

// Sizes around the meta-block limit (64 KiB) and the empty file.
TEST(StoredBrotli, EveryDecoderReadsItAndItReadsItselfBack) {
    // The sizes sit on both sides of 65536, so larger inputs need several meta-blocks; 0 covers
    // the empty stream.
    for (std::size_t size : {0u, 1u, 65535u, 65536u, 65537u, 200000u}) {
        std::string bytes(size, '\0');
        // A fixed filler pattern that varies from byte to byte.
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131) ^ (i >> 8));
        const std::string stream = store_uncompressed(bytes);
        EXPECT_EQ(zelu::blob::decompress(stream, size), bytes) << size;  // the Brotli library
        EXPECT_EQ(read_uncompressed(stream), bytes) << size;
    }
}

TEST(StoredBrotli, OtherStreamsAreNotTakenForStoredOnes) {
    const std::string text = "<html><head></head><body>a view, compressed for real</body></html>";
    const std::string stored = store_uncompressed(text);
    // A really compressed stream, a cut stream, trailing bytes and an empty input all give
    // nullopt.
    EXPECT_EQ(read_uncompressed(zelu::blob::compress(text, 5)), std::nullopt);
    EXPECT_EQ(read_uncompressed(stored.substr(0, stored.size() - 1)), std::nullopt);  // no closing block
    EXPECT_EQ(read_uncompressed(stored.substr(0, 10)), std::nullopt);                 // cut in a block
    EXPECT_EQ(read_uncompressed(stored + "x"), std::nullopt);                         // bytes after the end
    EXPECT_EQ(read_uncompressed(""), std::nullopt);
}
