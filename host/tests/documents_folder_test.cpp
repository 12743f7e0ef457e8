#include "documents_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct TempFolder {
    fs::path path = fs::temp_directory_path() /
                    (std::string("zelu-documents-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempFolder() { fs::remove_all(path); }
    ~TempFolder() { fs::remove_all(path); }
};

}  // namespace

TEST(DocumentsFolder, ClassNamesBecomeOneSafePieceOfAFileName) {
    const std::pair<std::string, std::string> cases[] = {
        {"5", "5"},
        {"Class 5", "Class-5"},
        {"../../etc/passwd", "etc-passwd"},
        {"..", "class"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a-b-c-d-e-f-g-h-i-j"},
        {"  CM2 . B  ", "CM2-B"},
        {"Cours élémentaire", "Cours-élémentaire"},
        {"tab\there\nnew", "tab-here-new"},
        {"", "class"},
        {"x-y_z", "x-y_z"},
        {std::string(60, 'a'), std::string(40, 'a')},
        // Cut at 40 bytes without splitting the two-byte "é".
        {std::string(39, 'a') + "é", std::string(39, 'a')},
    };
    for (const auto& [given, expected] : cases) {
        const auto part = zelu::file_name_part(given);
        EXPECT_EQ(part, expected) << given;
        EXPECT_EQ(part.find('/'), std::string::npos);
        EXPECT_EQ(part.find(".."), std::string::npos);
    }
}

TEST(DocumentsFolder, ANameAlreadyTakenGetsTheNextNumberAndNothingIsReplaced) {
    TempFolder folder;
    const fs::path documents = folder.path / "Documents";  // made when missing
    const auto first = zelu::save_marksheet_file(documents, "Class 5", "2026-03-02", "one");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->filename(), "zelu-marksheet-Class-5-2026-03-02.csv");
    std::ofstream(documents / "zelu-marksheet-Class-5-2026-03-02-2.csv") << "mine";
    const auto second = zelu::save_marksheet_file(documents, "Class 5", "2026-03-02", "two");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->filename(), "zelu-marksheet-Class-5-2026-03-02-3.csv");
    EXPECT_EQ(read(*first), "one");
    EXPECT_EQ(read(documents / "zelu-marksheet-Class-5-2026-03-02-2.csv"), "mine");
    EXPECT_EQ(read(*second), "two");
    // A hostile class name stays inside the folder.
    const auto hostile = zelu::save_marksheet_file(documents, "../../x", "2026-03-02", "three");
    ASSERT_TRUE(hostile);
    EXPECT_EQ(hostile->parent_path(), documents);
}

TEST(DocumentsFolder, TheCommandRepliesWithTheFileNameOrRefusesBadInput) {
    TempFolder folder;
    const auto saved = zelu::save_marksheet(folder.path,
                                            json{{"class", "5"},
                                                 {"text",
                                                  "\xEF\xBB\xBF"
                                                  "a,b\r\n"}},
                                            "2026-03-02");
    ASSERT_TRUE(saved.ok) << saved.text;
    EXPECT_EQ(saved.text, "zelu-marksheet-5-2026-03-02.csv");
    EXPECT_EQ(read(folder.path / saved.text),
              "\xEF\xBB\xBF"
              "a,b\r\n");
    // A class that is not a text gets the neutral name.
    EXPECT_EQ(zelu::save_marksheet(folder.path, json{{"class", 5}, {"text", "x"}}, "2026-03-02").text,
              "zelu-marksheet-class-2026-03-02.csv");
    for (const json& arguments : {json::object(), json{{"class", "5"}}, json{{"text", 3}}, json::array()})
        EXPECT_FALSE(zelu::save_marksheet(folder.path, arguments, "2026-03-02").ok) << arguments;
    EXPECT_FALSE(zelu::save_marksheet(folder.path, json{{"text", "x"}}, "../2026").ok);
}
