#include "stop_signal.h"

#include <windows.h>

#include <stdexcept>

namespace zelu {
namespace {

HANDLE stop_event = nullptr;

BOOL WINAPI on_console_event(DWORD) {
    SetEvent(stop_event);
    return TRUE;
}

}  // namespace

struct StopSignal::State {};

StopSignal::StopSignal() {
    if (stop_event) throw std::logic_error("a stop signal owner already exists");
    stop_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!stop_event) throw std::runtime_error("cannot make the stop event");
    SetConsoleCtrlHandler(on_console_event, TRUE);
}

StopSignal::~StopSignal() {
    SetConsoleCtrlHandler(on_console_event, FALSE);
    CloseHandle(stop_event);
    stop_event = nullptr;
}

void StopSignal::wait() const {
    WaitForSingleObject(stop_event, INFINITE);
}

}  // namespace zelu
