/*
 * Gives the window system its message numbers, with the flag, state and result values that travel
 * inside those messages. All of them are typed compile-time constants in the namespace, so they
 * can label switch cases and including the header in many sources creates no duplicate
 * definitions. NonClient.cpp answers hit tests with the HT codes and turns captured or frame mouse
 * messages into scroll messages. Paint.cpp sends the paint, frame and erase messages from the
 * state it keeps for each window. The values follow the Win32 numbering, so changing one breaks
 * any code that holds the number itself.
 */
#pragma once
// Message numbers of the window system. Any number can be sent or posted;
// the layer itself uses none between WM_USER and 0x7FFF.
#include <cstdint>

namespace platform::ui {

inline constexpr uint32_t WM_NULL = 0x0000;
inline constexpr uint32_t WM_CREATE = 0x0001;
inline constexpr uint32_t WM_DESTROY = 0x0002;
inline constexpr uint32_t WM_MOVE = 0x0003;
inline constexpr uint32_t WM_SIZE = 0x0005;
inline constexpr uint32_t WM_ACTIVATE = 0x0006;
inline constexpr uint32_t WM_SETFOCUS = 0x0007;
inline constexpr uint32_t WM_KILLFOCUS = 0x0008;
inline constexpr uint32_t WM_ENABLE = 0x000A;
inline constexpr uint32_t WM_SETREDRAW = 0x000B;
inline constexpr uint32_t WM_SETTEXT = 0x000C;
inline constexpr uint32_t WM_GETTEXT = 0x000D;
inline constexpr uint32_t WM_GETTEXTLENGTH = 0x000E;
// Carries no area of its own: PaintNow sends it with both parameters zero, and the handler learns
// what to paint from BeginPaint.
inline constexpr uint32_t WM_PAINT = 0x000F;
inline constexpr uint32_t WM_CLOSE = 0x0010;
// GetMessage reports this one by returning 0, which is why message loops run while the result is
// greater than 0.
inline constexpr uint32_t WM_QUIT = 0x0012;
// The result matters: nonzero tells BeginPaint that the background is done, and zero leaves
// PaintStruct::erase set for the painter.
inline constexpr uint32_t WM_ERASEBKGND = 0x0014;
inline constexpr uint32_t WM_SYSCOLORCHANGE = 0x0015;
inline constexpr uint32_t WM_SHOWWINDOW = 0x0018;
inline constexpr uint32_t WM_SETTINGCHANGE = 0x001A;
inline constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
inline constexpr uint32_t WM_CANCELMODE = 0x001F;
inline constexpr uint32_t WM_SETCURSOR = 0x0020;
inline constexpr uint32_t WM_MOUSEACTIVATE = 0x0021;
inline constexpr uint32_t WM_DRAWITEM = 0x002B;
inline constexpr uint32_t WM_MEASUREITEM = 0x002C;
inline constexpr uint32_t WM_DELETEITEM = 0x002D;
inline constexpr uint32_t WM_VKEYTOITEM = 0x002E;
inline constexpr uint32_t WM_CHARTOITEM = 0x002F;
inline constexpr uint32_t WM_SETFONT = 0x0030;
inline constexpr uint32_t WM_GETFONT = 0x0031;
inline constexpr uint32_t WM_COMPAREITEM = 0x0039;
inline constexpr uint32_t WM_WINDOWPOSCHANGING = 0x0046;
inline constexpr uint32_t WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr uint32_t WM_NOTIFY = 0x004E;
inline constexpr uint32_t WM_HELP = 0x0053;
inline constexpr uint32_t WM_STYLECHANGING = 0x007C;
inline constexpr uint32_t WM_STYLECHANGED = 0x007D;
inline constexpr uint32_t WM_NCCREATE = 0x0081;
inline constexpr uint32_t WM_NCDESTROY = 0x0082;
inline constexpr uint32_t WM_NCCALCSIZE = 0x0083;
inline constexpr uint32_t WM_NCHITTEST = 0x0084;
// BeginPaint sends this before it makes the client DC, with wParam 1, which stands for the whole
// frame.
inline constexpr uint32_t WM_NCPAINT = 0x0085;
inline constexpr uint32_t WM_NCACTIVATE = 0x0086;
inline constexpr uint32_t WM_GETDLGCODE = 0x0087;
// The four frame mouse messages keep the order of their client counterparts, each 0x0160 lower:
// 0x0201 - 0x0160 = 0x00A1 for the left press. Their lParam holds screen coordinates, while the
// client ones hold client coordinates.
inline constexpr uint32_t WM_NCMOUSEMOVE = 0x00A0;
inline constexpr uint32_t WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr uint32_t WM_NCLBUTTONUP = 0x00A2;
inline constexpr uint32_t WM_NCLBUTTONDBLCLK = 0x00A3;
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_CHAR = 0x0102;
inline constexpr uint32_t WM_DEADCHAR = 0x0103;
// The three WM_SYS key messages are their plain counterparts plus 4, for example 0x0102 + 4 =
// 0x0106 for characters.
inline constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr uint32_t WM_SYSCHAR = 0x0106;
inline constexpr uint32_t WM_INITDIALOG = 0x0110;
inline constexpr uint32_t WM_COMMAND = 0x0111;
inline constexpr uint32_t WM_SYSCOMMAND = 0x0112;
inline constexpr uint32_t WM_TIMER = 0x0113;
inline constexpr uint32_t WM_HSCROLL = 0x0114;
inline constexpr uint32_t WM_VSCROLL = 0x0115;
inline constexpr uint32_t WM_INITMENUPOPUP = 0x0117;
inline constexpr uint32_t WM_MENUCHAR = 0x0120;
inline constexpr uint32_t WM_ENTERIDLE = 0x0121;
// The seven WM_CTLCOLOR numbers are contiguous, 0x0132 to 0x0138, so a range test can cover them.
inline constexpr uint32_t WM_CTLCOLORMSGBOX = 0x0132;
inline constexpr uint32_t WM_CTLCOLOREDIT = 0x0133;
inline constexpr uint32_t WM_CTLCOLORLISTBOX = 0x0134;
inline constexpr uint32_t WM_CTLCOLORBTN = 0x0135;
inline constexpr uint32_t WM_CTLCOLORDLG = 0x0136;
inline constexpr uint32_t WM_CTLCOLORSCROLLBAR = 0x0137;
inline constexpr uint32_t WM_CTLCOLORSTATIC = 0x0138;
// Same value as WM_MOUSEMOVE, so the two can't both be cases of one switch. The range up to
// WM_MOUSELAST is inclusive and also holds 0x0207 to 0x0209, which have no names here.
inline constexpr uint32_t WM_MOUSEFIRST = 0x0200;
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
inline constexpr uint32_t WM_MOUSELAST = 0x0209;
inline constexpr uint32_t WM_PARENTNOTIFY = 0x0210;
inline constexpr uint32_t WM_ENTERMENULOOP = 0x0211;
inline constexpr uint32_t WM_EXITMENULOOP = 0x0212;
inline constexpr uint32_t WM_CAPTURECHANGED = 0x0215;
inline constexpr uint32_t WM_MOUSELEAVE = 0x02A3;
inline constexpr uint32_t WM_CUT = 0x0300;
inline constexpr uint32_t WM_COPY = 0x0301;
inline constexpr uint32_t WM_PASTE = 0x0302;
inline constexpr uint32_t WM_CLEAR = 0x0303;
inline constexpr uint32_t WM_UNDO = 0x0304;
inline constexpr uint32_t WM_HOTKEY = 0x0312;
inline constexpr uint32_t WM_PRINTCLIENT = 0x0318;
inline constexpr uint32_t WM_USER = 0x0400;
// Application messages run from here to 0xBFFF, just below the registered ones.
inline constexpr uint32_t WM_APP = 0x8000;
// Registered message numbers start here.
inline constexpr uint32_t kFirstRegisteredMessage = 0xC000;

// Inclusive bounds for filtering keyboard messages. They span 0x0100 to 0x0108, so character
// messages pass the filter as well as key presses.
inline constexpr uint32_t WM_KEYFIRST = WM_KEYDOWN;
inline constexpr uint32_t WM_KEYLAST = 0x0108;

// WM_ACTIVATE states.
inline constexpr uint32_t WA_INACTIVE = 0;
// Both activating states are nonzero, so a test against WA_INACTIVE covers them together.
inline constexpr uint32_t WA_ACTIVE = 1;
inline constexpr uint32_t WA_CLICKACTIVE = 2;

// WM_SIZE kinds.
inline constexpr uint32_t SIZE_RESTORED = 0;

// WM_SYSCOMMAND commands.
inline constexpr uint32_t SC_CLOSE = 0xF060;

// Mouse key flags of mouse messages' wParam.
inline constexpr uint32_t MK_LBUTTON = 0x0001;
// These are bits that combine: a left drag with Shift held gives 0x0001 | 0x0004 = 0x0005. Test
// them with a mask, not by equality.
inline constexpr uint32_t MK_RBUTTON = 0x0002;
inline constexpr uint32_t MK_SHIFT = 0x0004;
inline constexpr uint32_t MK_CONTROL = 0x0008;

// Hit-test codes (WM_NCHITTEST).
inline constexpr int32_t HTTRANSPARENT = -1;
// Zero means the point is outside the window, but HTTRANSPARENT is negative and also counts as
// true, so compare with the names.
inline constexpr int32_t HTNOWHERE = 0;
inline constexpr int32_t HTCLIENT = 1;
inline constexpr int32_t HTCAPTION = 2;
inline constexpr int32_t HTSYSMENU = 3;
inline constexpr int32_t HTMENU = 5;
inline constexpr int32_t HTHSCROLL = 6;
inline constexpr int32_t HTVSCROLL = 7;
// HitTestLocked's fallback: a point in the window that matches no other part, including the corner
// between two scroll bars.
inline constexpr int32_t HTBORDER = 18;
inline constexpr int32_t HTCLOSE = 20;
inline constexpr int32_t HTOKBUTTON = 21;  // the caption's OK button

// Peek options and queue-status kinds.
inline constexpr uint32_t PM_NOREMOVE = 0x0000;
// The bit to test, since PM_NOREMOVE is zero and can't be detected with a mask.
inline constexpr uint32_t PM_REMOVE = 0x0001;
inline constexpr uint32_t PM_NOYIELD = 0x0002;
inline constexpr uint32_t QS_KEY = 0x0001;
inline constexpr uint32_t QS_MOUSEMOVE = 0x0002;
inline constexpr uint32_t QS_MOUSEBUTTON = 0x0004;
inline constexpr uint32_t QS_POSTMESSAGE = 0x0008;
inline constexpr uint32_t QS_TIMER = 0x0010;
inline constexpr uint32_t QS_PAINT = 0x0020;
inline constexpr uint32_t QS_SENDMESSAGE = 0x0040;
inline constexpr uint32_t QS_MOUSE = QS_MOUSEMOVE | QS_MOUSEBUTTON;
inline constexpr uint32_t QS_INPUT = QS_MOUSE | QS_KEY;
// The union of the seven single bits above: 0x0040 + 0x0020 + 0x0010 + 0x0008 + QS_INPUT's 0x0007
// = 0x007F. A new kind needs its bit added here.
inline constexpr uint32_t QS_ALLINPUT = 0x007F;

// Notification header codes used by the system controls.
inline constexpr int32_t NM_CLICK = -2;
// Notification codes are negative, so keep them signed when comparing.
inline constexpr int32_t NM_RETURN = -4;
inline constexpr int32_t NM_SETFOCUS = -7;
inline constexpr int32_t NM_KILLFOCUS = -8;
inline constexpr int32_t NM_CUSTOMDRAW = -12;

}  // namespace platform::ui
