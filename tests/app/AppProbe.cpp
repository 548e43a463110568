// A whole program on the framework for tests that need a real process: it runs a few
// frames and prints what it saw. Argument "cwd" prints the working directory.
#include <cstdio>
#include <cstring>

#include "TestApp.h"
#include "support/PrivateSettingsKey.h"

namespace {
class ProbeApp : public TestApp {
public:
    ProbeApp()
    {
        onFrame = [](TestApp& app, int frame) {
            if (frame == 1 && std::strstr(GetCommandLineA(), " cwd")) {
                char dir[MAX_PATH];
                GetCurrentDirectoryA(MAX_PATH, dir);
                std::printf("cwd=%s\n", dir);
            }
            if (frame == 3) {
                std::printf("frames=%d consoleKey=%d\n", app.frames, app.consoleKey);
                std::fflush(stdout);
            }
            return frame < 3;
        };
    }
};
ProbeApp theApp;
}  // namespace
