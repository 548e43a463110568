// Start-up, the frame loop and shut-down of the application object.
#include "app/FrameworkApp.h"

#include <cstdlib>
#include <cstring>

#include "app/CpuInfo.h"
#include "app/MenuCommands.h"
#include "platform/Process.h"
#include "renderer/GraphicsDevice.h"
#ifdef _WIN32
#include "platform/FrameWindow.h"
#else
#include "platform/x11/FrameWindow.h"
#endif

FrameworkApp::MainWindowFactory FrameworkApp::mainWindowFactory = nullptr;

FrameworkApp::FrameworkApp() { setDefaultBindings(); }

FrameworkApp::~FrameworkApp()
{
    std::free(demoFrames);
    if (demoFile)
        std::fclose(demoFile);
}

void FrameworkApp::programFolder(const char* modulePath, char* folder, size_t size)
{
    if (size == 0)
        return;
    folder[0] = 0;
    const char* slash = std::strrchr(modulePath, platform::kPathSeparator);
    if (!slash)
        return;
    size_t n = static_cast<size_t>(slash - modulePath);
    // "C:\prog.exe" keeps the root's backslash ("/prog" the root itself); a folder loses
    // its trailing separator.
#ifdef _WIN32
    if (n == 2)
        n = 3;
#else
    if (n == 0)
        n = 1;
#endif
    if (n >= size)
        return;
    std::memcpy(folder, modulePath, n);
    folder[n] = 0;
}

bool FrameworkApp::InitInstance()
{
    char path[256];
    // A path cut short by the buffer would name some other folder: stay where we are.
    if (platform::programPath(path, sizeof(path))) {
        char folder[256];
        programFolder(path, folder, sizeof(folder));
        if (folder[0])
            platform::setWorkingDirectory(folder);
    }

    identifyProcessor();
    cpuFrequency = measureCpuFrequency();

    speed = 1024.0f;
    std::memset(keys, 0, sizeof(keys));
    setDefaultBindings();
    soundVolume = 100;
    demoRecording = demoPlaying = false;
    demoFrames = nullptr;

    readSettings();

    showDebugInfo = false;
    fontTexture = -1;
    restartMode = UseStoredMode;
    showFps = true;

    init();

    createMainWindow();
    for (std::string& line : commandLineCommands(platform::argumentCount(), platform::arguments()))
        queuedCommands.push_back(line);

    resetCamera();
    time = 0;
    counter = static_cast<int64_t>(readTimeStampCounter());
    return true;
}

bool FrameworkApp::continueAfterMessages(bool quitReceived)
{
    // A pending restart rebuilds the main window in the requested mode once the quit
    // message of the closed one came, so a restart's closed window does not end the
    // program. A window still there then runs its close sequence first, so that what it
    // stores on close is not lost.
    if (restartMode == NoRestart)
        return !quitReceived;
    if (!quitReceived)
        return true;
    closeMainWindow();
    createMainWindow();
    return true;
}

void FrameworkApp::createMainWindow()
{
    if (!mainWindowFactory) {
        mainWindow = nullptr;
        return;
    }
    mainWindow = mainWindowFactory(this, restartMode);
    if (mainWindow && mainWindow->handle())
        return;
    // No window (the window said why): nothing to draw into and nothing to restart, so
    // the loop ends instead of rendering or making windows for ever. A window that never
    // existed does not delete its object itself.
    delete mainWindow;
    mainWindow = nullptr;
    restartMode = NoRestart;
    failRun();
}

bool FrameworkApp::OnIdle(long)
{
    prevCounter = counter;
    counter = static_cast<int64_t>(readTimeStampCounter());
    frameTime = static_cast<float>(static_cast<double>(counter - prevCounter) / static_cast<double>(cpuFrequency));
    time += frameTime;

    updateControls();
    if (demoRecording)
        recordDemoFrame();
    beginFrame();
    bool ok = drawFrame();
    if (showFps && fontTexture != -1)
        drawFps();
    if (showDebugInfo && fontTexture != -1)
        drawDebugOverlay();
    if (consoleHost)
        consoleHost->drawOverPicture();
    swapBuffers();
    // Lines of the command line run once the demonstration has shown two frames: the first
    // one also pays for start-up and for what the driver compiles on first use, and a timed
    // run logs the frame before it first.
    if (framesShown < 2)
        ++framesShown;
    if (framesShown == 2)
        runQueuedCommands();
    if (!ok && mainWindow)
        mainWindow->postClose();
    return true;
}

int FrameworkApp::ExitInstance()
{
    if (demoRecording)
        stopDemoRecording();
    if (demoFrames) {
        std::free(demoFrames);
        demoFrames = nullptr;
    }
    if (demoPlaying && demoFile) {
        std::fclose(demoFile);
        demoFile = nullptr;
    }
    exit();
    saveBindings();
    return 0;
}

void FrameworkApp::adjustDisplayMode(int&, int&, int&, int&) {}

void FrameworkApp::applyPreference(Preference p, bool on)
{
    switch (p) {
    case Preference::InvertMouse:
        break;  // the window's own mouse-look reads it
    case Preference::VSync:
        setVSync(on);
        break;
    case Preference::Anisotropic:
        // Only the loaded textures change now; the device's flag for new ones is passed
        // on when the window is created again.
        if (device)
            device->setAnisotropicLoaded(on);
        break;
    case Preference::ShowDebugInfo:
        showDebugInfo = on;
        break;
    }
}

bool FrameworkApp::init() { return true; }
bool FrameworkApp::exit() { return true; }
bool FrameworkApp::load() { return true; }
bool FrameworkApp::unload() { return true; }
