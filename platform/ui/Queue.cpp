/*
 * Gives each thread that uses messages a queue, and moves messages between threads through these
 * queues. Senders and posters find the target's ThreadQueue, append to one of its deques under
 * QueueLock() and call Notify, which counts the wake and signals the condition variable. Readers
 * go through PeekQueue, which first runs what other threads sent, then looks for queued messages,
 * and last makes paint and timer messages from current window and timer state. The waiting loops
 * note wakeCount or recheck the queue around WaitForWake, so they sleep only while nothing new has
 * come. Where both locks are needed, WmLock() comes first, so no window lookup may run under
 * QueueLock().
 */
#include "platform/ui/Queue.h"
#include "platform/ui/InputScript.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "platform/Clock.h"
#include "platform/Threads.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/QueueStore.h"
#include "platform/ui/Screenshots.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowManager.h"

namespace platform::ui {

namespace {

// The longest a waiting thread sleeps before it looks at its timers again.
constexpr uint32_t kLongestIdleWaitMs = 50;

// Read and changed under QueueLock(). The map is never destroyed, so a thread that ends while the
// process shuts down can still remove its queue from it.
std::map<uint32_t, std::shared_ptr<ThreadQueue>>& Queues() {
  static auto* queues = new std::map<uint32_t, std::shared_ptr<ThreadQueue>>;
  return *queues;
}

// True while the thread runs a window procedure for a message from another thread; InSendMessage
// answers it.
thread_local bool tInSend = false;

// Ends the thread's queue with the thread: senders waiting on it get 0.
struct QueueHolder {
  std::shared_ptr<ThreadQueue> queue;
  // Marking and clearing happen under one lock together with alive = false. A sender that gets the
  // lock later sees alive false and does not append, so no message is left in the deque with its
  // sender waiting for it. The results stay at their initial 0.
  ~QueueHolder() {
    if (!queue) return;
    std::lock_guard lock(QueueLock());
    queue->alive = false;
    for (auto& sent : queue->sent) {
      sent->done = true;
      if (auto sender = Queues().find(sent->senderThread); sender != Queues().end()) sender->second->wake.notify_all();
    }
    queue->sent.clear();
    Queues().erase(queue->thread);
  }
};
thread_local QueueHolder tQueue;

bool InRange(uint32_t message, uint32_t minimum, uint32_t maximum) {
  return (minimum == 0 && maximum == 0) || (message >= minimum && message <= maximum);
}

// A window filter resolved before the queue lock is taken (the window
// lock never follows the queue lock).
class WindowFilter {
 public:
  // The subtree is a snapshot. PeekQueue builds a new filter for each look, so windows created
  // between two looks are matched at the next one.
  explicit WindowFilter(Hwnd filter) : filter_(filter) {
    if (filter == 0 || filter == kThreadMessagesOnly) return;
    std::lock_guard lock(WmLock());
    subtree_ = WindowsTopDown(filter);
  }
  bool Matches(Hwnd window) const {
    if (filter_ == 0) return true;
    if (filter_ == kThreadMessagesOnly) return window == 0;
    return window != 0 && std::find(subtree_.begin(), subtree_.end(), window) != subtree_.end();
  }
  bool TakesWindows() const { return filter_ != kThreadMessagesOnly; }
  bool TakesThreadMessages() const { return filter_ == 0 || filter_ == kThreadMessagesOnly; }

 private:
  Hwnd filter_;
  std::vector<Hwnd> subtree_;
};

// Whatever is neither a move nor in the key range counts as a mouse button, so this is meant for
// messages from the input deque only.
uint32_t KindOfInput(uint32_t message) {
  if (message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE) return QS_MOUSEMOVE;
  if (message >= WM_KEYFIRST && message <= WM_KEYLAST) return QS_KEY;
  return QS_MOUSEBUTTON;
}

Message Make(Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) {
  return {window, message, wParam, lParam, TickCount(), CursorPosition()};
}

// The procedure is copied under the window lock but called after its release, because it may run
// for long and may itself send or post, which takes that lock. A window that is gone or has no
// procedure gives 0.
int32_t CallOnThisThread(Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) {
  WindowProc procedure = nullptr;
  {
    std::lock_guard lock(WmLock());
    if (Window* w = Locked(window)) procedure = w->procedure;
  }
  return procedure ? CallWindowProcedure(procedure, window, message, wParam, lParam) : 0;
}

// Serves one message sent to the calling thread; false when there was none.
bool ServeOneSent(ThreadQueue& queue) {
  std::shared_ptr<SentMessage> sent;
  {
    std::lock_guard lock(QueueLock());
    if (queue.sent.empty()) return false;
    sent = queue.sent.front();
    queue.sent.pop_front();
  }
  // Saved and restored because calls nest: the procedure run below may send to another thread, and
  // while it waits there it serves further messages through this same function.
  bool wasInSend = tInSend;
  // A task is the thread's own work: what it sends its windows is not sent
  // from another thread.
  tInSend = !sent->task;
  int32_t result = 0;
  if (sent->task) {
    sent->task();
  } else {
    result = CallOnThisThread(sent->window, sent->message, sent->wParam, sent->lParam);
  }
  tInSend = wasInSend;
  std::lock_guard lock(QueueLock());
  sent->result = result;
  sent->done = true;
  // The sender sleeps on its own queue's condition variable, not on this one, so it is looked up
  // by thread. A task keeps senderThread at 0 and has nobody waiting for a result.
  if (auto sender = Queues().find(sent->senderThread); sender != Queues().end()) sender->second->wake.notify_all();
  return true;
}

void ServeSent(ThreadQueue& queue) {
  while (ServeOneSent(queue)) {
  }
}

// Takes the first entry in arrival order that passes both range and filter; entries that don't
// match stay where they are. The caller holds QueueLock().
template <typename Entries, typename MessageOf>
bool TakeQueued(Entries& entries, MessageOf messageOf, Message* out, const WindowFilter& filter, uint32_t minimum,
                uint32_t maximum, bool remove, ThreadQueue& queue) {
  for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
    const Message& m = messageOf(*entry);
    if (!InRange(m.message, minimum, maximum)) continue;
    if (!filter.Matches(m.window)) continue;
    *out = m;
    if (remove) {
      // Only input entries carry a character and key states, so this part must not be compiled for
      // the posted deque. The state is recorded on removal only: a peek that leaves the message in
      // place changes neither the key state nor what TranslateMessage sees.
      if constexpr (std::is_same_v<typename Entries::value_type, InputEntry>) {
        if (m.message == WM_KEYDOWN) {
          queue.lastKey = m.wParam;
          queue.lastKeyCharacter = entry->character;
        }
        queue.keyStates = entry->keys;
        queue.hasKeyStates = true;
      }
      // The reference m points into this entry and is invalid from here on, which is why the
      // message was copied to out before.
      entries.erase(entry);
    }
    return true;
  }
  return false;
}

// Nothing is consumed here: the message is made from the window's state, and the same window is
// reported at each look until its update region, frame flag and internal paint flag are all clear.
// Windows are tried in top-down order.
bool TakePaint(Message* out, const WindowFilter& filter, uint32_t thread) {
  std::lock_guard lock(WmLock());
  for (Hwnd handle : WindowsTopDown(DesktopHandle())) {
    const Window* w = Locked(handle);
    if (!w || w->thread != thread || !IsVisibleChain(*w)) continue;
    if (w->update.IsEmpty() && !w->frameNeedsPaint && !w->internalPaint) continue;
    if (!filter.Matches(handle)) continue;
    *out = Make(handle, WM_PAINT, 0, 0);
    return true;
  }
  return false;
}

// The signed difference keeps the comparison right when the 32-bit tick count wraps: with due =
// 0xFFFFFFFB and now = 5 it is 10, so the timer is due.
bool TakeTimer(ThreadQueue& queue, Message* out, const WindowFilter& filter, bool remove) {
  uint32_t now = TickCount();
  std::vector<Timer> due;
  {
    std::lock_guard lock(QueueLock());
    for (const Timer& timer : queue.timers)
      if (static_cast<int32_t>(now - timer.due) >= 0) due.push_back(timer);
  }
  for (const Timer& timer : due) {
    if (!filter.Matches(timer.window)) continue;
    *out = Make(timer.window, WM_TIMER, timer.id,
                static_cast<int32_t>(reinterpret_cast<uintptr_t>(timer.procedure)));
    if (remove) {
      // The timer is looked up again by window and id because the lock was released since the copy
      // was made. The next due time counts from now, so missed periods merge: with elapse 100 and
      // due 1000, a timer taken at 1350 is next due at 1450 and gives one message, not four.
      std::lock_guard lock(QueueLock());
      for (Timer& t : queue.timers)
        if (t.window == timer.window && t.id == timer.id) t.due = now + t.elapse;
    }
    return true;
  }
  return false;
}

// The order of the steps is the priority of the messages. The queue lock is released before
// TakePaint because that takes the window lock, which must not follow it.
bool PeekQueue(ThreadQueue& queue, Message* out, Hwnd window, uint32_t minimum, uint32_t maximum, bool remove) {
  ServeSent(queue);
  WindowFilter filter(window);
  {
    std::lock_guard lock(QueueLock());
    auto plain = [](const Message& m) -> const Message& { return m; };
    auto ofInput = [](const InputEntry& e) -> const Message& { return e.message; };
    if (TakeQueued(queue.posted, plain, out, filter, minimum, maximum, remove, queue)) return true;
    if (TakeQueued(queue.input, ofInput, out, filter, minimum, maximum, remove, queue)) return true;
    if (queue.quit && filter.TakesThreadMessages() && InRange(WM_QUIT, minimum, maximum)) {
      *out = Make(0, WM_QUIT, static_cast<uint32_t>(queue.quitCode), 0);
      if (remove) queue.quit = false;
      return true;
    }
  }
  if (InRange(WM_PAINT, minimum, maximum) && TakePaint(out, filter, queue.thread)) return true;
  if (InRange(WM_TIMER, minimum, maximum) && TakeTimer(queue, out, filter, remove)) return true;
  return false;
}

// Milliseconds until the next timer is due (capped).
uint32_t IdleWait(ThreadQueue& queue) {
  uint32_t now = TickCount(), wait = kLongestIdleWaitMs;
  for (const Timer& timer : queue.timers) {
    int32_t left = static_cast<int32_t>(timer.due - now);
    wait = std::min<uint32_t>(wait, left < 0 ? 0 : static_cast<uint32_t>(left));
  }
  return wait;
}

// Waits until something wakes the queue after `seen` or `timeoutMs` passes.
void WaitForWake(ThreadQueue& queue, uint64_t seen, uint32_t timeoutMs) {
  std::unique_lock lock(QueueLock());
  uint32_t wait = std::min(timeoutMs, IdleWait(queue));
  queue.wake.wait_for(lock, std::chrono::milliseconds(wait),
                      [&] { return queue.wakeCount != seen || !queue.sent.empty(); });
}

// Works in two locked sections, since TakePaint takes the window lock and so cannot run under the
// queue lock. Nothing is removed from the queue.
uint32_t PresentKinds(ThreadQueue& queue) {
  uint32_t kinds = 0;
  {
    std::lock_guard lock(QueueLock());
    if (!queue.sent.empty()) kinds |= QS_SENDMESSAGE;
    if (!queue.posted.empty() || queue.quit) kinds |= QS_POSTMESSAGE;
    for (const InputEntry& entry : queue.input) kinds |= KindOfInput(entry.message.message);
  }
  Message m;
  if (TakePaint(&m, WindowFilter(0), queue.thread)) kinds |= QS_PAINT;
  uint32_t now = TickCount();
  std::lock_guard lock(QueueLock());
  for (const Timer& timer : queue.timers)
    if (static_cast<int32_t>(now - timer.due) >= 0) kinds |= QS_TIMER;
  return kinds;
}

std::map<std::u16string, uint32_t>& RegisteredNames() {
  static auto* names = new std::map<std::u16string, uint32_t>;
  return *names;
}

}  // namespace

std::mutex& QueueLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

// The holder in tQueue ties the queue to the thread's lifetime, and its destructor takes it out of
// the map again. Takes QueueLock() itself, so it must not be called with that lock held.
std::shared_ptr<ThreadQueue> CurrentQueue() {
  if (!tQueue.queue) {
    auto queue = std::make_shared<ThreadQueue>();
    queue->thread = CurrentThreadId();
    std::lock_guard lock(QueueLock());
    Queues()[queue->thread] = queue;
    tQueue.queue = queue;
  }
  return tQueue.queue;
}

// The shared pointer keeps the queue object valid even if its thread ends right after; code that
// appends to `sent` therefore checks alive again under the lock.
std::shared_ptr<ThreadQueue> QueueOf(uint32_t thread) {
  std::lock_guard lock(QueueLock());
  auto found = Queues().find(thread);
  return found == Queues().end() ? nullptr : found->second;
}

// Raising wakeCount is essential: WaitForWake tests it, and a bare notify would send the waiter
// back to sleep. Kind 0 wakes a thread without reporting anything as added.
void Notify(ThreadQueue& queue, uint32_t kind) {
  queue.addedKinds |= kind;
  ++queue.wakeCount;
  queue.wake.notify_all();
}

void WakeThread(uint32_t thread) {
  std::lock_guard lock(QueueLock());
  auto found = Queues().find(thread);
  if (found != Queues().end()) Notify(*found->second, QS_PAINT);
}

void WakeAllThreads() {
  std::lock_guard lock(QueueLock());
  for (auto& [thread, queue] : Queues()) Notify(*queue, 0);
}

void PostInput(uint32_t thread, const InputEntry& entry) {
  std::shared_ptr<ThreadQueue> queue = thread == CurrentThreadId() ? CurrentQueue() : QueueOf(thread);
  if (!queue) return;
  std::lock_guard lock(QueueLock());
  const Message& m = entry.message;
  // Only the newest entry can be replaced, so moves never pass a click or key. Move to 10, move to
  // 12, button, move to 14 on one window leaves 12, button, 14.
  if (m.message == WM_MOUSEMOVE && !queue->input.empty() && queue->input.back().message.message == WM_MOUSEMOVE &&
      queue->input.back().message.window == m.window) {
    queue->input.back() = entry;
  } else {
    queue->input.push_back(entry);
  }
  Notify(*queue, KindOfInput(m.message));
}

bool QueueTaskForThread(uint32_t thread, std::function<void()> task) {
  std::shared_ptr<ThreadQueue> queue = thread == CurrentThreadId() ? CurrentQueue() : QueueOf(thread);
  if (!queue) return false;
  auto sent = std::make_shared<SentMessage>();
  sent->task = std::move(task);
  std::lock_guard lock(QueueLock());
  // The thread may have ended between the lookup and this lock, and nobody would run the task
  // then.
  if (!queue->alive) return false;
  queue->sent.push_back(std::move(sent));
  Notify(*queue, QS_SENDMESSAGE);
  return true;
}

int32_t SendMessage(Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) noexcept {
  if (window == HWND_BROADCAST) {
    std::vector<Hwnd> windows;
    {
      std::lock_guard lock(WmLock());
      // The list is copied so that the sends below run without the window lock; the procedures
      // they reach may change the window tree.
      windows = Locked(DesktopHandle())->children;
    }
    for (Hwnd each : windows) SendMessage(each, message, wParam, lParam);
    return 1;
  }
  std::shared_ptr<Window> target = FindWindowOf(window);
  if (!target) return 0;
  uint32_t thread;
  {
    std::lock_guard lock(WmLock());
    thread = target->thread;
  }
  uint32_t me = CurrentThreadId();
  if (thread == me || thread == 0) return CallOnThisThread(window, message, wParam, lParam);
  // The caller's own queue must exist before the message is handed over, because the receiver
  // finds it in the map to signal that the result is ready.
  std::shared_ptr<ThreadQueue> own = CurrentQueue();
  std::shared_ptr<ThreadQueue> receiver = QueueOf(thread);
  if (!receiver) return 0;
  auto sent = std::make_shared<SentMessage>(SentMessage{window, message, wParam, lParam, 0, false, me, {}});
  {
    std::lock_guard lock(QueueLock());
    if (!receiver->alive) return 0;
    receiver->sent.push_back(sent);
    Notify(*receiver, QS_SENDMESSAGE);
  }
  while (true) {
    {
      std::unique_lock lock(QueueLock());
      // Waking for incoming messages too prevents a deadlock: if A sends to B while B sends to A,
      // each serves the other's message inside its own wait, and both sends complete.
      own->wake.wait(lock, [&] { return sent->done || !own->sent.empty(); });
      if (sent->done) return sent->result;
    }
    ServeSent(*own);
  }
}

bool PostMessage(Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) noexcept {
  uint32_t thread = CurrentThreadId();
  if (window != 0) {
    std::shared_ptr<Window> target = FindWindowOf(window);
    if (!target) return false;
    std::lock_guard lock(WmLock());
    thread = target->thread;
  }
  std::shared_ptr<ThreadQueue> queue = thread == CurrentThreadId() ? CurrentQueue() : QueueOf(thread);
  if (!queue) return false;
  Message posted = Make(window, message, wParam, lParam);
  std::lock_guard lock(QueueLock());
  queue->posted.push_back(posted);
  Notify(*queue, QS_POSTMESSAGE);
  return true;
}

bool PostThreadMessage(uint32_t thread, uint32_t message, uint32_t wParam, int32_t lParam) noexcept {
  std::shared_ptr<ThreadQueue> queue = thread == CurrentThreadId() ? CurrentQueue() : QueueOf(thread);
  if (!queue) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  Message posted = Make(0, message, wParam, lParam);
  std::lock_guard lock(QueueLock());
  queue->posted.push_back(posted);
  Notify(*queue, QS_POSTMESSAGE);
  return true;
}

void PostQuitMessage(int32_t exitCode) noexcept {
  std::shared_ptr<ThreadQueue> queue = CurrentQueue();
  std::lock_guard lock(QueueLock());
  queue->quit = true;
  queue->quitCode = exitCode;
  Notify(*queue, QS_POSTMESSAGE);
}

int32_t GetMessage(Message* message, Hwnd window, uint32_t minimum, uint32_t maximum) noexcept {
  if (!message) {
    SetLastError(kErrorInvalidParameter);
    return -1;
  }
  std::shared_ptr<ThreadQueue> queue = CurrentQueue();
  while (true) {
    // Read before PeekQueue; see WaitForWake for why this order matters.
    uint64_t seen;
    {
      std::lock_guard lock(QueueLock());
      seen = queue->wakeCount;
    }
    if (PeekQueue(*queue, message, window, minimum, maximum, true)) return message->message == WM_QUIT ? 0 : 1;
    // Reached only when no message matched, so with an unfiltered call the thread's pending paints
    // have been handled before windows are captured. When scripted input was fed, the queue is
    // looked at again without sleeping.
    CaptureShownWindows();
    if (bFeedScriptedInput()) continue;
    WaitForWake(*queue, seen, kWaitForever);
  }
}

bool PeekMessage(Message* message, Hwnd window, uint32_t minimum, uint32_t maximum, uint32_t remove) noexcept {
  if (!message) return false;
  return PeekQueue(*CurrentQueue(), message, window, minimum, maximum, (remove & PM_REMOVE) != 0);
}

bool TranslateMessage(const Message& message) noexcept {
  if (message.message != WM_KEYDOWN) return false;
  std::shared_ptr<ThreadQueue> queue = CurrentQueue();
  char16_t character;
  {
    std::lock_guard lock(QueueLock());
    // The character belongs to the key message removed last, so an older WM_KEYDOWN with another
    // key yields nothing. Clearing it makes a second call for the same message return false. The
    // lock is released before PostMessage, which takes it itself.
    if (queue->lastKey != message.wParam || queue->lastKeyCharacter == 0) return false;
    character = queue->lastKeyCharacter;
    queue->lastKeyCharacter = 0;
  }
  return PostMessage(message.window, WM_CHAR, character, message.lParam);
}

int32_t DispatchMessage(const Message& message) noexcept {
  // A nonzero lParam is the procedure TakeTimer stored there. This comes before the window check
  // so that timers without a window still run theirs.
  if (message.message == WM_TIMER && message.lParam != 0) {
    auto procedure = reinterpret_cast<TimerProc>(static_cast<uintptr_t>(static_cast<uint32_t>(message.lParam)));
    procedure(message.window, WM_TIMER, message.wParam, TickCount());
    return 0;
  }
  if (message.window == 0) return 0;
  return CallOnThisThread(message.window, message.message, message.wParam, message.lParam);
}

uint32_t QueueStatus(uint32_t kinds) noexcept {
  std::shared_ptr<ThreadQueue> queue = CurrentQueue();
  uint32_t present = PresentKinds(*queue);
  std::lock_guard lock(QueueLock());
  // A kind counts as added only if it is still present. The kinds asked for are then cleared,
  // present or not, while others stay for a later call. If bit 0x08 is new and present, the answer
  // is 0x00080008, and 0x00000008 the next time.
  uint32_t added = queue->addedKinds & present & kinds;
  queue->addedKinds &= ~kinds;
  return added << 16 | (present & kinds);
}

bool WaitMessage() noexcept {
  std::shared_ptr<ThreadQueue> queue = CurrentQueue();
  while (true) {
    uint64_t seen;
    {
      std::lock_guard lock(QueueLock());
      seen = queue->wakeCount;
    }
    ServeSent(*queue);
    // Sent messages don't end the wait, as they are served here. One that arrives after ServeSent
    // makes WaitForWake return at once, and the loop serves it.
    if (PresentKinds(*queue) & ~QS_SENDMESSAGE) return true;
    CaptureShownWindows();
    if (bFeedScriptedInput()) continue;
    WaitForWake(*queue, seen, kWaitForever);
  }
}

uint32_t WaitForObjectsOrInput(uint32_t count, const ObjectHandle* objects, bool waitAll, uint32_t timeoutMs,
                               uint32_t wakeKinds) noexcept {
  std::shared_ptr<ThreadQueue> queue = CurrentQueue();
  auto start = std::chrono::steady_clock::now();
  // Objects don't signal the queue's condition variable, so they are polled between waits of at
  // most this length. Input is checked first and wins when both are ready. The timeout is tested
  // after both checks, so a timeout of 0 still looks at each once.
  constexpr uint32_t kSliceMs = 5;
  while (true) {
    ServeSent(*queue);
    if (PresentKinds(*queue) & wakeKinds) return count;
    if (count > 0) {
      uint32_t result = WaitForObjects(count, objects, waitAll, 0);
      if (result != kWaitTimedOut) return result;
    }
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    if (timeoutMs != kWaitForever && elapsed.count() >= timeoutMs) return kWaitTimedOut;
    uint64_t seen;
    {
      std::lock_guard lock(QueueLock());
      seen = queue->wakeCount;
    }
    WaitForWake(*queue, seen, kSliceMs);
  }
}

uint32_t RegisterWindowMessage(std::u16string_view name) noexcept {
  if (name.empty()) {
    SetLastError(kErrorInvalidParameter);
    return 0;
  }
  std::u16string key(name);
  // Only ASCII letters are folded; other characters must match exactly.
  for (char16_t& c : key)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  static std::mutex lock;
  std::lock_guard guard(lock);
  auto& names = RegisteredNames();
  auto found = names.find(key);
  if (found != names.end()) return found->second;
  // Names are never removed, so the map's size gives the next free number: with two names
  // registered, the third gets 0xC002. Past 0xFFFF the answer is 0 and nothing is stored.
  uint32_t id = kFirstRegisteredMessage + static_cast<uint32_t>(names.size());
  if (id > 0xFFFF) return 0;
  names.emplace(key, id);
  return id;
}

bool InSendMessage() noexcept { return tInSend; }

bool ThreadHasQueue(uint32_t thread) noexcept { return QueueOf(thread) != nullptr; }

}  // namespace platform::ui
