// The browser window's command route: only the program's own pages reach the host.
#include "asset_blob.h"
#include "asset_store.h"
#include "bridge.h"
#include "brotli_codec.h"
#include "command_gate.h"
#include "served_views.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using zelu::CommandGate;
using zelu::HttpRequest;

namespace {

// 64 characters, the length that make_host_secret produces.
const std::string secret(64, 'a');
// The Host and Origin of admitted requests must name exactly this address and port.
const std::string own = "127.0.0.1:47613";

// A command as the bridge sends it from the program's page.
HttpRequest own_command(std::string body = R"({"command":"greet","args":{"name":"Ada"}})") {
    // Fields: method, path, headers, body, client address. Every check passes, so each refused
    // case below differs by one header or the method.
    return {"POST",
            zelu::host_message_path,
            {{"Host", own},
             {"Origin", "http://" + own},
             {"Sec-Fetch-Site", "same-origin"},
             {"Content-Type", "application/json"},
             {zelu::host_secret_header, secret}},
            std::move(body),
            "127.0.0.1"};
}

// Replaces the value of each header whose name matches, ignoring case; it adds nothing when the
// header is absent.
HttpRequest with_header(HttpRequest request, const std::string& name, const std::string& value) {
    for (auto& header : request.headers)
        if (zelu::same_header_name(header.first, name)) header.second = value;
    return request;
}

// The erase-remove idiom drops every header with that name.
HttpRequest without_header(HttpRequest request, const std::string& name) {
    auto& headers = request.headers;
    headers.erase(std::remove_if(headers.begin(), headers.end(),
                                 [&name](const auto& header) { return zelu::same_header_name(header.first, name); }),
                  headers.end());
    return request;
}

// A one-view store, just enough for ServedViews to serve "/".
const zelu::AssetStore& views_store() {
    static const std::string view = "<html><head></head><body>home</body></html>";
    static const std::string blob = zelu::blob::write({{"/index.html", zelu::blob::compress(view, 5), view.size()}});
    static const zelu::AssetStore store(blob);
    return store;
}

}  // namespace

TEST(CommandGate, AdmitsOnlyTheProgramsOwnPages) {
    const CommandGate gate(secret, own);
    EXPECT_TRUE(gate.admits(own_command()));
    // A request without an Origin (not every client names one) is judged by the rest.
    EXPECT_TRUE(gate.admits(without_header(own_command(), "Origin")));
    EXPECT_TRUE(gate.admits(without_header(own_command(), "Sec-Fetch-Site")));

    struct Refused {
        const char* why;
        HttpRequest request;
    };
    auto get = own_command();
    get.method = "GET";
    auto preflight = own_command();
    preflight.method = "OPTIONS";
    // Each case changes one thing from an admitted command. The secret is compared whole, so its
    // 63-character prefix fails. The Host must match the address itself, so "localhost" also
    // fails.
    const std::vector<Refused> refused{
        {"no secret", without_header(own_command(), zelu::host_secret_header)},
        {"another secret", with_header(own_command(), zelu::host_secret_header, std::string(64, 'b'))},
        {"a part of the secret", with_header(own_command(), zelu::host_secret_header, secret.substr(0, 63))},
        {"a foreign origin", with_header(own_command(), "Origin", "http://evil.example")},
        {"the origin of another port", with_header(own_command(), "Origin", "http://127.0.0.1:8080")},
        {"a null origin", with_header(own_command(), "Origin", "null")},
        {"another host (DNS rebinding)", with_header(own_command(), "Host", "evil.example:47613")},
        {"localhost instead of the address", with_header(own_command(), "Host", "localhost:47613")},
        {"no host", without_header(own_command(), "Host")},
        {"a cross-site fetch", with_header(own_command(), "Sec-Fetch-Site", "cross-site")},
        {"a form's content type", with_header(own_command(), "Content-Type", "text/plain")},
        {"GET", get},
        {"the preflight", preflight},
    };
    for (const auto& each : refused) EXPECT_FALSE(gate.admits(each.request)) << each.why;
    // A gate built with an empty secret refuses even a request whose secret header is also empty.
    EXPECT_FALSE(CommandGate("", own).admits(with_header(own_command(), zelu::host_secret_header, "")))
        << "an empty secret admits nothing";
}

// Twenty secrets, each 64 lowercase hex characters, all distinct.
TEST(CommandGate, SecretsAreLongAndNewEachTime) {
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const auto secret = zelu::make_host_secret();
        EXPECT_EQ(secret.size(), 64u);
        EXPECT_EQ(secret.find_first_not_of("0123456789abcdef"), std::string::npos) << secret;
        seen.insert(secret);
    }
    EXPECT_EQ(seen.size(), 20u);
}

TEST(ServedViews, RefusedCommandsGet403AndReachNothing) {
    zelu::ServedViews views(views_store(), "window.bridge=1;");
    int handled = 0;
    // The handler counts its calls, so the test can prove that refused requests never reach it.
    views.answer_messages(CommandGate(secret, own), [&handled](const std::string& body, zelu::Reply reply) {
        ++handled;
        reply.resolve("got " + body);
    });

    // An admitted command reaches the handler with its body unchanged. The reply comes back as
    // JSON with "ok" and "text".
    const auto answered = views(own_command(R"({"open":"tel:+237677000000"})"));
    EXPECT_EQ(answered.status, 200);
    const auto reply = nlohmann::json::parse(answered.body);
    EXPECT_EQ(reply, (nlohmann::json{{"ok", true}, {"text", R"(got {"open":"tel:+237677000000"})"}}));
    EXPECT_EQ(handled, 1);

    for (const auto& refused : {without_header(own_command(), zelu::host_secret_header),
                                with_header(own_command(), "Origin", "http://evil.example"),
                                with_header(own_command(), "Host", "evil.example:47613")}) {
        // Each refusal gets 403, and no refusal body repeats the secret.
        const auto answer = views(refused);
        EXPECT_EQ(answer.status, 403);
        EXPECT_EQ(answer.body.find(secret), std::string::npos);
    }
    EXPECT_EQ(handled, 1);
}

// The init script carrying the secret is put into the served page. That page gets no ETag header.
TEST(ServedViews, ViewsCarryingTheSecretGoOnlyToTheProgramsOwnAddressAndAreNotKept) {
    zelu::ServedViews views(views_store(), "window.secret='" + secret + "';");
    views.answer_messages(CommandGate(secret, own), [](const std::string&, zelu::Reply reply) { reply.resolve(""); });
    HttpRequest page{"GET", "/", {{"Host", own}}, "", "127.0.0.1"};
    const auto answer = views(page);
    ASSERT_EQ(answer.status, 200);
    EXPECT_NE(answer.body.find(secret), std::string::npos);
    for (const auto& [name, value] : answer.headers) {
        EXPECT_FALSE(zelu::same_header_name(name, "ETag")) << value;
        // This check runs only when the header is present, and then requires "no-store".
        if (zelu::same_header_name(name, "Cache-Control")) {
            EXPECT_EQ(value, "no-store");
        }
    }
    // The same page requested under another Host is refused.
    page.headers = {{"Host", "rebound.example:47613"}};
    EXPECT_EQ(views(page).status, 403);
}

// Without answer_messages no gate is set, so commands get 403; pages are still served under any
// Host.
TEST(ServedViews, WithoutAHostTheCommandRouteIsClosed) {
    const zelu::ServedViews views(views_store(), "");
    EXPECT_EQ(views(own_command()).status, 403);
    HttpRequest page{"GET", "/", {{"Host", "localhost:8400"}}, "", "127.0.0.1"};
    EXPECT_EQ(views(page).status, 200) << "--serve answers any name the browser uses";
}
