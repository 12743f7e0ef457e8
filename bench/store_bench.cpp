// Asset store costs, as ratios measured in one run:
//  - serving every asset through the store (lookup chain, decoding, content type) against
//    Brotli decoding the same streams directly;
//  - the program file's size against the sum of the compressed assets it carries.
#include "asset_store.h"

#include <brotli/decode.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

template <typename Work>
double timed(Work work) {
    const auto start = Clock::now();
    work();
    return seconds_since(start);
}

}  // namespace

int main(int argc, char** argv) {
    const auto& store = zelu::AssetStore::builtin();
    const auto keys = store.keys();
    std::vector<std::size_t> sizes;
    std::size_t compressed_total = 0, plain_total = 0, sink = 0;
    for (const auto& key : keys) {
        sizes.push_back(store.read(key)->size());
        compressed_total += store.compressed_size(key);
        plain_total += sizes.back();
    }

    auto decode_all = [&] {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const auto stream = store.compressed(keys[i]);
            std::string out(sizes[i], '\0');
            std::size_t size = out.size();
            BrotliDecoderDecompress(stream.size(), reinterpret_cast<const std::uint8_t*>(stream.data()), &size,
                                    reinterpret_cast<std::uint8_t*>(out.data()));
            sink += size;
        }
    };
    auto serve_all = [&] {
        for (const auto& key : keys) sink += store.serve(key)->bytes.size();
    };
    // Rounds alternate between the two so both see the same machine; the best of each counts.
    double decode_only = 1e9, through_store = 1e9;
    for (int round = 0; round < 9; ++round) {
        decode_only = std::min(decode_only, timed(decode_all));
        through_store = std::min(through_store, timed(serve_all));
    }

    std::printf("assets: %zu entries, %.1f MB plain, %.1f MB compressed\n", keys.size(), plain_total / 1e6,
                compressed_total / 1e6);
    std::printf(
        "serve every asset through the store: %.1f ms; Brotli decoding the same streams: %.1f ms; "
        "ratio %.2fx (goal <= 1.20x)\n",
        through_store * 1e3, decode_only * 1e3, through_store / decode_only);
    if (argc > 1) {
        const auto program = std::filesystem::file_size(argv[1]);
        const double budget = 1.1 * compressed_total + 2e6;
        std::printf(
            "program file: %.2f MB; compressed assets: %.2f MB; ratio %.2fx; "
            "budget 1.1x + 2 MB = %.2f MB (%s)\n",
            program / 1e6, compressed_total / 1e6, double(program) / compressed_total, budget / 1e6,
            program <= budget ? "within" : "over");
    }
    return sink == 0;  // keeps the work from being optimised away
}
