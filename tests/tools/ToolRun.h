#pragma once
// Runs the content tools as their users do, through the command interpreter, and
// collects the exit status and what they print on each stream.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#endif

struct ToolRun {
    int status = -1;
    std::string out, err;

    // The lines of stderr.
    std::vector<std::string> errLines() const
    {
        std::vector<std::string> lines;
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

inline std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline bool fileExists(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return bool(in);
}

// A path in this build's scratch folder, unique to the running test.
inline std::string scratch(const std::string& name)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(LD_SCRATCH) + "/" + test->test_suite_name() + "." + test->name() + "." + name;
}

// `args` is the command line after the program; paths in it hold no blanks.
inline ToolRun runTool(const char* program, const std::string& args)
{
    static int counter = 0;
    const std::string tag = "run" + std::to_string(++counter);
    const std::string out = scratch(tag + ".out"), err = scratch(tag + ".err");
    std::string exe = program;
#ifdef _WIN32
    for (char& c : exe)
        if (c == '/')
            c = '\\';
#endif
    const std::string command = exe + " " + args + " >" + out + " 2>" + err;
    ToolRun run;
    int status = std::system(command.c_str());
#ifndef _WIN32
    status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
#endif
    run.status = status;
    run.out = readText(out);
    run.err = readText(err);
#ifdef _WIN32
    // Text written by a Windows program ends its lines with CR LF.
    for (std::string* text : {&run.out, &run.err})
        for (size_t at; (at = text->find("\r\n")) != std::string::npos;)
            text->erase(at, 1);
#endif
    std::remove(out.c_str());
    std::remove(err.c_str());
    return run;
}

inline ToolRun kmdl(const std::string& args) { return runTool(LD_KMDL, args); }
inline ToolRun kimg(const std::string& args) { return runTool(LD_KIMG, args); }

inline std::string dataPath(const std::string& name) { return std::string(LD_TEST_DATA) + "/" + name; }
