// The window's default push button: the one Enter presses, picked among its
// validation buttons, and the cursor that glides to it on opening.
#include <cmath>

#include "controls/standard/button/Button.h"
#include "controls/windows/window/Window.h"
#include "platform/Clock.h"
#include "platform/Threads.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

// The kind number stands beside dynamic_cast<CButton*> below: the kind decides which field may be
// a default button, the cast only gives access to MakeDefault.
constexpr uint32_t kButtonKind = 4;
constexpr uint32_t kGlideMs = 300;
constexpr uint32_t kGlideStepMs = 10;

}  // namespace

// The stored pointer is only compared with the fields listed in Fields, so a button no longer in
// the list is not returned. Failing that, a focused field of this window means no default at all;
// otherwise the first field in tab order answers, if it is a button.
CField* CWindow::pGetDefaultButton() noexcept {
  for (CField* field : Fields)
    if (field == pDefaultButton && field->nGetControlType() == kButtonKind) return field;
  if (ui::GetFocus() && pFieldFromFocus()) return nullptr;
  CField* first = pFirstInTabOrder();
  return first && first->nGetControlType() == kButtonKind ? first : nullptr;
}

// The first candidate in the order of Fields wins. Without one, pDefaultButton keeps its earlier
// value.
void CWindow::PickDefaultButton() noexcept {
  for (CField* field : Fields) {
    if (field->nGetControlType() == kButtonKind && field->bIsDefaultCandidate()) {
      pDefaultButton = field;
      if (auto* button = dynamic_cast<CButton*>(field)) button->MakeDefault();
      return;
    }
  }
}

// The field of this window that has the focus, if any.
CField* CWindow::pFieldFromFocus() noexcept {
  const ui::Hwnd focus = ui::GetFocus();
  for (CField* field : Fields)
    if (field->hWnd() && field->hWnd() == focus) return field;
  return nullptr;
}

void CWindow::GlideCursorToDefault() noexcept {
  if (!bVisible || !bMoveCursorToDefault || !hWnd() || ui::GetActiveWindow() != hWnd()) return;
  const ui::Point start = ui::CursorPosition();
  CField* button = pGetDefaultButton();
  if (!button) button = pGetDefaultButton();
  if (!button || !button->hWnd() || !ui::IsWindowVisible(button->hWnd()) || button->nState != kActive) return;
  ui::Rect rect{};
  ui::WindowRect(button->hWnd(), &rect);
  const double targetX = (rect.left + rect.right) / 2, targetY = (rect.top + rect.bottom) / 2;
  const uint32_t first = platform::TickCount();
  // The path follows elapsed time, not a step count, so a slow step moves the cursor further. From
  // x 100 to 400, 150 ms give t = 0.5 and x 250. The unsigned difference stays right when the tick
  // count wraps.
  for (uint32_t elapsed = 0; elapsed <= kGlideMs; elapsed = platform::TickCount() - first) {
    const double t = double(elapsed) / kGlideMs;
    const ui::Point put{int32_t(start.x * (1 - t) + targetX * t), int32_t(start.y * (1 - t) + targetY * t)};
    ui::SetCursorPosition(put.x, put.y);
    platform::Sleep(kGlideStepMs);
    const ui::Point now = ui::CursorPosition();
    // A cursor that is not where it was just put has been moved by something else, such as the
    // user's mouse, and the glide gives way.
    if (now.x != put.x || now.y != put.y) return;
  }
}
