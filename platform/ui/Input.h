#pragma once
// Input and its state: timers on the injectable clock, focus, capture, the
// active window, keys, the cursor and hot keys, and the router that turns
// raw input from a back end (or a test) into messages. Mouse input goes to
// the capture window, else to the deepest visible window under the point
// (dropped when that window is disabled); keys go to the focus window, else
// the active one.
//
//   SetTimer / KillTimer                      SetTimer, KillTimer
//   SetFocus / GetFocus                       SetFocus, GetFocus
//   SetCapture / ReleaseCapture / GetCapture  SetCapture, ReleaseCapture, GetCapture
//   TrackMouseEvent (TME_LEAVE)               TrackMouseLeave
//   SetActiveWindow / GetActiveWindow / SetForegroundWindow / GetForegroundWindow
//   GetKeyState / GetAsyncKeyState            KeyState, AsyncKeyState
//   GetCursorPos / SetCursorPos / SetCursor / LoadCursorW
//   RegisterHotKey / UnregisterHotKey
#include <cstdint>

#include "platform/Export.h"
#include "platform/ui/Types.h"

namespace platform::ui {

inline constexpr uint32_t VK_LBUTTON = 0x01;
inline constexpr uint32_t VK_RBUTTON = 0x02;
inline constexpr uint32_t VK_BACK = 0x08;
inline constexpr uint32_t VK_TAB = 0x09;
inline constexpr uint32_t VK_RETURN = 0x0D;
inline constexpr uint32_t VK_SHIFT = 0x10;
inline constexpr uint32_t VK_CONTROL = 0x11;
inline constexpr uint32_t VK_MENU = 0x12;
inline constexpr uint32_t VK_ESCAPE = 0x1B;
inline constexpr uint32_t VK_SPACE = 0x20;
inline constexpr uint32_t VK_PRIOR = 0x21;
inline constexpr uint32_t VK_NEXT = 0x22;
inline constexpr uint32_t VK_END = 0x23;
inline constexpr uint32_t VK_HOME = 0x24;
inline constexpr uint32_t VK_LEFT = 0x25;
inline constexpr uint32_t VK_UP = 0x26;
inline constexpr uint32_t VK_RIGHT = 0x27;
inline constexpr uint32_t VK_DOWN = 0x28;
inline constexpr uint32_t VK_INSERT = 0x2D;
inline constexpr uint32_t VK_DELETE = 0x2E;
inline constexpr uint32_t VK_F1 = 0x70;
// Keys of the device (soft keys, action button).
inline constexpr uint32_t VK_TSOFT1 = 0x70;
inline constexpr uint32_t VK_TSOFT2 = 0x71;
inline constexpr uint32_t VK_TTALK = 0x72;
inline constexpr uint32_t VK_TEND = 0x73;

inline constexpr uint32_t MOD_ALT = 0x0001;
inline constexpr uint32_t MOD_CONTROL = 0x0002;
inline constexpr uint32_t MOD_SHIFT = 0x0004;
// The device's application keys (0xC1 to 0xCF) match hot keys with and
// without MOD_WIN; a hot key with MOD_KEYUP fires when its key is released.
inline constexpr uint32_t MOD_WIN = 0x0008;
inline constexpr uint32_t MOD_KEYUP = 0x1000;

// Stock cursors.
inline constexpr uint32_t IDC_ARROW = 32512;
inline constexpr uint32_t IDC_WAIT = 32514;
inline constexpr uint32_t IDC_CROSS = 32515;
inline constexpr uint32_t IDC_SIZENWSE = 32642;

// How long a still press lasts before it is a hold (ms).
inline constexpr uint32_t kHoldMs = 500;

// A window timer (window, id) or, for window 0, a thread timer with a new
// id. Setting the same (window, id) again replaces it. Elapse 0 makes the
// timer due on every look at the queue. Answers the id (0 on error).
KP_PLATFORM_API uint32_t SetTimer(Hwnd window, uint32_t id, uint32_t elapseMs, TimerProc procedure) noexcept;
KP_PLATFORM_API bool KillTimer(Hwnd window, uint32_t id) noexcept;

// WM_KILLFOCUS(old, wParam = new), then WM_SETFOCUS(new, wParam = old).
// A disabled window gets no focus (0, nothing changes).
KP_PLATFORM_API Hwnd SetFocus(Hwnd window) noexcept;
KP_PLATFORM_API Hwnd GetFocus() noexcept;
// WM_CAPTURECHANGED(old, lParam = new) when another window had it.
KP_PLATFORM_API Hwnd SetCapture(Hwnd window) noexcept;
KP_PLATFORM_API bool ReleaseCapture() noexcept;
KP_PLATFORM_API Hwnd GetCapture() noexcept;
// The window is posted WM_MOUSELEAVE once the pointer moves onto another
// window (or onto none); the tracking ends with it.
KP_PLATFORM_API bool TrackMouseLeave(Hwnd window) noexcept;
// WM_ACTIVATE(old, WA_INACTIVE, new), then WM_ACTIVATE(new, WA_ACTIVE, old).
KP_PLATFORM_API Hwnd SetActiveWindow(Hwnd window) noexcept;
KP_PLATFORM_API Hwnd GetActiveWindow() noexcept;
KP_PLATFORM_API bool SetForegroundWindow(Hwnd window) noexcept;
KP_PLATFORM_API Hwnd GetForegroundWindow() noexcept;

// 0x8000 set while down, bit 0 toggled by each press: as of the input
// message the thread took last (KeyState), or now (AsyncKeyState).
KP_PLATFORM_API int16_t KeyState(uint32_t key) noexcept;
KP_PLATFORM_API int16_t AsyncKeyState(uint32_t key) noexcept;
// Whether the key is down now or was pressed since this was last asked of
// it; the question forgets the press.
KP_PLATFORM_API bool KeyDownOrPressed(uint32_t key) noexcept;

KP_PLATFORM_API Point CursorPosition() noexcept;
KP_PLATFORM_API bool SetCursorPosition(int32_t x, int32_t y) noexcept;
KP_PLATFORM_API Hcursor SetCursor(Hcursor cursor) noexcept;
KP_PLATFORM_API Hcursor LoadCursor(Hinstance instance, uint32_t id) noexcept;

// A key (with MOD_ modifiers) posts WM_HOTKEY(id) to the window instead of
// its key messages. Error 1409 when taken.
KP_PLATFORM_API bool RegisterHotKey(Hwnd window, int32_t id, uint32_t modifiers, uint32_t key) noexcept;
KP_PLATFORM_API bool UnregisterHotKey(Hwnd window, int32_t id) noexcept;

// Raw input from a back end or a test. A press may come as a hold (the right
// button of a mouse, or a back end's own still-press rule).
enum class PointerAction { kDown, kMove, kUp };
KP_PLATFORM_API void InjectPointer(PointerAction action, Point screen, bool hold = false) noexcept;
// A key with the character it types (0: none); WM_CHAR follows from
// TranslateMessage. Alt, and a key while Alt is held, come as system keys
// (WM_SYSKEYDOWN, WM_SYSKEYUP) with bit 29 of lParam set while Alt is held.
KP_PLATFORM_API void InjectKey(uint32_t key, bool down, char16_t character) noexcept;

// Waits while the press that is down stays still: true once it is a hold
// (kHoldMs on the clock, or a press that came as a hold), false when it
// moves or is lifted first.
KP_PLATFORM_API bool RecognizeHold(Point screen) noexcept;

// Drops focus, capture and activation inside a window that is going away.
void ForgetInputOf(Hwnd window);

}  // namespace platform::ui
