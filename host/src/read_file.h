// The whole of a file, byte for byte.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zelu {

// The file's bytes; none when it cannot be opened.
std::optional<std::string> read_file(const std::filesystem::path& path);

}  // namespace zelu
