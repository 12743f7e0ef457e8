// The francophone edition (an edition.yaml saying so): SIL to CM2, keys "11" to "16", fill the
// snapshot's f1 to f6 by level, are held to the anglophone rules by level, and in addition to a
// volume per subject and a share of questions with a picture.
#include "content_tree.hpp"
#include "snapshot.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace zelu::content {
namespace {

using testing::all_lines;
using testing::ContentTree;
using testing::filler_questions;
using testing::Fixture;

TEST(FrancophoneEdition, FillsTheSnapshotKeysByLevelWithItsOwnClassKeys) {
    ContentTree tree(Fixture::francophone);
    Faults faults;
    const auto snapshot = build_snapshot(tree.root(), faults);
    ASSERT_TRUE(snapshot.has_value()) << all_lines(faults);
    EXPECT_EQ(snapshot->edition->name, "francophone");
    std::istringstream script(snapshot_script(*snapshot));
    std::vector<std::string> lines;
    for (std::string line; std::getline(script, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 9u);
    const char* starts[] = {"f1: {\"_key\":\"11\"", "f2: {\"_key\":\"12\"", "f4: {\"_key\":\"14\"",
                            "f3: {\"_key\":\"13\"", "f6: {\"_key\":\"16\"", "f5: {\"_key\":\"15\""};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(lines[2 + i].rfind(starts[i], 0), 0u) << lines[2 + i].substr(0, 40);

    // lines[5] is the f3 line. Its 4-character "f3: " prefix and its last character are cut off to
    // leave the JSON object of class 13.
    const Json ce1 = Json::parse(lines[5].substr(4, lines[5].size() - 5));
    EXPECT_EQ(ce1["user"]["class"], "13");
    const Json& bank = ce1["assets_temp"]["mcqs"]["Math\u00e9matiques"];
    // The 120 questions are the template's 2 plus filler 3 to 120.
    ASSERT_EQ(bank.size(), 120u);
    EXPECT_EQ(bank[0]["_class"], "13");
    // The class field is a string holding JSON text, while subject on the next line is a real
    // array.
    EXPECT_EQ(bank[0]["class"], "[\"13\"]");
    EXPECT_EQ(bank[0]["subject"], Json::parse(R"(["132","Mathématiques"])"));
    EXPECT_EQ(ce1["imgs"][0]["name"], "13001.jpg");
    // These two values come from the shared lists under common/ and are pinned as the snapshot
    // writes them.
    EXPECT_EQ(ce1["assets_perm"]["careers"][0]["edu_system"], "2");
    EXPECT_EQ(ce1["assets_perm"]["faqs"][0]["country"], "Cameroun");
}

struct FrancophoneMistake {
    const char* what;
    std::string file;
    // The expected text is matched as a line prefix, so it may stop before the rest of the
    // message.
    std::string from;  // replaced everywhere in `file`; empty: `to` is written as the whole file
    std::string to;
    std::string expected;  // a fault line, or the start of one
};

const std::string ce1_bank = "class13/subjects/mathematiques.yaml";

// Each row breaks one rule in a fresh francophone tree. Removing filler 120 leaves CE1 at 119 of
// 120. Removing the img lines leaves CE2 with no picture at all. Lengthening choice a makes the
// key strictly longest in 118 of 120 questions, which is 98.3%. Country exam 401 starts on
// 2026-03-02, so renaming it premier trimestre puts it in the wrong term, and renaming it 2025
// gives the wrong year.
const FrancophoneMistake francophone_mistakes[] = {
    {"CE1 subject one question short", ce1_bank, filler_questions(13, 120, 120), "",
     ce1_bank + ": class 13 Math\u00e9matiques: questions: 119 questions; CE1 needs at least 120 in every subject"},
    {"SIL subject one question short", "class11/subjects/mathematiques.yaml", filler_questions(11, 60, 60), "",
     "class11/subjects/mathematiques.yaml: class 11 Math\u00e9matiques: questions: 59 questions; SIL needs at least "
     "60 in every subject"},
    {"CE2 subject without pictures", "class14/subjects/mathematiques.yaml", "    img: \"14001.jpg\"\n", "",
     "class14/subjects/mathematiques.yaml: class 14 Math\u00e9matiques: img: 0 of the 120 questions (0.0%) have a "
     "picture; in CE1 to CM2 at least 10% need one"},
    {"subject without a file", "class15/class.yaml", "subjects:\n",
     "subjects:\n  - {id: \"154\", name: \"Histoire\", username: \"m_ndi\", category: \"1\", admin_contact: null, "
     "admin_portfolio: \"\", admin_pub: \"1\"}\n",
     "class15/class.yaml: subject Histoire: questions: no file in subjects/ names it; CM1 needs at least 120 "
     "questions in every subject"},
    {"three choices in CE1", ce1_bank,
     "    answers: {a: \"A\", b: \"B\", c: \"C\", d: \"D\"}\n    explanation: "
     "\"La lettre A.\"\n    img: \"13001.jpg\"",
     "    answers: {a: \"A\", b: \"B\", c: \"C\"}\n    explanation: \"La lettre A.\"\n    img: \"13001.jpg\"",
     ce1_bank + ": question 132008: answers.d: missing: CE1 to CM2 give four choices, a to d"},
    {"CE1 question without an explanation", ce1_bank, "    explanation: \"1 + 3 = 4 cinqui\u00e8mes.\"\n", "",
     ce1_bank + ": question 132002: explanation: missing: every written question of CE1 to CM2 explains its answer"},
    {"key longest in more than 30%", "class16/subjects/mathematiques.yaml", "a: \"A\", b:", "a: \"AA\", b:",
     "class16/subjects/mathematiques.yaml: class 16 Math\u00e9matiques: answers: the key is strictly the longest "
     "choice in 98.3% of the 120 four-choice questions; at most 30% may be"},
    {"mock category", ce1_bank, "    img: \"13001.jpg\"\n  - id: \"132002\"",
     "    img: \"13001.jpg\"\n    mock_category: \"P.13 Examen blanc\"\n  - id: \"132002\"",
     ce1_bank + ": question 132001: mock_category: a class key of two digits (13) is never a third character: this "
                "edition has no mock categories"},
    {"national mock", "class16/class.yaml", "Composition du deuxi\u00e8me trimestre 2026",
     "Examen blanc national du CEP 2026",
     "class16/class.yaml: country exam 401: name: \"Examen blanc national du CEP 2026 : Math\u00e9matiques\": no "
     "exam of ours is national or official"},
    {"official mock", "class16/class.yaml", "Composition du deuxi\u00e8me trimestre 2026", "CEP officiel 2026",
     "class16/class.yaml: country exam 401: name: \"CEP officiel 2026 : Math\u00e9matiques\": no exam of ours is "
     "national or official"},
    {"term test dated in another term", "class12/class.yaml", "deuxi\u00e8me trimestre", "premier trimestre",
     "class12/class.yaml: country exam 401: name: \"Composition du premier trimestre 2026 : Math\u00e9matiques\" "
     "names a term that does not hold March"},
    {"exam named for another year", "class12/class.yaml", "trimestre 2026", "trimestre 2025",
     "class12/class.yaml: country exam 401: name: \"Composition du deuxi\u00e8me trimestre 2025 : "
     "Math\u00e9matiques\" says 2025 but the exam starts on 2026-03-02 08:00:00"},
    {"class key of the anglophone class", "class13/class.yaml", "key: \"13\"", "key: \"3\"",
     "class13/class.yaml: class: key: must be \"13\" in class13"},
    {"picture named for the anglophone class", "class13/pictures/3001.svg", "",
     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>",
     "class13/pictures/3001.svg: picture: file name: picture numbers of class 13 start with 13"},
    {"career under the English subject name", "common/careers.yaml", "Math\u00e9matiques", "Mathematics",
     "common/careers.yaml: career Mathematics: subject: \"Mathematics\" is not a subject of any class"},
    {"edition that does not exist", "edition.yaml", "francophone", "francophones",
     "edition.yaml: edition: edition: \"francophones\" is not an edition: anglophone or francophone"},
};

class FrancophoneMistakes : public ::testing::TestWithParam<FrancophoneMistake> {};

TEST_P(FrancophoneMistakes, AreReportedAsFileRecordFieldProblem) {
    const FrancophoneMistake& m = GetParam();
    ContentTree tree(Fixture::francophone);
    // An empty `from` writes a whole new file, as with the stray picture. Otherwise every
    // occurrence in the existing file is replaced.
    if (m.from.empty())
        tree.write(m.file, m.to);
    else
        tree.replace_all(m.file, m.from, m.to);
    Faults faults;
    EXPECT_FALSE(build_snapshot(tree.root(), faults).has_value());
    // A leading "\n" lets the first fault line match at a line start just like the others.
    const std::string lines = "\n" + all_lines(faults);
    EXPECT_NE(lines.find("\n" + m.expected), std::string::npos)
        << "expected a line starting\n  " << m.expected << "\ngot:\n"
        << lines;
}

// The test name is built from `what` with each non-alphanumeric character turned into '_'. "CE1
// subject one question short" becomes CE1_subject_one_question_short. The cast to unsigned char
// keeps isalnum defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Builder, FrancophoneMistakes, ::testing::ValuesIn(francophone_mistakes),
                         [](const ::testing::TestParamInfo<FrancophoneMistake>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(FrancophoneEdition, SilAndCpAskWithFewerChoicesAndNoPictures) {
    ContentTree tree(Fixture::francophone);
    for (const char* bank : {"class11/subjects/mathematiques.yaml", "class12/subjects/mathematiques.yaml"}) {
        // Only the filler questions carry exactly this text. They lose choices c and d along with
        // their explanation.
        tree.replace_all(bank, ", c: \"C\", d: \"D\"}\n    explanation: \"La lettre A.\"\n", "}\n");
        // Each picture line becomes a category line, which removes every picture from SIL and CP.
        // A successful build then shows that four choices, explanations and the picture share
        // apply only from CE1 up.
        tree.replace_all(bank, "    img: \"1", "    category: \"1");
    }
    Faults faults;
    EXPECT_TRUE(build_snapshot(tree.root(), faults).has_value()) << all_lines(faults);
}

// An author can check a class before the others exist: every missing class is a fault, and the
// classes that are there are still checked and counted.
TEST(FrancophoneEdition, MissingClassesAreFaultsAndTheOthersAreStillChecked) {
    ContentTree tree(Fixture::francophone);
    // Three of the six class folders are deleted, and CE1 is also left one question short.
    for (const char* missing : {"class11", "class14", "class16"}) std::filesystem::remove_all(tree.root() / missing);
    tree.replace_all(ce1_bank, filler_questions(13, 120, 120), "");
    Faults faults;
    std::vector<SubjectSummary> summary;
    EXPECT_FALSE(build_snapshot(tree.root(), faults, &summary).has_value());
    const std::string lines = all_lines(faults);
    for (const char* expected :
         {"class11: folder: -: missing: the snapshot needs SIL to CM2 (classes 11 to 16)\n",
          "class14: folder: -: missing: the snapshot needs SIL to CM2 (classes 11 to 16)\n",
          "class16: folder: -: missing: the snapshot needs SIL to CM2 (classes 11 to 16)\n",
          "class13/subjects/mathematiques.yaml: class 13 Math\u00e9matiques: questions: 119 questions"})
        EXPECT_NE(lines.find(expected), std::string::npos) << expected << "\nnot in:\n" << lines;
    std::vector<int> counted;
    for (const auto& s : summary) counted.push_back(s.class_number);
    // Summary order is not pinned, so the class numbers are sorted first. The expected list holds
    // one entry per class still present and none for the deleted ones.
    std::sort(counted.begin(), counted.end());
    EXPECT_EQ(counted, (std::vector<int>{12, 13, 15}));
}

}  // namespace
}  // namespace zelu::content
