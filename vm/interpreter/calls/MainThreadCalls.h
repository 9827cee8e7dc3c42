#pragma once
// Calls of procedures in the thread of the main context from another
// thread: the caller's request is posted to the main thread, which runs it
// in the target context, and the caller waits until it has run.
#include <cstdint>

// What the main thread does with a request it took: pfnRun(pRequest, true)
// runs it; pfnRun(pRequest, false) refuses it (the main thread ended before
// it ran), which still wakes its caller.
using MainThreadRun = void (*)(void* pRequest, bool bRun) noexcept;
// Hands a request to the main thread, which answers it through pfnRun
// later; false when it cannot take it. Installed at library start (null
// removes it); without one calls run in the caller's thread.
using MainThreadPost = bool (*)(MainThreadRun pfnRun, void* pRequest) noexcept;
void SetMainThreadPost(MainThreadPost pfnPost) noexcept;
// Whether a main thread takes requests (a post is installed).
bool bMainThreadTakesCalls() noexcept;
