// The program entry of an executable whose application object is a static instance of
// a platform::Application subclass.
#include "platform/Process.h"
#include "platform/x11/Application.h"

int main(int argc, char** argv)
{
    platform::setArguments(argc, argv);
    return platform::runApplication();
}
