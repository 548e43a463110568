#include "platform/ErrorMessage.h"

namespace platform {

void showErrorMessage(NativeWindow owner, const char* text, const char* title)
{
    MessageBoxA(owner, text, title, MB_OK | MB_ICONERROR);
}

}  // namespace platform
