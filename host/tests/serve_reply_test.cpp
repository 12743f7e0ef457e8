#include "asset_blob.h"
#include "asset_cache.h"
#include "brotli_codec.h"
#include "asset_store.h"
#include "shell/serve_reply.h"

#include <brotli/decode.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using zelu::answer_request;
using zelu::AssetStore;

namespace {

const std::string bridge = "window.zeluHost={}";
const std::string view = "<html><head><title>v</title></head><body>home</body></html>";
const std::string script = "var answer = 42;\n";

// A view, a script, and a script and a view whose streams are not Brotli at all.
const AssetStore& fixture() {
    static const std::string blob = zelu::blob::write({
        {"/index.html", zelu::blob::compress(view, 5), view.size()},
        {"/app.js", zelu::blob::compress(script, 5), script.size()},
        {"/broken.js", "this is not a brotli stream", 40},
        {"/broken.html", "neither is this", 40},
    });
    static const AssetStore store(blob);
    return store;
}

std::string decoded(const std::string& stream) {
    std::string out(1 << 16, '\0');
    std::size_t size = out.size();
    if (BrotliDecoderDecompress(stream.size(), reinterpret_cast<const std::uint8_t*>(stream.data()), &size,
                                reinterpret_cast<std::uint8_t*>(out.data())) != BROTLI_DECODER_RESULT_SUCCESS)
        return "<not brotli>";
    out.resize(size);
    return out;
}

struct EncodingCase {
    const char* accept_encoding;
    bool brotli;
};

void PrintTo(const EncodingCase& c, std::ostream* out) {
    *out << '"' << c.accept_encoding << '"';
}

class AcceptEncoding : public testing::TestWithParam<EncodingCase> {};

TEST_P(AcceptEncoding, FollowsTheClientsQValues) {
    EXPECT_EQ(zelu::accepts_brotli(GetParam().accept_encoding), GetParam().brotli);
}

INSTANTIATE_TEST_SUITE_P(Values, AcceptEncoding,
                         testing::Values(EncodingCase{"", false}, EncodingCase{"br", true},
                                         EncodingCase{"gzip, deflate, br", true}, EncodingCase{"br;q=0", false},
                                         EncodingCase{"gzip, br;q=0", false}, EncodingCase{"br; q=0.000", false},
                                         EncodingCase{"br;q=0.001", true}, EncodingCase{"BR;Q=0.5", true},
                                         EncodingCase{"br;level=1;q=0", false}, EncodingCase{"br;q=zero", false},
                                         EncodingCase{"br;q=2", false}, EncodingCase{"brotli, gzip", false},
                                         EncodingCase{"gzip, deflate", false}, EncodingCase{"*", true},
                                         EncodingCase{"identity;q=1, *;q=0", false},
                                         EncodingCase{"*;q=0.5, br;q=0", false}, EncodingCase{"br;q=1, *;q=0", true}));

TEST(AnswerRequest, ViewsGetTheBridgeFirstInEitherEncoding) {
    const auto plain = answer_request(fixture(), bridge, "/?lang=fr", "gzip");
    EXPECT_EQ(plain.status, 200);
    EXPECT_EQ(plain.content_type, "text/html; charset=utf-8");
    EXPECT_EQ(plain.content_encoding, "");
    EXPECT_EQ(plain.body, "<html><head><script>" + bridge + "</script><title>v</title></head><body>home</body></html>");

    const auto compressed = answer_request(fixture(), bridge, "/index", "br");
    EXPECT_EQ(compressed.content_encoding, "br");
    EXPECT_EQ(decoded(compressed.body), plain.body);
}

TEST(AnswerRequest, OtherFilesGoOutAsStoredOrDecoded) {
    const auto compressed = answer_request(fixture(), bridge, "/app.js", "br");
    EXPECT_EQ(compressed.status, 200);
    EXPECT_EQ(compressed.content_type, "application/javascript; charset=utf-8");
    EXPECT_EQ(compressed.body, fixture().compressed("/app.js"));  // the stored stream, untouched

    const auto plain = answer_request(fixture(), bridge, "/app.js", "br;q=0");
    EXPECT_EQ(plain.content_encoding, "");
    EXPECT_EQ(plain.body, script);
}

TEST(AnswerRequest, AStreamThatCannotBeDecodedIsAServerErrorLoggedOnce) {
    for (const auto& [target, key] : {std::pair{"/broken.js", "/broken.js"}, std::pair{"/broken", "/broken.html"}}) {
        testing::internal::CaptureStderr();
        const auto reply = answer_request(fixture(), bridge, target, "identity");
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(reply.status, 500) << target;
        EXPECT_EQ(reply.content_encoding, "") << target;
        EXPECT_EQ(log, std::string("zelu-primary: the stored file ") + key + " cannot be decoded\n") << target;
    }
}

TEST(AnswerRequest, MethodsOtherThanGetAndHeadAreRefusedWithAllow) {
    const auto head = answer_request(fixture(), bridge, "/app.js", "", "HEAD");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.body, script);  // the server leaves it out
    for (const char* method : {"POST", "PUT", "DELETE", "OTHER"}) {
        const auto refused = answer_request(fixture(), bridge, "/app.js", "br", method);
        EXPECT_EQ(refused.status, 405) << method;
        const auto headers = zelu::reply_headers(refused);
        EXPECT_NE(std::find(headers.begin(), headers.end(), std::pair<std::string, std::string>{"Allow", "GET, HEAD"}),
                  headers.end());
    }
}

TEST(AnswerRequest, EveryAnswerVariesByEncodingAndNamesTheBuild) {
    const auto reply = answer_request(fixture(), bridge, "/app.js", "br");
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Content-Type", "application/javascript; charset=utf-8"},
        {"Content-Encoding", "br"},
        {"Vary", "Accept-Encoding"},
        {"Cache-Control", "no-cache"},
        {"ETag", reply.etag}};
    EXPECT_EQ(zelu::reply_headers(reply), expected);
    // A failure is never kept.
    const auto refused = zelu::reply_headers(answer_request(fixture(), bridge, "/app.js", "br", "POST"));
    EXPECT_NE(
        std::find(refused.begin(), refused.end(), std::pair<std::string, std::string>{"Cache-Control", "no-store"}),
        refused.end());
}

TEST(AnswerRequest, TagsNameTheBuildAndTellApartWhatDiffersWithinIt) {
    const auto script_br = answer_request(fixture(), bridge, "/app.js", "br");
    EXPECT_EQ(script_br.etag, zelu::asset_etag("br"));
    EXPECT_EQ(answer_request(fixture(), bridge, "/app.js?again", "br").etag, script_br.etag);
    // The coding, and the bridge a view carries (it follows the settings, not the build).
    const std::set<std::string> tags{script_br.etag, answer_request(fixture(), bridge, "/app.js", "").etag,
                                     answer_request(fixture(), bridge, "/", "").etag,
                                     answer_request(fixture(), "window.zeluHost={other:1}", "/", "").etag};
    EXPECT_EQ(tags.size(), 4u);
    for (const auto& tag : tags) EXPECT_TRUE(tag.size() > 2 && tag.front() == '"' && tag.back() == '"') << tag;
}

// A browser that holds the snapshot of one edition gets the other's in full after a switch.
TEST(AnswerRequest, TagsTellTheEditionsApart) {
    const std::string blob =
        zelu::blob::write({{"/assets/js/db.js", zelu::blob::compress("anglophone", 5), 10},
                           {"/editions/francophone/db.js", zelu::blob::compress("francophone", 5), 11}});
    zelu::AssetStore editions(blob);
    const auto anglophone = answer_request(editions, bridge, "/assets/js/db.js", "");
    editions.serve_edition(zelu::ContentEdition::francophone);
    const auto francophone = answer_request(editions, bridge, "/assets/js/db.js", "", "GET", anglophone.etag);
    EXPECT_EQ(francophone.status, 200);
    EXPECT_EQ(francophone.body, "francophone");
    EXPECT_NE(francophone.etag, anglophone.etag);
    editions.serve_edition(zelu::ContentEdition::anglophone);
    const auto back = answer_request(editions, bridge, "/assets/js/db.js", "", "GET", francophone.etag);
    EXPECT_EQ(back.status, 200);
    EXPECT_EQ(back.body, "anglophone");
    EXPECT_EQ(answer_request(editions, bridge, "/assets/js/db.js", "", "GET", anglophone.etag).status, 304);
}

TEST(AnswerRequest, WhatTheClientHoldsOfThisBuildIsNotSentAgain) {
    const auto full = answer_request(fixture(), bridge, "/app.js", "br");
    const auto again = answer_request(fixture(), bridge, "/app.js", "br", "GET", full.etag);
    EXPECT_EQ(again.status, 304);
    EXPECT_EQ(again.body, "");
    EXPECT_EQ(again.etag, full.etag);
    const auto view = answer_request(fixture(), bridge, "/", "br");
    EXPECT_EQ(answer_request(fixture(), bridge, "/", "br", "GET", view.etag).status, 304);
    // Held in another coding, with another bridge, or from another build: sent in full.
    EXPECT_EQ(answer_request(fixture(), bridge, "/app.js", "", "GET", full.etag).status, 200);
    EXPECT_EQ(answer_request(fixture(), "window.zeluHost={other:1}", "/", "br", "GET", view.etag).body.empty(), false);
    EXPECT_EQ(answer_request(fixture(), bridge, "/app.js", "br", "GET", "\"another-build\"").status, 200);
}

struct MatchCase {
    std::string if_none_match;
    bool matches;
};

void PrintTo(const MatchCase& c, std::ostream* out) {
    *out << '"' << c.if_none_match << '"';
}

class IfNoneMatch : public testing::TestWithParam<MatchCase> {};

TEST_P(IfNoneMatch, NamesTheTagInAList) {
    EXPECT_EQ(zelu::etag_matches(GetParam().if_none_match, "\"b1-x\""), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(Values, IfNoneMatch,
                         testing::Values(MatchCase{"", false}, MatchCase{"\"b1-x\"", true},
                                         MatchCase{"W/\"b1-x\"", true}, MatchCase{"\"a\", \"b1-x\"", true},
                                         MatchCase{"\"a\",\t\"b1-x\" ", true}, MatchCase{" * ", true},
                                         MatchCase{"\"a\", \"b1\"", false}, MatchCase{"b1-x", false},
                                         MatchCase{"\"b1-x\"x", false}, MatchCase{"w/\"b1-x\"", false}));

TEST(AnswerRequest, NothingToServeIsNotFound) {
    const std::string blob = zelu::blob::write({{"/a.js", zelu::blob::compress("a", 5), 1}});
    const AssetStore store(blob);
    EXPECT_EQ(answer_request(store, bridge, "/b", "br").status, 404);
    EXPECT_EQ(answer_request(store, bridge, "/b", "br", "GET", "*").status, 404);
    EXPECT_EQ(answer_request(store, bridge, "/b", "br").etag, "");
    EXPECT_EQ(answer_request(store, bridge, "/a.js?x", "").body, "a");
}

}  // namespace
