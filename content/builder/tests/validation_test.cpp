// Every fault an author can make is reported as "file: record: field: problem", all faults
// are reported together, and a faulty tree gives no snapshot.
#include "content_tree.hpp"
#include "snapshot.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace zelu::content {
namespace {

using testing::all_lines;
using testing::ContentTree;

// One edit to the fixture tree and the fault it must cause. There are three kinds of edit: a null
// `to` removes the file, an empty `from` writes `to` as the whole file, and otherwise `from` is
// replaced by `to` in the file.
struct AuthorMistake {
    // Names the case, and through the name generator below, the test instance.
    const char* what;
    // A path relative to the tree root.
    const char* file;
    const char* from;      // text replaced in `file`; empty: `to` is written as the whole file
    const char* to;        // null: the file is removed
    // Matched only where it starts a line of the collected faults; a prefix is used where the rest
    // of the line comes from elsewhere, as with the YAML parser's own message after "YAML syntax
    // error: ".
    const char* expected;  // a fault line, or the start of one
};

// Each expected line names the file, then the record by kind and id (question 11001, note 2,
// country exam 301, tip #2) or by a word for the whole (user, class, subject file, file, picture),
// then the field and the problem. List positions count from 1: the second id of questions is
// questions[2]. A dash stands for the field when the file as a whole is at fault. Worked cases: 6
// × 7 − 2 is 40, so a key of 39 leaves the right result among the wrong choices; 2 generated
// questions of 5 is more than a quarter.
const AuthorMistake mistakes[] = {
    {"duplicate question id", "class1/subjects/mathematics.yaml", "id: \"11002\"", "id: \"11001\"",
     "class1/subjects/mathematics.yaml: question 11001: id: question id 11001 is used twice in Mathematics"},
    {"missing right answer", "class1/subjects/mathematics.yaml", "answers: {a: \"3\", b: \"4\", c: \"5\", d: \"6\"}",
     "answers: {b: \"4\"}", "class1/subjects/mathematics.yaml: question 11002: answers.a: missing"},
    {"missing second answer", "class1/subjects/mathematics.yaml", "answers: {a: \"3\", b: \"4\", c: \"5\", d: \"6\"}",
     "answers: {a: \"3\", b: null}", "class1/subjects/mathematics.yaml: question 11002: answers.b: missing"},
    {"answer list with a gap", "class1/subjects/mathematics.yaml", "answers: {a: \"3\", b: \"4\", c: \"5\", d: \"6\"}",
     "answers: {a: \"3\", b: \"4\", c: null, d: \"5\"}",
     "class1/subjects/mathematics.yaml: question 11002: answers.d: d is given but c is empty"},
    {"wrong answer equal to the right one", "class1/subjects/mathematics.yaml",
     "answers: {a: \"3\", b: \"4\", c: \"5\", d: \"6\"}", "answers: {a: \"3\", b: \"3\"}",
     "class1/subjects/mathematics.yaml: question 11002: answers.b: the same as the right answer a"},
    {"picture that does not exist", "class1/subjects/mathematics.yaml", "img: \"1001.jpg\"\n    category",
     "img: \"1009.jpg\"\n    category",
     "class1/subjects/mathematics.yaml: question 11001: img: no picture pictures/1009.svg for \"1009.jpg\""},
    {"picture name of the wrong form", "class1/subjects/mathematics.yaml", "img: \"1001.jpg\"\n  - id: \"2\"",
     "img: \"1001.jpg\"\n  - id: \"2\"\n    img: \"shapes.png\"",
     "class1/subjects/mathematics.yaml: note 2: img: \"shapes.png\" is not a picture name like 1001.jpg"},
    {"exam with an unknown question", "class1/class.yaml", "questions: [\"11001\", \"11002\"]",
     "questions: [\"11001\", \"11999\"]",
     "class1/class.yaml: country exam 301: questions[2]: Mathematics has no question 11999"},
    {"exam naming an unknown subject", "class1/class.yaml", "subject: \"11\"", "subject: \"19\"",
     "class1/class.yaml: country exam 301: subject: no subject entry has the id \"19\""},
    {"subject file without a subject entry", "class1/subjects/mathematics.yaml", "subject: \"Mathematics\"",
     "subject: \"Maths\"",
     "class1/subjects/mathematics.yaml: subject file: subject: \"Maths\" is not a subject of class.yaml"},
    {"exam of a subject without a file", "class1/subjects/mathematics.yaml", "", nullptr,
     "class1/class.yaml: country exam 301: questions: Mathematics has no questions: no file in subjects/ names it"},
    {"missing dictionary", "class1/dictionary.yaml", "", nullptr, "class1/dictionary.yaml: file: -: missing"},
    {"two files for one subject", "class1/subjects/numbers.yaml", "", "subject: \"Mathematics\"\nlang: \"en-US\"\n",
     "class1/subjects/numbers.yaml: subject file: subject: \"Mathematics\" already has its file"},
    {"empty topic name", "class1/subjects/mathematics.yaml", "topics: [\"Shapes\"", "topics: [\" \"",
     "class1/subjects/mathematics.yaml: question 11002: topics[1]: empty topic name"},
    {"empty note topic", "class1/subjects/mathematics.yaml", "topic: \"Shapes\"", "topic: \"\"",
     "class1/subjects/mathematics.yaml: note 2: topic: empty topic name"},
    {"number where text is required", "class1/subjects/mathematics.yaml",
     "answers: {a: \"3\", b: \"4\", c: \"5\", d: \"6\"}", "answers: {a: 3, b: \"4\"}",
     "class1/subjects/mathematics.yaml: question 11002: answers.a: expected text, found a number (quote it)"},
    {"list where a mapping is required", "class1/subjects/mathematics.yaml",
     "answers: {a: \"3\", b: \"4\", c: \"5\", d: \"6\"}", "answers: [\"3\", \"4\"]",
     "class1/subjects/mathematics.yaml: question 11002: answers: expected a mapping (key: value lines), found a list"},
    {"mapping where a list is required", "class1/class.yaml", "school_exams: []", "school_exams: {}",
     "class1/class.yaml: user: school_exams: expected a list, found a mapping"},
    {"text that is not UTF-8", "class1/subjects/mathematics.yaml", "How many sides has a triangle?",
     "How many sides has a triangle (\xe9)?",
     "class1/subjects/mathematics.yaml: question 11002: question: not UTF-8 text (save the file as UTF-8)"},
    {"identifier that is not digits", "class1/class.yaml", "id: \"9001\"", "id: \"A9001\"",
     "class1/class.yaml: mate A9001: id: expected decimal digits, found \"A9001\""},
    {"mock category of another class", "class1/subjects/mathematics.yaml", "mock_category: \"P.1 Term One Mock\"",
     "mock_category: \"P.2 Term One Mock\"",
     "class1/subjects/mathematics.yaml: question 11001: mock_category: the third character of \"P.2 Term One Mock\" "
     "must be the class key 1"},
    {"duplicate note id", "class1/subjects/mathematics.yaml", "id: \"2\"", "id: \"1\"",
     "class1/subjects/mathematics.yaml: note 1: id: note id 1 is used twice"},
    {"video link of the wrong length", "class1/subjects/mathematics.yaml", "link: \"abcdefghijk\"",
     "link: \"abcdefghij\"",
     "class1/subjects/mathematics.yaml: video 1: link: \"abcdefghij\" is not an 11-character video id"},
    {"misspelt key", "class1/subjects/mathematics.yaml", "explanation:", "explaination:",
     "class1/subjects/mathematics.yaml: question 11001: explaination: unknown key (misspelt?)"},
    {"misspelt key in the account", "class1/class.yaml",
     "currency:", "curency:", "class1/class.yaml: user: curency: unknown key (misspelt?)"},
    {"key written twice", "class1/subjects/mathematics.yaml", "category: \"Past Paper 2025\"",
     "category: \"Past Paper 2025\"\n    category: \"Past Paper 2024\"",
     "class1/subjects/mathematics.yaml: question 11001: category: written twice"},
    {"generated ids clash with written ones", "class1/subjects/mathematics.yaml", "first_id: \"11201\"",
     "first_id: \"11001\"",
     "class1/subjects/mathematics.yaml: generate Numbers: Adding within 20: first_id: makes question id 11001, which "
     "is already used in Mathematics"},
    {"generated ids clash between blocks", "class1/subjects/mathematics.yaml", "generate:\n",
     "generate:\n  - {topic: \"Numbers: Taking away\", kind: subtract, count: 2, first: [5, 9], second: [1, 4], "
     "first_id: \"11200\"}\n",
     "class1/subjects/mathematics.yaml: generate Numbers: Adding within 20: first_id: makes question id 11201, which "
     "is already used in Mathematics"},
    {"generate block asking for more than its ranges give", "class1/subjects/mathematics.yaml", "count: 1",
     "count: 400",
     "class1/subjects/mathematics.yaml: generate Numbers: Adding within 20: count: these ranges give only 100 "
     "different questions, fewer than count"},
    {"unknown kind of arithmetic", "class1/subjects/mathematics.yaml", "kind: add", "kind: plus",
     "class1/subjects/mathematics.yaml: generate Numbers: Adding within 20: kind: \"plus\" is not one of add, "
     "subtract, multiply, divide"},
    {"language tag typo", "class1/subjects/mathematics.yaml", "lang: \"en-US\"", "lang: \"en_US\"",
     "class1/subjects/mathematics.yaml: subject file: lang: \"en_US\" is not a language tag like en-US"},
    {"YAML syntax error", "class1/subjects/mathematics.yaml", "question: \"How many sides has a triangle?",
     "question: \"How many sides\" has a triangle?",
     "class1/subjects/mathematics.yaml: line 14: column 32: YAML syntax error: "},
    {"class key that is not the folder's", "class1/class.yaml", "key: \"1\"", "key: \"2\"",
     "class1/class.yaml: class: key: must be \"1\" in class1"},
    {"account class that is not the key", "class1/class.yaml", "  class: \"1\"", "  class: \"2\"",
     "class1/class.yaml: user: class: must equal the class key \"1\""},
    {"mean mark that is not a number", "class1/class.yaml", "mark: \"64.5\"", "mark: \"good\"",
     "class1/class.yaml: class: stats[1].mark: expected a mean percentage such as \"64.5\""},
    {"exam date that cannot be read", "class1/class.yaml", "2026-03-02 08:00:00", "2 March 2026",
     "class1/class.yaml: country exam 301: start_date: expected a date and time such as \"2026-03-02 08:00:00\""},
    {"exam named for another year", "class1/class.yaml", "Practice Mock 2026: Mathematics",
     "Practice Mock 2031: Mathematics",
     "class1/class.yaml: country exam 301: name: \"Practice Mock 2031: Mathematics\" says 2031 but the exam starts "
     "on 2026-03-02 08:00:00"},
    {"national mock", "class6/class.yaml", "Practice Mock 2026: Mathematics", "National Mock 2026: Mathematics",
     "class6/class.yaml: country exam 301: name: \"National Mock 2026: Mathematics\": there is no national mock "
     "examination"},
    {"picture of another class", "class1/pictures/2001.svg", "",
     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>",
     "class1/pictures/2001.svg: picture: file name: picture numbers of class 1 start with 1"},
    {"picture that cannot be drawn", "class1/pictures/1001.svg", "", "<svg this is not xml",
     "class1/pictures/1001.svg: picture: -: not a drawable SVG"},
    {"dictionary entry with a list for text", "class1/dictionary.yaml", "subject: \"Mathematics\"",
     "subject: [\"Mathematics\"]", "class1/dictionary.yaml: word numerator: subject: expected text, found a list"},
    {"career for a subject no class has", "common/careers.yaml", "subject: \"Social Studies\"",
     "subject: \"Social Studys\"",
     "common/careers.yaml: career Social Studys: subject: \"Social Studys\" is not a subject of any class"},
    {"profession institution without a town", "common/professions.yaml", "      town: \"Buea\"\n", "",
     "common/professions.yaml: profession Nurse: institutions[1].town: missing"},
    {"empty tip", "common/tips.yaml", "Rest before a test.", "", "common/tips.yaml: tip #2: content: empty"},
    {"three choices in class 3", "class3/subjects/mathematics.yaml", "c: \"5\", d: \"6\"}", "c: \"5\"}",
     "class3/subjects/mathematics.yaml: question 31002: answers.d: missing: classes 3 to 6 give four choices, a to d"},
    {"class 4 question without an explanation", "class4/subjects/mathematics.yaml",
     "    explanation: \"Tri means three.\"\n", "",
     "class4/subjects/mathematics.yaml: question 41002: explanation: missing: every written question of classes 3 "
     "to 6 explains its answer"},
    {"lesson without a note", "class2/subjects/mathematics.yaml", "topic: \"Adding within 20\"",
     "topic: \"Adding to 20\"",
     "class2/subjects/mathematics.yaml: lesson Adding within 20: notes: no note has the topic \"Adding within 20\""},
    {"the same question in a later class", "class4/subjects/mathematics.yaml", "square? (class 4)", "square? (class 3)",
     "class4/subjects/mathematics.yaml: question 41003: question: the same question as "
     "class3/subjects/mathematics.yaml question 31003"},
    {"the same question twice in a subject, case and markup aside", "class5/subjects/mathematics.yaml",
     "How many corners has a square? (class 5)", "<b>how many SIDES</b>  has a triangle? (class 5)",
     "class5/subjects/mathematics.yaml: question 51003: question: the same question as question 51002 of this file"},
    {"a bare calculation with a wrong key", "class1/subjects/mathematics.yaml",
     "How many corners has a square? (class 1)\"\n    answers: {a: \"4\"",
     "What is 3 000 + 250?\"\n    answers: {a: \"3 350\"",
     "class1/subjects/mathematics.yaml: question 11003: answers.a: 3 000 + 250 is 3250, not 3 350"},
    {"the result standing as a wrong choice", "class1/subjects/mathematics.yaml",
     "How many corners has a square? (class 1)\"\n    answers: {a: \"4\", b: \"3\"",
     "Work out 6 \u00d7 7 \u2212 2.\"\n    answers: {a: \"39\", b: \"40\"",
     "class1/subjects/mathematics.yaml: question 11003: answers.b: 40 is the answer to 6 \u00d7 7 \u2212 2 but "
     "stands as a wrong choice"},
    {"more than a quarter of the bank generated", "class1/subjects/mathematics.yaml", "count: 1", "count: 2",
     "class1/subjects/mathematics.yaml: generate: count: 2 of the 5 questions are generated; at most a quarter of a "
     "bank may be"},
    {"revision that is not true or false", "class1/subjects/mathematics.yaml", "explanation: \"Tri means three.\"",
     "explanation: \"Tri means three.\"\n    revision: \"yes\"",
     "class1/subjects/mathematics.yaml: question 11002: revision: expected true or false, found text"},
};

class AuthorMistakes : public ::testing::TestWithParam<AuthorMistake> {};

// Each case starts from a new tree, so no edit carries over into another case.
TEST_P(AuthorMistakes, AreReportedAsFileRecordFieldProblem) {
    const AuthorMistake& m = GetParam();
    ContentTree tree;
    // The null check comes first because removals also leave `from` empty.
    if (!m.to)
        std::filesystem::remove(tree.root() / m.file);
    else if (*m.from)
        tree.replace(m.file, m.from, m.to);
    else
        tree.write(m.file, m.to);
    Faults faults;
    // Any fault must withhold the snapshot.
    EXPECT_FALSE(build_snapshot(tree.root(), faults).has_value());
    // A leading newline lets the first fault line match too, while every match must still begin a
    // line.
    const std::string lines = "\n" + all_lines(faults);
    EXPECT_NE(lines.find(std::string("\n") + m.expected), std::string::npos)
        << "expected a line starting\n  " << m.expected << "\ngot:\n"
        << lines;
}

// Names each instance after its `what`, turning every character that is not a letter or digit into
// '_', since test names may hold only those: "key written twice" becomes key_written_twice. The
// cast to unsigned char keeps isalnum defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Builder, AuthorMistakes, ::testing::ValuesIn(mistakes),
                         [](const ::testing::TestParamInfo<AuthorMistake>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// The untouched fixture builds with no fault, so each fault above comes from its one edit.
TEST(Validation, TheUntouchedFixtureHasNoFault) {
    ContentTree tree;
    Faults faults;
    EXPECT_TRUE(build_snapshot(tree.root(), faults).has_value());
    EXPECT_EQ(all_lines(faults), "");
}

// Four faults in four files of four classes must all be reported, so a file that cannot be parsed
// does not stop the other files from being checked.
TEST(Validation, EveryFaultOfEveryFileIsCollectedBeforeStopping) {
    ContentTree tree;
    tree.replace("class1/subjects/mathematics.yaml", "answers: {a: \"3\", b: \"4\", c: \"5\", d: \"6\"}",
                 "answers: {b: \"4\"}");
    // A three-character link, where an 11-character video id is required.
    tree.replace("class4/subjects/mathematics.yaml", "link: \"abcdefghijk\"", "link: \"abc\"");
    tree.replace("class6/class.yaml", "currency:", "curency:");
    // A new class 3 dictionary whose second line has text after the closing quote, a YAML syntax
    // error.
    tree.write("class3/dictionary.yaml", "- word: \"x\"\n  meaning: \"y\" z\n");
    Faults faults;
    EXPECT_FALSE(build_snapshot(tree.root(), faults).has_value());
    const std::string lines = all_lines(faults);
    // Each expected text is searched for anywhere in the lines, not only at a line start; some
    // give only a file, record and field.
    for (const char* expected : {"class1/subjects/mathematics.yaml: question 11002: answers.a: missing",
                                 "class4/subjects/mathematics.yaml: video 1: link:",
                                 "class6/class.yaml: user: curency: unknown key", "class3/dictionary.yaml: line 2: "})
        EXPECT_NE(lines.find(expected), std::string::npos) << expected << "\nnot in:\n" << lines;
}

// Removing a whole class folder is reported with the record "folder" and "-" for the field.
TEST(Validation, AMissingClassFolderIsAFault) {
    ContentTree tree;
    std::filesystem::remove_all(tree.root() / "class6");
    Faults faults;
    EXPECT_FALSE(build_snapshot(tree.root(), faults).has_value());
    EXPECT_NE(all_lines(faults).find("class6: folder: -: missing"), std::string::npos) << all_lines(faults);
}

// The program itself: faults on standard error, a non-zero exit, and no db.js left behind.
TEST(BuilderProgram, StopsWithoutWritingOnAFault) {
    // Runs the built program on a tree whose class 2 mathematics repeats an id, with standard
    // output and standard error sent to separate files.
    ContentTree tree;
    tree.replace("class2/subjects/mathematics.yaml", "id: \"21002\"", "id: \"21001\"");
    const auto out = tree.root() / "out" / "db.js";
    const auto errors = tree.root() / "errors.txt";
    const auto report = tree.root() / "report.txt";
    // The quoted tree root and output path are the program's two arguments; 2> sends standard
    // error to errors.txt and > sends standard output to report.txt.
    const std::string command = std::string("'") + ZELU_CONTENT_BUILDER + "' '" + tree.root().string() + "' '" +
                                out.string() + "' 2>'" + errors.string() + "' >'" + report.string() + "'";
    // std::system returns the shell's status, which is non-zero when the program fails.
    const int status = std::system(command.c_str());
    EXPECT_NE(status, 0);
    // After a fault, db.js must not exist.
    EXPECT_FALSE(std::filesystem::exists(out));
    // The summary still shows where each class stands.
    EXPECT_NE(tree.read("report.txt").find("\n  2     Mathematics                4         1       3     3"),
              std::string::npos)
        << tree.read("report.txt");
    // The fault goes to standard error as a whole line ending in a newline.
    EXPECT_NE(tree.read("errors.txt")
                  .find("class2/subjects/mathematics.yaml: question 21001: id: question id 21001 "
                        "is used twice in Mathematics\n"),
              std::string::npos)
        << tree.read("errors.txt");
}

// With the untouched fixture the program exits with 0 and writes db.js, whose start follows the
// layout that FileLayoutIsOneRecordLinePerClassInSnapshotOrder checks: the declaration, a blank
// line, then record f1.
TEST(BuilderProgram, WritesTheSnapshotWhenAllIsWell) {
    ContentTree tree;
    const auto out = tree.root() / "out" / "db.js";
    // >/dev/null discards the summary; only the exit status and the written file are checked.
    const std::string command =
        std::string("'") + ZELU_CONTENT_BUILDER + "' '" + tree.root().string() + "' '" + out.string() + "' >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    // rfind(…, 0) == 0 holds only when the file starts with the given text.
    EXPECT_EQ(tree.read("out/db.js").rfind("const students = {\n\nf1: {", 0), 0u);
}

}  // namespace
}  // namespace zelu::content
