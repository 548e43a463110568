// The free camera: key flags, mouse rotation and movement along the view's axes.
#include "app/FrameworkApp.h"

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
