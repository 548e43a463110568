#pragma once
// The test application of the shell's window tests: a recording graphics device lives
// while the window's graphics do, created multisample levels are kept, and console lines
// that the shell hands on are answered from a table.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/TestApp.h"
#ifdef _WIN32
#include "shell/MainWindow.h"
#else
#include "shell/x11/MainWindow.h"
#endif
#include "support/RecordingDevice.h"

class ShellTestApp : public TestApp {
public:
    std::unique_ptr<RecordingDevice> recording;
    std::vector<int> multisampleLevels;  // per createGraphics
    int texturesToLoad = 0;
    // Lines the application knows, with their replies; every line it saw.
    std::map<std::string, std::string> commands;
    std::vector<std::string> commandLines;

    bool createGraphics(platform::NativeWindow window, int multisample, bool fullscreen, int rate) override
    {
        multisampleLevels.push_back(multisample);
        recording = std::make_unique<RecordingDevice>();
        device = recording.get();
        return TestApp::createGraphics(window, multisample, fullscreen, rate);
    }
    bool load() override
    {
        for (int i = 0; i < texturesToLoad; ++i) {
            TextureRecord r{};
            r.name = 100 + i;
            device->addTexture(r);
        }
        recording->take();
        return TestApp::load();
    }
    bool destroyGraphics(platform::NativeWindow window) override
    {
        if (recording) {
            for (uint32_t i = 0; i < recording->textures.count(); ++i)
                recording->textures[i].name = 0;  // the records own no images
            recording.reset();
        }
        device = nullptr;
        return TestApp::destroyGraphics(window);
    }
    bool processCommand(const char* line, TextString& reply) override
    {
        commandLines.push_back(line);
        auto it = commands.find(line);
        if (it == commands.end())
            return false;
        reply.append(it->second.c_str());
        return true;
    }
};

inline MainWindow& mainWindowOf(TestApp& app) { return *static_cast<MainWindow*>(app.mainWindow); }
