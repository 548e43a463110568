#include "shell/x11/MainWindow.h"

#include <X11/Xlib.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/FrameworkApp.h"
#include "app/MenuCommands.h"
#include "app/Settings.h"
#include "renderer/GraphicsDevice.h"
#include "shell/Console.h"
#include "shell/ConsoleLine.h"
#include "shell/x11/RandrModeList.h"
#include "text/TextString.h"

namespace {
constexpr unsigned kEscape = 27;
constexpr unsigned kEnter = 13;
const char kInvalidCommand[] = "Invalid command. Type help for a list of valid commands.";

// The console's place, in fractions of the client area, and its glyph size.
constexpr float kConsoleTop = 0.6f;
constexpr float kCharWidth = 0.0125f;
constexpr float kCharHeight = 0.03f;
constexpr size_t kConsoleRows = 11;

void readBool(platform::SettingsStore& store, bool& field, const char* name)
{
    int value = field ? 1 : 0;
    store.queryValue(value, name);
    field = value != 0;
}

// Stores the typed value as the Windows console does: the text between double quotes
// when it starts with one, else its number.
void storeTypedSetting(const char* name, const char* valueText)
{
    const auto store = makeSettingsStore();
    if (!store->create())
        return;
    const SettingValue value = parseSettingValue(valueText);
    if (value.isString)
        store->setText(name, value.text.c_str());
    else
        store->setValue(value.number, name);
    store->close();
}
}  // namespace

platform::FrameWindow* MainWindow::make(FrameworkApp* app, int startMode)
{
    return new MainWindow(app, startMode);
}

MainWindow::MainWindow(FrameworkApp* app, int startMode) : app(app)
{
    fullscreen = startMode == Fullscreen;
    Display* display = app->display();
    const int screenWidth = display ? DisplayWidth(display, DefaultScreen(display)) : 800;
    const int screenHeight = display ? DisplayHeight(display, DefaultScreen(display)) : 600;
    left = std::max(0, (screenWidth - 800) / 2);
    right = std::min(screenWidth, (screenWidth + 800) / 2);
    top = std::max(0, (screenHeight - 600) / 2);
    bottom = std::min(screenHeight, (screenHeight + 600) / 2);
    readSettings(startMode == UseStoredMode);

    displayModes.reset(new RandrModeList(display));
    displayModes->narrow();
    if (fullscreen)
        enterFullscreen(screenWidth, screenHeight);
    if (!create("Render", left, top, right - left, bottom - top, fullscreen)) {
        // The application ends the run; the desktop gets its mode back.
        const char* name = XDisplayName(nullptr);
        if (!display)
            std::fprintf(stderr, "Error: Could not create the main window: cannot open the X display \"%s\"\n",
                         name);
        else
            std::fprintf(stderr, "Error: Could not create the main window on the X display \"%s\"\n", name);
        displayModes->restore();
    }
}

// Switches the display before the window exists, as on Windows: the window covers the
// mode actually in force. A refused mode leaves the window covering the screen at the
// mode it has.
void MainWindow::enterFullscreen(int screenWidth, int screenHeight)
{
    mouseCaptured = true;
    left = top = 0;
    right = screenWidth;
    bottom = screenHeight;
    int bits = 32;
    app->adjustDisplayMode(fullscreenWidth, fullscreenHeight, bits, fullscreenRefreshRate);
    if (displayModes->setClosestMode(fullscreenWidth, fullscreenHeight, bits, fullscreenRefreshRate)) {
        int width = fullscreenWidth, height = fullscreenHeight;
        displayModes->modeInForce(width, height);
        right = width;
        bottom = height;
        return;
    }
    std::fprintf(stderr, "Error: Could not set display mode\n");
}

MainWindow::~MainWindow()
{
    if (app->consoleHost == this)
        app->consoleHost = nullptr;
}

void MainWindow::readSettings(bool useStoredFullscreen)
{
    const auto store = makeSettingsStore();
    if (!store->open())
        return;
    if (useStoredFullscreen)
        readBool(*store, fullscreen, "FullScreen");
    for (const PreferenceSetting& s : kPreferenceSettings)
        readBool(*store, prefs.*s.field, s.valueName);
    store->queryValue(fsaaLevel, "FSAALevel");
    readBool(*store, colorMipMaps, "ColorMipMaps");
    store->queryValue(fullscreenWidth, "Width");
    store->queryValue(fullscreenHeight, "Height");
    store->queryValue(fullscreenRefreshRate, "RefreshRate");
    if (!fullscreen) {
        int l = left, r = right, t = top, b = bottom;
        store->queryValue(l, "WindowedLeft");
        store->queryValue(r, "WindowedRight");
        store->queryValue(t, "WindowedTop");
        store->queryValue(b, "WindowedBottom");
        // A rectangle the window could not be used at keeps the default one.
        const long w = static_cast<long>(r) - l, h = static_cast<long>(b) - t;
        if (w >= 160 && h >= 120 && w <= 16384 && h <= 16384) {
            left = l;
            right = r;
            top = t;
            bottom = b;
        }
    }
    store->queryValue(mouseSpeed, "MouseSpeed");
    store->close();
}

bool MainWindow::onCreate()
{
    app->restartMode = NoRestart;
    show();
    graphicsReady = app->createGraphics(handle(), fsaaLevel, fullscreen, fullscreenRefreshRate);
    if (!graphicsReady) {
        std::fprintf(stderr, "Error: the OpenGL context could not be created\n");
        postClose();
        return true;
    }
    takeFocus();
    if (fullscreen)
        XGrabKeyboard(display(), handle(), True, GrabModeAsync, GrabModeAsync, CurrentTime);
    // Through the application, which keeps the stored choice for after a timed run.
    app->setVSync(prefs.vsync);
    if (app->device) {
        app->device->setAnisotropicDefault(prefs.anisotropic);
        app->device->setColorMipMaps(colorMipMaps);
    }
    app->showDebugInfo = prefs.showDebugInfo;
    app->setViewport(width(), height());
    app->consoleHost = this;

    graphicsReady = app->load();
    if (!graphicsReady) {
        postClose();
        return true;
    }
    if (mouseCaptured)
        captureMouse();
    return true;
}

void MainWindow::onClose()
{
    if (graphicsReady)
        app->unload();
    app->destroyGraphics(handle());
    graphicsReady = false;
    if (app->consoleHost == this)
        app->consoleHost = nullptr;

    const auto store = makeSettingsStore();
    if (store->create()) {
        if (!fullscreen) {
            store->setValue(screenX(), "WindowedLeft");
            store->setValue(screenX() + width(), "WindowedRight");
            store->setValue(screenY(), "WindowedTop");
            store->setValue(screenY() + height(), "WindowedBottom");
        }
        store->setValue(fullscreen ? 1 : 0, "FullScreen");
        store->setValue(mouseSpeed, "MouseSpeed");
        store->close();
    }
    if (fullscreen)
        XUngrabKeyboard(display(), CurrentTime);
    if (mouseCaptured)
        grabPointer(false);
    // The desktop's mode comes back before the window's end (which deletes this object).
    displayModes->restore();
    destroy();
}

void MainWindow::onSize(int w, int h) { app->setViewport(w, h); }

void MainWindow::requestRestart(int mode)
{
    app->restartMode = mode;
    postClose();
}

void MainWindow::onKeyDown(unsigned key, bool repeat, bool alt)
{
    // Alt+Enter on its first press only.
    if (key == kEnter && alt) {
        if (!repeat)
            toggleFullscreen();
        return;
    }
    // Other keys with Alt held are system keys, which Windows keeps from the program.
    if (alt)
        return;
    if (consoleVisible) {
        if (static_cast<int>(key) == app->consoleKey) {
            toggleConsole();
            return;
        }
        switch (editor.key(key)) {
        case ConsoleEditor::Action::Run: {
            const std::string line = editor.takeLine();
            TextString reply;
            if (!line.empty())
                runLine(line.c_str(), reply);
            break;
        }
        case ConsoleEditor::Action::Close:
            toggleConsole();
            break;
        case ConsoleEditor::Action::Stay:
            break;
        }
        return;
    }
    app->onKey(key, true);
    if (key == kEscape) {
        if (!fullscreen && mouseCaptured)
            releaseMouse();
        else
            postClose();
    } else if (static_cast<int>(key) == app->consoleKey) {
        toggleConsole();
    }
}

void MainWindow::onKeyUp(unsigned key) { app->onKey(key, false); }

void MainWindow::onChar(const char* text)
{
    if (consoleVisible)
        editor.type(text);
}

void MainWindow::toggleConsole()
{
    consoleVisible = !consoleVisible;
    // Keys held when the console opens would stay down for the camera.
    if (consoleVisible)
        for (unsigned k = 0; k < 256; ++k)
            if (app->keys[k])
                app->onKey(k, false);
}

void MainWindow::captureMouse()
{
    mouseCaptured = true;
    grabPointer(true);
    warpPointer(width() / 2, height() / 2);
}

void MainWindow::releaseMouse()
{
    grabPointer(false);
    mouseCaptured = false;
}

void MainWindow::onButton(unsigned button, bool pressed, int, int)
{
    if (button == 1 && pressed && !mouseCaptured)
        captureMouse();
}

void MainWindow::onMouseMove(int x, int y)
{
    if (!mouseCaptured)
        return;
    const int cx = width() / 2, cy = height() / 2;
    if (x == cx && y == cy)
        return;  // the move that re-centring made
    const float s = static_cast<float>(mouseSpeed) * 0.0005f;
    app->rotateCamera(static_cast<float>(cy - y) * s * (prefs.invertMouse ? 1.0f : -1.0f),
                      static_cast<float>(cx - x) * s, 0.0f);
    warpPointer(cx, cy);
}

// The Windows console's commands, parsed by the same code; settings go to the file store.
void MainWindow::builtIn(const char* line, TextString& reply, bool& cleared)
{
    const ConsoleLineParts parsed = parseConsoleLine(line);
    switch (parsed.command) {
    case ConsoleCommand::Clear:
        cleared = true;
        break;
    case ConsoleCommand::Help:
        reply.assign(consoleHelpText());
        break;
    case ConsoleCommand::Set:
        if (parsed.complete)
            storeTypedSetting(parsed.name, parsed.value);
        break;
    case ConsoleCommand::Delete:
        if (parsed.complete) {
            const auto store = makeSettingsStore();
            if (store->open()) {
                store->deleteValue(parsed.name);
                store->close();
            }
        }
        break;
    case ConsoleCommand::Exit:
        toggleConsole();
        break;
    case ConsoleCommand::Quit:
        postClose();
        break;
    case ConsoleCommand::Cpu:
        describeProcessor(reply);
        break;
    case ConsoleCommand::List: {
        const auto store = makeSettingsStore();
        std::vector<platform::SettingsValue> values;
        if (store->open() && store->values(values))
            formatSettingsList(values, reply);
        store->close();
        break;
    }
    case ConsoleCommand::Application:
        if (!runMenuCommand(*this, line, reply) && !app->processCommand(line, reply))
            reply.assign(kInvalidCommand);
        break;
    }
}

void MainWindow::runLine(const char* line, TextString& reply)
{
    bool cleared = false;
    builtIn(line, reply, cleared);
    if (cleared)
        editor.output.assign("");
    editor.appendEntry(line, reply);
}

void MainWindow::showText(const char* text)
{
    editor.output.append("\r\n");
    editor.output.append(text);
    trimConsoleHistory(editor.output, ConsoleEditor::kHistoryLimit);
}

// A darkened band over the bottom of the picture with the newest output lines and the
// input line with its cursor, in the overlay font.
void MainWindow::drawOverPicture()
{
    GraphicsDevice* device = app->device;
    if (!consoleVisible || !device || app->fontTexture == -1)
        return;
    // The band: untextured, blended, through the device so its state cache stays true.
    device->setTexture(-1);
    device->setBlending(BlendSrcAlpha, BlendInvSrcAlpha, BlendModeAdd);
    device->apply();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 1, 0, -1, 100);
    glColor4f(0.0f, 0.0f, 0.1f, 0.75f);
    glBegin(GL_QUADS);
    glVertex2f(0, kConsoleTop);
    glVertex2f(1, kConsoleTop);
    glVertex2f(1, 1);
    glVertex2f(0, 1);
    glEnd();
    glColor4f(1, 1, 1, 1);

    device->setTexture(app->fontTexture);
    device->setTextureEnv(EnvReplaceTexture);
    device->setBlending(BlendSrcAlpha, BlendInvSrcAlpha, BlendModeAdd);
    device->apply();
    const std::vector<std::string> lines = editor.visibleLines(kConsoleRows);
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    app->drawText(text.c_str(), 0.01f, kConsoleTop + 0.005f, kCharWidth, kCharHeight);

    // The input line below the output, its cursor an underscore over the character it
    // stands before.
    const float inputY = kConsoleTop + 0.01f + kCharHeight * static_cast<float>(kConsoleRows);
    const std::string input = "> " + editor.line();
    app->drawText(input.c_str(), 0.01f, inputY, kCharWidth, kCharHeight);
    const float cursorX = 0.01f + kCharWidth * static_cast<float>(2 + editor.cursor());
    app->drawText("_", cursorX, inputY + 0.004f, kCharWidth, kCharHeight);
}

void MainWindow::restartGraphics() { requestRestart(fullscreen ? Fullscreen : Windowed); }

// Leaving fullscreen gives the desktop its mode back at once, before the window goes.
void MainWindow::toggleFullscreen()
{
    if (fullscreen)
        displayModes->restore();
    requestRestart(fullscreen ? Windowed : Fullscreen);
}

int MainWindow::resolutionCount() const { return static_cast<int>(displayModes->count()); }

void MainWindow::resolutionSize(int index, int& width, int& height) const
{
    if (index < 0 || index >= resolutionCount())
        return;
    const DisplayMode& m = displayModes->mode(static_cast<unsigned>(index));
    width = m.width;
    height = m.height;
}

// There is no menu to check: the stored size decides, as the Windows menu's check does.
int MainWindow::chosenResolution() const
{
    int chosen = -1;
    for (int i = 0; i < resolutionCount(); ++i) {
        const DisplayMode& m = displayModes->mode(static_cast<unsigned>(i));
        if (m.width == fullscreenWidth && m.height == fullscreenHeight)
            chosen = i;
    }
    return chosen;
}

// Stores the mode for the next fullscreen window; the display stays as it is.
void MainWindow::chooseResolution(int index)
{
    if (index < 0 || index >= resolutionCount())
        return;
    const DisplayMode& m = displayModes->mode(static_cast<unsigned>(index));
    fullscreenWidth = m.width;
    fullscreenHeight = m.height;
    int rate = 0;
    if (storeFullscreenMode(m, rate))
        fullscreenRefreshRate = rate;
}

bool MainWindow::preference(Preference p) const { return prefs.*preferenceSetting(p).field; }

void MainWindow::setPreference(Preference p, bool on)
{
    const PreferenceSetting& setting = preferenceSetting(p);
    prefs.*setting.field = on;
    storeSetting(setting.valueName, on ? 1 : 0);
    app->applyPreference(p, on);
}

// A new sample count needs a new visual, so the window is rebuilt with it.
void MainWindow::chooseMultisample(int level)
{
    fsaaLevel = level;
    storeSetting("FSAALevel", fsaaLevel);
    requestRestart(fullscreen ? Fullscreen : Windowed);
}
