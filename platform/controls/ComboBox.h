#pragma once
// The "ComboBox" class: a CBS_DROPDOWN combo has a child "EDIT", a
// CBS_DROPDOWNLIST one shows the chosen row itself; both make their list
// (a top-level "ComboLBox") at creation and drop it down below themselves.
// CB_ messages go to the list as their LB_ counterparts; ComboBoxInfo
// answers the edit and the list whatever class a caller looks for.
#include <cstdint>

#include "platform/Export.h"
#include "platform/ui/Types.h"

namespace platform::ui {

inline constexpr uint32_t CBS_SIMPLE = 0x0001;
inline constexpr uint32_t CBS_DROPDOWN = 0x0002;
inline constexpr uint32_t CBS_DROPDOWNLIST = 0x0003;
inline constexpr uint32_t CBS_OWNERDRAWFIXED = 0x0010;
inline constexpr uint32_t CBS_AUTOHSCROLL = 0x0040;
inline constexpr uint32_t CBS_SORT = 0x0100;
inline constexpr uint32_t CBS_HASSTRINGS = 0x0200;

inline constexpr uint32_t CB_GETEDITSEL = 0x0140;
inline constexpr uint32_t CB_LIMITTEXT = 0x0141;
inline constexpr uint32_t CB_SETEDITSEL = 0x0142;
inline constexpr uint32_t CB_ADDSTRING = 0x0143;
inline constexpr uint32_t CB_DELETESTRING = 0x0144;
inline constexpr uint32_t CB_GETCOUNT = 0x0146;
inline constexpr uint32_t CB_GETCURSEL = 0x0147;
inline constexpr uint32_t CB_GETLBTEXT = 0x0148;
inline constexpr uint32_t CB_GETLBTEXTLEN = 0x0149;
inline constexpr uint32_t CB_INSERTSTRING = 0x014A;
inline constexpr uint32_t CB_RESETCONTENT = 0x014B;
inline constexpr uint32_t CB_FINDSTRING = 0x014C;
inline constexpr uint32_t CB_SELECTSTRING = 0x014D;
inline constexpr uint32_t CB_SETCURSEL = 0x014E;
inline constexpr uint32_t CB_SHOWDROPDOWN = 0x014F;
inline constexpr uint32_t CB_GETITEMDATA = 0x0150;
inline constexpr uint32_t CB_SETITEMDATA = 0x0151;
inline constexpr uint32_t CB_GETDROPPEDCONTROLRECT = 0x0152;
inline constexpr uint32_t CB_SETITEMHEIGHT = 0x0153;
inline constexpr uint32_t CB_GETITEMHEIGHT = 0x0154;
inline constexpr uint32_t CB_SETEXTENDEDUI = 0x0155;
inline constexpr uint32_t CB_GETEXTENDEDUI = 0x0156;
inline constexpr uint32_t CB_GETDROPPEDSTATE = 0x0157;
inline constexpr uint32_t CB_FINDSTRINGEXACT = 0x0158;
inline constexpr uint32_t CB_GETCOMBOBOXINFO = 0x0164;

inline constexpr int32_t CB_ERR = -1;

inline constexpr uint32_t CBN_SELCHANGE = 1;
inline constexpr uint32_t CBN_DBLCLK = 2;
inline constexpr uint32_t CBN_SETFOCUS = 3;
inline constexpr uint32_t CBN_KILLFOCUS = 4;
inline constexpr uint32_t CBN_EDITCHANGE = 5;
inline constexpr uint32_t CBN_EDITUPDATE = 6;
inline constexpr uint32_t CBN_DROPDOWN = 7;
inline constexpr uint32_t CBN_CLOSEUP = 8;
inline constexpr uint32_t CBN_SELENDOK = 9;
inline constexpr uint32_t CBN_SELENDCANCEL = 10;

// COMBOBOXINFO.
struct ComboBoxInfoRecord {
  uint32_t size;  // 52
  Rect item;
  Rect button;
  uint32_t buttonState;
  Hwnd combo;
  Hwnd item_;
  Hwnd list;
};
static_assert(sizeof(ComboBoxInfoRecord) == 52);

KP_PLATFORM_API bool ComboBoxInfo(Hwnd combo, ComboBoxInfoRecord* info) noexcept;

// What the combo's list tells it (a chosen row, a double tap).
void ComboListNotice(Hwnd combo, uint32_t code, int32_t row);

}  // namespace platform::ui
