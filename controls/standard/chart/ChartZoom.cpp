// The chart field's zoom: the stylus handler's rectangle becomes visible
// ranges of the chart's axes, within the axes' zoom limits.
#include <algorithm>
#include <cstdlib>

#include "controls/standard/chart/ChartField.h"
#include "controls/standard/chart/ChartZoomHandler.h"
#include "platform/ui/Input.h"

namespace ui = platform::ui;

// Turns presses, drags and keys on a chart into new visible axis ranges. A press records its start
// point and captures the stylus; the release then either passes a click on or hands the dragged
// rectangle to ZoomToRectangle. Ctrl with plus or minus sends the plot's present rectangle through
// ZoomStep, which shrinks or grows it and ends in the same ZoomToRectangle. There pixels become
// axis values, and bZoomAllowed checks a permitted axis before its range is set. The handler holds
// the state of the press, the field the zoom counter and the limits.
CChartZoomHandler::CChartZoomHandler(CChartField& field) noexcept : CInteractionHandler(&field), chart_(field) {}

int32_t CChartZoomHandler::OnButtonDown(uint32_t, int32_t lParam) noexcept {
  pressed_ = true;
  // Settled at the press: a change of the setting during the drag does not affect its release.
  zooming_ = chart_.bWantsStylus();
  startX_ = ui::LowWord(lParam);
  startY_ = ui::HighWord(lParam);
  // With the capture, the release arrives here even when it happens outside the window.
  ui::SetCapture(chart_.hWnd());
  ++chart_.nHandlerWord;
  return 0;
}

int32_t CChartZoomHandler::OnButtonUp(uint32_t, int32_t lParam) noexcept {
  // A release with no press on record, such as the one that follows Escape, is not ours.
  if (!pressed_) return kNotHandled;
  pressed_ = false;
  chart_.nHandlerWord = 0;
  if (ui::GetCapture() == chart_.hWnd()) ui::ReleaseCapture();
  const int32_t x = ui::LowWord(lParam), y = ui::HighWord(lParam);
  const bool moved =
      std::abs(x - startX_) >= CChartField::kSmallestDrag || std::abs(y - startY_) >= CChartField::kSmallestDrag;
  if (!moved || !zooming_) {
    chart_.OnStylus();
    return 0;
  }
  chart_.nAddReference();
  // Pixel y grows downwards, so the larger y is the bottom. A drag from (80, 90) to (20, 30) gives
  // bottom 90, top 30, right 80, left 20, whichever way it ran.
  chart_.ZoomToRectangle(std::max(y, startY_), std::min(y, startY_), std::max(x, startX_), std::min(x, startX_));
  chart_.nReleaseReference();
  return 0;
}

int32_t CChartZoomHandler::OnKeyDown(uint32_t key, int32_t) noexcept {
  constexpr uint32_t kEscape = 27, kPad0 = 96, kDigit0 = 48, kAdd = 107, kSubtract = 109;
  if (key == kEscape && pressed_ && zooming_) {
    pressed_ = zooming_ = false;
    chart_.nHandlerWord = 0;
    if (chart_.hWnd()) chart_.InvalidateField(nullptr, 0);
    if (ui::GetCapture() == chart_.hWnd()) ui::ReleaseCapture();
    return 0;
  }
  // KeyState is negative while the key is down; without Ctrl the key does nothing but counts as
  // handled.
  if (ui::KeyState(ui::VK_CONTROL) >= 0) return 0;
  ui::Rect plot{};
  chart_.GetPlotRectangle(&plot);
  const int32_t cx = (plot.left + plot.right) / 2, cy = (plot.top + plot.bottom) / 2;
  chart_.nAddReference();
  if (key == kPad0 || key == kDigit0) {
    chart_.nZoomLevel = 0;
  } else if (key == kAdd) {
    ++chart_.nZoomLevel;
    chart_.ZoomStep(cx, cy, -1);
  } else if (key == kSubtract) {
    chart_.nZoomLevel = chart_.nZoomLevel == 1 ? 0 : chart_.nZoomLevel - 1;
    chart_.ZoomStep(cx, cy, 1);
  }
  chart_.nReleaseReference();
  return 0;
}

// Without a chart `out` stays as it was, so callers pass a zeroed rectangle. On a vertical axis
// the high value gives the top edge.
void CChartField::GetPlotRectangle(ui::Rect* out) noexcept {
  CChart* chart = pChart();
  if (!chart) return;
  const ChartAxis first = ChartAxis::kFirst, second = ChartAxis::kSecond;
  double low1 = 0, high1 = 0, low2 = 0, high2 = 0;
  chart->GetVisibleRange(first, &low1, &high1);
  chart->GetVisibleRange(second, &low2, &high2);
  if (bParamsRefreshed() && bFirstAxisHorizontal()) {
    *out = {chart->nValueToPixel(first, low1), chart->nValueToPixel(second, high2), chart->nValueToPixel(first, high1),
            chart->nValueToPixel(second, low2)};
  } else {
    *out = {chart->nValueToPixel(second, low2), chart->nValueToPixel(first, high1),
            chart->nValueToPixel(second, high2), chart->nValueToPixel(first, low1)};
  }
}

// Moves each permitted edge by a tenth of its distance from the point, which therefore stays in
// place. With left 100, right 300 and x 200, d = -1 gives 110 to 290 (zoom in) and d = 1 gives 90
// to 310.
void CChartField::ZoomStep(int32_t x, int32_t y, int32_t d) noexcept {
  ui::Rect rect{};
  GetPlotRectangle(&rect);
  if (bZoomVertical) {
    rect.top = int32_t(rect.top - d * 0.1 * (y - rect.top));
    rect.bottom = int32_t(rect.bottom + d * 0.1 * (rect.bottom - y));
  }
  if (bZoomHorizontal) {
    rect.left = int32_t(rect.left - d * 0.1 * (x - rect.left));
    rect.right = int32_t(rect.right + d * 0.1 * (rect.right - x));
  }
  ZoomToRectangle(rect.bottom, rect.top, rect.right, rect.left);
}

bool CChartField::bZoomAllowed(ChartAxis axis, double low, double high) noexcept {
  CChart* chart = pChart();
  const double* limit = &dZoomLimit[axis == ChartAxis::kFirst ? 0 : 2];
  bool refused;
  if (axis != ChartAxis::kFirst || chart->bIsValueAxis(axis)) {
    refused = low < limit[0] || high > limit[1];
  } else {
    // An axis of indices ignores dZoomLimit. With indices 0 to 9 a high of 9.9 passes and 10.0 is
    // refused, since the last index fills the span up to the next.
    const int32_t first = std::min(0, chart->nFirstIndex());
    const int32_t last = std::max(first, chart->nLastIndex());
    refused = low < first || !(high < double(last) + 1.0);
  }
  if (refused) bZoomValid = 0;
  return !refused;
}

void CChartField::ZoomToRectangle(int32_t bottom, int32_t top, int32_t right, int32_t left) noexcept {
  CChart* chart = pChart();
  if (!chart) return;
  if (std::abs(bottom - top) < kSmallestDrag && std::abs(right - left) < kSmallestDrag) return;
  const ChartAxis first = ChartAxis::kFirst, second = ChartAxis::kSecond;
  double low1 = chart->dPixelToValue(first, left), high1 = chart->dPixelToValue(first, right);
  double low2 = chart->dPixelToValue(second, bottom), high2 = chart->dPixelToValue(second, top);
  int32_t permit1 = bZoomHorizontal, permit2 = bZoomVertical;
  if (bParamsRefreshed() && !bFirstAxisHorizontal()) {
    low1 = chart->dPixelToValue(first, bottom), high1 = chart->dPixelToValue(first, top);
    low2 = chart->dPixelToValue(second, left), high2 = chart->dPixelToValue(second, right);
    // The permissions belong to screen directions, the ranges to axes, so a vertical first axis
    // needs them exchanged.
    std::swap(permit1, permit2);
  }
  if (permit1) {
    if (!bZoomAllowed(first, low1, high1)) return;
    chart->SetVisibleRange(first, low1, high1);
    bZoomed[0] = 1;
    bSyncAxes(true);
    pAxisRecord->nWord96 = 0;
    bSyncAxes(false);
  }
  if (permit2) {
    if (!bZoomAllowed(second, low2, high2)) return;
    chart->SetVisibleRange(second, low2, high2);
    bZoomed[1] = 1;
  }
  RepaintIfShown();
}
