// The program entry of an executable whose application object is a static instance of
// a platform::Application subclass.
#include "platform/Application.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return platform::runApplication(instance); }
