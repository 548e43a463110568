// Demo recording and looped playback of camera paths, with the playback log.
#include "app/FrameworkApp.h"

#include <cstdlib>

namespace {
// The last record written to a demo file, kept across recordings.
DemoRecord lastWrittenRecord{};
}  // namespace

// Overwrites demoFile without closing it, so a playback log must be closed before this call. The
// caller sets demoRecording from the result.
bool FrameworkApp::startDemoRecording(const char* fileName)
{
    FILE* f = std::fopen(fileName, "wb");
    if (!f)
        return false;
    demoFile = f;
    return true;
}

// Skips a frame whose five values equal the last written record, so a camera at rest adds nothing
// and the file holds a path without its timing. angles.z is not recorded.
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
    // The fields are reset before reading because readDemoFile leaves them alone on failure;
    // otherwise demoFrames would still point to the freed block.
    std::free(demoFrames);
    demoFrames = nullptr;
    demoFrameCount = 0;
    return readDemoFile(fileName, demoFrames, demoFrameCount);
}

void FrameworkApp::playDemoFrame()
{
    if (!demoFrames || demoFrameCount == 0)
        return;
    // The warm-up frame is neither logged nor does it move the camera or the index.
    if (timedemo.warmUp) {
        timedemo.warmUp = false;
        return;
    }
    TextString text;
    // The index returns to 0 after the last record, so each pass through the demo starts with its
    // own marker in the log.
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
    // Called after the index has moved on: at the end of a pass it is already 0.
    timedemoFrame();
}

void FrameworkApp::stopDemoPlayback()
{
    // Lets callers stop a playback without first checking that one runs.
    if (!demoPlaying)
        return;
    // A timed playback ends without its summary and gives the swap interval back.
    if (timedemo.running) {
        endTimedemo(false);
        return;
    }
    if (demoFile) {
        std::fclose(demoFile);
        demoFile = nullptr;
    }
    demoPlaying = false;
}
