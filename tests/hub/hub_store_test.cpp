// The store's contract, run against every store the hub can use (each case gets a fresh one).
#include "hub/hub_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <unistd.h>

using namespace zelu::hub;
namespace fs = std::filesystem;

using StoreFactory = std::function<std::unique_ptr<HubStore>(const fs::path& folder)>;

class HubStoreContract : public testing::TestWithParam<StoreFactory> {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("zelu-hub-store-" + std::to_string(getpid()) + "-" +
                                               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        store_ = GetParam()(folder_);
    }
    void TearDown() override {
        store_.reset();
        fs::remove_all(folder_);
    }
    std::unique_ptr<HubStore> reopen() {
        store_.reset();
        return GetParam()(folder_);
    }

    static Upload upload(const std::string& computer = "PC-1") {
        return {"2026-12-17T10:00:00Z", "CODE", computer, "Misc/backup_udata", "body"};
    }
    static ScoreRecord score(const std::string& date, const std::string& subject = "Mathematics",
                             const std::string& list = "scores") {
        return {list, date, subject, "Fractions", R"({"_date":")" + date + R"("})"};
    }

    fs::path folder_;
    std::unique_ptr<HubStore> store_;
    const Source pc1{"CODE", "PC-1", "5"};
};

TEST_P(HubStoreContract, MergesRecordsByIdentityAndNeverDeletes) {
    EXPECT_EQ(store_->file_scores(upload(), pc1, {score("1"), score("2")}), 2u);
    // Sent again, and a shorter list with one new record: only the new one is added.
    EXPECT_EQ(store_->file_scores(upload(), pc1, {score("1"), score("2")}), 0u);
    EXPECT_EQ(store_->file_scores(upload(), pc1, {score("3")}), 1u);
    // The same identity with another text keeps the first one.
    ScoreRecord changed = score("1");
    changed.json = R"({"changed":true})";
    EXPECT_EQ(store_->file_scores(upload(), pc1, {changed}), 0u);

    const auto held = store_->records(pc1, "scores");
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(held[0].json, R"({"_date":"1"})");
    EXPECT_EQ(held[2].date, "3");
    EXPECT_EQ(store_->upload_count(), 4u);
}

TEST_P(HubStoreContract, KeepsSourcesAndListsApart) {
    const Source pc2{"CODE", "PC-2", "5"}, other_class{"CODE", "PC-1", "4"}, other_code{"OTHER", "PC-1", "5"};
    for (const Source& source : {pc1, pc2, other_class, other_code})
        EXPECT_EQ(store_->file_scores(upload(source.computer), source, {score("1")}), 1u);
    EXPECT_EQ(store_->file_scores(upload(), pc1, {score("1", "Mathematics", "school-mock")}), 1u);
    EXPECT_EQ(store_->records(pc1, "scores").size(), 1u);
    EXPECT_EQ(store_->records(pc1, "school-mock").size(), 1u);
    EXPECT_EQ(store_->class_records("CODE").size(), 4u);
    EXPECT_EQ(store_->class_records("OTHER").size(), 1u);
}

TEST_P(HubStoreContract, NamesRecordsByTheirProfileEntries) {
    store_->file_scores(upload(), pc1, {score("1"), score("2")});
    store_->file_profiles(upload(), pc1, {{"1", "Ama"}, {"2", "<b>Kofi</b>"}},
                          {{"1", "Mathematics", "Fractions", "Ama"}});
    store_->file_profiles(upload(), pc1, {{"1", "Ama B."}}, {{"2", "Mathematics", "Fractions", "<b>Kofi</b>"}});
    const auto records = store_->class_records("CODE");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].profile_name, "Ama");
    EXPECT_EQ(records[1].profile_name, "<b>Kofi</b>");
    const auto profiles = store_->class_profiles("CODE");
    ASSERT_EQ(profiles.size(), 2u);
    EXPECT_EQ(profiles[0].second.name, "Ama B.");  // a known id takes the name sent last
    EXPECT_EQ(profiles[1].first.computer, "PC-1");
}

TEST_P(HubStoreContract, KeepsEverythingAcrossReopening) {
    store_->file_scores(upload(), pc1, {score("1")});
    store_->keep_upload(upload());
    store_->set_value("class_code", "X1");
    store_->set_value("class_code", "X2");
    auto again = reopen();
    EXPECT_EQ(again->records(pc1, "scores").size(), 1u);
    EXPECT_EQ(again->upload_count(), 2u);
    EXPECT_EQ(again->value("class_code"), "X2");
    EXPECT_FALSE(again->value("missing").has_value());
}

TEST_P(HubStoreContract, TakesTextThatLooksLikeSqlAsText) {
    const Source odd{"CODE", "PC'); DROP TABLE score_records; --", "5"};
    store_->file_scores(upload(odd.computer), odd, {score("1", "Maths' OR '1'='1")});
    EXPECT_EQ(store_->records(odd, "scores").at(0).subject, "Maths' OR '1'='1");
    EXPECT_TRUE(store_->records(pc1, "scores").empty());
}

INSTANTIATE_TEST_SUITE_P(Sqlite, HubStoreContract, testing::Values(StoreFactory([](const fs::path& folder) {
                             return open_sqlite_store((folder / "hub.sqlite").string());
                         })));
