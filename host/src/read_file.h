// The whole of a file, byte for byte.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace zelu {

// The file's bytes; none when it cannot be read, with the operating system's reason in `error`.
std::optional<std::string> read_file(const std::filesystem::path& path, std::error_code& error);

}  // namespace zelu
