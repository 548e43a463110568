#include "shell/Console.h"

#include <mbstring.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/CpuInfo.h"
#include "app/FrameworkApp.h"
#include "app/RegistryKey.h"
#include "shell/MainWindow.h"
#include "text/TextString.h"
#include "text/TokenReader.h"

namespace {

const char kInvalidCommand[] = "Invalid command. Type help for a list of valid commands.";

std::string buildHelpText()
{
    static const char* const lines[][2] = {
        {"clear", "clear the output screen"},
        {"help", "display this text"},
        {"list/ls", "list all variables"},
        {"set a b", "set the variable a to the integer value b"},
        {"set a \"b\"", "set the variable a to the string value b"},
        {"pos", "shows position"},
        {"setpos a,b,c", "set position to (a,b,c)"},
        {"angles", "shows viewing angles"},
        {"setangles a,b,c", "set viewing angles to (a,b,c)"},
        {"rm/del a", "delete variable a"},
        {"exit", "close the console"},
        {"quit", "close the application"},
        {"cpu", "show cpu info"},
        {"vendor", "show graphic card vendor"},
        {"renderer", "show renderer"},
        {"version", "show driver version"},
    };
    auto line = [](const char* left, const char* text) {
        char buffer[128];
        std::snprintf(buffer, sizeof(buffer), "%-16s- %s\r\n", left, text);
        return std::string(buffer);
    };
    std::string help;
    for (auto& l : lines)
        help += line(l[0], l[1]);
    help += "\r\nOpenGL only:\r\n";
    help += line("extensions", "list supported OpenGL extensions");
    help += line("stats [on|off]", "OpenGL calls of the last frame; on/off: on screen");
    help += "\r\n";
    help += line("timedemo a [n]", "play demo a n times (1) at full speed, show frame times");
    return help;
}

bool openSettings(RegistryKey& key, bool create)
{
    if (create)
        return key.create(HKEY_LOCAL_MACHINE, kSettingsKeyPath, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_ALL_ACCESS, nullptr) == ERROR_SUCCESS;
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

const char* consoleHelpText()
{
    static const std::string help = buildHelpText();
    return help.c_str();
}

void listSettings(TextString& reply)
{
    RegistryKey key;
    if (!openSettings(key, false))
        return;
    DWORD count = 0, longestName = 0, longestData = 0;
    if (RegQueryInfoKeyA(key.handle(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                         &longestName, &longestData, nullptr, nullptr) != ERROR_SUCCESS)
        return;
    // The longest name comes without its terminator; strings may lack theirs too.
    std::vector<char> name(longestName + 1);
    std::vector<BYTE> data(longestData + 1);
    std::vector<std::pair<std::string, std::string>> entries;
    for (DWORD i = 0; i < count; ++i) {
        DWORD nameSize = static_cast<DWORD>(name.size()), type = 0;
        DWORD dataSize = static_cast<DWORD>(data.size() - 1);
        std::fill(data.begin(), data.end(), 0);
        LONG result = RegEnumValueA(key.handle(), i, name.data(), &nameSize, nullptr, &type,
                                    data.data(), &dataSize);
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
    if (valueText[0] == '"') {
        const char* start = valueText + 1;
        const char* end = std::strchr(start, '"');
        std::string text = end ? std::string(start, end) : std::string(start);
        RegSetValueExA(key.handle(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
    } else {
        key.setValue(std::atoi(valueText), name);
    }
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

void describeProcessor(TextString& reply)
{
    reply.append(std::string(cpuInfo.vendor, strnlen(cpuInfo.vendor, sizeof(cpuInfo.vendor))).c_str());
    const std::string brand(cpuInfo.brand, strnlen(cpuInfo.brand, sizeof(cpuInfo.brand)));
    if (!brand.empty()) {
        reply.append(", ");
        reply.append(brand.c_str());
    }
    const int64_t mhz = (measureCpuFrequency() + 500000) / 1000000;
    reply.appendFormat(", %dMHz", static_cast<int>(mhz));
}

void trimConsoleHistory(TextString& history, uint32_t limit)
{
    if (history.length() <= limit)
        return;
    // Cut at the first line break inside the part to drop, keeping the break, so the
    // history still starts the way every entry does.
    const char* text = history.text();
    const char* from = text + (history.length() - limit);
    const char* brk = std::strstr(from, "\r\n");
    if (!brk) {
        history.assign("");
        return;
    }
    history.assign(TextString(brk));
}

// The console's controls live in the window; everything they show comes from here.

namespace {
HMODULE richEditLibrary()
{
    static HMODULE library = LoadLibraryA("Riched20.dll");
    return library;
}

HWND createRichEdit(HWND parent, int id, DWORD style)
{
    if (!richEditLibrary())
        return nullptr;
    HWND w = CreateWindowExA(0, "RichEdit20A", "", style, 0, 0, 0, 0, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             GetModuleHandleA(nullptr), nullptr);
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

void MainWindow::createConsole()
{
    commandLine = createRichEdit(handle(), kCommandLineId, WS_CHILD | WS_BORDER);
    consoleOutput = createRichEdit(handle(), kConsoleOutputId,
                                   WS_CHILD | WS_BORDER | WS_VSCROLL | ES_READONLY | ES_MULTILINE);
    if (consoleOutput)
        SendMessageA(consoleOutput, EM_EXLIMITTEXT, 0, 2 * kConsoleHistoryLimit);
    consoleVisible = false;
    RECT client;
    GetClientRect(handle(), &client);
    layoutConsole(client);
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
    if (reply.length() == 0)
        reply.assign("Command OK");
    reply.trimRight(" \r\n\t");

    output.append("\r\n> ");
    output.append(line);
    output.append("\r\n");
    output.append(reply);
    showHistory(output);
}

void MainWindow::showHistory(TextString& history)
{
    // A fullscreen window has no console: its lines run all the same.
    if (!consoleOutput)
        return;
    trimConsoleHistory(history, kConsoleHistoryLimit);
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
    TokenReader reader;
    reader.setText(line);
    char word[TokenReader::kBufferSize] = "";
    reader.next(word);

    if (equalsIgnoringCase(word, "clear")) {
        output.assign("");
    } else if (equalsIgnoringCase(word, "help")) {
        reply.assign(consoleHelpText());
    } else if (equalsIgnoringCase(word, "set")) {
        char name[TokenReader::kBufferSize];
        char value[TokenReader::kBufferSize];
        if (reader.next(name) && reader.next(nullptr) && reader.restOfText(value))
            setSetting(name, value);
    } else if (equalsIgnoringCase(word, "rm") || equalsIgnoringCase(word, "del")) {
        char name[TokenReader::kBufferSize];
        if (reader.next(name))
            deleteSetting(name);
    } else if (equalsIgnoringCase(word, "exit")) {
        toggleConsole();
    } else if (equalsIgnoringCase(word, "quit")) {
        PostMessageA(handle(), WM_CLOSE, 0, 0);
    } else if (equalsIgnoringCase(word, "cpu")) {
        describeProcessor(reply);
    } else if (equalsIgnoringCase(word, "list") || equalsIgnoringCase(word, "ls")) {
        listSettings(reply);
    } else if (!app->processCommand(line, reply)) {
        reply.assign(kInvalidCommand);
    }
}
