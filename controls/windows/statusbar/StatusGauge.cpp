// The gauge mode of a window's status bar: while the program reports
// progress, a gauge (200 pixels wide) and a text beside it take the place
// of the platform's status window, until the next status text.
#include <algorithm>

#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/standard/gauge/Gauge.h"
#include "controls/standard/gauge/GaugeAppearance.h"
#include "controls/standard/statictext/StaticText.h"
#include "controls/standard/windowhandler/WindowEventHandler.h"
#include "controls/windows/window/Window.h"
#include "platform/Clock.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr int32_t kGaugeWidth = 200;
// Below the maximum, a gauge is repainted at most this often; between two
// repaints it is only invalidated.
constexpr uint32_t kRepaintEvery = 20;
uint32_t gLastRepaint = 0;
bool gRepainted = false;

CField* pNewField(uint32_t kind) noexcept {
  IFieldWindowPart* made = nullptr;
  if (nCreateObjectOfType(kind, &made) != 0 || !made) return nullptr;
  return pFieldOfInterface(made);
}

void Place(CField& field, const ui::Rect& rect, bool first) noexcept {
  field.nX = rect.left, field.nY = rect.top;
  field.nWidth = rect.Width(), field.nHeight = rect.Height();
  if (!first && field.hWnd())
    ui::SetWindowPosition(field.hWnd(), 0, rect.left, rect.top, rect.Width(), rect.Height(),
                          ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
}

void RepaintAtOnce(CField* field) noexcept {
  if (!field || !field->hWnd()) return;
  ui::InvalidateRect(field->hWnd(), nullptr, true);
  ui::UpdateWindow(field->hWnd());
}

}  // namespace

// The gauge's windows are made on the window's own thread: a caller on
// another thread asks that thread to make them.
void CWindow::EnterGaugeMode() noexcept {
  if (pStatusGauge || !hWnd() || !bStatusBar) return;
  if (bWindowOfOtherThread()) {
    ui::SendMessage(hWnd(), CWindowEventHandler::kMsgBuildProgressPart, 0, 0);
    return;
  }
  if (!hStatusWindow) SyncStatusBar();
  const int32_t height = nStatusBarHeight();
  CField* gauge = pNewField(CGauge::kControlType);
  CField* text = gauge ? pNewField(CStatic::kControlType) : nullptr;
  if (!text) {
    if (gauge) gauge->nReleaseReference();
    return;
  }
  DropStatusWindow();
  pStatusGauge = gauge, pStatusGaugeText = text;
  gauge->nHeight = height;
  LayoutGaugeMode(true);
  const ui::Rect gaugeRect{gauge->nX, gauge->nY, gauge->nX + gauge->nWidth, gauge->nY + gauge->nHeight};
  const ui::Rect textRect{text->nX, text->nY, text->nX + text->nWidth, text->nY + text->nHeight};
  gauge->bCreateFieldWindow(hWnd(), true, nullptr, &gaugeRect);
  text->bCreateFieldWindow(hWnd(), true, nullptr, &textRect);
  RepaintAtOnce(gauge);
  RepaintAtOnce(text);
}

void CWindow::LayoutGaugeMode(bool first) noexcept {
  if (!pStatusGauge || !pStatusGaugeText || (!first && !pStatusGauge->hWnd())) return;
  ui::Rect client{};
  if (hWnd()) ui::ClientRect(hWnd(), &client);
  const int32_t height = pStatusGauge->nHeight;
  const int32_t top = client.Height() - height;
  Place(*pStatusGauge, {0, top, kGaugeWidth, top + height}, first);
  Place(*pStatusGaugeText, {kGaugeWidth, top, std::max(client.Width(), kGaugeWidth), top + height}, first);
}

void CWindow::EndGaugeMode() noexcept {
  for (CField** field : {&pStatusGauge, &pStatusGaugeText}) {
    if (!*field) continue;
    (*field)->DestroyOwnWindow();
    (*field)->nReleaseReference();
    *field = nullptr;
  }
}

int32_t CWindow::UpdateGauge(int32_t value, int32_t maximum, const std::u16string& text, uint32_t colour) noexcept {
  EnterGaugeMode();
  if (!pStatusGauge) return 0;
  auto* gauge = static_cast<CGauge*>(pStatusGauge);
  auto* caption = static_cast<CStatic*>(pStatusGaugeText);
  if (colour != kNoGaugeColour && gauge->pStyle()) gauge->pStyle()->nPositiveColour = colour;
  if (gauge->maximum == double(maximum) && gauge->value == double(value) && caption->pszCaption == text) return 0;
  gauge->SetMaximumValue(double(maximum));
  gauge->SetRealValue(double(value));
  gauge->RecomputePercent();
  caption->SetCaption(text);
  const uint32_t now = platform::TickCount();
  if (gRepainted && now - gLastRepaint < kRepaintEvery && value < maximum) {
    if (gauge->hWnd()) ui::InvalidateRect(gauge->hWnd(), nullptr, true);
    return 1;
  }
  gRepainted = true;
  gLastRepaint = now;
  RepaintAtOnce(gauge);
  RepaintAtOnce(caption);
  return 1;
}
