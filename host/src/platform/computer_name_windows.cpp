#include "../computer_name.h"
#include "wide_text.h"

#include <windows.h>

namespace zelu {

std::string this_computer_name() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    if (!GetComputerNameW(name, &size) || size == 0) return "computer";
    return narrow(std::wstring_view(name, size));
}

}  // namespace zelu
