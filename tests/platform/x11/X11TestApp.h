#pragma once
// An application object for tests of the X11 platform, with a way to pump its messages
// until something has happened.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/x11/Application.h"

class X11TestApp : public platform::Application {
public:
    using Application::messageWaiting;
    using Application::pumpMessage;

    // Pumps messages until `done` holds; false when it did not within the time.
    template <typename Done>
    bool pumpUntil(Done done, int milliseconds = 5000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            if (display())
                XSync(display(), False);
            if (messageWaiting())
                pumpMessage();
            else
                usleep(1000);
        }
        return true;
    }
};

// Runs xdotool on the display of the test run: real input through the X server.
inline bool xdotool(const std::string& arguments)
{
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}
