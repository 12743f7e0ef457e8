/*
 * Works out the whole answer to one loopback request. The method is checked, the path is resolved
 * with its query cut off, the encoding is chosen from Accept-Encoding and a tag is built from the
 * edition, the encoding and the bridge. A matching If-None-Match ends the request there with 304.
 * Otherwise the body is either the stored Brotli stream passed through, or the decoded file, with
 * the bridge put in for views, compressed again at quality 5 when the client takes Brotli.
 * reply_headers turns the result into header lines.
 */
#include "serve_reply.h"

#include "../asset_cache.h"
#include "../brotli_codec.h"

#include <cctype>
#include <cstdlib>
#include <iostream>

namespace zelu {
namespace {

// Only spaces and tabs count as padding here.
std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The q-value of one element's parameters ("q=0.5"); 1 when absent, 0 when unreadable.
double q_value(std::string_view parameters) {
    // Parameters are split on ';' and the first q= parameter decides. For example, "level=1;
    // q=0.5" gives 0.5, "q=abc" gives 0 and "q=1.5" gives 0.
    while (!parameters.empty()) {
        const auto cut = parameters.find(';');
        const auto parameter = trim(parameters.substr(0, cut));
        parameters = cut == std::string_view::npos ? std::string_view() : parameters.substr(cut + 1);
        if (parameter.size() < 2 || lower(parameter.substr(0, 2)) != "q=") continue;
        const std::string number(trim(parameter.substr(2)));
        char* end = nullptr;
        const double q = std::strtod(number.c_str(), &end);
        // The negated range test also turns a NaN into 0. Trailing characters such as "0.5x" leave
        // *end pointing at them and are refused.
        if (number.empty() || *end != '\0' || !(q >= 0 && q <= 1)) return 0;
        return q;
    }
    return 1;
}

// The bridge goes first in the document's head so it runs before any script of the view.
std::string with_bridge(std::string html, const std::string& script) {
    const std::string tag = "<script>" + script + "</script>";
    const auto head = html.find("<head>");
    // The search is case-sensitive, so a "<HEAD>" counts as absent and the script then goes before
    // the whole document.
    if (head == std::string::npos) return tag + html;
    // Six is the length of "<head>", so the tag lands right after the opening tag.
    return html.insert(head + 6, tag);
}

ServeReply text_reply(int status, const char* text) {
    return ServeReply{status, "text/plain", "", text, ""};
}

}  // namespace

bool accepts_brotli(std::string_view accept_encoding) {
    double brotli = -1;
    double any = -1;
    while (!accept_encoding.empty()) {
        const auto cut = accept_encoding.find(',');
        const auto element = accept_encoding.substr(0, cut);
        accept_encoding = cut == std::string_view::npos ? std::string_view() : accept_encoding.substr(cut + 1);
        const auto semicolon = element.find(';');
        const std::string coding = lower(trim(element.substr(0, semicolon)));
        const double q = semicolon == std::string_view::npos ? 1 : q_value(element.substr(semicolon + 1));
        if (coding == "br") brotli = q;
        if (coding == "*") any = q;
    }
    // When "br" is named, its own q decides and "*" is ignored. "gzip, br;q=0" gives false, and
    // "*;q=0.1" gives true. An empty header leaves both at -1 and gives false. A coding named
    // twice keeps its last q.
    return brotli >= 0 ? brotli > 0 : any > 0;
}

std::vector<std::pair<std::string, std::string>> reply_headers(const ServeReply& reply) {
    std::vector<std::pair<std::string, std::string>> headers{{"Content-Type", reply.content_type}};
    if (!reply.content_encoding.empty()) headers.emplace_back("Content-Encoding", reply.content_encoding);
    if (reply.status == 405) headers.emplace_back("Allow", "GET, HEAD");
    headers.emplace_back("Vary", "Accept-Encoding");
    // A failure is never kept.
    headers.emplace_back("Cache-Control", reply.etag.empty() ? "no-store" : asset_cache_control);
    if (!reply.etag.empty()) headers.emplace_back("ETag", reply.etag);
    return headers;
}

ServeReply answer_request(const AssetStore& store, const std::string& bridge_script, std::string_view target,
                          std::string_view accept_encoding, std::string_view method, std::string_view if_none_match) {
    if (method != "GET" && method != "HEAD") return text_reply(405, "only GET is served here\n");
    // The query and fragment are cut before the lookup. A path the store cannot resolve gets 404.
    const auto key = store.resolve(target.substr(0, target.find_first_of("?#")));
    if (!key) return text_reply(404, "not found\n");
    ServeReply reply;
    reply.content_type = content_type_for(*key);
    // rfind at position 0 is a starts-with test, so "text/html; charset=utf-8" also counts as a
    // view.
    const bool is_html = reply.content_type.rfind("text/html", 0) == 0;
    // A client that takes Brotli gets the store's own stream as it is: no decoding here, no
    // compressing on the way out. Views are decoded to put the bridge in, then compressed again.
    const bool brotli = accepts_brotli(accept_encoding);
    // 406 is given only in a build that cannot decode stored streams. Elsewhere a client without
    // Brotli is served decoded files.
    if (!brotli && !blob::decodes_every_stream) return text_reply(406, needs_brotli_text);
    if (brotli) reply.content_encoding = "br";
    // The tag differs between Brotli and plain answers, and for views it follows the bridge script
    // too. A cached copy is thus never reused across an edition, an encoding or a bridge change.
    reply.etag = asset_etag(store.edition_variant() + reply.content_encoding + (is_html ? bridge_script : ""));
    // A 304 carries only the tag: no type, encoding or body.
    if (etag_matches(if_none_match, reply.etag)) return ServeReply{304, "", "", "", reply.etag};
    if (brotli && !is_html) {
        // The stored compressed bytes go out untouched.
        reply.body = std::string(store.compressed(*key));
        return reply;
    }
    auto bytes = store.read(*key);
    if (!bytes) {
        std::cerr << "zelu-primary: the stored file " << *key << " cannot be decoded\n";
        return text_reply(500, "the stored file cannot be read\n");
    }
    reply.body = is_html ? with_bridge(std::move(*bytes), bridge_script) : std::move(*bytes);
    // Only views reach here with Brotli, after the bridge was put into their decoded text.
    if (brotli) reply.body = blob::compress(reply.body, 5);
    return reply;
}

}  // namespace zelu
