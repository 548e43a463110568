// A whole program for tests that send real X input to its window: it runs frames until
// its window is closed for good and then prints what reached the application.
#include <cstdio>
#include <string>

#include "app/TestApp.h"
#include "shell/MainWindow.h"

namespace {
class InputProbeApp : public TestApp {
public:
    std::string windows;  // one letter per main window: W windowed, F fullscreen
    int lastCreate = 0;

    InputProbeApp()
    {
        onFrame = [this](TestApp& app, int) {
            if (app.createCalls != lastCreate) {
                lastCreate = app.createCalls;
                windows += static_cast<MainWindow*>(app.mainWindow)->isFullscreen() ? 'F' : 'W';
                std::printf("window %c\n", windows.back());
                // Where a click opens the Preferences menu of a windowed window.
                HWND w = app.mainWindow->handle();
                RECT r;
                if (GetMenu(w) && GetMenuItemRect(w, GetMenu(w), 2, &r))
                    std::printf("preferences %ld %ld\n", (r.left + r.right) / 2, (r.top + r.bottom) / 2);
                std::fflush(stdout);
            }
            return true;
        };
    }

    int ExitInstance() override
    {
        std::printf("windows=%s angles=%.4f,%.4f escapes=%d keydowns=%d\n", windows.c_str(), angles.x, angles.y,
                    escapes(), keyDowns());
        std::fflush(stdout);
        return TestApp::ExitInstance();
    }

    int keyDowns() const
    {
        int n = 0;
        for (auto& k : keyCalls)
            n += k.second;
        return n;
    }

    int escapes() const
    {
        int n = 0;
        for (auto& k : keyCalls)
            n += k.first == VK_ESCAPE && k.second;
        return n;
    }
};
InputProbeApp theApp;
}  // namespace
