#include "platform/Thread.h"

#include <process.h>
#include <windows.h>

#include <new>

namespace platform {

namespace {
struct Start {
    ThreadProc proc;
    void* param;
};

unsigned __stdcall threadMain(void* p)
{
    Start start = *static_cast<Start*>(p);
    delete static_cast<Start*>(p);
    return start.proc(start.param);
}
}  // namespace

bool startThread(ThreadProc proc, void* param, unsigned long* threadId)
{
    auto* start = new (std::nothrow) Start{proc, param};
    if (!start)
        return false;
    // The C runtime's own start keeps its per-thread data right.
    unsigned id = 0;
    uintptr_t handle = _beginthreadex(nullptr, 0, &threadMain, start, 0, &id);
    if (!handle) {
        delete start;
        return false;
    }
    CloseHandle(reinterpret_cast<HANDLE>(handle));
    if (threadId)
        *threadId = id;
    return true;
}

}  // namespace platform
