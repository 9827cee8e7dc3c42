/*
 * Drives the window system from a test: it injects pointer and key input, moves the test clock,
 * pumps the calling thread's queue and records what windows receive. A spy sees messages through
 * two procedures, one for windows of its own class and one put in front of a watched window's
 * procedure; both hand each message to the active spy's Record. Apart from Hold, the input helpers
 * do not pump, so a test calls RunUntilIdle after them.
 */
#include "platform/ui/Testing.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

// Limits that end RunUntilIdle even when handlers keep posting new messages.
constexpr int32_t kMostRounds = 100;
constexpr int32_t kMostMessages = 100000;

MessageSpy* gActiveSpy = nullptr;
std::mutex gWatchLock;
std::map<Hwnd, WindowProc>& WatchedProcedures() {
  static auto* procedures = new std::map<Hwnd, WindowProc>;
  return *procedures;
}

int32_t SpyClassProcedure(Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) {
  if (gActiveSpy)
    if (std::optional<int32_t> answer = gActiveSpy->Record({window, message, wParam, lParam})) return *answer;
  return DefaultWindowProc(window, message, wParam, lParam);
}

// The lock covers the lookup only: the earlier procedure may send messages to watched windows and
// so come back here, and the mutex is not recursive. With no spy active the message just passes
// through.
int32_t SpyWatchProcedure(Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) {
  WindowProc previous = nullptr;
  {
    std::lock_guard lock(gWatchLock);
    auto found = WatchedProcedures().find(window);
    if (found != WatchedProcedures().end()) previous = found->second;
  }
  if (gActiveSpy)
    if (std::optional<int32_t> answer = gActiveSpy->Record({window, message, wParam, lParam})) return *answer;
  return CallWindowProcedure(previous, window, message, wParam, lParam);
}

bool DispatchOne(uint32_t minimum, uint32_t maximum) {
  Message m;
  if (!PeekMessage(&m, 0, minimum, maximum, PM_REMOVE)) return false;
  TranslateMessage(m);
  DispatchMessage(m);
  return true;
}

}  // namespace

int32_t RunUntilIdle() noexcept {
  int32_t dispatched = 0;
  // Kept across all rounds by window and timer id, so a timer that is due again at once can't keep
  // the loop going.
  std::set<std::pair<Hwnd, uint32_t>> fired;
  for (int32_t round = 0; round < kMostRounds; ++round) {
    // Two number ranges leave out WM_TIMER, so other messages go before timers.
    while (dispatched < kMostMessages && (DispatchOne(0, WM_TIMER - 1) || DispatchOne(WM_TIMER + 1, 0xFFFFFFFF)))
      ++dispatched;
    bool any = false;
    Message m;
    // Looks without removing, so a timer that has already fired stays in the queue for a later
    // call.
    while (PeekMessage(&m, 0, WM_TIMER, WM_TIMER, PM_NOREMOVE) && !fired.count({m.window, m.wParam})) {
      PeekMessage(&m, 0, WM_TIMER, WM_TIMER, PM_REMOVE);
      fired.insert({m.window, m.wParam});
      DispatchMessage(m);
      ++dispatched;
      any = true;
    }
    // A timer's handler may have posted more messages, so only a round without timers ends the
    // loop.
    if (!any) break;
  }
  return dispatched;
}

void AdvanceClock(TestClock& clock, uint32_t milliseconds) noexcept {
  // Widened before the multiplication, so a long step does not overflow 32 bits.
  clock.Advance(static_cast<uint64_t>(milliseconds) * kFileTicksPerMillisecond);
  WakeAllThreads();
}

void Tap(Point screen) noexcept {
  InjectPointer(PointerAction::kDown, screen);
  InjectPointer(PointerAction::kUp, screen);
}

void Drag(Point from, Point to, int32_t steps) noexcept {
  InjectPointer(PointerAction::kDown, from);
  // At least one step, which also prevents a division by zero below.
  steps = std::max(1, steps);
  // From x 10 to 50 in 4 steps the moves go to 20, 30, 40 and 50. Multiplying before dividing
  // makes the last one land exactly on `to`.
  for (int32_t i = 1; i <= steps; ++i)
    InjectPointer(PointerAction::kMove,
                  {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
  InjectPointer(PointerAction::kUp, to);
}

void Hold(Point screen, TestClock& clock) noexcept {
  InjectPointer(PointerAction::kDown, screen);
  AdvanceClock(clock, kHoldMs);
  // Must run before the lift, while the pointer is still down.
  RunUntilIdle();
  InjectPointer(PointerAction::kUp, screen);
}

void Key(uint32_t key, char16_t character) noexcept {
  InjectKey(key, true, character);
  InjectKey(key, false, 0);
}

void TypeText(const char16_t* text) noexcept {
  for (; text && *text; ++text) {
    char16_t c = *text;
    // Small letters give the key of their capital, so 'a' and 'A' share key 0x41 and differ only
    // in the character sent. Other characters below 0x80 are their own key; the rest use 0xE5.
    uint32_t key = (c >= u'a' && c <= u'z') ? c - u'a' + u'A' : (c < 0x80 ? c : 0xE5);
    Key(key, c);
  }
}

MessageSpy::MessageSpy() : previous_(gActiveSpy) {
  static std::once_flag once;
  // The class is registered once and outlives each spy, so later spies reuse it.
  std::call_once(once, [] {
    WindowClassSpec spec{CS_DBLCLKS, SpyClassProcedure, 0, 4, nullptr, 0, 0, 0, nullptr, ClassName()};
    RegisterWindowClass(spec);
  });
  gActiveSpy = this;
}

// Brings back the spy that was active before, so nested spies must end in the reverse order of
// their making.
MessageSpy::~MessageSpy() { gActiveSpy = previous_; }

const char16_t* MessageSpy::ClassName() { return u"KPSpy"; }

void MessageSpy::Watch(Hwnd window) {
  auto previous = reinterpret_cast<WindowProc>(static_cast<uintptr_t>(WindowWord(window, GWL_WNDPROC)));
  {
    std::lock_guard lock(gWatchLock);
    // Stored before the procedure is swapped, so SpyWatchProcedure finds it from the first message
    // on.
    WatchedProcedures()[window] = previous;
  }
  SetWindowWord(window, GWL_WNDPROC, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&SpyWatchProcedure)));
}

std::vector<MessageSpy::Entry> MessageSpy::Entries() const {
  std::lock_guard lock(lock_);
  return entries_;
}

void MessageSpy::Clear() {
  std::lock_guard lock(lock_);
  entries_.clear();
}

std::vector<uint32_t> MessageSpy::Messages(Hwnd window, const std::vector<uint32_t>& ignored) const {
  std::lock_guard lock(lock_);
  std::vector<uint32_t> messages;
  for (const Entry& e : entries_)
    if ((window == 0 || e.window == window) && std::find(ignored.begin(), ignored.end(), e.message) == ignored.end())
      messages.push_back(e.message);
  return messages;
}

size_t MessageSpy::Count(Hwnd window, uint32_t message) const {
  std::lock_guard lock(lock_);
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return (window == 0 || e.window == window) && e.message == message;
  }));
}

std::optional<int32_t> MessageSpy::Record(const Entry& entry) {
  {
    std::lock_guard lock(lock_);
    entries_.push_back(entry);
  }
  // Called after the lock is released, so a handler may query the spy or send messages that are
  // recorded in turn. The entry is already stored, so a Count made there includes the current
  // message.
  return handler_ ? handler_(entry) : std::nullopt;
}

}  // namespace platform::ui
