#pragma once
// The event loop of an execution context: the messages of the context's
// thread are taken and dispatched while the context runs and the thread
// has a window of its own.
#include <cstdint>

class CExecContext;

// Answers of the event loop.
enum : int32_t { kEventLoopFailed = 0, kEventLoopEnded = 1 };

// Runs the calling thread's messages until the quit message comes, the
// context stops (a child context whose exception handler goes on keeps
// it going) or the thread's last window is gone; a thread without a window
// has nothing to run. kEventLoopFailed only when the queue cannot be read.
int32_t nRunEventLoop(CExecContext& context) noexcept;

// Ends the event loop that runs, from any thread: the quit message goes to
// its thread. Nothing when no loop runs.
void EndEventLoop() noexcept;
