#include "demo/LightingDemoApp.h"
#include "shell/MainWindow.h"

// The one application object of the program, driven by the platform's program entry, in
// the shell's main window.
LightingDemoApp theApp;
namespace {
const bool shellMainWindow = (FrameworkApp::mainWindowFactory = &MainWindow::make, true);
}  // namespace
