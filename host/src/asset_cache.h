// What the web engine may keep of the assets it is served, the same in the window and on
// loopback. The assets cannot change within one build, so every answer names the build in an
// entity tag and says "no-cache": the engine keeps the file and the code it compiled from it,
// asks again with the tag before using them, and the same build answers "not modified".
#pragma once

#include <string>
#include <string_view>

namespace zelu {

inline constexpr const char* asset_cache_control = "no-cache";

// The entity tag of an answer of this build. `variant` tells apart answers of one path that
// differ within the build (the content coding, the bridge a view carries); empty for none.
std::string asset_etag(std::string_view variant);

// Whether an If-None-Match value names `etag`: "*", or a list with `etag` in it, a weak one
// ("W/") included.
bool etag_matches(std::string_view if_none_match, std::string_view etag);

}  // namespace zelu
