#include "platform/Thread.h"

#include <pthread.h>

#include <system_error>
#include <thread>

namespace platform {

bool startThread(ThreadProc proc, void* param, unsigned long* threadId)
{
    try {
        std::thread thread([proc, param] { proc(param); });
        // pthread_t is the thread's id on Linux; nobody joins the thread.
        if (threadId)
            *threadId = static_cast<unsigned long>(thread.native_handle());
        thread.detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace platform
