#pragma once
// The main thread's queue of requests posted from other threads (calls of
// procedures that must run on the main thread). The queue is open while a
// run's main thread lives; its wait points (the wait loop, the language's
// pause) run the queued requests. A post to a closed queue is refused; the
// close refuses what is still queued, so that no caller waits forever.
#include <cstddef>
#include <cstdint>

#include "vm/interpreter/calls/MainThreadCalls.h"

// Opens the queue for the calling thread, which becomes the main thread.
void OpenMainThreadRequests() noexcept;
// Closes the queue and refuses the requests it still holds.
void CloseMainThreadRequests() noexcept;
// Queues a request for the main thread (runs it at once when posted on the
// main thread); false when the queue is closed.
bool bPostMainThreadRequest(MainThreadRun pfnRun, void* pRequest) noexcept;
// On the main thread: runs the queued requests, those posted meanwhile
// included. Elsewhere: nothing.
void RunMainThreadRequests() noexcept;
// Sleeps for the milliseconds; the main thread runs the requests posted
// meanwhile as they come.
void SleepServingMainThread(uint32_t milliseconds) noexcept;
// Requests queued and not yet answered.
size_t nQueuedMainThreadRequests() noexcept;
// Installs the queue as the interpreter's way to the main thread.
void InstallMainThreadRequests() noexcept;
