/*
 * Gives the window code and its callers one set of numbers for styles, commands and window words;
 * there is no state and nothing to run. The style, class style and SWP_ values are bits to be
 * combined, while the SW_, GW_ and HWND_ values are single choices to be compared whole. Nearly
 * all are plain integers, so the compiler does not notice a value from the wrong group.
 */
#pragma once
// Window styles, class styles and the codes of the window calls.
#include <cstdint>

namespace platform::ui {

// Zero, so no bit test can find it: a window is overlapped when neither WS_POPUP nor WS_CHILD is
// set.
inline constexpr uint32_t WS_OVERLAPPED = 0x00000000;
inline constexpr uint32_t WS_POPUP = 0x80000000;
inline constexpr uint32_t WS_CHILD = 0x40000000;
inline constexpr uint32_t WS_VISIBLE = 0x10000000;
inline constexpr uint32_t WS_DISABLED = 0x08000000;
inline constexpr uint32_t WS_CLIPSIBLINGS = 0x04000000;
inline constexpr uint32_t WS_CLIPCHILDREN = 0x02000000;
// Both WS_BORDER and WS_DLGFRAME (0x00800000 + 0x00400000). A test for a caption must compare both
// bits, as a plain non-zero test is also true for a window with just a border.
inline constexpr uint32_t WS_CAPTION = 0x00C00000;
inline constexpr uint32_t WS_BORDER = 0x00800000;
inline constexpr uint32_t WS_DLGFRAME = 0x00400000;
inline constexpr uint32_t WS_VSCROLL = 0x00200000;
inline constexpr uint32_t WS_HSCROLL = 0x00100000;
inline constexpr uint32_t WS_SYSMENU = 0x00080000;
inline constexpr uint32_t WS_THICKFRAME = 0x00040000;
inline constexpr uint32_t WS_GROUP = 0x00020000;
inline constexpr uint32_t WS_TABSTOP = 0x00010000;

// Extended styles reuse the bit values of the ordinary ones: 0x00010000 is WS_TABSTOP there and
// WS_EX_CONTROLPARENT here. The two sets must stay in separate arguments and fields.
inline constexpr uint32_t WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr uint32_t WS_EX_NOPARENTNOTIFY = 0x00000004;
inline constexpr uint32_t WS_EX_TOPMOST = 0x00000008;
inline constexpr uint32_t WS_EX_TRANSPARENT = 0x00000020;
inline constexpr uint32_t WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr uint32_t WS_EX_WINDOWEDGE = 0x00000100;
inline constexpr uint32_t WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr uint32_t WS_EX_CONTEXTHELP = 0x00000400;
inline constexpr uint32_t WS_EX_CONTROLPARENT = 0x00010000;
inline constexpr uint32_t WS_EX_STATICEDGE = 0x00020000;
inline constexpr uint32_t WS_EX_NODRAG = 0x40000000;
inline constexpr uint32_t WS_EX_CAPTIONOKBTN = 0x80000000;

inline constexpr uint32_t CS_VREDRAW = 0x0001;
inline constexpr uint32_t CS_HREDRAW = 0x0002;
inline constexpr uint32_t CS_DBLCLKS = 0x0008;
inline constexpr uint32_t CS_PARENTDC = 0x0080;
inline constexpr uint32_t CS_NOCLOSE = 0x0200;
inline constexpr uint32_t CS_GLOBALCLASS = 0x4000;

// The lowest int32_t, -2147483648. Compare for it before doing arithmetic on a coordinate or size.
inline constexpr int32_t CW_USEDEFAULT = static_cast<int32_t>(0x80000000);

// ShowWindow commands.
inline constexpr int32_t SW_HIDE = 0;
inline constexpr int32_t SW_SHOWNORMAL = 1;
inline constexpr int32_t SW_SHOWMAXIMIZED = 3;
inline constexpr int32_t SW_SHOWNOACTIVATE = 4;
inline constexpr int32_t SW_SHOW = 5;
inline constexpr int32_t SW_MINIMIZE = 6;
inline constexpr int32_t SW_SHOWNA = 8;
inline constexpr int32_t SW_RESTORE = 9;

// SetWindowPos flags and z-order places (handles are never 0 or 1).
inline constexpr uint32_t SWP_NOSIZE = 0x0001;
// The SWP_NO bits switch parts off, so flags of 0 ask for a move, a resize and a new z-order place
// together.
inline constexpr uint32_t SWP_NOMOVE = 0x0002;
inline constexpr uint32_t SWP_NOZORDER = 0x0004;
inline constexpr uint32_t SWP_NOREDRAW = 0x0008;
inline constexpr uint32_t SWP_NOACTIVATE = 0x0010;
inline constexpr uint32_t SWP_FRAMECHANGED = 0x0020;
inline constexpr uint32_t SWP_SHOWWINDOW = 0x0040;
inline constexpr uint32_t SWP_HIDEWINDOW = 0x0080;
inline constexpr uint32_t SWP_NOCOPYBITS = 0x0100;
inline constexpr uint32_t SWP_NOOWNERZORDER = 0x0200;
inline constexpr uint32_t SWP_NOSENDCHANGING = 0x0400;
inline constexpr uint32_t SWP_DEFERERASE = 0x2000;
inline constexpr uint32_t SWP_ASYNCWINDOWPOS = 0x4000;
inline constexpr uint32_t HWND_TOP = 0;
inline constexpr uint32_t HWND_BOTTOM = 1;
// These two are -1 and -2 as signed numbers. The first equals kThreadMessagesOnly, so its meaning
// depends on the call it is passed to.
inline constexpr uint32_t HWND_TOPMOST = 0xFFFFFFFFu;
inline constexpr uint32_t HWND_NOTOPMOST = 0xFFFFFFFEu;
// Every top-level window: SendMessage sends to each of them in turn and
// answers 1.
inline constexpr uint32_t HWND_BROADCAST = 0xFFFF;
// PeekMessage's window filter for thread messages only.
inline constexpr uint32_t kThreadMessagesOnly = 0xFFFFFFFFu;

// GetWindow relations.
inline constexpr uint32_t GW_HWNDFIRST = 0;
inline constexpr uint32_t GW_HWNDLAST = 1;
inline constexpr uint32_t GW_HWNDNEXT = 2;
inline constexpr uint32_t GW_HWNDPREV = 3;
inline constexpr uint32_t GW_OWNER = 4;
inline constexpr uint32_t GW_CHILD = 5;

// Window words (Get/SetWindowLongW) and dialog words.
inline constexpr int32_t GWL_WNDPROC = -4;
// Negative indexes name the window's own fields, while the DWL_ ones from 0 up are byte offsets
// into its extra bytes.
inline constexpr int32_t GWL_HWNDPARENT = -8;
inline constexpr int32_t GWL_ID = -12;
inline constexpr int32_t GWL_STYLE = -16;
inline constexpr int32_t GWL_EXSTYLE = -20;
inline constexpr int32_t GWL_USERDATA = -21;
inline constexpr int32_t DWL_MSGRESULT = 0;
inline constexpr int32_t DWL_DLGPROC = 4;
inline constexpr int32_t DWL_USER = 8;
// Three words of 4 bytes at offsets 0, 4 and 8; a dialog class's own extra data starts at 12.
inline constexpr int32_t DLGWINDOWEXTRA = 12;

// Class words (GetClassLongW).
inline constexpr int32_t GCL_WNDPROC = -24;
inline constexpr int32_t GCL_STYLE = -26;
inline constexpr int32_t GCL_HBRBACKGROUND = -10;

}  // namespace platform::ui
