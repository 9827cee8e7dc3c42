#pragma once
// The device shell's functions that the layer carries: full screen, dialog
// set-up, the input panel, the hold gesture, the navigation bar text, menu
// bars, and the activation and setting helpers (ordinals 84, 83) and the
// back key (ordinal 97). They are reachable as the built-in modules
// "aygshell.dll" and "coredll.dll" (with GradientFill, StretchDIBits and
// the input-panel calls and the device search of platform/devices) once the window system is in use: the first class
// registration or lookup registers them, so code that looks for the shell
// before any window class exists finds none, as on a device without it, and
// finds it when it tries again later.
//
//   SHFullScreen / SHInitDialog / SHSipInfo / SHSipPreference  ShellFullScreen, ShellInitDialog, ShellInputPanelInfo, ...
//   SipShowIM / SipGetInfo / SipSetInfo                        ShowInputPanel, InputPanelInfo, SetInputPanelInfo
//   SHRecognizeGesture / SHSetNavBarText / SHCreateMenuBar     RecognizeGesture, SetNavigationBarText, CreateMenuBar
#include <cstdint>
#include <string>

#include "platform/Export.h"
#include "platform/ui/Types.h"

namespace platform::ui {

inline constexpr uint32_t SHFS_SHOWTASKBAR = 0x0001;
inline constexpr uint32_t SHFS_HIDETASKBAR = 0x0002;
inline constexpr uint32_t SHFS_SHOWSIPBUTTON = 0x0004;
inline constexpr uint32_t SHFS_HIDESIPBUTTON = 0x0008;
inline constexpr uint32_t SHFS_SHOWSTARTICON = 0x0010;
inline constexpr uint32_t SHFS_HIDESTARTICON = 0x0020;

inline constexpr uint32_t SHIDIM_FLAGS = 0x0001;
inline constexpr uint32_t SHIDIF_DONEBUTTON = 0x0001;
inline constexpr uint32_t SHIDIF_SIZEDLGFULLSCREEN = 0x0004;
inline constexpr uint32_t SHIDIF_FULLSCREENNOMENUBAR = 0x0010;

// SHINITDLGINFO.
struct ShellInitDialogInfo {
  uint32_t mask;
  Hwnd dialog;
  uint32_t flags;
};
static_assert(sizeof(ShellInitDialogInfo) == 12);

inline constexpr uint32_t SPI_SETSIPINFO = 224;
inline constexpr uint32_t SPI_GETSIPINFO = 225;
inline constexpr uint32_t SIPF_OFF = 0x0000;
inline constexpr uint32_t SIPF_ON = 0x0001;
inline constexpr uint32_t SIPF_DOCKED = 0x0002;
inline constexpr uint32_t SIPF_LOCKED = 0x0004;

// SIPINFO.
struct InputPanelState {
  uint32_t size;  // 48
  uint32_t flags;
  Rect visibleDesktop;
  Rect panel;
  uint32_t imDataSize;
  void* imData;
};
static_assert(sizeof(InputPanelState) == 48);

inline constexpr uint32_t SHRG_RETURNCMD = 0x0001;
inline constexpr uint32_t SHRG_NOTIFYPARENT = 0x0002;
inline constexpr uint32_t SHRG_LONGDELAY = 0x0008;
inline constexpr int32_t GN_CONTEXTMENU = 1000;

// SHRGINFO.
struct GestureInfo {
  uint32_t size;  // 20
  Hwnd client;
  Point down;  // client coordinates
  uint32_t flags;
};
static_assert(sizeof(GestureInfo) == 20);

inline constexpr uint32_t SHCMBF_EMPTYBAR = 0x0001;
inline constexpr uint32_t SHCMBF_HIDDEN = 0x0002;
inline constexpr uint32_t SHCMBF_HIDESIPBUTTON = 0x0004;
inline constexpr uint32_t SHCMBF_COLORBK = 0x0008;
inline constexpr uint32_t SHCMBF_HMENU = 0x0010;

// SHMENUBARINFO.
struct MenuBarInfo {
  uint32_t size;  // 36
  Hwnd parent;
  uint32_t flags;
  uint32_t toolBarId;  // a menu handle with SHCMBF_HMENU
  Hinstance instance;
  uint32_t bitmapId;
  int32_t bitmapImages;
  Hwnd menuBar;
  uint32_t backColour;
};
static_assert(sizeof(MenuBarInfo) == 36);

KP_PLATFORM_API int32_t ShellFullScreen(Hwnd window, uint32_t flags) noexcept;
// Whether the input panel's button shows (SHFS_SHOWSIPBUTTON and
// SHFS_HIDESIPBUTTON of the last full-screen calls).
KP_PLATFORM_API bool bInputPanelButtonShown() noexcept;
KP_PLATFORM_API int32_t ShellInitDialog(ShellInitDialogInfo* info) noexcept;
KP_PLATFORM_API int32_t ShellInputPanelInfo(uint32_t action, uint32_t parameter, void* value, uint32_t flags) noexcept;
KP_PLATFORM_API int32_t ShellInputPanelPreference(Hwnd window, uint32_t state) noexcept;
KP_PLATFORM_API int32_t ShowInputPanel(uint32_t flags) noexcept;
KP_PLATFORM_API int32_t InputPanelInfo(InputPanelState* info) noexcept;
KP_PLATFORM_API int32_t SetInputPanelInfo(const InputPanelState* info) noexcept;
// GN_CONTEXTMENU when the press at info->down is a hold, else 0.
KP_PLATFORM_API int32_t RecognizeGesture(GestureInfo* info) noexcept;
KP_PLATFORM_API int32_t SetNavigationBarText(Hwnd window, const char16_t* text) noexcept;
KP_PLATFORM_API std::u16string NavigationBarText() noexcept;
// An empty bar (SHCMBF_EMPTYBAR) or one of a menu (SHCMBF_HMENU) along the
// bottom of the screen; bars from resources are not available (0, error 2).
KP_PLATFORM_API int32_t CreateMenuBar(MenuBarInfo* info) noexcept;
KP_PLATFORM_API int32_t ShellDoneButton(Hwnd window, uint32_t state) noexcept;
KP_PLATFORM_API int32_t ShellSetAppKeyWindow(uint8_t key, Hwnd window) noexcept;
// Frees a hardware key from the shell so RegisterHotKey can take it (1).
KP_PLATFORM_API int32_t UnregisterShellKey(uint32_t modifiers, uint32_t key) noexcept;
// Ordinal 84 and 83: activation and setting changes (nothing to do here: 1).
KP_PLATFORM_API int32_t ShellHandleActivate(Hwnd window, uint32_t wParam, int32_t lParam, void* info,
                                            uint32_t flags) noexcept;
KP_PLATFORM_API int32_t ShellHandleSettingChange(Hwnd window, uint32_t wParam, int32_t lParam, void* info) noexcept;
// Ordinal 97: the message goes to the focus window.
KP_PLATFORM_API int32_t ShellSendBackToFocus(uint32_t message, uint32_t wParam, int32_t lParam) noexcept;

// Registers the built-in modules (with the system classes, once).
void RegisterShellModules();

}  // namespace platform::ui
