/*
 * Tests for AssetStore: the lookup chain, edition switching, content types, percent decoding and
 * blob decoding. fixture builds a small store in which each entry's content is its own key. That
 * way serve's bytes show which key a request settled on. store() is the store built into the
 * program; the tests check it against the packer's manifest. The lookup tests are parameterised
 * over pairs of a request and the key it should reach.
 */
#include "asset_blob.h"
#include "brotli_codec.h"
#include "asset_store.h"
#include "read_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using zelu::AssetStore;

namespace {

const AssetStore& store() {
    return AssetStore::builtin();
}

// A small store whose keys show each step of the lookup chain.
const AssetStore& fixture() {
    // Built once. Each entry is its key compressed, with the key's length as its uncompressed
    // size.
    static const std::string blob = [] {
        std::vector<zelu::blob::Entry> entries;
        for (const char* key : {"/index.html", "/about", "/about.html", "/guide.html", "/docs/index.html",
                                "/pages/notes.html", "/Social Studies.html"})
            entries.push_back({key, zelu::blob::compress(key, 5), std::string(key).size()});
        return zelu::blob::write(entries);
    }();
    // Both the blob and the store are function statics, so the blob lives as long as the store
    // built on it.
    static const AssetStore store(blob);
    return store;
}

struct LookupCase {
    const char* request;
    const char* key;
};

// Found by googletest for LookupCase, so a failing case prints as "request" -> key.
void PrintTo(const LookupCase& c, std::ostream* out) {
    *out << '"' << c.request << "\" -> " << c.key;
}

class LookupChain : public testing::TestWithParam<LookupCase> {};

// Checks resolve and serve together; since contents equal keys, serve's bytes must repeat the key.
TEST_P(LookupChain, SettlesOnTheExpectedKey) {
    const auto& c = GetParam();
    const auto key = fixture().resolve(c.request);
    ASSERT_TRUE(key.has_value()) << c.request;
    EXPECT_EQ(*key, c.key) << c.request;
    EXPECT_EQ(fixture().serve(c.request)->bytes, c.key) << c.request;
}

// "/about/" stops at "/about" because the exact key is found before ".html" is tried.
// "/Social%20Studies" decodes to "/Social Studies", then gains ".html". "/about%00.html" decodes
// to a key holding a zero byte, matches nothing, and falls back to the entry view.
INSTANTIATE_TEST_SUITE_P(
    Requests, LookupChain,
    testing::Values(LookupCase{"/", "/index.html"},                                 // empty path -> entry view
                    LookupCase{"", "/index.html"}, LookupCase{"/about", "/about"},  // unchanged first
                    LookupCase{"/about/", "/about"},                                // one trailing "/" stripped
                    LookupCase{"/guide", "/guide.html"},                            // then + ".html"
                    LookupCase{"/docs", "/docs/index.html"},                        // then + "/index.html"
                    LookupCase{"/docs/", "/docs/index.html"},
                    LookupCase{"/pages%2Fnotes.html", "/pages/notes.html"},  // percent-decoded
                    LookupCase{"/Social%20Studies", "/Social Studies.html"},
                    LookupCase{"/pages/logout.html", "/index.html"},  // absent template -> entry view
                    LookupCase{"/nothing/here.png", "/index.html"},
                    // Hostile paths never leave the table.
                    LookupCase{"/..%2f..%2f..%2fetc%2fpasswd", "/index.html"},
                    LookupCase{"/../../etc/passwd", "/index.html"}, LookupCase{"/about%00.html", "/index.html"},
                    LookupCase{"/%zz%2", "/index.html"}, LookupCase{"/%", "/index.html"}));

// A 1 MiB path still reaches the entry view instead of failing.
TEST(LookupChain, HugePathsFallBackToTheEntryView) {
    const std::string huge = "/" + std::string(1 << 20, 'a');
    EXPECT_EQ(fixture().resolve(huge).value(), "/index.html");
}

// Without "/index.html" there is no fallback. "/a" still reaches "/a.html" through the ".html"
// step, but unknown paths, and even "/", get an empty optional.
TEST(LookupChain, FailsOnlyWhenEvenTheEntryViewIsMissing) {
    const std::string blob = zelu::blob::write({{"/a.html", zelu::blob::compress("a", 5), 1}});
    const AssetStore store(blob);
    EXPECT_EQ(store.resolve("/a").value(), "/a.html");
    EXPECT_FALSE(store.resolve("/b").has_value());
    EXPECT_FALSE(store.serve("/").has_value());
}

// The snapshot's address gives the chosen edition's snapshot; nothing else changes.
TEST(LookupChain, TheSnapshotAddressGivesTheChosenEdition) {
    // The uncompressed sizes 5, 10 and 11 are the lengths of the three texts.
    const std::string blob =
        zelu::blob::write({{"/index.html", zelu::blob::compress("entry", 5), 5},
                           {"/assets/js/db.js", zelu::blob::compress("anglophone", 5), 10},
                           {"/editions/francophone/db.js", zelu::blob::compress("francophone", 5), 11}});
    AssetStore editions(blob);
    EXPECT_EQ(editions.serve("/assets/js/db.js")->bytes, "anglophone");
    // Before any serve_edition call, the variant is empty and db.js is served as packed.
    EXPECT_EQ(editions.edition_variant(), "");
    // After the switch, only the db.js address changes. Its percent-encoded form decodes to the
    // same key, and its content type still follows the requested ".js" path.
    editions.serve_edition(zelu::ContentEdition::francophone);
    EXPECT_EQ(editions.resolve("/assets/js/db.js").value(), "/editions/francophone/db.js");
    EXPECT_EQ(editions.serve("/assets/js/db.js")->bytes, "francophone");
    EXPECT_EQ(editions.serve("/assets%2Fjs/db.js")->bytes, "francophone");
    EXPECT_EQ(editions.serve("/assets/js/db.js")->content_type, "application/javascript; charset=utf-8");
    EXPECT_EQ(editions.serve("/")->bytes, "entry");
    EXPECT_EQ(editions.edition_variant(), "francophone");
    // Switching back restores the packed db.js.
    editions.serve_edition(zelu::ContentEdition::anglophone);
    EXPECT_EQ(editions.serve("/assets/js/db.js")->bytes, "anglophone");
}

// The shipped store must hold both the default db.js and the francophone edition's snapshot key.
TEST(LookupChain, TheShippedStoreCarriesBothEditions) {
    EXPECT_TRUE(store().contains("/assets/js/db.js"));
    EXPECT_TRUE(store().contains(zelu::snapshot_key(zelu::ContentEdition::francophone)));
}

// These templates are absent from the store (checked below), so each resolves to the entry view.
TEST(LookupChain, TheShippedStoreAnswersAbsentTemplatesWithTheEntryView) {
    for (const char* path : {"/pages/logout.html", "/pages/subjects-page.html", "/pages/tutor-profile-page.html"})
        EXPECT_EQ(store().resolve(path).value(), "/index.html") << path;
}

// Hex digits count in either case ("%4a" and "%4A" both give "J"). A trailing "%" or a non-hex
// escape is kept as written. "%00" gives one zero byte; the string is not cut short there.
TEST(PercentDecode, DecodesValidEscapesAndKeepsBrokenOnes) {
    EXPECT_EQ(zelu::percent_decode("/a%20b"), "/a b");
    EXPECT_EQ(zelu::percent_decode("/Social%20Studies/"), "/Social Studies/");
    EXPECT_EQ(zelu::percent_decode("%41%4a%4A"), "AJJ");
    EXPECT_EQ(zelu::percent_decode("100%"), "100%");
    EXPECT_EQ(zelu::percent_decode("%g1x"), "%g1x");
    EXPECT_EQ(zelu::percent_decode("%00").size(), 1u);
}

// Each manifest line is a key, a tab and a source path; blank lines are skipped. Every key must
// decode byte for byte to its file.
TEST(AssetStore, EveryEntryDecodesToTheFileItWasPackedFrom) {
    // The packer's manifest names the source file of every key.
    std::ifstream manifest(ZELU_ASSET_MANIFEST);
    ASSERT_TRUE(manifest) << ZELU_ASSET_MANIFEST;
    std::size_t entries = 0;
    for (std::string line; std::getline(manifest, line);) {
        if (line.empty()) continue;
        const auto tab = line.find('\t');
        const std::string key = line.substr(0, tab);
        std::error_code error;
        const std::string original = zelu::read_file(line.substr(tab + 1), error).value();
        const auto decoded = store().read(key);
        ASSERT_TRUE(decoded.has_value()) << key;
        EXPECT_TRUE(*decoded == original) << key;
        // No entry may grow by more than 15 bytes beyond its source file.
        EXPECT_LT(store().compressed_size(key), original.size() + 16) << key;
        ++entries;
    }
    // The store must hold exactly as many keys as the manifest lists.
    EXPECT_EQ(entries, store().keys().size());
}

TEST(AssetStore, CarriesTheFilesTheEntryViewLoads) {
    for (const char* key :
         {"/index.html", "/assets/js/framework7.min.js", "/assets/js/template7.min.js",
          "/assets/js/jquery-3.6.3.slim.min.js", "/assets/js/db.js", "/assets/js/Chart.min.js",
          "/assets/js/localforage.min.js", "/assets/js/jquery.dataTables.min.js", "/assets/js/functions.js",
          "/assets/css/framework7.min.css", "/assets/css/framework7-icons.css", "/assets/css/my-app.css",
          "/assets/fonts/Framework7Icons-Regular.woff2"})
        EXPECT_TRUE(store().contains(key)) << key;
    // Left out of the store on purpose; the lookup chain answers them with the entry view.
    EXPECT_FALSE(store().contains("/pages/logout.html"));
    EXPECT_FALSE(store().contains("/pages/subjects-page.html"));
    EXPECT_FALSE(store().contains("/pages/tutor-profile-page.html"));
}

// "/" is served as "/index.html", so it gets the HTML type. content_type_for goes by extension
// alone and needs no entry.
TEST(AssetStore, ServesWithTheContentTypeOfTheFileKind) {
    struct Case {
        const char* path;
        const char* type;
    } cases[] = {
        {"/", "text/html; charset=utf-8"},
        {"/assets/js/functions.js", "application/javascript; charset=utf-8"},
        {"/assets/css/my-app.css", "text/css; charset=utf-8"},
        {"/assets/fonts/Framework7Icons-Regular.woff2", "font/woff2"},
    };
    for (const auto& c : cases) {
        const auto asset = store().serve(c.path);
        ASSERT_TRUE(asset.has_value()) << c.path;
        EXPECT_EQ(asset->content_type, c.type) << c.path;
    }
    EXPECT_EQ(zelu::content_type_for("/img/tick.png"), "image/png");
    EXPECT_EQ(zelu::content_type_for("/img/template.jpg"), "image/jpeg");
    EXPECT_EQ(zelu::content_type_for("/assets/svg/notes.svg"), "image/svg+xml");
    EXPECT_EQ(zelu::content_type_for("/assets/good.mp3"), "audio/mpeg");
}

// Each malformed blob throws std::runtime_error while the store is being built, not later at
// lookup.
TEST(AssetStore, RejectsMalformedBlobs) {
    EXPECT_THROW(AssetStore(std::string_view("NOTABLOB")), std::runtime_error);
    EXPECT_THROW(AssetStore(std::string_view("ZELUBLOB\x01\x00\x00\x00", 12)), std::runtime_error);
    const std::string outside = std::string("ZELUBLOB") + std::string("\x01\x00\x00\x00", 4) +
                                std::string("\x02\x00\x00\x00", 4) + "/a" +
                                std::string("\xff\x00\x00\x00\x00\x00\x00\x00", 8) +
                                std::string("\x05\x00\x00\x00\x00\x00\x00\x00", 8) + std::string(8, '\0');
    EXPECT_THROW(AssetStore(std::string_view(outside)), std::runtime_error);
}

// All four entries share one stream, but only the size that matches its decoded length reads back.
// Sizes one short, one long or 2^60 give an empty optional.
TEST(AssetStore, ReadsAnEntryOnlyAsFarAsItsStreamBearsOutItsSize) {
    const std::string text = "some text that is long enough";
    const std::string stream = zelu::blob::compress(text, 5);
    const std::string blob = zelu::blob::write({{"/huge", stream, std::size_t(1) << 60},  // claims an exabyte
                                                {"/short", stream, text.size() - 1},
                                                {"/long", stream, text.size() + 1},
                                                {"/right", stream, text.size()}});
    const AssetStore store(blob);
    EXPECT_FALSE(store.read("/huge").has_value());
    EXPECT_FALSE(store.read("/short").has_value());
    EXPECT_FALSE(store.read("/long").has_value());
    EXPECT_EQ(store.read("/right").value(), text);
}

}  // namespace
