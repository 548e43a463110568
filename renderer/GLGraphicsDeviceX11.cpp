// The graphics device's calls on its GLX context.
#include <GL/glx.h>

#include "renderer/GLGraphicsDevice.h"

bool GLGraphicsDevice::makeCurrent()
{
    contextMadeCurrent();
    glXMakeCurrent(display, drawable, context);
    return true;
}

// Through GLX_EXT_swap_control, else GLX_MESA_swap_control; nothing when neither is offered.
void GLGraphicsDevice::setVSync(bool on)
{
    if (GLX_EXT_swap_control && glXSwapIntervalEXT)
        glXSwapIntervalEXT(display, drawable, on ? 1 : 0);
    else if (GLX_MESA_swap_control && glXSwapIntervalMESA)
        glXSwapIntervalMESA(on ? 1 : 0);
}
