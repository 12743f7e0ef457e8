// Takes netsh's place in the installer tests: wine's netsh accepts `http add/delete urlacl` and
// does nothing, so what the installer asks of it is written down instead, one command line a
// row (UTF-8), in C:\netsh-calls.txt.
#include <windows.h>

int main(void) {
    char text[4096];
    const int size = WideCharToMultiByte(CP_UTF8, 0, GetCommandLineW(), -1, text, sizeof text, NULL, NULL);
    if (size <= 0) return 1;
    text[size - 1] = '\n';
    const HANDLE file =
        CreateFileW(L"C:\\netsh-calls.txt", FILE_APPEND_DATA, FILE_SHARE_READ, NULL, OPEN_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written;
    const BOOL done = WriteFile(file, text, (DWORD)size, &written, NULL);
    CloseHandle(file);
    return done ? 0 : 1;
}
