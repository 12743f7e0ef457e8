#include "open_address.h"

#include "wide_text.h"

#include <windows.h>
#include <shellapi.h>

namespace zelu {

bool open_in_browser(const std::string& address) {
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", widen(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

}  // namespace zelu
