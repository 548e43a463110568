// A whole OpenGL program for tests that type into its shown console through X: every frame
// clears the picture to one colour, and it prints where its client area lies on the screen,
// a heartbeat of its frame count, and the console's output pane (read back from the
// control) whenever that changed.
#include <cstdio>
#include <string>

#include "support/GLTestApp.h"

namespace {

class ConsoleProbeApp : public GLTestApp {
public:
    ConsoleProbeApp()
    {
        onFrame = [this](GLTestApp& app, int frame) {
            glClearColor(32 / 255.0f, 128 / 255.0f, 64 / 255.0f, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            auto& window = *static_cast<MainWindow*>(app.mainWindow);
            if (frame == 1) {
                RECT client;
                GetClientRect(window.handle(), &client);
                POINT origin = {0, 0};
                ClientToScreen(window.handle(), &origin);
                std::printf("client %ld %ld %ld %ld\n", origin.x, origin.y, client.right, client.bottom);
            }
            if (app.time >= nextBeat) {
                nextBeat = app.time + 0.25f;
                std::printf("frames %d\n", frame);
                printPane(window.consoleControl(MainWindow::kConsoleOutputId));
            }
            std::fflush(stdout);
            return true;
        };
    }

private:
    // One "pane| " line per line of the pane's text, when it differs from the last one.
    void printPane(HWND pane)
    {
        if (!pane)
            return;
        std::string text(static_cast<size_t>(GetWindowTextLengthA(pane)) + 1, '\0');
        text.resize(static_cast<size_t>(GetWindowTextA(pane, &text[0], static_cast<int>(text.size()))));
        if (text == lastPane)
            return;
        lastPane = text;
        for (size_t start = 0; start <= text.size();) {
            size_t end = text.find("\r\n", start);
            if (end == std::string::npos)
                end = text.size();
            std::printf("pane| %s\n", text.substr(start, end - start).c_str());
            start = end + 2;
        }
    }

    float nextBeat = 0;
    std::string lastPane;
};

ConsoleProbeApp theApp;

}  // namespace
