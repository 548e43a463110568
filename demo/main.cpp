#include "demo/LightingDemoApp.h"

// The one application object of the program, driven by the platform's program entry.
LightingDemoApp theApp;
