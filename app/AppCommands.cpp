// The application's console commands: camera position and angles, demo recording and
// playback, key bindings.
#include "app/FrameworkApp.h"

#include "app/BindCommand.h"

#include <cfloat>
#include <cstdlib>
#include <cstring>

#include "text/TokenReader.h"

namespace {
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
        output.appendFormat("(%f, %f, %f)", static_cast<double>(position.x), static_cast<double>(position.y),
                            static_cast<double>(position.z));
    } else if (equalsIgnoringCase(token, "setpos")) {
        float v[3];
        readThreeNumbers(reader, token, v);
        position = Vector3(v[0], v[1], v[2]);
    } else if (equalsIgnoringCase(token, "angles")) {
        output.appendFormat("(%f, %f, %f)", static_cast<double>(angles.x), static_cast<double>(angles.y),
                            static_cast<double>(angles.z));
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
    } else if (equalsIgnoringCase(token, "timedemo")) {
        char rest[TokenReader::kBufferSize] = "";
        if (reader.next(token, isAlphabetical))
            reader.restOfText(rest);
        timedemoCommand(rest, output);
    } else if (equalsIgnoringCase(token, "bind")) {
        // As the controls dialog: the fields change now, the settings at exit.
        int keys[kBindingActionCount];
        bool stored[kBindingActionCount];
        for (int i = 0; i < kBindingActionCount; ++i) {
            keys[i] = this->*kKeyBindings[i].field;
            stored[i] = kKeyBindings[i].valueName != nullptr;
        }
        bindCommand(reader.buffer() + reader.cursor(), keys, stored, output);
        for (int i = 0; i < kBindingActionCount; ++i)
            this->*kKeyBindings[i].field = keys[i];
    } else {
        return false;
    }
    return true;
}
