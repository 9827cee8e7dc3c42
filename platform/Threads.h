#pragma once
#include <cstdint>

#include "platform/Export.h"
#include "platform/Synchronization.h"

namespace platform {

// A thread's work: its result becomes the thread's exit code.
using ThreadStart = uint32_t (*)(void* argument);

// The exit code of a thread or process that still runs.
inline constexpr uint32_t kStillActive = 259;

// Starts a thread running start(argument). The handle is waitable (signalled
// once the thread has ended and its thread-local destructors have run) and
// must be closed with CloseObject; closing it does not stop the thread.
// Error 8 when no thread can be created.
KP_PLATFORM_API ObjectHandle StartThread(ThreadStart start, void* argument,
                                         uint32_t* threadId = nullptr) noexcept;

// The native stack every thread StartThread starts has, in bytes.
inline constexpr uint32_t kThreadStackBytes = 8u << 20;

// The native stack the calling thread may use below its current position,
// in bytes: a thread StartThread started has kThreadStackBytes; the main
// thread has its stack size limit, at most kThreadStackBytes.
KP_PLATFORM_API uint32_t nUsableStackBytes() noexcept;

// The calling thread's native stack: from its lowest usable address up to
// the address past its top. The main thread's stack reaches as far below
// its top as its stack size limit lets it grow. False when the system does
// not tell, or tells bounds that do not hold the caller's own frame.
struct StackBounds {
  uintptr_t low = 0;
  uintptr_t high = 0;
};
KP_PLATFORM_API bool GetThreadStackBounds(StackBounds* bounds) noexcept;

// The exit code of an ended thread, or kStillActive. Error 6 for a handle
// that is not a thread.
KP_PLATFORM_API bool GetThreadExitCode(ObjectHandle thread, uint32_t* exitCode) noexcept;

// System priorities of a thread, from the highest to the lowest.
inline constexpr int32_t kThreadPriorityHighest = 1;
inline constexpr int32_t kThreadPriorityNormal = 3;
inline constexpr int32_t kThreadPriorityLowest = 5;

// Gives a running thread that this layer started a system priority: each
// step from normal moves the thread's nice value 5 away from the main
// thread's (higher priority, lower nice). Error 5 when the system refuses
// it (an unprivileged process cannot lower a nice value it raised), 87 for
// a priority outside the range, 6 for a handle that is not a thread.
KP_PLATFORM_API bool SetThreadPriority(ObjectHandle thread, int32_t priority) noexcept;

// The calling thread's id, unique among running threads; also for threads
// that this layer did not start.
KP_PLATFORM_API uint32_t CurrentThreadId() noexcept;

// The running process's id.
KP_PLATFORM_API uint32_t CurrentProcessId() noexcept;

// Sleeps for the given milliseconds; 0 gives up the rest of the time slice.
KP_PLATFORM_API void Sleep(uint32_t milliseconds) noexcept;

}  // namespace platform
