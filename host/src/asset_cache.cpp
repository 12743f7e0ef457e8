/*
 * Builds this build's entity tags and checks them against an If-None-Match header.
 */
#include "asset_cache.h"

#include "fnv1a.h"
#include "asset_build_id.h"  // made by the build from the asset blob: ZELU_ASSET_BUILD_ID

#include <cstdint>
#include <cstdio>

namespace zelu {

std::string asset_etag(std::string_view variant) {
    // The tag is quoted. With an empty variant it is the build id alone; otherwise it is the id, a
    // dash and the variant's FNV-1a hash as 16 lowercase hex digits.
    std::string tag = std::string("\"") + ZELU_ASSET_BUILD_ID;
    if (!variant.empty()) {
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv1a(variant)));
        tag += '-';
        tag += hex;
    }
    return tag + '"';
}

bool etag_matches(std::string_view if_none_match, std::string_view etag) {
    while (!if_none_match.empty()) {
        const auto cut = if_none_match.find(',');
        auto candidate = if_none_match.substr(0, cut);
        if_none_match = cut == std::string_view::npos ? std::string_view() : if_none_match.substr(cut + 1);
        const auto first = candidate.find_first_not_of(" \t");
        if (first == std::string_view::npos) continue;
        // Each comma-separated item is trimmed of spaces and tabs, and a weak "W/" prefix is
        // dropped, so W/"x" matches "x"; blank items are skipped.
        candidate = candidate.substr(first, candidate.find_last_not_of(" \t") + 1 - first);
        if (candidate.substr(0, 2) == "W/") candidate.remove_prefix(2);
        if (candidate == "*" || candidate == etag) return true;
    }
    return false;
}

}  // namespace zelu
