#pragma once
// Runs another program of the test build and collects what it prints.
#include <string>

#ifdef _WIN32
#include <windows.h>

struct ProcessResult {
    bool started = false;
    DWORD exitCode = 0;
    std::string output;
};

// Runs `commandLine` in `directory` (null: the current one), waits at most `timeoutMs`.
// Output goes through a temporary file: Wine does not always report the end of a pipe
// whose writer was a GUI-subsystem child.
inline ProcessResult runProcess(const std::string& commandLine, const char* directory, DWORD timeoutMs = 60000)
{
    ProcessResult result;
    char tempDir[MAX_PATH], tempFile[MAX_PATH];
    GetTempPathA(MAX_PATH, tempDir);
    GetTempFileNameA(tempDir, "out", 0, tempFile);
    SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
    HANDLE out = CreateFileA(tempFile, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_TEMPORARY, nullptr);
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
    result.started =
        CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, directory, &si, &pi) != 0;
    CloseHandle(out);
    if (result.started) {
        if (WaitForSingleObject(pi.hProcess, timeoutMs) != WAIT_OBJECT_0)
            TerminateProcess(pi.hProcess, 259);
        GetExitCodeProcess(pi.hProcess, &result.exitCode);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        HANDLE in = CreateFileA(tempFile, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                0, nullptr);
        char buffer[4096];
        DWORD got;
        while (in != INVALID_HANDLE_VALUE && ReadFile(in, buffer, sizeof(buffer), &got, nullptr) && got > 0)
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

#else
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

struct ProcessResult {
    bool started = false;
    unsigned long exitCode = 0;
    std::string output;
};

// Runs `commandLine` through the shell in `directory` (null: the current one), its
// standard output and error collected; killed after `timeoutMs`. The exit code is the
// program's, or 128 + the signal that ended it.
inline ProcessResult runProcess(const std::string& commandLine, const char* directory,
                                unsigned long timeoutMs = 60000)
{
    ProcessResult result;
    std::string line = "timeout -s KILL " + std::to_string((timeoutMs + 999) / 1000) + " " + commandLine + " 2>&1";
    if (directory)
        line = "cd '" + std::string(directory) + "' && " + line;
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe)
        return result;
    result.started = true;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, got);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? static_cast<unsigned long>(WEXITSTATUS(status))
                                        : 128ul + static_cast<unsigned long>(WTERMSIG(status));
    return result;
}

// The folder of this test executable, without a trailing slash.
inline std::string thisProgramFolder()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path);
    const std::string s(path, n > 0 ? static_cast<size_t>(n) : 0);
    return s.substr(0, s.find_last_of('/'));
}
#endif
