#include "content_tree.hpp"

#include "read_file.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace zelu::content::testing {

namespace fs = std::filesystem;

namespace {

std::string with_class_number(std::string text, int number) {
    const std::string mark = "@N@";
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
        text.replace(at, mark.size(), std::to_string(number));
    return text;
}

}  // namespace

ContentTree::ContentTree() {
    std::random_device random;
    root_ = fs::temp_directory_path() / ("zelu-content-" + std::to_string(random()) + std::to_string(random()));
    const fs::path fixtures = fs::path(ZELU_CONTENT_FIXTURES) / "tree";
    fs::create_directories(root_);
    fs::copy(fixtures / "common", root_ / "common", fs::copy_options::recursive);
    for (int number = 1; number <= 6; ++number) {
        const fs::path template_dir = fixtures / "classN";
        for (const auto& entry : fs::recursive_directory_iterator(template_dir)) {
            if (!entry.is_regular_file()) continue;
            const std::string relative = fs::relative(entry.path(), template_dir).string();
            write("class" + std::to_string(number) + "/" + with_class_number(relative, number),
                  with_class_number(read_file(entry.path()).value(), number));
        }
    }
}

ContentTree::~ContentTree() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

std::string ContentTree::read(const std::string& file) const {
    return read_file(root_ / file).value_or("");
}

void ContentTree::write(const std::string& file, const std::string& text) const {
    fs::create_directories((root_ / file).parent_path());
    std::ofstream(root_ / file, std::ios::binary | std::ios::trunc) << text;
}

void ContentTree::replace(const std::string& file, const std::string& from, const std::string& to) const {
    std::string text = read(file);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << "\"" << from << "\" is not in " << file;
    text.replace(at, from.size(), to);
    write(file, text);
}

std::string all_lines(const Faults& faults) {
    std::string text;
    for (const auto& fault : faults.all()) text += fault.line() + "\n";
    return text;
}

}  // namespace zelu::content::testing
