#include "read_file.h"

#include <cerrno>
#include <fstream>
#include <sstream>

namespace zelu {

std::optional<std::string> read_file(const std::filesystem::path& path, std::error_code& error) {
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    if (!in || in.bad()) {
        // The library opens and reads through the C library, which leaves the reason in errno.
        error = std::error_code(errno ? errno : EIO, std::generic_category());
        return std::nullopt;
    }
    error.clear();
    return bytes.str();
}

}  // namespace zelu
