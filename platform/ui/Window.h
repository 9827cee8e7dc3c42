#pragma once
// Window classes and windows: registration, creation and destruction with
// their message order, window words and subclassing, the window tree,
// geometry, deferred positions, showing, enabling and z-order.
//
//   RegisterClassW / UnregisterClassW / GetClassInfoW  RegisterWindowClass, UnregisterWindowClass, FindWindowClass
//   GetClassNameW / GetClassLongW                      WindowClassName, ClassWord
//   CreateWindowExW / DestroyWindow / IsWindow         CreateWindow, DestroyWindow, IsWindow
//   DefWindowProcW / CallWindowProcW                   DefaultWindowProc, CallWindowProcedure
//   GetWindowLongW / SetWindowLongW                    WindowWord, SetWindowWord
//   GetWindow / GetParent / SetParent / IsChild        RelatedWindow, ParentOf, SetParent, IsDescendant
//   GetDesktopWindow / FindWindowW                     DesktopWindow, FindTopLevelWindow
//   WindowFromPoint / ChildWindowFromPoint             WindowAtPoint, ChildAtPoint
//   GetWindowThreadProcessId                           WindowThread
//   SetWindowPos / MoveWindow                          SetWindowPosition, MoveWindow
//   BeginDeferWindowPos / DeferWindowPos / EndDeferWindowPos
//                                                      BeginDeferredPositions, DeferPosition, EndDeferredPositions
//   ShowWindow / EnableWindow / IsWindowVisible / IsWindowEnabled / BringWindowToTop
//   GetWindowRect / GetClientRect / MapWindowPoints / ClientToScreen / ScreenToClient
//   GetWindowTextW / SetWindowTextW / GetWindowTextLengthW    WindowText, SetWindowText, WindowTextLength
//   AdjustWindowRectEx                                 AdjustWindowRect
//
// Creation sends WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE (-1 destroys the
// window and answers 0), WM_SIZE, WM_MOVE and, for a visible window,
// WM_SHOWWINDOW. Destruction destroys owned windows first, sends WM_DESTROY
// parent first and WM_NCDESTROY children first, and drops focus and capture.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Export.h"
#include "platform/ui/Types.h"

namespace platform::ui {

// The class atom (from 0xC000), or 0: error 1410 when the name is taken.
KP_PLATFORM_API uint16_t RegisterWindowClass(const WindowClassSpec& spec) noexcept;
// Error 1411 unknown class, 1412 while windows of it exist.
KP_PLATFORM_API bool UnregisterWindowClass(const char16_t* className, Hinstance instance) noexcept;
// Finds a class by name (or atom) whatever module registered it, system
// classes included; error 1411 when there is none.
KP_PLATFORM_API bool FindWindowClass(Hinstance instance, const char16_t* className, WindowClassSpec* spec) noexcept;
KP_PLATFORM_API int32_t WindowClassName(Hwnd window, char16_t* buffer, int32_t size) noexcept;
KP_PLATFORM_API uint32_t ClassWord(Hwnd window, int32_t index) noexcept;

// Class names may be atoms (values below 0x10000).
KP_PLATFORM_API Hwnd CreateWindow(uint32_t exStyle, const char16_t* className, const char16_t* title, uint32_t style,
                                  int32_t x, int32_t y, int32_t width, int32_t height, Hwnd parent,
                                  uint32_t menuOrId, Hinstance instance, void* parameter) noexcept;
KP_PLATFORM_API bool DestroyWindow(Hwnd window) noexcept;
KP_PLATFORM_API bool IsWindow(Hwnd window) noexcept;

KP_PLATFORM_API int32_t DefaultWindowProc(Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) noexcept;
KP_PLATFORM_API int32_t CallWindowProcedure(WindowProc procedure, Hwnd window, uint32_t message, uint32_t wParam,
                                            int32_t lParam) noexcept;

// GWL_ words, DWL_ words of dialogs, and extra bytes at offsets >= 0.
// Setting GWL_STYLE sends WM_STYLECHANGING and WM_STYLECHANGED; the frame
// changes with SetWindowPosition(SWP_FRAMECHANGED).
KP_PLATFORM_API uint32_t WindowWord(Hwnd window, int32_t index) noexcept;
KP_PLATFORM_API uint32_t SetWindowWord(Hwnd window, int32_t index, uint32_t value) noexcept;

KP_PLATFORM_API Hwnd RelatedWindow(Hwnd window, uint32_t relation) noexcept;
// The parent of a child window, the owner of a top-level one.
KP_PLATFORM_API Hwnd ParentOf(Hwnd window) noexcept;
KP_PLATFORM_API Hwnd SetParent(Hwnd window, Hwnd parent) noexcept;
// The menu a top-level window was created with (0: none, and for a child).
KP_PLATFORM_API Hmenu MenuOf(Hwnd window) noexcept;
KP_PLATFORM_API bool IsDescendant(Hwnd ancestor, Hwnd window) noexcept;
KP_PLATFORM_API Hwnd DesktopWindow() noexcept;
// A top-level window by class and/or title (null: any).
KP_PLATFORM_API Hwnd FindTopLevelWindow(const char16_t* className, const char16_t* title) noexcept;
// The deepest visible window under a screen point (disabled ones included).
KP_PLATFORM_API Hwnd WindowAtPoint(Point screen) noexcept;
KP_PLATFORM_API Hwnd ChildAtPoint(Hwnd parent, Point client) noexcept;
// The owning thread (0 for an unknown window); *process gets the process id.
KP_PLATFORM_API uint32_t WindowThread(Hwnd window, uint32_t* process = nullptr) noexcept;

KP_PLATFORM_API bool SetWindowPosition(Hwnd window, Hwnd insertAfter, int32_t x, int32_t y, int32_t width,
                                       int32_t height, uint32_t flags) noexcept;
KP_PLATFORM_API bool MoveWindow(Hwnd window, int32_t x, int32_t y, int32_t width, int32_t height,
                                bool repaint) noexcept;
// A batch of positions applied together by EndDeferredPositions.
using DeferredPositions = uint32_t;
KP_PLATFORM_API DeferredPositions BeginDeferredPositions(int32_t count) noexcept;
KP_PLATFORM_API DeferredPositions DeferPosition(DeferredPositions batch, Hwnd window, Hwnd insertAfter, int32_t x,
                                                int32_t y, int32_t width, int32_t height, uint32_t flags) noexcept;
KP_PLATFORM_API bool EndDeferredPositions(DeferredPositions batch) noexcept;

// Answers whether the window was visible before.
KP_PLATFORM_API bool ShowWindow(Hwnd window, int32_t command) noexcept;
// Answers whether the window was disabled before; disabling the focus
// window (or its ancestor) takes the focus away.
KP_PLATFORM_API bool EnableWindow(Hwnd window, bool enable) noexcept;
KP_PLATFORM_API bool IsWindowVisible(Hwnd window) noexcept;
KP_PLATFORM_API bool IsWindowEnabled(Hwnd window) noexcept;
KP_PLATFORM_API bool BringWindowToTop(Hwnd window) noexcept;

KP_PLATFORM_API bool WindowRect(Hwnd window, Rect* screen) noexcept;
KP_PLATFORM_API bool ClientRect(Hwnd window, Rect* client) noexcept;
// Maps points from one window's client coordinates to another's (0: the
// screen); answers the offset as MAKELONG(dx, dy).
KP_PLATFORM_API int32_t MapPoints(Hwnd from, Hwnd to, Point* points, uint32_t count) noexcept;
KP_PLATFORM_API bool ClientToScreen(Hwnd window, Point* point) noexcept;
KP_PLATFORM_API bool ScreenToClient(Hwnd window, Point* point) noexcept;
// The window rectangle a client rectangle needs with these styles.
KP_PLATFORM_API bool AdjustWindowRect(Rect* rect, uint32_t style, bool menu, uint32_t exStyle) noexcept;

// Through WM_GETTEXT and WM_SETTEXT.
KP_PLATFORM_API int32_t WindowText(Hwnd window, char16_t* buffer, int32_t size) noexcept;
KP_PLATFORM_API std::u16string WindowTextOf(Hwnd window);
KP_PLATFORM_API bool SetWindowText(Hwnd window, const char16_t* text) noexcept;
KP_PLATFORM_API int32_t WindowTextLength(Hwnd window) noexcept;

// Window properties (SetPropW / GetPropW / RemovePropW).
KP_PLATFORM_API bool SetProperty(Hwnd window, std::u16string_view name, uint32_t value) noexcept;
KP_PLATFORM_API uint32_t Property(Hwnd window, std::u16string_view name) noexcept;
KP_PLATFORM_API uint32_t RemoveProperty(Hwnd window, std::u16string_view name) noexcept;

// Windows alive, the desktop left out (for leak checks).
KP_PLATFORM_API size_t LiveWindowCount() noexcept;
// Top-level windows of the thread that are alive and not being destroyed.
KP_PLATFORM_API size_t TopLevelWindowCount(uint32_t thread) noexcept;

}  // namespace platform::ui
