#pragma once
// Runs another program of the test build and collects what it prints.
#include <windows.h>

#include <string>

struct ProcessResult {
    bool started = false;
    DWORD exitCode = 0;
    std::string output;
};

// Runs `commandLine` in `directory` (null: the current one), waits at most `timeoutMs`.
// Output goes through a temporary file: Wine does not always report the end of a pipe
// whose writer was a GUI-subsystem child.
inline ProcessResult runProcess(const std::string& commandLine, const char* directory,
                                DWORD timeoutMs = 60000)
{
    ProcessResult result;
    char tempDir[MAX_PATH], tempFile[MAX_PATH];
    GetTempPathA(MAX_PATH, tempDir);
    GetTempFileNameA(tempDir, "out", 0, tempFile);
    SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
    HANDLE out = CreateFileA(tempFile, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return result;
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = out;
    si.hStdError = out;
    si.hStdInput = nullptr;
    PROCESS_INFORMATION pi{};
    std::string line = commandLine;
    result.started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                    directory, &si, &pi) != 0;
    CloseHandle(out);
    if (result.started) {
        if (WaitForSingleObject(pi.hProcess, timeoutMs) != WAIT_OBJECT_0)
            TerminateProcess(pi.hProcess, 259);
        GetExitCodeProcess(pi.hProcess, &result.exitCode);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        HANDLE in = CreateFileA(tempFile, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
        char buffer[4096];
        DWORD got;
        while (in != INVALID_HANDLE_VALUE && ReadFile(in, buffer, sizeof(buffer), &got, nullptr) &&
               got > 0)
            result.output.append(buffer, got);
        if (in != INVALID_HANDLE_VALUE)
            CloseHandle(in);
    }
    DeleteFileA(tempFile);
    return result;
}

// The folder of this test executable, without a trailing backslash.
inline std::string thisProgramFolder()
{
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path, n);
    return s.substr(0, s.find_last_of('\\'));
}
