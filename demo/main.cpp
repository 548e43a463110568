#include "demo/LightingDemoApp.h"
#ifdef _WIN32
#include "shell/MainWindow.h"
#else
#include "shell/x11/MainWindow.h"
#endif

// The one application object of the program, driven by the platform's program entry, in
// the shell's main window.
LightingDemoApp theApp;
namespace {
const bool shellMainWindow = (FrameworkApp::mainWindowFactory = &MainWindow::make, true);
}  // namespace
