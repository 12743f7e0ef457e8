// A file written under a name nobody has taken: the name is taken by creating the file
// exclusively, so a file that appears meanwhile is never replaced.
#pragma once

#include <filesystem>
#include <string_view>

namespace zelu {

enum class NewFile {
    written,  // made and written whole
    taken,    // a file of that name exists already; nothing was written
    failed,   // could not be made or written (nothing is left of it)
};

NewFile write_new_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace zelu
