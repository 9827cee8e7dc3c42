/*
 * Turns a real value between two bounds into a whole percentage and that into the rectangle a bar
 * fills, and repaints for a new value only when the display would differ. SetRealValue first asks
 * bValueChangesDisplay, which must still see the old value, then stores the new one and recomputes
 * the percentage. New bounds pass through the same recomputation, so value, bounds and percentage
 * agree afterwards. nInitialise has to succeed before values are set or anything is painted,
 * because those paths use the description without testing it.
 */
#include "controls/standard/gauge/Gauge.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "common/values/CTypedValue.h"
#include "controls/appearance/base/PaintTarget.h"
#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/standard/gauge/GaugeAppearance.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/standard/gauge/GaugeBarPainter.h"
#include "controls/standard/gauge/GaugeDial.h"
#include "controls/standard/gauge/GaugeDialPainter.h"
#include "controls/standard/interactive/InteractiveField.h"
#include "platform/Clock.h"
#include "platform/ui/Input.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

constexpr int32_t kFailed = int32_t(0x80004005);

// A percentage of a real: toward zero, within -100..100, 0 for a value
// that is not a number.
int32_t Truncated(double x) {
  if (std::isnan(x)) return 0;
  return int32_t(std::clamp(x, -100.0, 100.0));
}

}  // namespace

void InstallGaugeKind() noexcept { SetKindCreator(CGauge::kControlType, nCreateFieldOfKind<CGauge>); }

CGauge::CGauge() noexcept = default;

CGauge::~CGauge() {
  if (backgroundImage) backgroundImage->Release();
  if (barImage) barImage->Release();
}

void CGauge::LoadImages() noexcept {
  bLoadImage(backgroundImageName.c_str(), nullptr, &backgroundImage, &backgroundImageSize, nullptr);
  bLoadImage(barImageName.c_str(), nullptr, &barImage, &barImageSize, nullptr);
}

MadeAppearance CGauge::CreateAppearance() noexcept {
  CStyleDesc* made = nullptr;
  IFieldAppearance* appearance = pMakeDescAppearance<CGaugeAppearance>(&made);
  style_ = static_cast<CGaugeAppearance*>(made);
  return appearance;
}

int32_t CGauge::nInitialise() noexcept {
  // The description is tested after the base call because CreateAppearance must have filled it in
  // by then; without it the gauge refuses to start.
  if (CInteractiveField::nInitialise() < 0 || !style_) return kFailed;
  percent = 0;
  CreatePainter();
  return 0;
}

// Symmetric mode mirrors the range below the minimum: 20 to 100 gives 2 * 20 - 100 = -60, as far
// below 20 as 100 is above it.
double CGauge::LowerBound() const noexcept { return symmetric ? 2 * minimum - maximum : minimum; }

// Clamps its own copy, so it can be asked about a value that is not stored yet. From 20 to 120,
// both 50 and 50.9 give 30, since the fraction is cut off.
int32_t CGauge::nPercentOf(double x) const noexcept {
  if (std::isnan(x)) x = minimum;
  x = std::max(std::min(x, maximum), LowerBound());
  const double range = maximum - minimum;
  if (!(range > 0) || !std::isfinite(range)) return 0;
  const int32_t result = std::min(Truncated((x - minimum) * 100 / range), 100);
  if (symmetric && minimum < 0) return std::max(Truncated(x * 100 / range), -100);
  return std::max(result, 0);
}

// A value that is not a number stands at the minimum; a range of no width
// shows nothing.
void CGauge::RecomputePercent() noexcept {
  if (std::isnan(value)) value = minimum;
  if (value > maximum) value = maximum;
  if (value < LowerBound()) value = LowerBound();
  percent = nPercentOf(value);
}

void CGauge::SetMinimumValue(double x) noexcept {
  // The negated test refuses a NaN as well. To move 0..100 to 200..300 the maximum must be set
  // first, because 200 is not below 100.
  if (!(x < maximum)) return;
  minimum = x;
  RecomputePercent();
  Repaint();
}

void CGauge::SetMaximumValue(double x) noexcept {
  if (!(x > minimum)) return;
  maximum = x;
  // The clamp is lasting: a value of 80 becomes 50 when the maximum drops to 50, and stays 50 when
  // the maximum rises again.
  RecomputePercent();
  Repaint();
}

bool CGauge::bValueChangesDisplay(double x) noexcept {
  if (x == value) return false;
  if (renderer == kDial) {
    const CGaugeDial scale(style_->Dial, nClientWidth, nClientHeight);
    const ui::Point now = scale.NeedleEnd(value, minimum, maximum), then = scale.NeedleEnd(x, minimum, maximum);
    return now.x != then.x || now.y != then.y;
  }
  const int32_t next = nPercentOf(x);
  if (next == percent) return style_->bContinuousUpdate && std::fabs(x - double(next)) >= 0.009;
  ui::Rect client{0, 0, nClientWidth, nClientHeight};
  const ui::Rect now = symmetric ? FillRectSymmetric(percent, client) : FillRect(percent, client);
  const ui::Rect then = symmetric ? FillRectSymmetric(next, client) : FillRect(next, client);
  // Different percentages can fill the same pixels: 50 pixels across, 11 and 12 percent both cut
  // off 44, so going from one to the other reports no change.
  return now.left != then.left || now.top != then.top || now.right != then.right || now.bottom != then.bottom;
}

// With continuous update a change within a second of the last repaint is
// held back; the timer shows the latest value when the second is over.
void CGauge::SetRealValue(double x) noexcept {
  bool changes = bValueChangesDisplay(x);
  if (changes && style_->bContinuousUpdate) {
    // The unsigned difference stays right when the tick count wraps round to zero.
    const uint32_t now = platform::TickCount(), since = now - lastRepaintTick;
    if (since < kRepaintIntervalMs) {
      changes = false;
      // One timer serves all changes held back meanwhile. With the last repaint at tick 5000 and a
      // change at 5300 it is set for the remaining 700 ms.
      if (!repaintPending && hWnd()) repaintPending = ui::SetTimer(hWnd(), kRepaintTimer, kRepaintIntervalMs - since, nullptr) != 0;
    } else {
      lastRepaintTick = now;
    }
  }
  value = x;
  RecomputePercent();
  if (changes) Repaint();
}

void CGauge::ShowHeldBackChange() noexcept {
  // A window timer keeps firing until it is killed, and clearing the flag lets the next held-back
  // change set a new one.
  if (hWnd()) ui::KillTimer(hWnd(), kRepaintTimer);
  repaintPending = false;
  lastRepaintTick = platform::TickCount();
  Repaint();
}

void CGauge::SetValue(int32_t n) noexcept { SetRealValue(double(n)); }

ui::Rect CGauge::FillRect(int32_t percentage, ui::Rect r) const noexcept {
  if (percentage == 0) return {};
  // The share to cut away: 25 percent of a width of 200 cuts 150, leaving the left 50 pixels, or
  // the right 50 when direction is 1.
  const int64_t q = 100 - percentage;
  if (orientation == 1) {
    const int32_t cut = int32_t(int64_t(r.bottom - r.top) * q / 100);
    if (direction == 1) r.bottom -= cut;
    else r.top += cut;
  } else {
    const int32_t cut = int32_t(int64_t(r.right - r.left) * q / 100);
    if (direction == 1) r.left += cut;
    else r.right -= cut;
  }
  return r;
}

// From the middle (m = d/2 + 1 in from an edge): toward the far side
// (bottom or right), or toward the near one.
ui::Rect CGauge::FillRectSymmetric(int32_t percentage, ui::Rect r) const noexcept {
  if (percentage == 0) return {};
  const bool vertical = orientation == 1;
  int32_t& nearEdge = vertical ? r.top : r.left;
  int32_t& farEdge = vertical ? r.bottom : r.right;
  const int64_t d = int64_t(farEdge) - nearEdge, m = d / 2 + 1;
  const bool towardFar = (direction == 1 && percentage > 0) || (direction == 0 && percentage < 0);
  const bool minus = towardFar ? direction == 1 : direction == 0;
  // Either way k is 100 less the size of the percentage. With direction 1 and a width of 200, 50
  // percent fills 101 to 150 and -50 percent fills 50 to 99.
  const int64_t k = minus ? 100 - percentage : 100 + percentage;
  const int64_t start = towardFar ? nearEdge + m : nearEdge + d * k / 200;
  const int64_t end = towardFar ? farEdge - d * k / 200 : farEdge - m;
  nearEdge = int32_t(start);
  farEdge = int32_t(end);
  return r;
}

void CGauge::PaintContent(ui::Hdc dc) noexcept {
  const SPaintTarget context{dc, 0, 0};
  style_->Frame.SetRect(0, 0, nClientWidth, nClientHeight);
  style_->Frame.Draw(context);
  // The painter draws over the frame, so it comes second. Without a painter the frame alone is
  // shown.
  if (painter_) painter_->Paint(dc);
}

// The painter is chosen here and not at each paint, so a change of renderer needs another call.
// Failed memory leaves none.
void CGauge::CreatePainter() noexcept {
  painter_.reset();
  if (renderer == kBar) painter_.reset(new (std::nothrow) CGaugeBarPainter(*this));
  else if (renderer == kDial) painter_.reset(new (std::nothrow) CGaugeDialPainter(*this));
}
