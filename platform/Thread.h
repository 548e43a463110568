#pragma once
// Starting work on a thread of its own, for modal loops that must not stop the frames of
// the user-interface thread. The same on every platform; the ids are the platform's
// thread ids.

namespace platform {

using ThreadProc = unsigned (*)(void* param);

// Runs proc(param) on a new thread that ends when proc returns; nobody waits for it.
// False when no thread could be started (proc then never runs). The new thread's id is
// stored through threadId when one is given.
bool startThread(ThreadProc proc, void* param, unsigned long* threadId = nullptr);

}  // namespace platform
