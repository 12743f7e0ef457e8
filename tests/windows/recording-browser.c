/* Takes the place of an installed browser in the window tests under wine, where no Windows
 * browser runs: notes the command line it was started with (UTF-8, one line per start) in
 * command-lines.txt beside itself, and runs until a file named "close" appears there, as a
 * browser's process runs until its window is closed. */
#include <windows.h>

#include <wchar.h>

int wmain(void) {
    wchar_t folder[MAX_PATH];
    GetModuleFileNameW(NULL, folder, MAX_PATH);
    *wcsrchr(folder, L'\\') = L'\0';
    wchar_t note[MAX_PATH + 32];
    wchar_t close[MAX_PATH + 32];
    swprintf(note, MAX_PATH + 32, L"%ls\\command-lines.txt", folder);
    swprintf(close, MAX_PATH + 32, L"%ls\\close", folder);

    char line[16384];
    const int size = WideCharToMultiByte(CP_UTF8, 0, GetCommandLineW(), -1, line, sizeof(line) - 1, NULL, NULL);
    line[size - 1] = '\n';
    HANDLE file = CreateFileW(note, FILE_APPEND_DATA, FILE_SHARE_READ, NULL, OPEN_ALWAYS, 0, NULL);
    DWORD written = 0;
    WriteFile(file, line, (DWORD)size, &written, NULL);
    CloseHandle(file);

    while (GetFileAttributesW(close) == INVALID_FILE_ATTRIBUTES) Sleep(100);
    return 0;
}
