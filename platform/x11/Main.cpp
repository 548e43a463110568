// The program entry of an executable whose application object is a static instance of
// a platform::Application subclass.
#include "platform/x11/Application.h"

int main() { return platform::runApplication(); }
