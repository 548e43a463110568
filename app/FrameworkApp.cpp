#include "app/FrameworkApp.h"

#include <cfloat>
#include <cstdlib>
#include <cstring>

#include "app/CpuInfo.h"
#include "app/FpsCounter.h"
#include "app/RegistryKey.h"
#include "renderer/GraphicsDevice.h"
#include "shell/MainWindow.h"
#include "text/TokenReader.h"

const char* const kBindingValueNames[10] = {
    "LeftKey",  "RightKey",      "UpKey",      "DownKey",    "ForwardsKey",
    "BackwardsKey", "ResetKey", "ScreenshotKey", "ShowFpsKey", "ConsoleKey",
};

namespace {
// The last record written to a demo file, kept across recordings.
DemoRecord lastWrittenRecord{};

// The value of a number token. Only digit runs are numbers: atof would also take words
// such as "inf" or "nan" and put the camera out of the world. A run of digits too long
// for a float stops at the largest one.
float numberValue(const char* token)
{
    if (!isNumeric(token[0]))
        return 0.0f;
    const double v = std::atof(token);
    return v > FLT_MAX ? FLT_MAX : static_cast<float>(v);
}

// Reads the three numbers of "setpos" and "setangles", separated by blanks or commas, a
// minus sign being a token of its own. A read past the end of the line leaves the token
// before it in the buffer, so a short line repeats its last number.
void readThreeNumbers(TokenReader& reader, char* token, float* out)
{
    reader.next(token, isAlphabetical);
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            reader.next(token, isAlphabetical);
            if (std::strcmp(token, ",") == 0)
                reader.next(token, isAlphabetical);
        }
        if (std::strcmp(token, "-") == 0) {
            reader.next(token, isAlphabetical);
            out[i] = -numberValue(token);
        } else {
            out[i] = numberValue(token);
        }
    }
}
}  // namespace

FrameworkApp::FrameworkApp() = default;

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
    const char* slash = std::strrchr(modulePath, '\\');
    if (!slash)
        return;
    size_t n = static_cast<size_t>(slash - modulePath);
    // "C:\prog.exe" keeps the root's backslash; a folder loses its trailing one.
    if (n == 2)
        n = 3;
    if (n >= size)
        return;
    std::memcpy(folder, modulePath, n);
    folder[n] = 0;
}

int* FrameworkApp::storedBinding(int i)
{
    int* bindings[10] = {&leftKey,     &rightKey,      &upKey,     &downKey,
                         &forwardsKey, &backwardsKey,  &resetKey,  &screenshotKey,
                         &showFpsKey,  &consoleKey};
    return bindings[i];
}

void FrameworkApp::readSettings()
{
    RegistryKey key;
    if (key.open(HKEY_LOCAL_MACHINE, kSettingsKeyPath, KEY_ALL_ACCESS) != ERROR_SUCCESS)
        return;
    for (int i = 0; i < 10; ++i)
        key.queryValue(*storedBinding(i), kBindingValueNames[i]);
    key.queryValue(soundVolume, "SoundVolume");
    key.close();
}

void FrameworkApp::saveBindings()
{
    RegistryKey key;
    if (key.create(HKEY_LOCAL_MACHINE, kSettingsKeyPath, nullptr, REG_OPTION_NON_VOLATILE,
                   KEY_ALL_ACCESS, nullptr) != ERROR_SUCCESS)
        return;
    for (int i = 0; i < 10; ++i)
        key.setValue(*storedBinding(i), kBindingValueNames[i]);
    key.close();
}

bool FrameworkApp::InitInstance()
{
    char path[256];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof(path));
    // A path cut short by the buffer would name some other folder: stay where we are.
    if (n > 0 && n < sizeof(path)) {
        char folder[256];
        programFolder(path, folder, sizeof(folder));
        if (folder[0])
            SetCurrentDirectoryA(folder);
    }

    identifyProcessor();
    cpuFrequency = measureCpuFrequency();

    speed = 1024.0f;
    std::memset(keys, 0, sizeof(keys));
    leftKey = 37;
    rightKey = 39;
    upKey = 17;
    downKey = 16;
    forwardsKey = 38;
    backwardsKey = 40;
    resetKey = 13;
    screenshotKey = 120;
    showFpsKey = 32;
    consoleKey = 9;
    demoModeKey = 70;
    soundVolume = 100;
    demoRecording = demoPlaying = false;
    demoFrames = nullptr;

    readSettings();

    showDebugInfo = false;
    fontTexture = -1;
    restartMode = UseStoredMode;
    showFps = true;

    init();

    mainWindow = new MainWindow(this, restartMode);

    resetCamera();
    time = 0;
    counter = static_cast<int64_t>(readTimeStampCounter());
    return true;
}

int FrameworkApp::Run()
{
    long idleCount = 0;
    bool idle = true;
    for (;;) {
        while (idle && !messageWaiting()) {
            if (!OnIdle(idleCount++))
                idle = false;
        }

        bool quit = false;
        do {
            if (!pumpMessage()) {
                quit = true;
                break;
            }
            if (isIdleMessage(currentMessage())) {
                idle = true;
                idleCount = 0;
            }
        } while (messageWaiting());

        if (restartMode != NoRestart) {
            quit = false;
            delete mainWindow;
            mainWindow = new MainWindow(this, restartMode);
        }
        if (quit)
            return ExitInstance();
    }
}

bool FrameworkApp::OnIdle(long)
{
    prevCounter = counter;
    counter = static_cast<int64_t>(readTimeStampCounter());
    frameTime = static_cast<float>(static_cast<double>(counter - prevCounter) /
                                   static_cast<double>(cpuFrequency));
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
    swapBuffers();
    if (!ok && mainWindow)
        PostMessageA(mainWindow->handle(), WM_CLOSE, 0, 0);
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

void FrameworkApp::resetCamera()
{
    position = Vector3(0, 0, 0);
    angles = Vector3(0, 0, 0);
}

void FrameworkApp::onKey(unsigned key, bool pressed)
{
    keys[key % 256] = pressed;
    if (!pressed)
        return;
    if (key == static_cast<unsigned>(showFpsKey))
        showFps = !showFps;
    else if (key == static_cast<unsigned>(screenshotKey))
        takeScreenshot();
}

void FrameworkApp::rotateCamera(float dx, float dy, float dz)
{
    angles.x += dx;
    angles.y += dy;
    angles.z += dz;
}

void FrameworkApp::updateControls()
{
    if (demoPlaying) {
        playDemoFrame();
        return;
    }
    const float* m = view;
    Vector3 side(m[0], m[4], m[8]);
    Vector3 up(m[1], m[5], m[9]);
    Vector3 forward(m[2], m[6], m[10]);

    // A stored binding may hold any int; like onKey, only its low byte indexes the flags.
    Vector3 dir(0, 0, 0);
    if (keys[leftKey & 255])
        dir -= side;
    if (keys[rightKey & 255])
        dir += side;
    if (keys[backwardsKey & 255])
        dir -= forward;
    if (keys[forwardsKey & 255])
        dir += forward;
    if (keys[downKey & 255])
        dir -= up;
    if (keys[upKey & 255])
        dir += up;

    if (keys[resetKey & 255])
        resetCamera();

    float l = squaredLength(dir);
    if (l != 0)
        dir *= fastInverseSqrt(l);
    setCameraPosition(position + dir * (frameTime * speed));
}

void FrameworkApp::setCameraPosition(const Vector3& p) { position = p; }

bool FrameworkApp::startDemoRecording(const char* fileName)
{
    FILE* f = std::fopen(fileName, "wb");
    if (!f)
        return false;
    demoFile = f;
    return true;
}

void FrameworkApp::recordDemoFrame()
{
    DemoRecord r{position.x, position.y, position.z, angles.x, angles.y};
    if (r.positionX == lastWrittenRecord.positionX && r.positionY == lastWrittenRecord.positionY &&
        r.positionZ == lastWrittenRecord.positionZ && r.angleX == lastWrittenRecord.angleX &&
        r.angleY == lastWrittenRecord.angleY)
        return;
    lastWrittenRecord = r;
    if (demoFile)
        std::fwrite(&r, sizeof(r), 1, demoFile);
}

void FrameworkApp::stopDemoRecording()
{
    if (demoFile) {
        std::fclose(demoFile);
        demoFile = nullptr;
    }
    demoRecording = false;
}

bool FrameworkApp::loadDemo(const char* fileName)
{
    std::free(demoFrames);
    demoFrames = nullptr;
    demoFrameCount = 0;
    FILE* f = std::fopen(fileName, "rb");
    if (!f)
        return false;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    unsigned count = size > 0 ? static_cast<unsigned>(size / sizeof(DemoRecord)) : 0;
    // A file without a whole record has nothing to play.
    if (count == 0) {
        std::fclose(f);
        return false;
    }
    auto* frames = static_cast<DemoRecord*>(std::malloc(count * sizeof(DemoRecord)));
    size_t got = frames ? std::fread(frames, sizeof(DemoRecord), count, f) : 0;
    std::fclose(f);
    if (got != count) {
        std::free(frames);
        return false;
    }
    demoFrames = frames;
    demoFrameCount = count;
    return true;
}

void FrameworkApp::playDemoFrame()
{
    if (!demoFrames || demoFrameCount == 0)
        return;
    TextString text;
    if (demoFrameIndex == 0)
        text.append("[Beginning of demo]\r\n");
    text.appendFormat("%f\r\n", static_cast<double>(frameTime));
    if (demoFile)
        std::fwrite(text.text(), 1, text.length(), demoFile);

    const DemoRecord& r = demoFrames[demoFrameIndex % demoFrameCount];
    position = Vector3(r.positionX, r.positionY, r.positionZ);
    angles.x = r.angleX;
    angles.y = r.angleY;
    demoFrameIndex += 1;
    if (demoFrameIndex >= demoFrameCount)
        demoFrameIndex = 0;
}

bool FrameworkApp::processCommand(const char* line, TextString& output)
{
    if (!line)
        return false;
    TokenReader reader;
    reader.setText(line);
    char token[TokenReader::kBufferSize] = "";
    if (!reader.next(token, isAlphabetical))
        return false;

    if (equalsIgnoringCase(token, "pos")) {
        output.appendFormat("(%f, %f, %f)", static_cast<double>(position.x),
                            static_cast<double>(position.y), static_cast<double>(position.z));
    } else if (equalsIgnoringCase(token, "setpos")) {
        float v[3];
        readThreeNumbers(reader, token, v);
        position = Vector3(v[0], v[1], v[2]);
    } else if (equalsIgnoringCase(token, "angles")) {
        output.appendFormat("(%f, %f, %f)", static_cast<double>(angles.x),
                            static_cast<double>(angles.y), static_cast<double>(angles.z));
    } else if (equalsIgnoringCase(token, "setangles")) {
        float v[3];
        readThreeNumbers(reader, token, v);
        angles = Vector3(v[0], v[1], v[2]);
    } else if (equalsIgnoringCase(token, "demorec")) {
        char name[TokenReader::kBufferSize] = "";
        const bool named = reader.next(token, isAlphabetical) && reader.restOfText(name);
        if (demoRecording) {
            output.assign("Demo already being recorded");
        } else if (!named) {
            output.assign("No filename specified");
        } else {
            // Recording and playback share demoFile: a running playback ends first, so
            // its log is closed rather than lost.
            stopDemoPlayback();
            demoRecording = startDemoRecording(name);
            output.assign(demoRecording ? "Demo recording initialized" : "Error recording demo");
        }
    } else if (equalsIgnoringCase(token, "demostop")) {
        if (demoRecording) {
            stopDemoRecording();
            output.assign("Demo recording stopped");
        } else if (demoPlaying) {
            stopDemoPlayback();
            output.assign("Demo play stopped");
        } else {
            output.assign("No demo active");
        }
    } else if (equalsIgnoringCase(token, "demoplay")) {
        char name[TokenReader::kBufferSize] = "";
        const bool named = reader.next(token, isAlphabetical) && reader.restOfText(name);
        if (demoRecording) {
            output.assign("Stop demo recording first");
        } else if (!named) {
            output.assign("No filename specified");
        } else {
            // A new playback replaces a running one; its log is closed first.
            stopDemoPlayback();
            demoPlaying = loadDemo(name);
            if (demoPlaying) {
                output.assign("Demo play initialized");
                demoFrameIndex = 0;
                // Without a log the demo still plays; the frame times just go nowhere.
                demoFile = std::fopen("demo.log", "wb");
            } else {
                output.assign("Error playing demo");
            }
        }
    } else {
        return false;
    }
    return true;
}

void FrameworkApp::stopDemoPlayback()
{
    if (!demoPlaying)
        return;
    if (demoFile) {
        std::fclose(demoFile);
        demoFile = nullptr;
    }
    demoPlaying = false;
}

void FrameworkApp::selectOverlayState()
{
    if (!device)
        return;
    device->setTexture(fontTexture);
    device->setTextureEnv(EnvReplaceTexture);
    device->setBlending(BlendSrcAlpha, BlendInvSrcAlpha, BlendModeAdd);
    device->apply();
}

void FrameworkApp::drawFps()
{
    selectOverlayState();
    // A frame too short to measure adds a sample that the median never picks.
    fpsCounter.add(frameTime > 0 ? 1.0f / frameTime : 0.0f);
    TextString text;
    text.appendFormat("%d", fpsCounter.value());
    drawText(text.text(), 0.02f, 0.02f, 0.035f, 0.05f);
}

void FrameworkApp::drawDebugOverlay()
{
    selectOverlayState();
    if (debugText.length() != 0) {
        TextString text("Debug:\n");
        text.append(debugText);
        drawText(text.text(), 0.02f, 0.3f, 0.025f, 0.04f);
    }

    TextString errors = graphicsErrors();
    const DWORD code = GetLastError();
    if (code != 0) {
        char* message = nullptr;
        const DWORD length = FormatMessageA(
            FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
            reinterpret_cast<char*>(&message), 0, nullptr);
        TextString text;
        if (length != 0 && message)
            text.assign(message);
        else
            text.appendFormat("System error %d", static_cast<int>(code));
        // The system's texts end in a line break, which would draw as a blank line and
        // a carriage-return glyph.
        text.trimRight("\r\n");
        if (errors.length() != 0)
            errors.append(",");
        errors.append(text);
        if (message)
            LocalFree(message);
        SetLastError(0);
    }
    if (errors.length() != 0) {
        TextString text("Errors:\n");
        text.append(errors);
        drawText(text.text(), 0.02f, 0.6f, 0.025f, 0.04f);
    }
}

void FrameworkApp::adjustDisplayMode(int&, int&, int&, int&) {}

bool FrameworkApp::init() { return true; }
bool FrameworkApp::exit() { return true; }
bool FrameworkApp::load() { return true; }
bool FrameworkApp::unload() { return true; }
