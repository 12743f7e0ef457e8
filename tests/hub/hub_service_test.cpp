// What the hub answers, request by request, over a real SQLite store.
#include "hub/hub_service.h"
#include "hub/secrets.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <unistd.h>

using namespace zelu;
using namespace zelu::hub;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// A score record of class 5 as a form encodes it, as element `index` of the list `list`.
std::string record(const std::string& list, int index, const std::string& date, const std::string& topic,
                   const std::string& subject = "Mathematics") {
    const std::string at = list + "[" + std::to_string(index) + "]";
    return at + "[_numerical_order]=" + std::to_string(index + 1) + "&" + at + "[_date]=" + date + "&" + at +
           "[subject]=" + subject + "&" + at + "[topic]=" + topic + "&" + at + "[report][correct][]=12&" + at +
           "[report][wrong][0][qn_id]=7&" + at + "[report][wrong][0][u_ans]=b&" + at + "[report][percentage]=50.00&" +
           at + "[report][class]=5";
}

std::string score_body(std::initializer_list<std::string> dates) {
    std::string body = "_key=5&user[class]=5&user[name]=Class+5&career=&quiz_count=";
    int i = 0;
    for (const auto& date : dates) body += "&" + record("quiz", i++, date, "Fractions");
    return body;
}

std::string mock_body(std::initializer_list<std::pair<std::string, std::string>> attempts) {
    std::string body = "_key=5&school=12&teacher=&system=2";
    int i = 0;
    for (const auto& [date, topic] : attempts) {
        const std::string at = "new_data[" + std::to_string(i) + "]";
        body += "&" + record("new_data", i++, date, topic) + "&" + at + "[class]=5&" + at + "[category]=" + topic +
                "&" + at + "[percentage]=50.00&" + at + "[subject_id]=3";
    }
    return body;
}

class Hub : public testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("zelu-hub-service-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        store_ = open_sqlite_store((folder_ / "hub.sqlite").string());
        code_ = HubService::class_code_of(*store_);
        service_ = std::make_unique<HubService>(*store_, code_, [] {
            return std::string("const students = {\n\n") +
                   R"(f5: {"_key":"5","user":{"class":"5"},"assets_temp":{"mcqs":{"Mathematics":[)"
                   R"({"question_id":"7","question":"What is <i>half</i> of 8?"}]}}},)"
                   "\n}";
        });
    }
    void TearDown() override {
        service_.reset();
        store_.reset();
        fs::remove_all(folder_);
    }

    HttpAnswer post(const std::string& path, const std::string& body, const std::string& computer = "PC-1",
                    const std::string& method = "POST") {
        return service_->answer({method, "/" + code_ + "/" + computer + "/api_v3/" + path, {}, body, "127.0.0.1"});
    }
    static json reply(const HttpAnswer& answer) { return json::parse(answer.body); }

    fs::path folder_;
    std::unique_ptr<HubStore> store_;
    std::string code_;
    std::unique_ptr<HubService> service_;
};

}  // namespace

TEST_F(Hub, MakesOneClassCodeAndKeepsIt) {
    EXPECT_GE(code_.size(), 16u);
    EXPECT_EQ(code_.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
              std::string::npos);
    EXPECT_EQ(HubService::class_code_of(*store_), code_);
    EXPECT_NE(random_code(20), random_code(20));
}

TEST_F(Hub, ScoreUploadsAreMergedAndAShorterListGetsTheHubsCopy) {
    const json updated = {{"status", "updated"}, {"pupils", "wanted"}};
    EXPECT_EQ(reply(post("Misc/backup_udata", score_body({"1000", "2000"}))), updated);
    EXPECT_EQ(reply(post("Misc/backup_udata", score_body({"1000", "2000"}))), updated);
    EXPECT_EQ(store_->records({code_, "PC-1", "5"}, "scores").size(), 2u);

    // A wiped computer sends its one new test and gets every record back, as the views merge them.
    const json restored = reply(post("Misc/backup_udata", score_body({"3000"})));
    ASSERT_EQ(restored["status"], "self_update");
    ASSERT_EQ(restored["db"].size(), 3u);
    EXPECT_EQ(restored["db"][0]["_date"], "1000");
    EXPECT_EQ(restored["db"][0]["report"]["wrong"][0], json({{"qn_id", "7"}, {"u_ans", "b"}}));
    EXPECT_EQ(restored["db"][2]["_date"], "3000");

    // Another computer's list is its own.
    EXPECT_EQ(reply(post("Misc/backup_udata", score_body({"1000"}), "PC-2")), updated);
}

TEST_F(Hub, MockUploadsTellNewExamsFromRetakes) {
    EXPECT_EQ(reply(post("Misc/backup_school_mock", mock_body({{"1000", "Mock A"}}))), json({{"message", "success"}}));
    EXPECT_EQ(reply(post("Misc/backup_school_mock", mock_body({{"1000", "Mock A"}}))), json({{"status", "updated"}}));
    EXPECT_EQ(reply(post("Misc/backup_school_mock", mock_body({{"1000", "Mock A"}, {"2000", "Mock B"}}))),
              json({{"message", "success"}}));
    // A reinstalled computer files Mock A again: another attempt at an exam the hub holds.
    EXPECT_EQ(reply(post("Misc/backup_school_mock", mock_body({{"5000", "Mock A"}}))), json({{"status", "taken"}}));
    // The same kind on another path is another list.
    EXPECT_EQ(reply(post("Misc/backup_country_mock", mock_body({{"5000", "Mock A"}}))), json({{"message", "success"}}));

    // That computer, holding one exam, gets the hub's first attempt at each exam, without the
    // fields the upload adds.
    const json restored = reply(post("Misc/backup_school_mock", mock_body({{"5000", "Mock A"}})));
    ASSERT_EQ(restored["status"], "self_update");
    ASSERT_EQ(restored["db"].size(), 2u);
    EXPECT_EQ(restored["db"][0]["_date"], "1000");
    EXPECT_EQ(restored["db"][1]["topic"], "Mock B");
    EXPECT_FALSE(restored["db"][0].contains("subject_id"));
    EXPECT_FALSE(restored["db"][0].contains("category"));
}

TEST_F(Hub, RefusesBadInputAndKeepsNothing) {
    struct Case {
        std::string method, target, body;
        int status;
    };
    const std::string base = "/" + code_ + "/PC-1/api_v3/";
    const std::string big(body_limit + 1, 'a');
    const Case cases[] = {
        {"POST", "/NOTTHECODE0000000000/PC-1/api_v3/Misc/backup_udata", score_body({"1"}), 403},
        {"GET", base + "Misc/backup_udata", "", 405},
        {"PUT", base + "Misc/backup_school_mock", mock_body({{"1", "A"}}), 405},
        {"POST", base + "Misc/backup_nothing", score_body({"1"}), 404},
        {"POST", base + "Misc/backup_udata", "quiz[0][_date=1", 400},
        {"POST", base + "Misc/backup_udata", "user[class]=5&quiz[0][subject]=M", 400},     // no _date
        {"POST", base + "Misc/backup_udata", "quiz[0][_date]=1", 400},                     // no user
        {"POST", base + "Misc/backup_udata", score_body({"1"}) + "&user[name]=%FF", 400},  // not UTF-8
        {"POST", base + "Misc/backup_udata", "user[class]=5&quiz[0][_date]=x&quiz[0][subject]=M&quiz[0][topic]=", 400},
        {"POST", base + "Misc/backup_udata", big, 413},
        {"POST", "/" + code_ + "//api_v3/Misc/backup_udata", score_body({"1"}), 400},
        {"POST", "/" + code_ + "/" + std::string(65, 'x') + "/api_v3/Misc/backup_udata", score_body({"1"}), 400},
    };
    for (const Case& c : cases) {
        const HttpAnswer answer = service_->answer({c.method, c.target, {}, c.body, "127.0.0.1"});
        EXPECT_EQ(answer.status, c.status) << c.method << ' ' << c.target.substr(0, 80);
        EXPECT_TRUE(reply(answer).contains("err")) << answer.body;
    }
    EXPECT_EQ(store_->upload_count(), 0u);
    EXPECT_TRUE(store_->class_records(code_).empty());
}

TEST_F(Hub, TeacherDataNeedsThePasswordAndASession) {
    auto get = [&](const std::string& target, const std::string& cookie = "") {
        HttpRequest request{"GET", target, {}, "", "127.0.0.1"};
        if (!cookie.empty()) request.headers.emplace_back("cookie", cookie);
        return service_->answer(request);
    };
    auto sign_in = [&](const std::string& password) {
        return service_->answer({"POST", "/teacher/sign-in", {}, "password=" + password, "127.0.0.1"});
    };
    EXPECT_EQ(reply(get("/teacher/state")), json({{"password_set", false}, {"signed_in", false}}));
    EXPECT_EQ(sign_in("anything").status, 409);
    EXPECT_EQ(get("/teacher/class").status, 401);

    service_->set_teacher_password("correct horse");
    const HttpAnswer wrong = sign_in("wrong");
    EXPECT_EQ(wrong.status, 401);
    EXPECT_EQ(sign_in("correct+horse").status, 429);  // too soon after a failure, even when right
    EXPECT_EQ(get("/teacher/class", "zelu_hub_session=guess").status, 401);
}

TEST_F(Hub, TeacherSeesRecordsProfilesAndMissedQuestionTexts) {
    service_->set_teacher_password("correct horse");
    const HttpAnswer signed_in =
        service_->answer({"POST", "/teacher/sign-in", {}, "password=correct+horse", "127.0.0.1"});
    ASSERT_EQ(signed_in.status, 200);
    std::string cookie;
    for (const auto& [name, value] : signed_in.headers)
        if (name == "Set-Cookie") cookie = value;
    EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
    EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos);
    cookie = cookie.substr(0, cookie.find(';'));

    post("Misc/backup_udata", score_body({"1000"}));
    post("Misc/backup_pupils",
         "_key=5&class=5&profiles[0][id]=1&profiles[0][name]=%3Cb%3EAma%3C%2Fb%3E&profiles[0][class]=5&"
         "entries[0][name]=%3Cb%3EAma%3C%2Fb%3E&entries[0][score][date]=1000&entries[0][score][subject]=Mathematics&"
         "entries[0][score][topic]=Fractions");
    const HttpAnswer answer = service_->answer({"GET", "/teacher/class", {{"Cookie", cookie}}, "", "127.0.0.1"});
    ASSERT_EQ(answer.status, 200);
    const json data = reply(answer);
    ASSERT_EQ(data["records"].size(), 1u);
    EXPECT_EQ(data["records"][0]["computer"], "PC-1");
    EXPECT_EQ(data["records"][0]["profile"], "<b>Ama</b>");
    EXPECT_EQ(data["profiles"][0]["name"], "<b>Ama</b>");
    EXPECT_EQ(data["questions"]["5"]["Mathematics"]["7"], "What is <i>half</i> of 8?");

    service_->answer({"POST", "/teacher/sign-out", {{"Cookie", cookie}}, "", "127.0.0.1"});
    EXPECT_EQ(service_->answer({"GET", "/teacher/class", {{"Cookie", cookie}}, "", "127.0.0.1"}).status, 401);
}

TEST_F(Hub, ServesTheTeachersViewAndOnlyItsFiles) {
    EXPECT_EQ(service_->answer({"GET", "/", {}, "", ""}).status, 200);
    EXPECT_EQ(service_->answer({"GET", "/assets/js/Chart.min.js", {}, "", ""}).status, 200);
    EXPECT_EQ(service_->answer({"GET", "/assets/js/db.js", {}, "", ""}).status, 404);
    EXPECT_EQ(service_->answer({"GET", "/index.html", {}, "", ""}).status, 404);
    EXPECT_EQ(service_->answer({"POST", "/", {}, "", ""}).status, 405);
}
