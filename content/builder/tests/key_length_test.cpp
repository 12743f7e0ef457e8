// Choice lengths that point at the key: what a child sees of a choice, when the key counts as
// strictly longest or shortest, and the share at which a subject stops the build.
#include "bank_checks.hpp"
#include "content_tree.hpp"
#include "html_text.hpp"
#include "key_length.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zelu::content {
namespace {

using testing::all_lines;
using testing::ContentTree;

// Each case pairs markup with the text a child would read and that text's length. Runs of spaces
// and newlines shrink to one space and the ends are trimmed. Tags vanish, and <br> and paragraph
// breaks become a single space. Named, decimal and hex entities decode, &nbsp; becomes an ordinary
// space, and an entity the code does not know stays as written. The count is of characters, not
// bytes: "Ngaoundéré" is 10 although each é takes two bytes in UTF-8.
TEST(VisibleText, IsWhatTheReaderSeesCountedInCharacters) {
    const struct {
        const char* html;
        const char* text;
        std::size_t characters;
    } cases[] = {
        {"  A   fern\n", "A fern", 6},
        {"H<sub>2</sub>O", "H2O", 3},
        {"<b>Buea</b>, <i>Limbe</i>", "Buea, Limbe", 11},
        {"one<br>two<br/>three", "one two three", 13},
        {"<p>Rain</p><p>Sun</p>", "Rain Sun", 8},
        {"Salt &amp; water", "Salt & water", 12},
        {"5 &lt; 7", "5 < 7", 5},
        {"Ngaound\u00e9r\u00e9", "Ngaound\u00e9r\u00e9", 10},
        {"Ngaound&eacute;r&#233;", "Ngaound\u00e9r\u00e9", 10},
        {"caf&#xE9;&nbsp;noir", "caf\u00e9 noir", 9},
        {"2 &times; 3", "2 \u00d7 3", 5},
        {"&unknown; stays", "&unknown; stays", 15},
        {"<span class=\"x\">Kumba</span>", "Kumba", 5},
    };
    for (const auto& c : cases) {
        // Streaming the markup into each expectation names the failing case in the report.
        EXPECT_EQ(visible_text(c.html), c.text) << c.html;
        EXPECT_EQ(character_count(visible_text(c.html)), c.characters) << c.html;
    }
}

// Builds the answers object of a four-choice question; choice a is the key in every case that uses
// it below.
Json four(const char* a, const char* b, const char* c, const char* d) {
    return Json{{"a", a}, {"b", b}, {"c", c}, {"d", d}};
}

// The key is choice a, measured by the length of its visible text. It counts only when it is
// strictly longer or strictly shorter than all three others; a tie at either end, or a place in
// the middle, gives neither. Traced: "<b>H<sub>2</sub>O</b>" reads as H2O, 3 characters, level
// with CO2, so neither; "S &amp; W" reads as 5 characters against 7, 8 and 6, so shortest. A
// question without a fourth choice gives no result at all (nullopt), not neither.
TEST(KeyLength, OnlyAStrictlyLongestOrShortestKeyCounts) {
    const struct {
        const char* what;
        Json answers;
        std::optional<KeyLength> expected;
    } cases[] = {
        {"longest", four("By spores", "Seeds", "Roots", "Stems"), KeyLength::longest},
        {"shortest", four("Fern", "A mango", "Maize plant", "Hibiscus"), KeyLength::shortest},
        {"tied for longest", four("Maroua", "Garoua", "Buea", "Kumba"), KeyLength::neither},
        {"tied for shortest", four("Buea", "Tiko", "Limbe", "Bamenda"), KeyLength::neither},
        {"in the middle", four("Kumba", "Buea", "Bamenda", "Tiko"), KeyLength::neither},
        {"all equal", four("3/4", "3/8", "1/2", "2/4"), KeyLength::neither},
        // Markup is not what the child reads: the key is as long as the others.
        {"markup in the key", four("<b>H<sub>2</sub>O</b>", "CO2", "NaCl", "O2"), KeyLength::neither},
        {"entity in the key", four("S &amp; W", "Adamawa", "Littoral", "Centre"), KeyLength::shortest},
        // "Ngaoundéré" is ten characters, not twelve bytes.
        {"accents", four("Ngaound\u00e9r\u00e9", "Ebolowa12", "Bafoussam", "Bertoua12"), KeyLength::longest},
        {"accents, not longer", four("Ngaound\u00e9r\u00e9", "Ebolowa123", "Bafoussam", "Bertoua"), KeyLength::neither},
        {"three choices", Json{{"a", "Yes"}, {"b", "No"}, {"c", "Maybe not"}, {"d", nullptr}}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(key_length(c.answers), c.expected) << c.what;
}

// A bank of `total` four-choice questions: `longest` with the key strictly longest, then
// `shortest` with it strictly shortest, the rest tied.
SubjectContent bank(std::size_t total, std::size_t longest, std::size_t shortest) {
    // The file and subject name appear at the start of every fault line, as the expected faults
    // below show.
    SubjectContent content;
    content.file = "class4/subjects/science.yaml";
    content.subject = "Science";
    for (std::size_t i = 0; i < total; ++i) {
        Question q;
        // Ids run consecutively from 44001, so none repeats.
        q.id = std::to_string(44001 + i);
        q.topics = {"Plants: Groups of plants"};
        q.question = "Question " + q.id;
        q.explanation = "Because.";
        // Choices b to d are four characters each, so "Spores" (6) is strictly longest, "Sap" (3)
        // strictly shortest and "Leaf" (4) ties them.
        q.answers = i < longest              ? four("Spores", "Seed", "Root", "Stem")
                    : i < longest + shortest ? four("Sap", "Seed", "Root", "Stem")
                                             : four("Leaf", "Seed", "Root", "Stem");
        content.questions.push_back(q);
    }
    content.notes.push_back(Json{{"topic", "Groups of plants"}});
    return content;
}

// With 20 questions the limit is 30%: 6 questions is exactly 30% and passes, while 7 (35%) and 9
// (45%) are reported, with one decimal. For class 2 even 20 of 20 raises nothing.
TEST(KeyLengthShares, StopTheBuildOnlyAboveTheLimitFromClassThreeOn) {
    const struct {
        int class_number;
        std::size_t longest, shortest;
        const char* fault;  // empty: none
    } cases[] = {
        {4, 6, 6, ""},  // 30% each: at the limit
        {4, 7, 0,
         "class4/subjects/science.yaml: class 4 Science: answers: the key is strictly the longest choice in 35.0% of "
         "the 20 four-choice questions; at most 30% may be\n"},
        {4, 0, 9,
         "class4/subjects/science.yaml: class 4 Science: answers: the key is strictly the shortest choice in 45.0% of "
         "the 20 four-choice questions; at most 30% may be\n"},
        {2, 20, 0, ""},  // the lower classes are not held to it
    };
    for (const auto& c : cases) {
        Faults faults;
        const auto summary =
            check_subject_bank(bank(20, c.longest, c.shortest), anglophone_edition(), c.class_number, faults);
        EXPECT_EQ(all_lines(faults), c.fault) << c.class_number << " " << c.longest << " " << c.shortest;
        // Classes from 3 on are measured; below that every count in the summary stays zero.
        const bool held = c.class_number >= 3;
        EXPECT_EQ(summary.four_choice, held ? 20u : 0u);
        EXPECT_EQ(summary.key_longest, held ? c.longest : 0u);
        EXPECT_EQ(summary.key_shortest, held ? c.shortest : 0u);
    }
}

// The program prints every subject's shares before it names the subjects that stop it.
TEST(KeyLengthShares, TheWholeSummaryIsPrintedBeforeTheStop) {
    // Lengthening the key of two class 3 mathematics questions makes it strictly longest in 2 of
    // the 4 four-choice questions, 50%, above the limit.
    ContentTree tree;
    tree.replace("class3/subjects/mathematics.yaml", "answers: {a: \"3\", b: \"4\"",
                 "answers: {a: \"3 sides\", b: \"4\"");
    tree.replace("class3/subjects/mathematics.yaml", "answers: {a: \"4\", b: \"3\"",
                 "answers: {a: \"4 corners\", b: \"3\"");
    const auto output = tree.root() / "output.txt";
    // Each path is wrapped in single quotes for the shell; both streams go to one file so that the
    // position of the fault can be compared with the summary rows.
    const std::string command = std::string("'") + ZELU_CONTENT_BUILDER + "' '" + tree.root().string() + "' '" +
                                (tree.root() / "db.js").string() + "' >'" + output.string() + "' 2>&1";
    // A fault makes the program exit with a non-zero status.
    EXPECT_NE(std::system(command.c_str()), 0);
    const std::string text = tree.read("output.txt");
    const auto fault = text.find(
        "class3/subjects/mathematics.yaml: class 3 Mathematics: answers: the key is strictly the longest choice in "
        "50.0% of the 4 four-choice questions; at most 30% may be\n");
    // The class 6 Social Studies row is taken as the summary's last row.
    const auto last_row = text.find("\n  6     Social Studies ");
    ASSERT_NE(fault, std::string::npos) << text;
    ASSERT_NE(last_row, std::string::npos) << text;
    EXPECT_LT(last_row, fault) << text;
    // The class 3 row carries the 4 four-choice questions and the 50.0% and 0.0% shares; the class
    // 2 row shows dashes in those columns because classes below 3 are not measured.
    EXPECT_NE(text.find("\n  3     Mathematics                4         1       3     3              0               0"
                        "           4       50.0%         0.0%    25.0%\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n  2     Mathematics                4         1       3     3              0               0"
                        "           -           -            -    25.0%\n"),
              std::string::npos)
        << text;
}

}  // namespace
}  // namespace zelu::content
