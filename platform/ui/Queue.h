#pragma once
// Message queues: one per thread, made on first use. A thread takes its
// messages in this order: sent messages (served whenever it looks at its
// queue, also while it waits in a send of its own), then posted ones, then
// input, then WM_QUIT, then WM_PAINT (made while a window of the thread has
// something to paint), then WM_TIMER (made while a timer is due; one per
// timer). Mouse moves that follow each other merge.
//
//   SendMessageW / PostMessageW / PostThreadMessageW   SendMessage, PostMessage, PostThreadMessage
//   PostQuitMessage / GetMessageW / PeekMessageW        PostQuitMessage, GetMessage, PeekMessage
//   TranslateMessage / DispatchMessageW                 TranslateMessage, DispatchMessage
//   GetQueueStatus / WaitMessage                        QueueStatus, WaitMessage
//   MsgWaitForMultipleObjectsEx                         WaitForObjectsOrInput
//   RegisterWindowMessageW / InSendMessage              RegisterWindowMessage, InSendMessage
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/Export.h"
#include "platform/Synchronization.h"
#include "platform/ui/Types.h"

namespace platform::ui {

// Calls the window's procedure on the window's thread and answers its
// result; from another thread the caller waits, serving messages sent to
// itself meanwhile. 0 for an unknown window or one whose thread has ended.
KP_PLATFORM_API int32_t SendMessage(Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) noexcept;
// Posts to the window's thread (window 0: a thread message to the caller).
KP_PLATFORM_API bool PostMessage(Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) noexcept;
// Error 87 for a thread without a queue.
KP_PLATFORM_API bool PostThreadMessage(uint32_t thread, uint32_t message, uint32_t wParam, int32_t lParam) noexcept;
KP_PLATFORM_API void PostQuitMessage(int32_t exitCode) noexcept;

// Window filter: 0 any message of the thread, kThreadMessagesOnly thread
// messages, else that window and its descendants. Range min..max (0, 0: all).
// GetMessage waits; it answers 0 for WM_QUIT, else 1.
KP_PLATFORM_API int32_t GetMessage(Message* message, Hwnd window, uint32_t minimum, uint32_t maximum) noexcept;
KP_PLATFORM_API bool PeekMessage(Message* message, Hwnd window, uint32_t minimum, uint32_t maximum,
                                 uint32_t remove) noexcept;
// Posts WM_CHAR for a WM_KEYDOWN whose key came with a character.
KP_PLATFORM_API bool TranslateMessage(const Message& message) noexcept;
KP_PLATFORM_API int32_t DispatchMessage(const Message& message) noexcept;

// QS_ kinds in the queue (low word) and added since the last call (high word).
KP_PLATFORM_API uint32_t QueueStatus(uint32_t kinds) noexcept;
KP_PLATFORM_API bool WaitMessage() noexcept;
// Waits for the objects or for input of the QS_ kinds; answers
// kWaitObject0 + count when input came.
KP_PLATFORM_API uint32_t WaitForObjectsOrInput(uint32_t count, const ObjectHandle* objects, bool waitAll,
                                               uint32_t timeoutMs, uint32_t wakeKinds) noexcept;

// The same number for the same name (without regard to case), from 0xC000;
// shared with clipboard formats. 0 for an empty name.
KP_PLATFORM_API uint32_t RegisterWindowMessage(std::u16string_view name) noexcept;
KP_PLATFORM_API bool InSendMessage() noexcept;

// The thread's queue exists (it has looked at it or owns windows).
KP_PLATFORM_API bool ThreadHasQueue(uint32_t thread) noexcept;

// Runs `task` on the thread the next time it looks at its queue, with the
// messages sent to it; false when the thread has no queue. The task is
// dropped unrun when the thread ends first.
bool QueueTaskForThread(uint32_t thread, std::function<void()> task);

// Wakes a thread waiting for messages (new paint or a moved clock).
void WakeThread(uint32_t thread);
void WakeAllThreads();

}  // namespace platform::ui
