#include "new_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace zelu {

NewFile write_new_file(const std::filesystem::path& path, std::string_view bytes) {
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file < 0) return errno == EEXIST ? NewFile::taken : NewFile::failed;
    bool written = true;
    for (std::size_t done = 0; written && done < bytes.size();) {
        const auto count = write(file, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) continue;
        written = count > 0;
        if (written) done += static_cast<std::size_t>(count);
    }
    if (close(file) != 0) written = false;
    if (written) return NewFile::written;
    unlink(path.c_str());
    return NewFile::failed;
}

}  // namespace zelu
