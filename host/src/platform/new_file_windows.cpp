#include "new_file.h"

#include <windows.h>

#include <algorithm>

namespace zelu {

NewFile write_new_file(const std::filesystem::path& path, std::string_view bytes) {
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS ? NewFile::taken
                                                                                             : NewFile::failed;
    bool written = true;
    for (std::size_t done = 0; written && done < bytes.size();) {
        DWORD count = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
        written = WriteFile(file, bytes.data() + done, chunk, &count, nullptr) && count > 0;
        done += count;
    }
    if (!CloseHandle(file)) written = false;
    if (written) return NewFile::written;
    DeleteFileW(path.c_str());
    return NewFile::failed;
}

}  // namespace zelu
