/*
 * Builds a throwaway content folder under the system temp directory from fixture files, for a test
 * to edit and hand to the builder. The constructor copies the shared lists, then writes each of
 * the edition's classes from the classN template, putting the class number for @N@ in both file
 * paths and text. In the francophone fixture it also pads each mathematiques bank with filler
 * questions up to the edition's minimum. read, write, replace and replace_all all take paths
 * relative to the root. The destructor deletes the whole tree.
 */
#include "content_tree.hpp"

#include "edition.hpp"
#include "read_file.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>

namespace zelu::content::testing {

namespace fs = std::filesystem;

namespace {

// The search resumes at the spot just replaced. Digits never form "@N@", so the loop ends. For
// example, "x@N@y" with 13 gives "x13y".
std::string with_class_number(std::string text, int number) {
    const std::string mark = "@N@";
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
        text.replace(at, mark.size(), std::to_string(number));
    return text;
}

// The francophone template's bank holds two questions of its own.
constexpr std::size_t francophone_template_questions = 2;

}  // namespace

// Each id is the class number, then "2", then k padded to three digits: class 13 with k 8 gives
// "132008". Every k divisible by 8 also gets the class's picture "<number>001.jpg". The range is
// inclusive, and first > last yields an empty string.
std::string filler_questions(int number, std::size_t first, std::size_t last) {
    const std::string n = std::to_string(number);
    std::string text;
    for (std::size_t k = first; k <= last; ++k) {
        // Seven digits plus the terminator fit in the buffer. snprintf truncates anything longer
        // rather than overrunning.
        char id[8];
        std::snprintf(id, sizeof id, "%03zu", k);
        text += "  - id: \"" + n + "2" + id + "\"\n    topics: [\"R\u00e9vision: Calcul\"]\n    question: \"Classe " +
                n + ", exercice " + std::to_string(k) + " : quelle lettre choisir ?\"\n" +
                "    answers: {a: \"A\", b: \"B\", c: \"C\", d: \"D\"}\n    explanation: \"La lettre A.\"\n" +
                (k % 8 == 0 ? "    img: \"" + n + "001.jpg\"\n" : "");
    }
    return text;
}

ContentTree::ContentTree(Fixture fixture) {
    std::random_device random;
    // Two random_device draws are joined to name the folder, so trees made at the same time get
    // separate roots.
    root_ = fs::temp_directory_path() / ("zelu-content-" + std::to_string(random()) + std::to_string(random()));
    const bool francophone = fixture == Fixture::francophone;
    const Edition& edition = francophone ? francophone_edition() : anglophone_edition();
    const fs::path fixtures = fs::path(ZELU_CONTENT_FIXTURES) / (francophone ? "francophone" : "tree");
    fs::create_directories(root_);
    fs::copy(fixtures / "common", root_ / "common", fs::copy_options::recursive);
    // Only the francophone fixture carries an edition.yaml.
    if (francophone) fs::copy(fixtures / "edition.yaml", root_ / "edition.yaml");
    for (int level = 1; level <= Edition::levels; ++level) {
        const int number = edition.class_number(level);
        const fs::path template_dir = fixtures / "classN";
        for (const auto& entry : fs::recursive_directory_iterator(template_dir)) {
            if (!entry.is_regular_file()) continue;
            const std::string relative = fs::relative(entry.path(), template_dir).string();
            // The template's relative path also goes through with_class_number, so a file name in
            // the template can carry the class number.
            write("class" + std::to_string(number) + "/" + with_class_number(relative, number),
                  with_class_number(read_file(entry.path()).value(), number));
        }
        if (francophone) {
            const std::string bank = "class" + std::to_string(number) + "/subjects/mathematiques.yaml";
            // The filler runs from just past the template's own questions up to the minimum. For
            // CE1 (class 13, minimum 120) that is questions 3 to 120, so the bank holds exactly
            // 120. Dropping any filler therefore leaves the bank short.
            write(bank, read(bank) + filler_questions(number, francophone_template_questions + 1,
                                                      edition.minimum_questions(number)));
        }
    }
}

ContentTree::~ContentTree() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

std::string ContentTree::read(const std::string& file) const {
    // A missing or unreadable file reads as empty text, so replace on it fails with the "is not
    // in" message.
    return read_file(root_ / file).value_or("");
}

void ContentTree::write(const std::string& file, const std::string& text) const {
    fs::create_directories((root_ / file).parent_path());
    // Binary mode writes "\n" unchanged on every platform, and trunc discards the old content.
    std::ofstream(root_ / file, std::ios::binary | std::ios::trunc) << text;
}

void ContentTree::replace(const std::string& file, const std::string& from, const std::string& to) const {
    std::string text = read(file);
    const auto at = text.find(from);
    // ASSERT_NE returns from this helper only. The test records a fatal failure and the file is
    // left unwritten, but the caller keeps running.
    ASSERT_NE(at, std::string::npos) << "\"" << from << "\" is not in " << file;
    text.replace(at, from.size(), to);
    write(file, text);
}

void ContentTree::replace_all(const std::string& file, const std::string& from, const std::string& to) const {
    std::string text = read(file);
    ASSERT_NE(text.find(from), std::string::npos) << "\"" << from << "\" is not in " << file;
    // The next search starts after the inserted text. Without that, a `to` that contains `from`
    // (say "a" to "aa") would be rewritten forever.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    write(file, text);
}

std::string all_lines(const Faults& faults) {
    std::string text;
    // Every line ends in "\n", so a caller can match "\n" + expected as the start of a line.
    for (const auto& fault : faults.all()) text += fault.line() + "\n";
    return text;
}

}  // namespace zelu::content::testing
