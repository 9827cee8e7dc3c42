/*
 * Turns injected pointer and key events into messages for the right window, and keeps the focus,
 * capture, active window, key states and hot keys that this depends on. An injection updates the
 * shared state under its lock, copies what it needs and releases the lock; then it finds the
 * target under the window manager's lock and posts to that window's thread, with a snapshot of the
 * keys. Changes of focus, capture and activation also send their notifications outside the state
 * lock, so handlers can call back into these functions.
 */
#include "platform/ui/Input.h"

#include <array>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

#include "platform/Clock.h"
#include "platform/Threads.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/NonClient.h"
#include "platform/ui/Queue.h"
#include "platform/ui/QueueStore.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowManager.h"

namespace platform::ui {

namespace {

struct LastPress {
  Hwnd window = 0;
  uint32_t time = 0;
  Point at;
  bool valid = false;
};

struct PointerState {
  bool down = false;
  bool held = false;  // the press came as a hold
  Point downAt;
  Point at;
  uint32_t downTime = 0;
  // Set once the pointer strays beyond the slack from downAt and kept until the next press, so
  // coming back does not make it a hold again.
  bool moved = false;
};

struct HotKey {
  Hwnd window;
  int32_t id;
  uint32_t modifiers;
  uint32_t key;
};

struct InputState {
  std::mutex lock;
  Hwnd focus = 0;
  Hwnd capture = 0;
  Hwnd tracked = 0;  // told when the pointer leaves it
  Hwnd active = 0;
  Hcursor cursor = 0;
  KeyStates keys{};
  std::array<bool, 256> pressedSinceAsked{};  // for KeyDownOrPressed
  PointerState pointer;
  LastPress lastPress;
  std::vector<HotKey> hotKeys;
};

InputState& State() {
  static auto* state = new InputState;
  return *state;
}

constexpr uint8_t kKeyDown = 0x80;
constexpr uint8_t kKeyToggled = 0x01;
constexpr uint32_t kAltContextBit = 1u << 29;

// Reads the keys without locking: the caller must already hold the state lock, and since
// std::mutex is not recursive, taking it here would deadlock. The same goes for HotKeyModifiers.
uint32_t ModifierFlags() {
  InputState& s = State();
  uint32_t flags = 0;
  if (s.keys[VK_SHIFT] & kKeyDown) flags |= MK_SHIFT;
  if (s.keys[VK_CONTROL] & kKeyDown) flags |= MK_CONTROL;
  if (s.keys[VK_LBUTTON] & kKeyDown) flags |= MK_LBUTTON;
  return flags;
}

uint32_t HotKeyModifiers() {
  InputState& s = State();
  uint32_t mods = 0;
  if (s.keys[VK_MENU] & kKeyDown) mods |= MOD_ALT;
  if (s.keys[VK_CONTROL] & kKeyDown) mods |= MOD_CONTROL;
  if (s.keys[VK_SHIFT] & kKeyDown) mods |= MOD_SHIFT;
  return mods;
}

// The device's application keys come with the Win modifier, also when a
// hot key asks for it.
bool bHotKeyModifiersMatch(uint32_t modifiers, uint32_t key) {
  // MOD_KEYUP chooses between press and release and is no held key, so it is left out. Key 0xC1
  // registered with MOD_WIN matches while nothing is held; with MOD_WIN and MOD_SHIFT it matches
  // while Shift is held.
  const uint32_t wanted = modifiers & ~MOD_KEYUP, held = HotKeyModifiers();
  return wanted == held || (key >= 0xC1 && key <= 0xCF && wanted == (held | MOD_WIN));
}

void Post(Hwnd window, uint32_t thread, uint32_t message, uint32_t wParam, int32_t lParam, Point at,
          const KeyStates& keys, char16_t character = 0) {
  InputEntry entry{{window, message, wParam, lParam, TickCount(), at}, character, keys};
  PostInput(thread, entry);
}

bool IsDoubleTap(const LastPress& last, Hwnd window, Point at, uint32_t now) {
  int32_t slack = SystemMetric(SM_CXDOUBLECLK);
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
  // ms.
  return last.valid && last.window == window && now - last.time <= kDoubleTapMs &&
         std::abs(last.at.x - at.x) <= slack && std::abs(last.at.y - at.y) <= slack;
}

// Where a pointer event goes.
struct PointerTarget {
  Hwnd window = 0;
  uint32_t thread = 0;
  bool inClient = true;
  int32_t hit = HTCLIENT;
  Point client;
  bool doubleTaps = false;
};

// The capture window, else the deepest visible window under the point;
// none when that window is disabled.
PointerTarget ResolvePointer(Hwnd capture, Point screen) {
  std::lock_guard wm(WmLock());
  PointerTarget t;
  // A capture window skips the hit test and the check for disabled windows. It gets client
  // messages even for points outside it, with coordinates that may be negative.
  const Window* target = Locked(capture);
  if (!target) {
    const Window* at = Locked(DesktopHandle());
    // Each pass goes one level down: it takes the first child, topmost first, that contains the
    // point, and goes on into that child only if the point is in its client area. A hit on a
    // child's frame, or no matching child, ends the search.
    for (bool deeper = true; deeper;) {
      deeper = false;
      for (Hwnd h : at->children) {
        const Window* c = Locked(h);
        // A hidden or transparent window is passed over together with its descendants, so a
        // sibling below it can be hit.
        if (!c || !(c->style & WS_VISIBLE) || (c->exStyle & WS_EX_TRANSPARENT) ||
            !WindowScreenRect(*c).Contains(screen))
          continue;
        at = c;
        target = c;
        deeper = ClientScreenRect(*c).Contains(screen);
        break;
      }
    }
    // The empty target has window 0, on which RoutePointer drops the event after reporting a
    // leave.
    if (!target || !IsEnabledChain(*target)) return {};
    t.hit = HitTestLocked(*target, screen);
    t.inClient = t.hit == HTCLIENT;
  }
  t.window = target->handle;
  t.thread = target->thread;
  Rect client = ClientScreenRect(*target);
  t.client = {screen.x - client.left, screen.y - client.top};
  t.doubleTaps = target->windowClass && (target->windowClass->style & CS_DBLCLKS);
  return t;
}

// A tracked window the pointer is no longer over hears that it left.
void ReportLeave(Hwnd over) {
  Hwnd left = 0;
  {
    std::lock_guard lock(State().lock);
    if (State().tracked == over) return;
    left = State().tracked;
    // Tracking ends with this one report; the window must call TrackMouseLeave again to hear of
    // the next.
    State().tracked = 0;
  }
  if (IsWindow(left)) PostMessage(left, WM_MOUSELEAVE, 0, 0);
}

void RoutePointer(PointerAction action, Point screen, Hwnd capture, uint32_t modifiers, const KeyStates& keys) {
  PointerTarget t = ResolvePointer(capture, screen);
  ReportLeave(t.window);
  if (!t.window) return;
  // Client messages carry client coordinates and the modifier flags; frame messages carry screen
  // coordinates and the hit code.
  int32_t lParam = t.inClient ? MakeLParam(t.client.x, t.client.y) : MakeLParam(screen.x, screen.y);
  uint32_t wParam = t.inClient ? modifiers : static_cast<uint32_t>(t.hit);
  uint32_t message;
  switch (action) {
    case PointerAction::kMove: message = t.inClient ? WM_MOUSEMOVE : WM_NCMOUSEMOVE; break;
    case PointerAction::kUp: message = t.inClient ? WM_LBUTTONUP : WM_NCLBUTTONUP; break;
    default: {
      uint32_t now = TickCount();
      std::lock_guard lock(State().lock);
      bool doubleTap = t.doubleTaps && IsDoubleTap(State().lastPress, t.window, screen, now);
      message = doubleTap ? (t.inClient ? WM_LBUTTONDBLCLK : WM_NCLBUTTONDBLCLK)
                          : (t.inClient ? WM_LBUTTONDOWN : WM_NCLBUTTONDOWN);
      // A double tap clears the record so that a third quick tap starts afresh: three taps give
      // down, double click, down.
      State().lastPress = doubleTap ? LastPress{} : LastPress{t.window, now, screen, true};
    }
  }
  Post(t.window, t.thread, message, wParam, lParam, screen, keys);
}

Hwnd TopLevelOf(Hwnd window) {
  std::lock_guard lock(WmLock());
  const Window* w = Locked(window);
  while (w && w->parent && w->parent != DesktopHandle()) w = Locked(w->parent);
  return w ? w->handle : 0;
}

}  // namespace

Hwnd SetFocus(Hwnd window) noexcept {
  if (window) {
    std::shared_ptr<Window> w = FindWindowOf(window);
    if (!w) return 0;
    std::lock_guard lock(WmLock());
    // A window that is disabled, itself or through an ancestor, is refused the focus. The 0
    // returned is the same as when nothing had the focus before.
    if (!IsEnabledChain(*w)) return 0;
  }
  Hwnd old;
  {
    std::lock_guard lock(State().lock);
    old = State().focus;
  }
  if (old == window) return old;
  Hwnd top = TopLevelOf(window);
  // The top-level window is activated before the focus moves, so its WM_ACTIVATE handling comes
  // ahead of the focus messages.
  if (top && top != GetActiveWindow()) SetActiveWindow(top);
  // Sent before the new focus is stored, so GetFocus does not yet name the new window while this
  // is handled.
  if (old && IsWindow(old)) SendMessage(old, WM_KILLFOCUS, window, 0);
  {
    std::lock_guard lock(State().lock);
    State().focus = window;
  }
  if (window) SendMessage(window, WM_SETFOCUS, old, 0);
  return old;
}

Hwnd GetFocus() noexcept {
  std::lock_guard lock(State().lock);
  return State().focus;
}

Hwnd SetCapture(Hwnd window) noexcept {
  Hwnd old;
  {
    std::lock_guard lock(State().lock);
    old = State().capture;
    State().capture = window;
  }
  // The new capture is already stored when the old holder hears of it. Setting the same window
  // again sends nothing, and ReleaseCapture comes through here with 0.
  if (old && old != window && IsWindow(old)) SendMessage(old, WM_CAPTURECHANGED, 0, static_cast<int32_t>(window));
  return old;
}

bool ReleaseCapture() noexcept {
  SetCapture(0);
  return true;
}

Hwnd GetCapture() noexcept {
  std::lock_guard lock(State().lock);
  return State().capture;
}

bool TrackMouseLeave(Hwnd window) noexcept {
  if (!IsWindow(window)) return false;
  std::lock_guard lock(State().lock);
  // There is room for one tracked window, so a new request replaces an earlier one.
  State().tracked = window;
  return true;
}

Hwnd SetActiveWindow(Hwnd window) noexcept {
  if (window && !IsWindow(window)) return 0;
  // Only top-level windows are stored as active; a child stands for the one it belongs to.
  window = TopLevelOf(window);
  Hwnd old;
  {
    std::lock_guard lock(State().lock);
    old = State().active;
    if (old == window) return old;
    // Stored before the messages go out: the default WM_ACTIVATE handling calls SetFocus, which
    // must find this window active already or it would activate it again.
    State().active = window;
  }
  if (old && IsWindow(old)) SendMessage(old, WM_ACTIVATE, WA_INACTIVE, static_cast<int32_t>(window));
  if (window) SendMessage(window, WM_ACTIVATE, WA_ACTIVE, static_cast<int32_t>(old));
  return old;
}

Hwnd GetActiveWindow() noexcept {
  std::lock_guard lock(State().lock);
  return State().active;
}

bool SetForegroundWindow(Hwnd window) noexcept {
  if (!IsWindow(window)) return false;
  SetWindowPosition(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetActiveWindow(window);
  return true;
}

Hwnd GetForegroundWindow() noexcept { return GetActiveWindow(); }

int16_t KeyState(uint32_t key) noexcept {
  std::shared_ptr<ThreadQueue> queue = CurrentQueue();
  {
    std::lock_guard lock(QueueLock());
    // A key snapshot in the calling thread's queue takes precedence over the live state, so a
    // thread can see the keys as they were for its own input. Without one, the live state answers.
    if (queue->hasKeyStates) {
      uint8_t state = queue->keyStates[key & 0xFF];
      // The down bit lands in the sign bit and the toggle in the lowest: a key held down and
      // toggled gives 0x8001, which is negative as int16_t.
      return static_cast<int16_t>(((state & kKeyDown) ? 0x8000 : 0) | (state & kKeyToggled));
    }
  }
  return AsyncKeyState(key);
}

int16_t AsyncKeyState(uint32_t key) noexcept {
  std::lock_guard lock(State().lock);
  uint8_t state = State().keys[key & 0xFF];
  return static_cast<int16_t>(((state & kKeyDown) ? 0x8000 : 0) | (state & kKeyToggled));
}

bool KeyDownOrPressed(uint32_t key) noexcept {
  std::lock_guard lock(State().lock);
  // Asking clears the mark. A key pressed and released between two calls is reported by the first
  // of them and not by the next, unless it was pressed again.
  const bool pressed = std::exchange(State().pressedSinceAsked[key & 0xFF], false);
  return pressed || (State().keys[key & 0xFF] & kKeyDown) != 0;
}

Point CursorPosition() noexcept {
  std::lock_guard lock(State().lock);
  return State().pointer.at;
}

bool SetCursorPosition(int32_t x, int32_t y) noexcept {
  std::lock_guard lock(State().lock);
  // Changes the recorded position only; no move message follows.
  State().pointer.at = {x, y};
  return true;
}

Hcursor SetCursor(Hcursor cursor) noexcept {
  std::lock_guard lock(State().lock);
  Hcursor previous = State().cursor;
  State().cursor = cursor;
  return previous;
}

Hcursor LoadCursor(Hinstance, uint32_t id) noexcept {
  if (id != IDC_ARROW && id != IDC_WAIT && id != IDC_CROSS && id != IDC_SIZENWSE) return 0;
  // The handle is just the tag in the top four bits with the id below, so loading the same cursor
  // twice gives equal handles and nothing is allocated.
  return static_cast<Hcursor>(gdi::kTagCursor) << 28 | id;
}

bool RegisterHotKey(Hwnd window, int32_t id, uint32_t modifiers, uint32_t key) noexcept {
  std::lock_guard lock(State().lock);
  for (const HotKey& hot : State().hotKeys) {
    // The pair of key and modifiers must be unique over all windows; the id is not compared.
    if (hot.key == key && hot.modifiers == modifiers) {
      SetLastError(kErrorHotKeyAlreadyRegistered);
      return false;
    }
  }
  State().hotKeys.push_back({window, id, modifiers, key});
  return true;
}

bool UnregisterHotKey(Hwnd window, int32_t id) noexcept {
  std::lock_guard lock(State().lock);
  auto& keys = State().hotKeys;
  auto found = std::find_if(keys.begin(), keys.end(), [&](const HotKey& h) { return h.window == window && h.id == id; });
  if (found == keys.end()) return false;
  keys.erase(found);
  return true;
}

void InjectPointer(PointerAction action, Point screen, bool hold) noexcept {
  InputState& s = State();
  Hwnd capture;
  uint32_t modifiers;
  KeyStates keys;
  {
    std::lock_guard lock(s.lock);
    PointerState& p = s.pointer;
    p.at = screen;
    if (action == PointerAction::kDown) {
      // A press replaces the whole record, which also clears the moved flag left by the previous
      // one.
      p = {true, hold, screen, screen, TickCount(), false};
      // Each press flips the toggle bit and a release keeps it: from 0x00 the states run 0x81,
      // 0x01, 0x80, 0x00.
      s.keys[VK_LBUTTON] = static_cast<uint8_t>(kKeyDown | ((s.keys[VK_LBUTTON] ^ kKeyToggled) & kKeyToggled));
    } else if (action == PointerAction::kUp) {
      p.down = false;
      s.keys[VK_LBUTTON] &= static_cast<uint8_t>(~kKeyDown);
    } else if (p.down) {
      int32_t slack = SystemMetric(SM_CXDOUBLECLK);
      if (std::abs(screen.x - p.downAt.x) > slack || std::abs(screen.y - p.downAt.y) > slack) p.moved = true;
    }
    capture = s.capture;
    // Taken after the button's state has changed, so a press carries MK_LBUTTON and its release
    // does not.
    modifiers = ModifierFlags();
    keys = s.keys;
  }
  // Runs after the lock is released because it takes the same mutex again.
  RoutePointer(action, screen, capture, modifiers, keys);
}

void InjectKey(uint32_t key, bool down, char16_t character) noexcept {
  InputState& s = State();
  Hwnd target;
  Point at;
  const HotKey* matched = nullptr;
  HotKey hot{};
  KeyStates keys;
  {
    std::lock_guard lock(s.lock);
    uint8_t& state = s.keys[key & 0xFF];
    bool wasDown = (state & kKeyDown) != 0;
    uint8_t toggled = static_cast<uint8_t>(state & kKeyToggled);
    // Only the change from up to down flips the toggle and marks a press; repeated downs of a held
    // key leave both alone.
    if (down && !wasDown) {
      toggled ^= kKeyToggled;
      s.pressedSinceAsked[key & 0xFF] = true;
    }
    state = static_cast<uint8_t>((down ? kKeyDown : 0) | toggled);
    for (const HotKey& candidate : s.hotKeys) {
      if (candidate.key == key && bHotKeyModifiersMatch(candidate.modifiers, key)) {
        // The entry is copied because the list may change as soon as the lock is released.
        hot = candidate;
        matched = &hot;
        break;
      }
    }
    // Keys go to the focus window, or to the active window when nothing has the focus.
    target = s.focus ? s.focus : s.active;
    at = s.pointer.at;
    keys = s.keys;
  }
  if (matched) {
    // An ordinary hot key fires on the press, one with MOD_KEYUP on the release. The opposite
    // event is swallowed too, so the focus window sees neither.
    if (down != ((hot.modifiers & MOD_KEYUP) != 0))
      PostMessage(hot.window, WM_HOTKEY, static_cast<uint32_t>(hot.id),
                  MakeLParam(static_cast<int32_t>(hot.modifiers), static_cast<int32_t>(key)));
    return;
  }
  uint32_t thread;
  {
    std::lock_guard wm(WmLock());
    const Window* w = Locked(target);
    // Without a target the event is dropped, though the key states above have already been
    // updated.
    if (!w) return;
    thread = w->thread;
  }
  // Alt itself, and any key while Alt is held, comes as a system key; the
  // Alt context bit tells that Alt is held.
  const bool altHeld = (keys[VK_MENU] & kKeyDown) != 0;
  // The snapshot was taken after the update, so Alt's own release no longer counts as held; the
  // comparison with VK_MENU keeps it a system key.
  const bool system = altHeld || key == VK_MENU;
  // The low bit is a repeat count of one. A release also sets bits 30 and 31, which in Win32 mean
  // that the key was down before and is now going up.
  uint32_t lParam = (down ? 1u : 0xC0000001u) | (altHeld ? kAltContextBit : 0u);
  uint32_t message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  Post(target, thread, message, key, static_cast<int32_t>(lParam), at, keys, down ? character : 0);
}

// Blocks the calling thread until the press is decided: false once the pointer is up or has moved
// too far, true when the press came as a hold or has lasted kHoldMs. The point is not used.
bool RecognizeHold(Point) noexcept {
  std::shared_ptr<ThreadQueue> queue = CurrentQueue();
  while (true) {
    uint64_t seen;
    {
      std::lock_guard lock(State().lock);
      const PointerState& p = State().pointer;
      if (!p.down || p.moved) return false;
      if (p.held || TickCount() - p.downTime >= kHoldMs) return true;
    }
    {
      std::lock_guard lock(QueueLock());
      seen = queue->wakeCount;
    }
    std::unique_lock lock(QueueLock());
    // New queue activity ends the wait early. The 10 ms limit is needed because the mere passing
    // of time wakes nobody, and the loop must see when the hold time is reached.
    queue->wake.wait_for(lock, std::chrono::milliseconds(10), [&] { return queue->wakeCount != seen; });
  }
}

void ForgetInputOf(Hwnd window) {
  Hwnd focus, capture, active;
  {
    std::lock_guard lock(State().lock);
    focus = State().focus;
    capture = State().capture;
    active = State().active;
  }
  {
    std::lock_guard wm(WmLock());
    // From here on a nonzero value means that the window concerned lies in the subtree being
    // forgotten.
    if (focus && !IsInSubtree(focus, window)) focus = 0;
    if (capture && !IsInSubtree(capture, window)) capture = 0;
    if (active && !IsInSubtree(active, window)) active = 0;
  }
  {
    std::lock_guard lock(State().lock);
    InputState& s = State();
    // The state lock was released in between, so each value is compared again; a focus, capture or
    // activation set meanwhile is left alone.
    if (focus && s.focus == focus) s.focus = 0;
    if (capture && s.capture == capture) s.capture = 0;
    if (active && s.active == active) s.active = 0;
    auto& keys = s.hotKeys;
    // Hot keys go only for the window itself, not for its descendants.
    keys.erase(std::remove_if(keys.begin(), keys.end(), [&](const HotKey& h) { return h.window == window; }),
               keys.end());
  }
  // Sent last, with the state already cleared and no lock held. Losing the activation sends no
  // message here.
  if (focus) SendMessage(focus, WM_KILLFOCUS, 0, 0);
  if (capture) SendMessage(capture, WM_CAPTURECHANGED, 0, 0);
}

}  // namespace platform::ui
