#pragma once
// The common controls: the status window ("msctls_statusbar32", parts with
// texts or owner-drawn parts), the progress bar ("msctls_progress32"), and
// the tool bar ("ToolbarWindow32") that command bars and menu bars are made
// of.
//
//   CreateStatusWindowW                                   CreateStatusWindow
//   CommandBar_Create / CommandBar_Height / CommandBar_Show / CommandBar_AddAdornments
//   CommandBar_InsertMenubarEx / CommandBar_Destroy       CreateCommandBar, CommandBarHeight, ShowCommandBar, ...
//   ImageList_Create / ImageList_Destroy                  CreateImageList, DestroyImageList
//   ImageList_Add / ImageList_AddMasked                   AddToImageList, AddMaskedToImageList
//   ImageList_Draw (ILD_NORMAL)                           DrawFromImageList
//   ImageList_GetImageCount / ImageList_GetIconSize       ImageListCount, ImageListImageSize
#include <cstdint>

#include "platform/Export.h"
#include "platform/ui/Types.h"

namespace platform::ui {

inline constexpr char16_t STATUSCLASSNAME[] = u"msctls_statusbar32";
inline constexpr char16_t PROGRESS_CLASS[] = u"msctls_progress32";
inline constexpr char16_t TOOLBARCLASSNAME[] = u"ToolbarWindow32";

inline constexpr uint32_t SB_SETTEXTW = 0x040B;
inline constexpr uint32_t SB_GETTEXTW = 0x040D;
inline constexpr uint32_t SB_GETTEXTLENGTHW = 0x040C;
inline constexpr uint32_t SB_SETPARTS = 0x0404;
inline constexpr uint32_t SB_GETPARTS = 0x0406;
inline constexpr uint32_t SB_SIMPLE = 0x0409;
inline constexpr uint32_t SB_GETRECT = 0x040A;
inline constexpr uint32_t SBT_OWNERDRAW = 0x1000;
inline constexpr uint32_t SBT_NOBORDERS = 0x0100;

inline constexpr uint32_t PBS_SMOOTH = 0x01;
inline constexpr uint32_t PBS_VERTICAL = 0x04;
inline constexpr uint32_t PBM_SETRANGE = 0x0401;
inline constexpr uint32_t PBM_SETPOS = 0x0402;
inline constexpr uint32_t PBM_DELTAPOS = 0x0403;
inline constexpr uint32_t PBM_SETSTEP = 0x0404;
inline constexpr uint32_t PBM_STEPIT = 0x0405;
inline constexpr uint32_t PBM_SETRANGE32 = 0x0406;
inline constexpr uint32_t PBM_GETRANGE = 0x0407;
inline constexpr uint32_t PBM_GETPOS = 0x0408;
inline constexpr uint32_t PBM_SETBARCOLOR = 0x0409;
inline constexpr uint32_t PBM_SETBKCOLOR = 0x2001;

inline constexpr uint32_t TB_ENABLEBUTTON = 0x0401;
inline constexpr uint32_t TB_CHECKBUTTON = 0x0402;
inline constexpr uint32_t TB_PRESSBUTTON = 0x0403;
inline constexpr uint32_t TB_HIDEBUTTON = 0x0404;
inline constexpr uint32_t TB_ISBUTTONENABLED = 0x0409;
inline constexpr uint32_t TB_ISBUTTONCHECKED = 0x040A;
inline constexpr uint32_t TB_DELETEBUTTON = 0x0416;
inline constexpr uint32_t TB_BUTTONCOUNT = 0x0418;
inline constexpr uint32_t TB_COMMANDTOINDEX = 0x0419;
inline constexpr uint32_t TB_GETITEMRECT = 0x041D;
inline constexpr uint32_t TB_BUTTONSTRUCTSIZE = 0x041E;
inline constexpr uint32_t TB_SETIMAGELIST = 0x0430;
inline constexpr uint32_t TB_GETBUTTONINFOW = 0x043F;
inline constexpr uint32_t TB_SETBUTTONINFOW = 0x0440;
inline constexpr uint32_t TB_INSERTBUTTONW = 0x0443;
inline constexpr uint32_t TB_ADDBUTTONSW = 0x0444;

inline constexpr uint8_t TBSTATE_CHECKED = 0x01;
inline constexpr uint8_t TBSTATE_PRESSED = 0x02;
inline constexpr uint8_t TBSTATE_ENABLED = 0x04;
inline constexpr uint8_t TBSTATE_HIDDEN = 0x08;
inline constexpr uint8_t TBSTYLE_BUTTON = 0x00;
inline constexpr uint8_t TBSTYLE_SEP = 0x01;
inline constexpr uint8_t TBSTYLE_CHECK = 0x02;
inline constexpr uint8_t TBSTYLE_DROPDOWN = 0x08;
inline constexpr uint8_t TBSTYLE_AUTOSIZE = 0x10;

inline constexpr uint32_t TBIF_IMAGE = 0x01;
inline constexpr uint32_t TBIF_TEXT = 0x02;
inline constexpr uint32_t TBIF_STATE = 0x04;
inline constexpr uint32_t TBIF_STYLE = 0x08;
inline constexpr uint32_t TBIF_LPARAM = 0x10;
inline constexpr uint32_t TBIF_COMMAND = 0x20;
inline constexpr uint32_t TBIF_SIZE = 0x40;

// TBBUTTON.
struct ToolButton {
  int32_t bitmap;
  int32_t command;
  uint8_t state;
  uint8_t style;
  uint8_t reserved[2];
  uint32_t data;
  int32_t string;  // an index, or a text address
};
static_assert(sizeof(ToolButton) == 20);

// TBBUTTONINFOW.
struct ToolButtonInfo {
  uint32_t size;  // 32
  uint32_t mask;
  int32_t command;
  int32_t image;
  uint8_t state;
  uint8_t style;
  uint16_t cx;
  uint32_t lParam;
  char16_t* text;
  int32_t textSize;
};
static_assert(sizeof(ToolButtonInfo) == 32);

inline constexpr uint32_t ILC_MASK = 0x0001;
inline constexpr uint32_t ILC_COLORDDB = 0x00FE;

// An image list of pictures `width` by `height` (0 when it cannot be made).
KP_PLATFORM_API uint32_t CreateImageList(int32_t width, int32_t height, uint32_t flags, int32_t initial,
                                         int32_t grow) noexcept;
KP_PLATFORM_API bool DestroyImageList(uint32_t list) noexcept;
KP_PLATFORM_API int32_t ImageListCount(uint32_t list) noexcept;
// Adds the bitmap's top-left picture, drawn whole; its index, or -1.
KP_PLATFORM_API int32_t AddToImageList(uint32_t list, Hgdi bitmap) noexcept;
// Adds the bitmap's top-left picture, transparent where it has the key
// colour; its index, or -1.
KP_PLATFORM_API int32_t AddMaskedToImageList(uint32_t list, Hgdi bitmap, uint32_t key) noexcept;
// The picture at (x, y), its transparent pixels leaving the target as it was.
KP_PLATFORM_API bool DrawFromImageList(uint32_t list, int32_t index, Hdc dc, int32_t x, int32_t y) noexcept;
KP_PLATFORM_API bool ImageListImageSize(uint32_t list, int32_t* width, int32_t* height) noexcept;

KP_PLATFORM_API Hwnd CreateStatusWindow(uint32_t style, const char16_t* text, Hwnd parent, uint32_t id) noexcept;

// A command bar: a tool bar along the top of the parent's client area.
KP_PLATFORM_API Hwnd CreateCommandBar(Hinstance instance, Hwnd parent, uint32_t id) noexcept;
KP_PLATFORM_API int32_t CommandBarHeight(Hwnd bar) noexcept;
KP_PLATFORM_API bool ShowCommandBar(Hwnd bar, bool show) noexcept;
// The close (and OK with CMDBAR_OK) buttons at the right end.
inline constexpr uint32_t CMDBAR_HELP = 0x0001;
inline constexpr uint32_t CMDBAR_OK = 0x0002;
KP_PLATFORM_API bool AddCommandBarAdornments(Hwnd bar, uint32_t flags, uint32_t reserved) noexcept;
// Puts a menu as the bar's first buttons (one per top-level item, dropping
// its popup on a tap).
KP_PLATFORM_API bool InsertCommandBarMenu(Hwnd bar, uint32_t menu, int32_t button) noexcept;
// The menu a command or menu bar shows (0 without one).
KP_PLATFORM_API uint32_t CommandBarMenu(Hwnd bar) noexcept;

}  // namespace platform::ui
