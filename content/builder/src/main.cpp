// zelu-content-builder <content-dir> <output db.js>
// Checks the content sources and writes the content snapshot; on any fault, lists every fault
// as "file: record: field: problem" and writes nothing.
#include "snapshot.hpp"

#include <algorithm>

#include <chrono>
#include <fstream>
#include <iostream>

namespace fs = std::filesystem;
using namespace zelu::content;

namespace {

int build(const fs::path& content_dir, const fs::path& output) {
    const auto started = std::chrono::steady_clock::now();

    Faults faults;
    std::vector<SubjectSummary> summary;
    const auto snapshot = build_snapshot(content_dir, faults, &summary);
    std::stable_sort(summary.begin(), summary.end(),
                     [](const SubjectSummary& a, const SubjectSummary& b) { return a.class_number < b.class_number; });
    // The whole summary comes out before any fault, so authors see every figure even when the
    // build stops.
    std::cout << "content by class and subject:\n" << summary_table(summary) << std::flush;
    if (!snapshot) {
        for (const auto& fault : faults.all()) std::cerr << fault.line() << "\n";
        std::cerr << faults.size() << (faults.size() == 1 ? " fault" : " faults") << " in " << content_dir.string()
                  << "; " << output.string() << " was not written\n";
        return 1;
    }

    const std::string script = snapshot_script(*snapshot);
    std::error_code ignored;
    if (output.has_parent_path()) fs::create_directories(output.parent_path(), ignored);
    // Written beside the target and renamed, so a build never sees half a snapshot.
    const fs::path partial = output.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << script;
        if (!out.flush()) {
            std::cerr << output.string() << ": cannot be written\n";
            return 1;
        }
    }
    fs::rename(partial, output);

    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    std::cout << output.string() << ": " << script.size() << " bytes in " << ms.count() << " ms\n";
    for (const auto& c : snapshot->classes) {
        std::size_t questions = 0, notes = 0;
        for (const auto& [subject, list] : c.record["assets_temp"]["mcqs"].items()) questions += list.size();
        for (const auto& [subject, list] : c.record["assets_temp"]["notes"].items()) notes += list.size();
        std::cout << "  " << c.snapshot_key << " (class " << c.key << "): " << questions << " questions, " << notes
                  << " notes, " << c.record["imgs"].size() << " pictures\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: zelu-content-builder <content-dir> <output db.js>\n";
        return 2;
    }
    try {
        return build(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "zelu-content-builder: " << e.what() << "\n";
        return 1;
    }
}
