#include "asset_blob.h"
#include "brotli_codec.h"
#include "asset_store.h"
#include "shell/serve_reply.h"

#include <brotli/decode.h>

#include <gtest/gtest.h>

#include <algorithm>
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

TEST(AnswerRequest, EveryAnswerVariesByEncodingAndIsNotCached) {
    const auto headers = zelu::reply_headers(answer_request(fixture(), bridge, "/app.js", "br"));
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Content-Type", "application/javascript; charset=utf-8"},
        {"Content-Encoding", "br"},
        {"Vary", "Accept-Encoding"},
        {"Cache-Control", "no-store"}};
    EXPECT_EQ(headers, expected);
}

TEST(AnswerRequest, NothingToServeIsNotFound) {
    const std::string blob = zelu::blob::write({{"/a.js", zelu::blob::compress("a", 5), 1}});
    const AssetStore store(blob);
    EXPECT_EQ(answer_request(store, bridge, "/b", "br").status, 404);
    EXPECT_EQ(answer_request(store, bridge, "/a.js?x", "").body, "a");
}

}  // namespace
