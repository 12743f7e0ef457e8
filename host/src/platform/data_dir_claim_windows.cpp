#include "data_dir_claim.h"

#include <windows.h>

#include <cwctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace zelu {

// A named mutex per data folder, in the user's session: its name is the folder's full path in
// lower case, with the backslashes a mutex name may not hold turned into slashes.
DataDirClaim::DataDirClaim(const std::string& dir, std::chrono::milliseconds) {
    std::error_code error;
    const fs::path path = fs::u8path(dir);
    fs::create_directories(path, error);
    std::wstring name = fs::absolute(path, error).wstring();
    for (wchar_t& c : name) c = c == L'\\' ? L'/' : static_cast<wchar_t>(std::towlower(c));
    HANDLE mutex = CreateMutexW(nullptr, TRUE, (L"Local\\zozarez.zelu.primary:" + name).c_str());
    held_elsewhere_ = mutex && GetLastError() == ERROR_ALREADY_EXISTS;
    lock_ = reinterpret_cast<std::intptr_t>(mutex);
}

DataDirClaim::~DataDirClaim() {
    if (lock_ != 0 && lock_ != -1) CloseHandle(reinterpret_cast<HANDLE>(lock_));
}

}  // namespace zelu
