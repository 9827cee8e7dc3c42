#pragma once
// Calls of procedures in the thread of the main context from another
// thread: the caller's request is posted to the main thread, which runs it
// in the target context, and the caller waits until it has run.
#include <cstdint>

// Hands a request to the main thread, which runs pfnRun(pRequest) later;
// false when it cannot take it. Installed by the owner of the main thread's
// message loop (null removes it); without one calls run in the caller's
// thread.
using MainThreadPost = bool (*)(void (*pfnRun)(void* pRequest) noexcept, void* pRequest) noexcept;
void SetMainThreadPost(MainThreadPost pfnPost) noexcept;
// Whether a main thread takes requests (a post is installed).
bool bMainThreadTakesCalls() noexcept;
