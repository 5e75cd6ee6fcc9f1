// Tells the processes with a given file name that their console is closing, as Windows does when its window
// is closed: a thread that the console starts in each of them runs its console control handlers with
// CTRL_CLOSE_EVENT. Wine's consoles end their processes without telling them, so the tests ask this instead.
// It ends with 0 when it told one or more.

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include <tlhelp32.h>

namespace {

bool tell_of_close(DWORD process_id, LPTHREAD_START_ROUTINE control_routine) {
    HANDLE process = ::OpenProcess(PROCESS_CREATE_THREAD | PROCESS_QUERY_INFORMATION | PROCESS_VM_OPERATION |
                                       PROCESS_VM_READ | PROCESS_VM_WRITE,
                                   FALSE, process_id);
    if (process == nullptr) return false;
    // The routine takes the event as its argument.
    HANDLE thread = ::CreateRemoteThread(
        process, nullptr, 0, control_routine,
        reinterpret_cast<void*>(static_cast<std::uintptr_t>(CTRL_CLOSE_EVENT)), 0, nullptr);
    if (thread != nullptr) ::CloseHandle(thread);
    ::CloseHandle(process);
    return thread != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: brisvane-close-console FILE-NAME\n", stderr);
        return 2;
    }
    // A name of plain letters, such as brisvane-app.exe.
    const std::string_view name = argv[1];
    const std::wstring wanted(name.begin(), name.end());
    // The system's libraries lie at the same address in every process.
    const auto control_routine = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernelbase.dll"), "CtrlRoutine")));
    if (control_routine == nullptr) return 1;

    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 1;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    int told = 0;
    for (BOOL more = ::Process32First(snapshot, &entry); more != FALSE;
         more = ::Process32Next(snapshot, &entry)) {
        if (::lstrcmpiW(entry.szExeFile, wanted.c_str()) == 0)
            told += tell_of_close(entry.th32ProcessID, control_routine) ? 1 : 0;
    }
    ::CloseHandle(snapshot);
    return told > 0 ? 0 : 1;
}
