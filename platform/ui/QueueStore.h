#pragma once
// The per-thread queues behind platform/ui/Queue.h, for the files of the
// window system (timers, input routing). The queue lock is taken after the
// window-manager lock, never before it.
#include <condition_variable>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/ui/Types.h"

namespace platform::ui {

struct SentMessage {
  Hwnd window;
  uint32_t message;
  uint32_t wParam;
  int32_t lParam;
  int32_t result = 0;
  bool done = false;
  uint32_t senderThread = 0;
  std::function<void()> task;  // run instead of a window procedure when set
};

// The state of every key (bit 0x80 down, bit 0x01 toggled).
using KeyStates = std::array<uint8_t, 256>;

struct InputEntry {
  Message message;
  char16_t character = 0;  // what the key typed, for TranslateMessage
  KeyStates keys{};        // the keys as they were when the input came
};

struct Timer {
  Hwnd window;
  uint32_t id;
  uint32_t elapse;
  TimerProc procedure;
  uint32_t due;
};

struct ThreadQueue {
  uint32_t thread = 0;
  bool alive = true;
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::deque<Message> posted;
  std::deque<InputEntry> input;
  bool quit = false;
  int32_t quitCode = 0;
  std::vector<Timer> timers;
  uint32_t nextThreadTimer = 1;
  uint32_t addedKinds = 0;
  uint64_t wakeCount = 0;
  uint32_t lastKey = 0;
  char16_t lastKeyCharacter = 0;
  // The keys as of the input message taken last (GetKeyState's answer).
  bool hasKeyStates = false;
  KeyStates keyStates{};
  std::condition_variable wake;
};

std::mutex& QueueLock();
// The calling thread's queue (made on first use).
std::shared_ptr<ThreadQueue> CurrentQueue();
// Another thread's queue; null when it has none.
std::shared_ptr<ThreadQueue> QueueOf(uint32_t thread);
// Under QueueLock().
void Notify(ThreadQueue& queue, uint32_t kind);

// Routes input to the thread of the window in the message.
void PostInput(uint32_t thread, const InputEntry& entry);

}  // namespace platform::ui
