#pragma once
// Handles, window procedures and the window system's records in the
// device's 32-bit layouts (sizes pinned: applications read them by offset).
#include <cstdint>

#include "platform/gdi/Geometry.h"
#include "platform/gdi/Records.h"

namespace platform::ui {

using gdi::Point;
using gdi::Rect;
using gdi::Size;
using Hwnd = uint32_t;
using Hmenu = uint32_t;
using Hdc = gdi::Hdc;
using Hgdi = gdi::Hgdi;
using Hcursor = uint32_t;
using Hinstance = void*;

using WindowProc = int32_t (*)(Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam);
using TimerProc = void (*)(Hwnd window, uint32_t message, uint32_t id, uint32_t time);

// Window-system error numbers (last error).
inline constexpr uint32_t kErrorInvalidWindowHandle = 1400;
inline constexpr uint32_t kErrorInvalidMenuHandle = 1401;
inline constexpr uint32_t kErrorCannotFindWindowClass = 1407;
inline constexpr uint32_t kErrorWindowOfOtherThread = 1408;
inline constexpr uint32_t kErrorClassAlreadyExists = 1410;
inline constexpr uint32_t kErrorClassDoesNotExist = 1411;
inline constexpr uint32_t kErrorClassHasWindows = 1412;
inline constexpr uint32_t kErrorClipboardNotOpen = 1418;
inline constexpr uint32_t kErrorHotKeyAlreadyRegistered = 1409;

constexpr int32_t MakeLParam(int32_t low, int32_t high) {
  return static_cast<int32_t>((static_cast<uint32_t>(low) & 0xFFFF) | (static_cast<uint32_t>(high) << 16));
}
constexpr int16_t LowWord(int32_t v) { return static_cast<int16_t>(v & 0xFFFF); }
constexpr int16_t HighWord(int32_t v) { return static_cast<int16_t>((static_cast<uint32_t>(v) >> 16) & 0xFFFF); }

// MSG.
struct Message {
  Hwnd window;
  uint32_t message;
  uint32_t wParam;
  int32_t lParam;
  uint32_t time;
  Point point;
};
static_assert(sizeof(Message) == 28);

// WNDCLASSW.
struct WindowClassSpec {
  uint32_t style;
  WindowProc procedure;
  int32_t classExtra;
  int32_t windowExtra;
  Hinstance instance;
  uint32_t icon;
  Hcursor cursor;
  Hgdi background;  // a brush, or a system colour index + 1
  const char16_t* menuName;
  const char16_t* className;
};
static_assert(sizeof(WindowClassSpec) == 40);

// CREATESTRUCTW, as WM_NCCREATE and WM_CREATE see it.
struct CreateStruct {
  void* createParams;
  Hinstance instance;
  Hmenu menu;
  Hwnd parent;
  int32_t cy;
  int32_t cx;
  int32_t y;
  int32_t x;
  int32_t style;
  const char16_t* name;
  const char16_t* className;
  uint32_t exStyle;
};
static_assert(sizeof(CreateStruct) == 48);

// WINDOWPOS.
struct WindowPos {
  Hwnd window;
  Hwnd insertAfter;
  int32_t x;
  int32_t y;
  int32_t cx;
  int32_t cy;
  uint32_t flags;
};
static_assert(sizeof(WindowPos) == 28);

// NCCALCSIZE_PARAMS.
struct NcCalcSizeParams {
  Rect rects[3];
  WindowPos* position;
};
static_assert(sizeof(NcCalcSizeParams) == 52);

// PAINTSTRUCT.
struct PaintStruct {
  Hdc dc;
  int32_t erase;
  Rect paint;
  int32_t restore;
  int32_t incUpdate;
  uint8_t reserved[32];
};
static_assert(sizeof(PaintStruct) == 64);

// STYLESTRUCT.
struct StyleStruct {
  uint32_t oldStyle;
  uint32_t newStyle;
};
static_assert(sizeof(StyleStruct) == 8);

// NMHDR.
struct NotifyHeader {
  Hwnd from;
  uint32_t id;
  int32_t code;
};
static_assert(sizeof(NotifyHeader) == 12);

// DRAWITEMSTRUCT.
struct DrawItemStruct {
  uint32_t controlType;
  uint32_t controlId;
  uint32_t itemId;
  uint32_t itemAction;
  uint32_t itemState;
  Hwnd item;
  Hdc dc;
  Rect rect;
  uint32_t itemData;
};
static_assert(sizeof(DrawItemStruct) == 48);

// MEASUREITEMSTRUCT.
struct MeasureItemStruct {
  uint32_t controlType;
  uint32_t controlId;
  uint32_t itemId;
  uint32_t itemWidth;
  uint32_t itemHeight;
  uint32_t itemData;
};
static_assert(sizeof(MeasureItemStruct) == 24);

inline constexpr uint32_t ODT_MENU = 1;
inline constexpr uint32_t ODT_LISTBOX = 2;
inline constexpr uint32_t ODT_COMBOBOX = 3;
inline constexpr uint32_t ODT_BUTTON = 4;
inline constexpr uint32_t ODT_STATIC = 5;
inline constexpr uint32_t ODA_DRAWENTIRE = 1;
inline constexpr uint32_t ODS_SELECTED = 1;
inline constexpr uint32_t ODS_DISABLED = 4;
inline constexpr uint32_t ODS_FOCUS = 0x10;

}  // namespace platform::ui
