// The account's Documents folder as the shell names it (FOLDERID_Documents), which follows the
// folder wherever the account has moved it.
#include "../documents_folder.h"

#include <windows.h>

#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstdlib>

namespace zelu {

std::filesystem::path user_documents_folder() {
    PWSTR documents = nullptr;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_CREATE, nullptr, &documents))) {
        std::filesystem::path folder(documents);
        CoTaskMemFree(documents);
        return folder;
    }
    CoTaskMemFree(documents);
    const wchar_t* profile = _wgetenv(L"USERPROFILE");
    return std::filesystem::path(profile ? profile : L".") / L"Documents";
}

}  // namespace zelu
