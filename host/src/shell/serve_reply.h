// What the loopback server answers to one request, worked out without a socket: the lookup
// chain, the bridge put into views, and the encoding the client asked for.
#pragma once

#include "../asset_store.h"

#include <string>
#include <string_view>

namespace zelu {

struct ServeReply {
    int status = 200;
    std::string content_type;
    std::string content_encoding;  // "br" or empty
    std::string body;
    std::string etag;  // the cache validator (asset_cache.h); empty for a failure
};

// Whether an Accept-Encoding value takes Brotli: "br" with a q-value above zero, or, when "br"
// is not named, "*" with one. Names and parameters are case-insensitive.
bool accepts_brotli(std::string_view accept_encoding);

// The answer to a GET of `target` (path with an optional query). Views get `bridge_script`
// first in their head. A request whose If-None-Match names the answer's tag gets 304 and no
// body. A stored file that cannot be decoded is answered with 500 and one line on standard
// error naming it.
ServeReply answer_request(const AssetStore& store, const std::string& bridge_script, std::string_view target,
                          std::string_view accept_encoding, std::string_view if_none_match = {});

}  // namespace zelu
