// What the loopback servers answer to one request, worked out without a socket: the methods
// served, the lookup chain, the bridge put into views, the encoding the client asked for and
// the headers every answer carries. Each platform's server only carries these out.
#pragma once

#include "../asset_store.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelu {

struct ServeReply {
    int status = 200;
    std::string content_type;
    std::string content_encoding;  // "br" or empty
    std::string body;
    std::string etag;  // the cache validator (asset_cache.h); empty for a failure
};

// What a client without Brotli is told where the program cannot decode its streams.
inline constexpr const char* needs_brotli_text =
    "This program sends its files Brotli-compressed: open it in Microsoft Edge, Google Chrome or Chromium.\n";

// The header lines of an answer besides its length: type, encoding, Vary, Cache-Control, and
// Allow on a 405.
std::vector<std::pair<std::string, std::string>> reply_headers(const ServeReply& reply);

// Whether an Accept-Encoding value takes Brotli: "br" with a q-value above zero, or, when "br"
// is not named, "*" with one. Names and parameters are case-insensitive.
bool accepts_brotli(std::string_view accept_encoding);

// The answer to a request for `target` (path with an optional query): 405 for methods other
// than GET and HEAD (a HEAD is answered as a GET; the server leaves the body out). Views get
// `bridge_script` first in their head. A request whose If-None-Match names the answer's tag gets
// 304 and no body. A client that does not take Brotli gets the files decoded where the build
// reads every stream, and 406 with needs_brotli_text where it does not. A stored file that
// cannot be decoded is answered with 500 and one line on standard error naming it.
ServeReply answer_request(const AssetStore& store, const std::string& bridge_script, std::string_view target,
                          std::string_view accept_encoding, std::string_view method = "GET",
                          std::string_view if_none_match = {});

}  // namespace zelu
