#pragma once
// Dialogs: the "Dialog" class, dialogs built from templates in dialog units
// (of the template's font, "System" 8 when none is given), the dialog
// manager's keys (Enter presses the default button, Escape cancels), and
// message boxes made as dialogs of that class with a DLGC_DEFPUSHBUTTON
// button.
//
//   DialogBoxIndirectParamW / CreateDialogIndirectParamW   RunDialog, CreateDialog
//   EndDialog / GetDlgItem / GetDlgCtrlID                  EndDialog, DialogItem, DialogItemId
//   SetDlgItemTextW / GetDlgItemTextW / SendDlgItemMessageW
//   IsDialogMessageW / MapDialogRect / GetDialogBaseUnits
//   MessageBoxW                                            MessageBox
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Export.h"
#include "platform/ui/Types.h"

namespace platform::ui {

inline constexpr int32_t IDOK = 1;
inline constexpr int32_t IDCANCEL = 2;
inline constexpr int32_t IDABORT = 3;
inline constexpr int32_t IDRETRY = 4;
inline constexpr int32_t IDIGNORE = 5;
inline constexpr int32_t IDYES = 6;
inline constexpr int32_t IDNO = 7;

inline constexpr uint32_t DLGC_WANTARROWS = 0x0001;
inline constexpr uint32_t DLGC_WANTTAB = 0x0002;
inline constexpr uint32_t DLGC_WANTALLKEYS = 0x0004;
inline constexpr uint32_t DLGC_HASSETSEL = 0x0008;
inline constexpr uint32_t DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr uint32_t DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr uint32_t DLGC_RADIOBUTTON = 0x0040;
inline constexpr uint32_t DLGC_WANTCHARS = 0x0080;
inline constexpr uint32_t DLGC_STATIC = 0x0100;
inline constexpr uint32_t DLGC_BUTTON = 0x2000;

inline constexpr uint32_t DS_SETFONT = 0x0040;
inline constexpr uint32_t DS_MODALFRAME = 0x0080;
inline constexpr uint32_t DS_CENTER = 0x0800;

inline constexpr uint32_t DM_GETDEFID = 0x0400;
inline constexpr uint32_t DM_SETDEFID = 0x0401;

// Message box types.
inline constexpr uint32_t MB_OK = 0x00;
inline constexpr uint32_t MB_OKCANCEL = 0x01;
inline constexpr uint32_t MB_ABORTRETRYIGNORE = 0x02;
inline constexpr uint32_t MB_YESNOCANCEL = 0x03;
inline constexpr uint32_t MB_YESNO = 0x04;
inline constexpr uint32_t MB_RETRYCANCEL = 0x05;
inline constexpr uint32_t MB_ICONHAND = 0x10;
inline constexpr uint32_t MB_ICONQUESTION = 0x20;
inline constexpr uint32_t MB_ICONEXCLAMATION = 0x30;
inline constexpr uint32_t MB_ICONASTERISK = 0x40;
inline constexpr uint32_t MB_DEFBUTTON2 = 0x100;
inline constexpr uint32_t MB_DEFBUTTON3 = 0x200;
inline constexpr uint32_t MB_APPLMODAL = 0x0000;
inline constexpr uint32_t MB_SETFOREGROUND = 0x10000;
inline constexpr uint32_t MB_TOPMOST = 0x40000;

using DialogProc = int32_t (*)(Hwnd dialog, uint32_t message, uint32_t wParam, int32_t lParam);

// One control of a parsed template.
struct DialogItemTemplate {
  uint32_t style = 0;
  uint32_t exStyle = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  uint32_t id = 0;
  std::u16string className;  // "BUTTON"... (predefined atoms 0x80-0x85 named)
  std::u16string title;
  uint16_t titleResource = 0;  // a resource ordinal instead of a title
  std::vector<uint8_t> creationData;
};

struct DialogTemplate {
  uint32_t style = 0;
  uint32_t exStyle = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  std::u16string menu;
  std::u16string className;
  std::u16string title;
  uint16_t pointSize = 0;
  std::u16string fontFace;
  std::vector<DialogItemTemplate> items;
};

// Reads a DLGTEMPLATE and its items (WORD-aligned texts and ordinals,
// DWORD-aligned items); false (error 13) when the bytes end early or a
// count or text runs past them.
KP_PLATFORM_API bool ParseDialogTemplate(const uint8_t* bytes, size_t size, DialogTemplate* out) noexcept;

// Runs a modal dialog (the owner disabled meanwhile, and told WM_ENTERIDLE
// with MSGF_DIALOGBOX while the dialog waits) and answers EndDialog's
// result; -1 when the template is bad or the dialog cannot be made.
KP_PLATFORM_API int32_t RunDialog(Hinstance instance, const uint8_t* bytes, size_t size, Hwnd owner,
                                  DialogProc procedure, int32_t parameter) noexcept;
KP_PLATFORM_API Hwnd CreateDialog(Hinstance instance, const uint8_t* bytes, size_t size, Hwnd owner,
                                  DialogProc procedure, int32_t parameter) noexcept;
KP_PLATFORM_API bool EndDialog(Hwnd dialog, int32_t result) noexcept;
KP_PLATFORM_API Hwnd DialogItem(Hwnd dialog, uint32_t id) noexcept;
KP_PLATFORM_API uint32_t DialogItemId(Hwnd control) noexcept;
KP_PLATFORM_API bool SetDialogItemText(Hwnd dialog, uint32_t id, const char16_t* text) noexcept;
KP_PLATFORM_API int32_t DialogItemText(Hwnd dialog, uint32_t id, char16_t* buffer, int32_t size) noexcept;
KP_PLATFORM_API int32_t SendDialogItemMessage(Hwnd dialog, uint32_t id, uint32_t message, uint32_t wParam,
                                              int32_t lParam) noexcept;
// Handles dialog keys for a message of a dialog (Enter, Escape, Tab);
// true when it took the message.
KP_PLATFORM_API bool IsDialogMessage(Hwnd dialog, Message* message) noexcept;
// Dialog units to pixels with the dialog's font.
KP_PLATFORM_API bool MapDialogRect(Hwnd dialog, Rect* rect) noexcept;
// MAKELONG(average width, height) of the "System" font.
KP_PLATFORM_API int32_t DialogBaseUnits() noexcept;

// A modal box of class "Dialog" with the text, the buttons of the type and
// the default one of its 0x100/0x200 bits; answers the button's id, or 0
// when closed from elsewhere (CloseMessageBoxes). The layer installs it as
// the platform's message-box hook at library start.
KP_PLATFORM_API int32_t MessageBox(Hwnd owner, const char16_t* text, const char16_t* caption,
                                   uint32_t type) noexcept;
// Closes the boxes of MessageBox on display, from any thread: each answers 0.
KP_PLATFORM_API void CloseShownMessageBoxes() noexcept;

}  // namespace platform::ui
