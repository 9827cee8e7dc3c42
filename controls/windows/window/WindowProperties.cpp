// The properties a window answers itself, by property id: its title, its
// background colour, its parked state, its current plane, its return value and free texts, its
// option bits, its alias, its status bar, its dragging and its scroll area.
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

// Option bits: read and written alike but for the status bar (written 4,
// read back 1).
constexpr int32_t kOptionStatusBarRead = 0x1, kOptionStatusBarWrite = 0x4, kOptionTitleBar = 0x8,
                  kOptionScrollBars = 0x40, kOptionResizable = 0x400;

bool bHas(int32_t bits, int32_t bit) noexcept { return (bits & bit) != 0; }

// Background colours written by the language: the colour the window had
// when its native window was made, and the system's default.
constexpr int32_t kCreationColourValue = -3, kDefaultColourValue = -2;
constexpr uint32_t kDefaultWindowColour = kColourButtonFace;

}  // namespace

ILanguageObject* CWindow::SetProperty1(CTypedValue* value) noexcept { return SetProperty32(value); }

ILanguageObject* CWindow::SetProperty18(CTypedValue* value) noexcept {
  const int32_t colour = IntOf(value);
  uint32_t chosen = uint32_t(colour);
  if (colour == kCreationColourValue) chosen = nCreationColour;
  else if (colour == kDefaultColourValue) chosen = kDefaultWindowColour;
  if (chosen == kNotYetKnownColour) return this;
  SetAppearanceColour(kAppearanceBack, chosen);
  if (hWnd()) ui::InvalidateRect(hWnd(), nullptr, true);
  return this;
}
ILanguageObject* CWindow::GetProperty18(CTypedValue* out) noexcept {
  const uint32_t colour = nGetAppearanceColour(kAppearanceBack);
  if (bBareWindow) out->SetInt32(int32_t(colour));
  else out->SetInt32(colour == kColourNone || colour == kColourUnresolved ? -1 : int32_t(nColourToRgb(colour)));
  return this;
}

ILanguageObject* CWindow::SetProperty17(CTypedValue*) noexcept { return this; }
ILanguageObject* CWindow::GetProperty17(CTypedValue* out) noexcept {
  out->SetInt32(0);
  return this;
}

void CWindow::Park(bool parked) noexcept {
  ui::Rect rect{nX, nY, nX, nY};
  if (hWnd()) ui::WindowRect(hWnd(), &rect);
  const bool isParked = rect.left == kParkedAt && rect.top == kParkedAt;
  if (parked == isParked) return;
  if (parked) nSavedX = rect.left, nSavedY = rect.top;
  parked ? MoveTo(kParkedAt, kParkedAt) : MoveTo(nSavedX, nSavedY);
}

int32_t CWindow::nGetState() noexcept {
  ui::Rect rect{nX, nY, nX, nY};
  if (hWnd()) ui::WindowRect(hWnd(), &rect);
  return rect.left == kParkedAt && rect.top == kParkedAt ? kStateParked : nState;
}

ILanguageObject* CWindow::SetProperty19(CTypedValue* value) noexcept {
  const int32_t state = IntOf(value);
  if (state == kStateParked) {
    Park(true);
    return this;
  }
  if (state == 0) Park(false);
  return SetProperty22(value);
}
ILanguageObject* CWindow::GetProperty19(CTypedValue* out) noexcept {
  out->SetInt32(nGetState());
  return this;
}

ILanguageObject* CWindow::SetProperty32(CTypedValue* value) noexcept {
  SetTitle(TextOf(value));
  return this;
}
ILanguageObject* CWindow::GetProperty32(CTypedValue* out) noexcept {
  *out = GetTitleValue();
  return this;
}

// A new current plane; the focus leaves a field the plane hid.
ILanguageObject* CWindow::SetProperty33(CTypedValue* value) noexcept {
  if (!hWnd()) return this;
  const ui::Hwnd focus = ui::GetFocus();
  const bool focusShown = focus && ui::IsWindowVisible(focus);
  ShowPlaneFields(IntOf(value));
  if (focusShown && ui::IsWindow(focus) && !ui::IsWindowVisible(focus)) bMoveFocus(false, false);
  if (hWnd()) ui::UpdateWindow(hWnd());
  return this;
}
ILanguageObject* CWindow::GetProperty33(CTypedValue* out) noexcept {
  out->SetInt32(nShownPlane);
  return this;
}

ILanguageObject* CWindow::SetProperty42(CTypedValue* value) noexcept {
  vReturnValue = *value;
  return this;
}
ILanguageObject* CWindow::GetProperty42(CTypedValue* out) noexcept {
  *out = vReturnValue;
  return this;
}

ILanguageObject* CWindow::SetProperty45(CTypedValue* value) noexcept {
  pszDescStringD = TextOf(value);
  return this;
}
ILanguageObject* CWindow::GetProperty45(CTypedValue* out) noexcept {
  out->SetString(pszDescStringD.c_str());
  return this;
}
ILanguageObject* CWindow::SetProperty46(CTypedValue* value) noexcept {
  pszDescStringE = TextOf(value);
  return this;
}
ILanguageObject* CWindow::GetProperty46(CTypedValue* out) noexcept {
  out->SetString(pszDescStringE.c_str());
  return this;
}

// The four flags are only stored.
ILanguageObject* CWindow::SetProperty62(CTypedValue* value) noexcept {
  const int32_t bits = IntOf(value);
  bStatusBar = bHas(bits, kOptionStatusBarWrite);
  bTitleBar = bHas(bits, kOptionTitleBar);
  bScrollBars = bHas(bits, kOptionScrollBars);
  bResizable = bHas(bits, kOptionResizable);
  return this;
}
ILanguageObject* CWindow::GetProperty62(CTypedValue* out) noexcept {
  out->SetInt32((bStatusBar ? kOptionStatusBarRead : 0) | (bTitleBar ? kOptionTitleBar : 0) |
                (bScrollBars ? kOptionScrollBars : 0) | (bResizable ? kOptionResizable : 0));
  return this;
}

ILanguageObject* CWindow::SetProperty64(CTypedValue* value) noexcept {
  pszAliasName = TextOf(value);
  return this;
}
ILanguageObject* CWindow::GetProperty64(CTypedValue* out) noexcept {
  out->SetString(pszAliasName.c_str());
  return this;
}

ILanguageObject* CWindow::SetProperty112(CTypedValue* value) noexcept {
  SetStatusBarShown(BoolOf(value));
  return this;
}
ILanguageObject* CWindow::GetProperty112(CTypedValue* out) noexcept {
  out->SetBoolean(bStatusBar != 0);
  return this;
}

ILanguageObject* CWindow::SetProperty123(CTypedValue* value) noexcept {
  bMovableByDrag = BoolOf(value);
  return this;
}
ILanguageObject* CWindow::GetProperty123(CTypedValue* out) noexcept {
  out->SetBoolean(bMovableByDrag != 0);
  return this;
}

ILanguageObject* CWindow::SetProperty181(CTypedValue* value) noexcept {
  SetScrollArea(-1, IntOf(value));
  return this;
}
ILanguageObject* CWindow::GetProperty181(CTypedValue* out) noexcept {
  out->SetInt32(nClientHeight2);
  return this;
}
