// The db.js layout and the class record built from the fixture tree: key order, field types,
// derived fields.
#include "content_tree.hpp"
#include "snapshot.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace zelu::content {
namespace {

using testing::ContentTree;

// Splits on newlines; getline drops the empty piece after a final newline, so a script ending in
// "}\n" gives "}" as its last line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Keys come in the order Json iterates them, and the order checks compare that order with expected
// lists.
std::vector<std::string> keys_of(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

using Keys = std::vector<std::string>;

// Builds the snapshot once for the whole suite and keeps the script text in a static shared by
// every test below, which only read it.
class BuiltSnapshot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ContentTree tree;
        // An 8 by 8 picture that no record shows, for the check that unused pictures are left out.
        tree.write("class1/pictures/1002.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>");
        // Classes 1 and 2 may ask with two choices and no explanation.
        tree.replace("class1/subjects/mathematics.yaml",
                     "answers: {a: \"3\", b: \"4\", c: \"5\", d: \"6\"}\n    explanation: \"Tri means three.\"",
                     "answers: {a: \"3\", b: \"4\"}");
        Faults faults;
        auto snapshot = build_snapshot(tree.root(), faults);
        // If the build fails, the first fault line is shown.
        ASSERT_TRUE(snapshot.has_value()) << (faults.empty() ? "" : faults.all().front().line());
        // Held on the heap because it is static; TearDownTestSuite deletes it.
        script_ = new std::string(snapshot_script(*snapshot));
    }
    static void TearDownTestSuite() { delete script_; }

    // The record of snapshot key "fN", parsed back from its line of the script.
    static Json record(int number) {
        // Finds the line starting "fN: " and parses what follows it, less its last character,
        // which is the comma after the record: "f5: {…}," gives "{…}".
        const std::string start = "f" + std::to_string(number) + ": ";
        for (const auto& line : lines_of(*script_))
            if (line.rfind(start, 0) == 0)
                return Json::parse(line.substr(start.size(), line.size() - start.size() - 1));
        // With no such line the test is failed and a null Json is returned, so the caller's checks
        // go on and fail on their own.
        ADD_FAILURE() << "no line for " << start;
        return {};
    }

    static std::string* script_;
};

std::string* BuiltSnapshot::script_ = nullptr;

TEST_F(BuiltSnapshot, FileLayoutIsOneRecordLinePerClassInSnapshotOrder) {
    const auto lines = lines_of(*script_);
    // Nine lines: the opening declaration, a blank line, six record lines and the closing brace.
    // The records are not in numeric order: f4 comes before f3, and f6 before f5.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "const students = {");
    EXPECT_EQ(lines[1], "");
    const char* order[] = {"f1: {", "f2: {", "f4: {", "f3: {", "f6: {", "f5: {"};
    for (int i = 0; i < 6; ++i) {
        // Messages give 1-based line numbers, hence 3 + i for lines[2 + i].
        EXPECT_EQ(lines[2 + i].rfind(order[i], 0), 0u) << "line " << 3 + i;
        EXPECT_EQ(lines[2 + i].substr(lines[2 + i].size() - 2), "},") << "line " << 3 + i;
    }
    EXPECT_EQ(lines[8], "}");
    EXPECT_EQ(script_->back(), '\n');
}

TEST_F(BuiltSnapshot, RunsAsAScriptDeclaringStudentsInOrder) {
    // Skipped where node cannot be run. JavaScript lists keys such as "f1", which are not array
    // indices, in insertion order, so the printed keys must match the file's order; the class of
    // record f3 is printed as well.
    if (std::system("node --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "node is not installed";
    ContentTree scratch;
    scratch.write("db.js", *script_ + "console.log(Object.keys(students).join(' '), students.f3.user.class);\n");
    const std::string command = "node '" + (scratch.root() / "db.js").string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[256] = {};
    // A single read of at most 255 bytes, enough for the one short line expected.
    const std::string output(buffer, fread(buffer, 1, sizeof buffer - 1, pipe));
    // pclose gives node's exit status, which is zero when the script ran without error.
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(output, "f1 f2 f4 f3 f6 f5 3\n");
}

TEST_F(BuiltSnapshot, FieldsAreInStoredOrder) {
    const Json r = record(5);
    // Record 5's top-level keys, then those of each nested object, must appear in exactly these
    // orders; each nested check looks at the first element of its list, or the first item of a
    // subject's list.
    EXPECT_EQ(keys_of(r), (Keys{"_key", "user", "mates", "assets_temp", "assets_perm", "imgs"}));
    EXPECT_EQ(keys_of(r["user"]),
              (Keys{"_key",          "name",          "email",         "number",   "class",
                    "class_memo",    "class_public",  "scores",        "stats",    "school",
                    "tutor_exams",   "country_exams", "school_exams",  "gender",   "marks_structural",
                    "gender_public", "system",        "system_public", "max",      "system_memo",
                    "student_memo",  "country_name",  "zip",           "start",    "digits",
                    "currency",      "pub_name",      "pub_shop",      "pub_city", "pub_town",
                    "pub_region",    "amount",        "director",      "contact"}));
    EXPECT_EQ(keys_of(r["user"]["school"][0]), (Keys{"school_id", "school_name", "school_head", "school_town",
                                                     "school_contact", "school_exams", "school_status"}));
    EXPECT_EQ(keys_of(r["user"]["country_exams"][0]), (Keys{"id", "subject", "name", "start_date", "mcqs"}));
    EXPECT_EQ(keys_of(r["mates"][0]), (Keys{"id", "name", "stats", "school"}));
    EXPECT_EQ(keys_of(r["assets_temp"]),
              (Keys{"subjects", "adverts", "notices", "mcqs", "notes", "structurals", "essays", "videos"}));
    EXPECT_EQ(keys_of(r["assets_temp"]["subjects"][0]),
              (Keys{"id", "name", "subject_forum", "username", "category", "admin_contact", "admin_email",
                    "admin_portfolio", "admin_pub"}));
    const Json& question = r["assets_temp"]["mcqs"]["Mathematics"][0];
    EXPECT_EQ(keys_of(question), (Keys{"question_id", "category", "topic", "class", "_class", "subject", "topic_arr",
                                       "question", "answers", "explanation", "lang", "img", "mock_category"}));
    EXPECT_EQ(keys_of(question["answers"]), (Keys{"a", "b", "c", "d"}));
    EXPECT_EQ(keys_of(r["assets_temp"]["notes"]["Mathematics"][0]),
              (Keys{"id", "lang", "topic", "subject", "text", "img"}));
    EXPECT_EQ(keys_of(r["assets_temp"]["videos"]["Mathematics"][0]), (Keys{"id", "title", "topic", "link"}));
    EXPECT_EQ(keys_of(r["assets_perm"]), (Keys{"dictionary", "partners", "careers", "tips", "faqs", "professions"}));
    EXPECT_EQ(keys_of(r["assets_perm"]["dictionary"][0]), (Keys{"word", "meaning", "subject"}));
    EXPECT_EQ(keys_of(r["assets_perm"]["careers"][0]),
              (Keys{"id", "subject", "career", "institution", "edu_system", "country"}));
    EXPECT_EQ(keys_of(r["assets_perm"]["tips"][0]), (Keys{"id", "content", "status"}));
    EXPECT_EQ(keys_of(r["assets_perm"]["faqs"][0]),
              (Keys{"faq_id", "faq_question", "faq_answer", "faq_status", "country"}));
    EXPECT_EQ(keys_of(r["assets_perm"]["professions"][0]),
              (Keys{"id", "name", "description", "subjects", "institutions", "institution"}));
    EXPECT_EQ(keys_of(r["imgs"][0]), (Keys{"name", "file"}));
}

TEST_F(BuiltSnapshot, TextsStayTextsAndJsonFieldsAreJsonText) {
    const Json r = record(5);
    const Json& user = r["user"];
    // In the account, the four exam and school lists are arrays, marks_structural and pub_shop are
    // null, and every other field is a string, including those that hold JSON.
    for (const auto& [key, value] : user.items()) {
        if (key == "school" || key == "tutor_exams" || key == "country_exams" || key == "school_exams") {
            EXPECT_TRUE(value.is_array()) << key;
        } else if (key == "marks_structural" || key == "pub_shop") {
            EXPECT_TRUE(value.is_null()) << key;
        } else {
            EXPECT_TRUE(value.is_string()) << key;
        }
    }
    // Texts that hold JSON decode to the author's values, every number as text.
    const Json scores = Json::parse(user["scores"].get<std::string>());
    // Inside those texts numbers stay text too: a percentage is "50.00", a mark "64.5", a
    // frequency "4".
    EXPECT_EQ(scores[0]["report"]["wrong"][0], (Json{{"qn_id", "51001"}, {"u_ans", "3/8"}}));
    EXPECT_EQ(scores[0]["report"]["percentage"], "50.00");
    EXPECT_EQ(Json::parse(user["stats"].get<std::string>()),
              Json::parse(R"([{"subj":"Mathematics","mark":"64.5","frequency":"4"}])"));
    EXPECT_EQ(Json::parse(user["country_exams"][0]["mcqs"].get<std::string>()), Json::parse(R"(["51001","51002"])"));
    EXPECT_EQ(r["mates"][0]["stats"][0]["mark"], "72");

    const Json& q = r["assets_temp"]["mcqs"]["Mathematics"][0];
    EXPECT_EQ(q["question_id"], "51001");
    // class is the text of a JSON list holding the key, and _class is the bare key, while subject
    // is a real array of the subject id and name.
    EXPECT_EQ(q["class"], "[\"5\"]");
    EXPECT_EQ(q["_class"], "5");
    EXPECT_EQ(q["subject"], Json::parse(R"(["51","Mathematics"])"));
    EXPECT_EQ(q["answers"]["d"], "2/4");
    EXPECT_EQ(q["img"], "5001.jpg");
    EXPECT_EQ(q["lang"], "en-US");
    const Json one = record(1);
    // The second Mathematics question of record 1 is the one SetUpTestSuite cut to two choices: c
    // and d become null, category, explanation and img are null, and mock_category is absent
    // rather than null.
    const Json& two_choice = one["assets_temp"]["mcqs"]["Mathematics"][1];
    EXPECT_EQ(two_choice["answers"], Json::parse(R"({"a":"3","b":"4","c":null,"d":null})"));
    EXPECT_EQ(two_choice["category"], nullptr);
    EXPECT_EQ(two_choice["explanation"], nullptr);
    EXPECT_EQ(two_choice["img"], nullptr);
    EXPECT_FALSE(two_choice.contains("mock_category"));
}

// Topic ids are numbered by first appearance in record 2's bank. A question's topic field joins
// its ids with ", " in the question's own order: the second question names Shapes (new, so 2)
// before Fractions (1), giving "2, 1".
TEST_F(BuiltSnapshot, TopicIdsFollowFirstAppearance) {
    const Json r = record(2);
    const Json& bank = r["assets_temp"]["mcqs"]["Mathematics"];
    EXPECT_EQ(bank[0]["topic"], "1");
    EXPECT_EQ(bank[0]["topic_arr"], Json::parse(R"([{"id":"1","name":"Fractions: Adding fractions"}])"));
    EXPECT_EQ(bank[1]["topic"], "2, 1");
    EXPECT_EQ(bank[1]["topic_arr"][0], (Json{{"id", "2"}, {"name", "Shapes"}}));
    EXPECT_EQ(bank[2]["topic_arr"], Json::parse(R"([{"id":"2","name":"Shapes"}])"));
    EXPECT_EQ(bank[3]["topic_arr"], Json::parse(R"([{"id":"3","name":"Numbers: Adding within 20"}])"));
}

// The generated question comes last in the bank of four, with id 31201. Its text may take any of
// four phrasings; sscanf pulls out the two addends, and choice a must be their sum, so "What is 7
// + 5?" must have a = "12".
TEST_F(BuiltSnapshot, GeneratedQuestionsFollowTheWrittenOnes) {
    const Json r = record(3);
    const Json& bank = r["assets_temp"]["mcqs"]["Mathematics"];
    ASSERT_EQ(bank.size(), 4u);
    const Json& q = bank[3];
    EXPECT_EQ(q["question_id"], "31201");
    EXPECT_EQ(q["lang"], "en-US");
    int a = 0, b = 0;
    const std::string text = q["question"];
    ASSERT_TRUE(std::sscanf(text.c_str(), "What is %d + %d?", &a, &b) == 2 ||
                std::sscanf(text.c_str(), "%d + %d = ?", &a, &b) == 2 ||
                std::sscanf(text.c_str(), "Add %d and %d.", &a, &b) == 2 ||
                std::sscanf(text.c_str(), "What is the sum of %d and %d?", &a, &b) == 2)
        << text;
    EXPECT_EQ(q["answers"]["a"], std::to_string(a + b)) << text;
    // The wrong choices are only checked to be present as text.
    for (const char* wrong : {"b", "c", "d"}) EXPECT_TRUE(q["answers"][wrong].is_string());
}

// A subject appears under a collection only if it has items there, and collections that no subject
// fills are empty arrays. In record 4 a Social Studies note carries the subject field "Civics" and
// its own language, fr-FR, so the grouping key and the field can differ.
TEST_F(BuiltSnapshot, CollectionsHoldOnlyTheSubjectsThatHaveThem) {
    const Json temp = record(4)["assets_temp"];
    EXPECT_EQ(keys_of(temp["mcqs"]), (Keys{"Mathematics"}));
    EXPECT_EQ(keys_of(temp["notes"]), (Keys{"Mathematics", "Social Studies"}));
    EXPECT_EQ(keys_of(temp["videos"]), (Keys{"Mathematics"}));
    EXPECT_EQ(keys_of(temp["structurals"]), (Keys{"Social Studies"}));
    EXPECT_EQ(temp["essays"], Json::array());
    EXPECT_EQ(temp["adverts"], Json::array());
    const Json& civics = temp["notes"]["Social Studies"][0];
    EXPECT_EQ(civics["subject"], "Civics");
    EXPECT_EQ(civics["lang"], "fr-FR");
    EXPECT_EQ(temp["notes"]["Mathematics"][1]["subject"], "Mathematics");
    // A note without a picture has a null img.
    EXPECT_EQ(temp["notes"]["Mathematics"][1]["img"], nullptr);
}

TEST_F(BuiltSnapshot, SharedListsCarryTheClassCountryAndSystem) {
    // Shared lists take the country and the education system: each career gets edu_system "1" and
    // country "Cameroon". A profession's institutions may be plain names or objects with fields of
    // their own, such as contacts.
    const Json perm = record(6)["assets_perm"];
    EXPECT_EQ(perm["careers"][1], Json::parse(R"({"id":"2","subject":"Social Studies","career":"Law",
        "institution":"University of Yaoundé II","edu_system":"1","country":"Cameroon"})"));
    EXPECT_EQ(perm["faqs"][0]["country"], "Cameroon");
    EXPECT_EQ(perm["faqs"][0]["faq_status"], "1");
    EXPECT_EQ(perm["tips"][1], (Json{{"id", "2"}, {"content", "Rest before a test."}, {"status", "1"}}));
    EXPECT_EQ(perm["professions"][1]["institutions"], Json::parse(R"(["Regional College of Agriculture, Bambili"])"));
    EXPECT_EQ(perm["professions"][0]["institutions"][0]["contacts"], "+237 233 32 21 34; info@ub.example");
    EXPECT_EQ(perm["partners"], Json::array());
}

TEST_F(BuiltSnapshot, OnlyPicturesInUseAreCarried) {
    const Json imgs = record(1)["imgs"];
    // Only 1001.jpg is carried; the 1002.svg written in SetUpTestSuite is left out. The file field
    // holds a JPEG data address.
    ASSERT_EQ(imgs.size(), 1u);  // 1002.svg exists but nothing shows it
    EXPECT_EQ(imgs[0]["name"], "1001.jpg");
    EXPECT_EQ(imgs[0]["file"].get<std::string>().rfind("data:image/jpg;base64,/9j/", 0), 0u);
}

}  // namespace
}  // namespace zelu::content
