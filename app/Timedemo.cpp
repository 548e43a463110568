// Timed playback ("timedemo") and the console lines given on the command line.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/FrameStats.h"
#include "app/FrameworkApp.h"
#ifdef _WIN32
#include "platform/FrameWindow.h"
#endif
#include "renderer/GraphicsDevice.h"

namespace {

constexpr unsigned kMaxPasses = 10000;
// Where the installed program's camera paths are, seen from its folder.
const char kDemoFolder[] = "../Demos/";

bool allDigits(const char* s, size_t n)
{
    if (n == 0)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    return true;
}

bool hasFolder(const std::string& name) { return name.find_first_of("/\\:") != std::string::npos; }

// The standard output gets bare line feeds: the C library adds the carriage returns.
void writeOut(const char* text)
{
    for (const char* c = text; *c; ++c)
        if (*c != '\r')
            std::fputc(*c, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

std::vector<std::string> FrameworkApp::commandLineCommands(int argc, const char* const* argv)
{
    std::vector<std::string> lines;
    bool inLine = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i] ? argv[i] : "";
        if (arg[0] == '+') {
            lines.emplace_back(arg + 1);
            inLine = true;
        } else if (inLine) {
            std::string& line = lines.back();
            line += ' ';
            // A quoted argument arrives without its quotes; put them back so the line
            // reads as it was typed (the console's "set" stores quoted text as a string).
            if (std::strpbrk(arg, " \t") && !std::strchr(arg, '"'))
                line += std::string("\"") + arg + "\"";
            else
                line += arg;
        }
    }
    std::vector<std::string> kept;
    for (std::string& line : lines) {
        const size_t begin = line.find_first_not_of(" \t");
        if (begin != std::string::npos)
            kept.push_back(line.substr(begin, line.find_last_not_of(" \t") - begin + 1));
    }
    return kept;
}

void FrameworkApp::runConsoleLine(const char* line, TextString& reply)
{
#ifdef _WIN32
    ConsoleLine request{line, TextString()};
    if (mainWindow && mainWindow->handle() &&
        SendMessageA(mainWindow->handle(), kConsoleMessage, kConsoleRunLine, reinterpret_cast<LPARAM>(&request)) ==
            kConsoleAnswer) {
        reply.assign(request.reply);
        return;
    }
#else
    if (consoleHost) {
        consoleHost->runLine(line, reply);
        return;
    }
#endif
    if (!processCommand(line, reply))
        reply.assign("Invalid command. Type help for a list of valid commands.");
}

void FrameworkApp::showText(const char* text)
{
#ifdef _WIN32
    if (mainWindow && mainWindow->handle())
        SendMessageA(mainWindow->handle(), kConsoleMessage, kConsoleShowText, reinterpret_cast<LPARAM>(text));
#else
    if (consoleHost)
        consoleHost->showText(text);
#endif
    writeOut(text);
}

void FrameworkApp::runQueuedCommands()
{
    // A line that rebuilds the window (restart, fsaa, fullscreen) holds the rest for the
    // new one: run now, they would reach the window that is going, and a quit among them
    // would close nothing.
    while (!queuedCommands.empty() && !timedemo.running && restartMode == NoRestart) {
        const std::string line = queuedCommands.front();
        queuedCommands.erase(queuedCommands.begin());
        TextString reply;
        runConsoleLine(line.c_str(), reply);
        if (reply.length() == 0)
            reply.assign("Command OK");
        reply.trimRight(" \r\n\t");
        writeOut(("> " + line).c_str());
        writeOut(reply.text());
    }
}

void FrameworkApp::setVSync(bool on)
{
    vsync = on;
    if (device)
        device->setVSync(on && !timedemo.running);
}

void FrameworkApp::timedemoCommand(const char* arguments, TextString& output)
{
    // The rest of the line is the name, like demoplay's, unless its last word is a number:
    // that is the count of passes.
    std::string name = arguments ? arguments : "";
    name.erase(name.find_last_not_of(" \t") + 1);
    unsigned passes = 1;
    bool passesValid = true;
    const size_t blank = name.find_last_of(" \t");
    if (blank != std::string::npos && allDigits(name.c_str() + blank + 1, name.size() - blank - 1)) {
        const char* digits = name.c_str() + blank + 1;
        passes = std::strlen(digits) > 5 ? kMaxPasses + 1 : static_cast<unsigned>(std::atoi(digits));
        passesValid = passes >= 1 && passes <= kMaxPasses;
        name.erase(name.find_last_not_of(" \t", blank) + 1);
    }
    if (demoRecording) {
        output.assign("Stop demo recording first");
        return;
    }
    if (name.empty()) {
        output.assign("No filename specified");
        return;
    }
    if (!passesValid) {
        output.assign("");
        output.appendFormat("Passes must be from 1 to %d", static_cast<int>(kMaxPasses));
        return;
    }
    stopDemoPlayback();
    bool loaded = loadDemo(name.c_str());
    // A bare name is also looked for among the installed camera paths.
    if (!loaded && !hasFolder(name))
        loaded = loadDemo((kDemoFolder + name).c_str());
    if (!loaded) {
        output.assign("Error playing demo");
        return;
    }
    demoPlaying = true;
    demoFrameIndex = 0;
    demoFile = std::fopen("demo.log", "wb");
    timedemo.running = true;
    timedemo.warmUp = true;
    timedemo.passes = passes;
    const DemoRecord& first = demoFrames[0];
    position = Vector3(first.positionX, first.positionY, first.positionZ);
    angles.x = first.angleX;
    angles.y = first.angleY;
    timedemo.times.clear();
    timedemo.times.reserve(std::min<size_t>(size_t(demoFrameCount) * passes, 1 << 20));
    if (device)
        device->setVSync(false);
    output.assign("");
    output.appendFormat("Timedemo initialized: %d records, %d passes", static_cast<int>(demoFrameCount),
                        static_cast<int>(passes));
}

void FrameworkApp::timedemoFrame()
{
    if (!timedemo.running)
        return;
    timedemo.times.push_back(frameTime);
    if (timedemo.times.size() >= size_t(demoFrameCount) * timedemo.passes)
        endTimedemo(true);
}

void FrameworkApp::endTimedemo(bool finished)
{
    if (!timedemo.running)
        return;
    timedemo.running = false;
    stopDemoPlayback();
    if (device)
        device->setVSync(vsync);
    // A stopped run has no summary. Its reply is the stopping command's own: the console
    // writes that command's history after it returns.
    if (!finished) {
        writeOut("Timedemo stopped");
        return;
    }
    std::string summary = formatFrameStats(frameStats(timedemo.times));
    if (FILE* f = std::fopen("timedemo.txt", "wb")) {
        std::fwrite(summary.data(), 1, summary.size(), f);
        std::fclose(f);
    }
    summary.erase(summary.find_last_not_of("\r\n") + 1);
    showText(summary.c_str());
}
