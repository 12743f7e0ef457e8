// Takes a program's place in the tests under wine and writes down how it was started instead,
// one command line a row (UTF-8), in C:\<its own name>-calls.txt: as netsh.exe in the installer
// tests (wine's netsh accepts `http add/delete urlacl` and does nothing), and as the desktop's
// handler of web, mail and telephone addresses in the window's tests.
#include <windows.h>

#include <wchar.h>

int wmain(void) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(NULL, self, MAX_PATH);
    wchar_t* name = wcsrchr(self, L'\\') + 1;
    *wcsrchr(name, L'.') = L'\0';
    wchar_t calls[MAX_PATH + 32];
    swprintf(calls, MAX_PATH + 32, L"C:\\%ls-calls.txt", name);

    char text[4096];
    const int size = WideCharToMultiByte(CP_UTF8, 0, GetCommandLineW(), -1, text, sizeof text, NULL, NULL);
    if (size <= 0) return 1;
    text[size - 1] = '\n';
    const HANDLE file = CreateFileW(calls, FILE_APPEND_DATA, FILE_SHARE_READ, NULL, OPEN_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written;
    const BOOL done = WriteFile(file, text, (DWORD)size, &written, NULL);
    CloseHandle(file);
    return done ? 0 : 1;
}
