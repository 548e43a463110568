#include "shell/Console.h"

#include <mbstring.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/FrameworkApp.h"
#include "app/MenuCommands.h"
#include "app/RegistryKey.h"
#include "shell/ConsoleLine.h"
#include "shell/MainWindow.h"
#include "text/TextString.h"
#include "text/TokenReader.h"

namespace {

const char kInvalidCommand[] = "Invalid command. Type help for a list of valid commands.";

bool openSettings(RegistryKey& key, bool create)
{
    if (create)
        return key.create(HKEY_LOCAL_MACHINE, kSettingsKeyPath, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                          nullptr) == ERROR_SUCCESS;
    return key.open(HKEY_LOCAL_MACHINE, kSettingsKeyPath, KEY_ALL_ACCESS) == ERROR_SUCCESS;
}

// The value text of one listed entry; nothing for types other than strings and numbers.
std::string valueText(DWORD type, const std::vector<BYTE>& data, DWORD size)
{
    if (type == REG_SZ) {
        // Stored strings need not carry their terminator.
        const char* text = reinterpret_cast<const char*>(data.data());
        return "\"" + std::string(text, strnlen(text, size)) + "\"";
    }
    if (type == REG_DWORD) {
        int32_t value = 0;
        std::memcpy(&value, data.data(), size < 4 ? size : 4);
        return std::to_string(value);
    }
    return std::string();
}

}  // namespace

void listSettings(TextString& reply)
{
    RegistryKey key;
    if (!openSettings(key, false))
        return;
    DWORD count = 0, longestName = 0, longestData = 0;
    if (RegQueryInfoKeyA(key.handle(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, &longestName,
                         &longestData, nullptr, nullptr) != ERROR_SUCCESS)
        return;
    // The longest name comes without its terminator; strings may lack theirs too.
    std::vector<char> name(longestName + 1);
    std::vector<BYTE> data(longestData + 1);
    std::vector<std::pair<std::string, std::string>> entries;
    for (DWORD i = 0; i < count; ++i) {
        DWORD nameSize = static_cast<DWORD>(name.size()), type = 0;
        DWORD dataSize = static_cast<DWORD>(data.size() - 1);
        std::fill(data.begin(), data.end(), 0);
        LONG result =
            RegEnumValueA(key.handle(), i, name.data(), &nameSize, nullptr, &type, data.data(), &dataSize);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result != ERROR_SUCCESS)
            continue;  // changed under us since the size query
        entries.emplace_back(std::string(name.data(), nameSize), valueText(type, data, dataSize));
    }
    key.close();

    // Equal names keep their order.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return _mbsicmp(reinterpret_cast<const unsigned char*>(a.first.c_str()),
                        reinterpret_cast<const unsigned char*>(b.first.c_str())) < 0;
    });
    size_t width = 0;
    for (auto& e : entries)
        width = e.first.size() > width ? e.first.size() : width;
    for (auto& e : entries) {
        reply.append(e.first.c_str());
        reply.append(std::string(width + 1 - e.first.size(), ' ').c_str());
        reply.append(e.second.c_str());
        reply.append("\r\n");
    }
}

void setSetting(const char* name, const char* valueText)
{
    RegistryKey key;
    if (!openSettings(key, true))
        return;
    const SettingValue value = parseSettingValue(valueText);
    if (value.isString)
        RegSetValueExA(key.handle(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.text.c_str()),
                       static_cast<DWORD>(value.text.size() + 1));
    else
        key.setValue(value.number, name);
    key.close();
}

void deleteSetting(const char* name)
{
    RegistryKey key;
    if (!openSettings(key, false))
        return;
    RegDeleteValueA(key.handle(), name);
    key.close();
}

// The window side of the console: its popup, the two controls, the key filter and the
// line runner.

namespace {
constexpr char kConsoleHostClass[] = "LdConsoleHost";

// Passes the controls' key notifications on to the main window that owns the popup.
LRESULT CALLBACK consoleHostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        if (HWND owner = GetWindow(hwnd, GW_OWNER))
            return SendMessageA(owner, message, wParam, lParam);
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

const char* consoleHostClass()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &consoleHostProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = kConsoleHostClass;
        registered = RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }
    return kConsoleHostClass;
}

// Rich edit scrolling and text replacement on a shown control can wait for ever under
// Wine for an X event that never comes; with redraw off around the change they do not.
class RedrawPause {
public:
    explicit RedrawPause(HWND w) : w_(w) { SendMessageA(w_, WM_SETREDRAW, FALSE, 0); }
    ~RedrawPause()
    {
        SendMessageA(w_, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(w_, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
    RedrawPause(const RedrawPause&) = delete;
    RedrawPause& operator=(const RedrawPause&) = delete;

private:
    HWND w_;
};

HMODULE richEditLibrary()
{
    static HMODULE library = LoadLibraryA("Riched20.dll");
    return library;
}

HWND createRichEdit(HWND parent, int id, DWORD style)
{
    if (!richEditLibrary())
        return nullptr;
    HWND w =
        CreateWindowExA(0, "RichEdit20A", "", style, 0, 0, 0, 0, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    if (!w)
        return nullptr;
    SendMessageA(w, EM_SETEVENTMASK, 0, ENM_KEYEVENTS);
    CHARFORMATA format{};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_FACE | CFM_BOLD | CFM_ITALIC;
    format.dwEffects = 0;
    std::strcpy(format.szFaceName, "Courier");
    SendMessageA(w, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    return w;
}

TextString windowText(HWND w)
{
    const int length = GetWindowTextLengthA(w);
    if (length <= 0)
        return TextString();
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    const int got = GetWindowTextA(w, buffer.data(), length + 1);
    return TextString(buffer.data(), static_cast<uint32_t>(got > 0 ? got : 0));
}
}  // namespace

// Wine shows an OpenGL window's picture in an X child window that covers the whole client
// area, under which child controls never reach the screen. So the console's controls lie
// in a borderless popup owned by the main window, placed over the bottom of its client
// area and moved with it; owned, it stays above the window and goes with it.
void MainWindow::createConsole()
{
    consoleHost = CreateWindowExA(WS_EX_TOOLWINDOW, consoleHostClass(), "", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 0, 0,
                                  handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!consoleHost)
        return;
    commandLine = createRichEdit(consoleHost, kCommandLineId, WS_CHILD | WS_BORDER);
    consoleOutput = createRichEdit(consoleHost, kConsoleOutputId,
                                   WS_CHILD | WS_BORDER | WS_VSCROLL | ES_READONLY | ES_MULTILINE);
    if (consoleOutput)
        SendMessageA(consoleOutput, EM_EXLIMITTEXT, 0, 2 * kConsoleHistoryLimit);
    consoleVisible = false;
    RECT client;
    GetClientRect(handle(), &client);
    layoutConsole(client);
}

// The controls keep their places in client coordinates: the input line over the bottom
// 24 pixels, the output pane over the 202 above. The popup covers the part of them that
// lies inside the client area. It is hidden while the window is minimised.
void MainWindow::layoutConsole(const RECT& client)
{
    if (!consoleHost)
        return;
    const int width = client.right - client.left;
    const int consoleTop = client.bottom - kCommandLineHeight - kConsoleOutputHeight;
    const int top = std::max(static_cast<int>(client.top), consoleTop);
    POINT origin = {client.left, top};
    ClientToScreen(handle(), &origin);
    SetWindowPos(consoleHost, nullptr, origin.x, origin.y, width,
                 std::max(0, static_cast<int>(client.bottom) - top), SWP_NOZORDER | SWP_NOACTIVATE);
    if (consoleOutput)
        MoveWindow(consoleOutput, 0, consoleTop - top, width, kConsoleOutputHeight, TRUE);
    if (commandLine)
        MoveWindow(commandLine, 0, consoleTop - top + kConsoleOutputHeight, width, kCommandLineHeight, TRUE);
    const bool shown = consoleVisible && !IsIconic(handle());
    if (shown != (IsWindowVisible(consoleHost) != 0))
        ShowWindow(consoleHost, shown ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void MainWindow::toggleConsole()
{
    // Only a windowed window has console controls; without them there is nothing to show.
    if (!commandLine || !consoleOutput)
        return;
    if (consoleVisible) {
        ShowWindow(consoleOutput, SW_HIDE);
        ShowWindow(commandLine, SW_HIDE);
        ShowWindow(consoleHost, SW_HIDE);
        // Keys go back to the window (and the camera) instead of to a hidden control.
        SetFocus(handle());
    } else {
        ShowWindow(consoleOutput, SW_SHOW);
        ShowWindow(commandLine, SW_SHOW);
        if (!IsIconic(handle()))
            ShowWindow(consoleHost, SW_SHOWNOACTIVATE);
        SetFocus(commandLine);
    }
    consoleVisible = !consoleVisible;
}

// Keys typed into the console stay there; only Escape and Enter mean more.
void MainWindow::onConsoleKey(int control, const MSGFILTER& filter)
{
    if (filter.msg != WM_KEYDOWN)
        return;
    if (filter.wParam == VK_ESCAPE)
        toggleConsole();
    else if (filter.wParam == VK_RETURN && control == kCommandLineId)
        runCommandLine();
}

void MainWindow::runCommandLine()
{
    if (!commandLine || !consoleOutput)
        return;
    const TextString line = windowText(commandLine);
    if (line.length() == 0)
        return;
    SetWindowTextA(commandLine, "");
    TextString reply;
    runLineIntoHistory(line.text(), reply);
}

void MainWindow::runLineIntoHistory(const char* line, TextString& reply)
{
    TextString output = windowText(consoleOutput);
    runConsoleLine(line, output, reply);
    appendConsoleEntry(output, line, reply);
    showHistory(output);
}

void MainWindow::showHistory(TextString& history)
{
    // A fullscreen window has no console: its lines run all the same.
    if (!consoleOutput)
        return;
    trimConsoleHistory(history, kConsoleHistoryLimit);
    RedrawPause pause(consoleOutput);
    SetWindowTextA(consoleOutput, history.text());
    const LRESULT lines = SendMessageA(consoleOutput, EM_GETLINECOUNT, 0, 0);
    const LRESULT first = SendMessageA(consoleOutput, EM_GETFIRSTVISIBLELINE, 0, 0);
    SendMessageA(consoleOutput, EM_LINESCROLL, 0, lines - first - 15);
}

LRESULT MainWindow::onConsoleMessage(WPARAM what, LPARAM data)
{
    if (what == kConsoleRunLine) {
        auto* request = reinterpret_cast<ConsoleLine*>(data);
        runLineIntoHistory(request->line ? request->line : "", request->reply);
    } else if (what == kConsoleShowText) {
        TextString output = windowText(consoleOutput);
        output.append("\r\n");
        output.append(reinterpret_cast<const char*>(data));
        showHistory(output);
    } else {
        return 0;
    }
    return kConsoleAnswer;
}

void MainWindow::runConsoleLine(const char* line, TextString& output, TextString& reply)
{
    const ConsoleLineParts parsed = parseConsoleLine(line);
    switch (parsed.command) {
    case ConsoleCommand::Clear:
        output.assign("");
        break;
    case ConsoleCommand::Help:
        reply.assign(consoleHelpText());
        break;
    case ConsoleCommand::Set:
        if (parsed.complete)
            setSetting(parsed.name, parsed.value);
        break;
    case ConsoleCommand::Delete:
        if (parsed.complete)
            deleteSetting(parsed.name);
        break;
    case ConsoleCommand::Exit:
        toggleConsole();
        break;
    case ConsoleCommand::Quit:
        PostMessageA(handle(), WM_CLOSE, 0, 0);
        break;
    case ConsoleCommand::Cpu:
        describeProcessor(reply);
        break;
    case ConsoleCommand::List:
        listSettings(reply);
        break;
    case ConsoleCommand::Application:
        if (!runMenuCommand(*this, line, reply) && !app->processCommand(line, reply))
            reply.assign(kInvalidCommand);
        break;
    }
}
