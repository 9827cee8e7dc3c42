/*
 * Models a scroll bar as a position in a range and turns it into pixels for drawing and hit
 * testing. SetRange and SetPosition clamp their input, then call Relayout and Repaint, and the
 * property setters for position, page and limits go through them. Relayout computes the arrow
 * size, thumb length, thumb offset and scroll steps that HitTest, PositionForPoint and
 * PaintContent use, so it has to run after a change of range, position, size or orientation.
 */
#include "controls/standard/scrollbar/ScrollBar.h"

#include <algorithm>
#include <new>

#include "common/values/CTypedValue.h"
#include "controls/appearance/base/PaintTarget.h"
#include "controls/appearance/descriptions/InsetStyleDesc.h"
#include "controls/appearance/glyphs/ArrowGlyphStyle.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/library/WindowClasses.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/ScrollBars.h"

namespace ui = platform::ui;
namespace gdi = platform::gdi;

namespace {

constexpr int32_t kFailed = int32_t(0x80004005);
constexpr int64_t kWidestRange = 0x7FFFFFFF;
// The first is what a setting keeps when no time is given, the second the interval then really
// used.
constexpr int32_t kUnsetRepeat = -1, kUnsetInterval = 32;
constexpr uint32_t kArrowColours[4] = {kColourButtonFace, kColourButtonShadow, kColourButtonHighlight, 0xF4000000};
constexpr uint32_t kTrackColour = kColourButtonHighlight;

}  // namespace

void InstallScrollBarKind() noexcept {
  SetKindCreator(CScrollBar::kControlType, nCreateFieldOfKind<CScrollBar>);
  SetKindCreator(CScrollBar::kSecondControlType, nCreateFieldOfKind<CScrollBar>);
}

CScrollBar::CScrollBar() noexcept {
  nWidth = ui::SystemMetric(ui::SM_CXVSCROLL);
  nHeight = nWidth;
}

const char16_t* CScrollBar::pszWindowClassName() noexcept { return kScrollBarClassName; }

void CScrollBar::AdjustStyles(uint32_t* style, uint32_t* exStyle) noexcept {
  // The base goes first, then the vertical bit is set or cleared, so a bit from the other
  // orientation doesn't stay behind.
  CInteractiveField::AdjustStyles(style, exStyle);
  *style = vertical ? *style | ui::SBS_VERT : *style & ~ui::SBS_VERT;
}

MadeAppearance CScrollBar::CreateAppearance() noexcept { return pMakeDescAppearance<CInsetStyleDesc>(&style_); }

int32_t CScrollBar::nInitialise() noexcept {
  Value.SetString(u"");
  // style_ is filled through the pointer given in CreateAppearance; if it is still null,
  // initialising fails even when the base succeeded.
  return CInteractiveField::nInitialise() < 0 || !style_ ? kFailed : 0;
}

void CScrollBar::SetRange(int32_t low, int32_t high, int32_t pageSize) noexcept {
  if (pageSize == 0) pageSize = 1;
  // A range of 5 to 3 becomes 5 to 6. At INT32_MAX adding 1 would overflow, so both ends are then
  // equal.
  if (high < low) high = low == INT32_MAX ? low : low + 1;
  if (low == minimum && high == maximum && pageSize == page) return;
  minimum = low, maximum = high, page = pageSize;
  // std::clamp needs its lower bound not above the upper one, which the correction of high
  // ensures.
  position = std::clamp(position, minimum, maximum);
  Relayout();
  Repaint();
}

// Runs no event and sends no notice; bStep, OnMouseMove and ScrollByCode run the event themselves.
void CScrollBar::SetPosition(int32_t wanted) noexcept {
  position = std::clamp(wanted, minimum, maximum);
  Relayout();
  Repaint();
}

// The settings are what bWriteDescription stores, so a default stays a default when saved; the
// timers use the other pair. An interval of 0 is kept as -1 and runs as 32.
void CScrollBar::SetRepeatTimes(int32_t delay, int32_t interval) noexcept {
  repeatDelaySetting = delay > 0 ? delay : kUnsetRepeat;
  repeatIntervalSetting = interval > 0 ? interval : kUnsetRepeat;
  repeatDelay = delay > 0 ? delay : int32_t(ui::kDoubleTapMs);
  repeatInterval = interval > 0 ? interval : kUnsetInterval;
}

// The thumb's pixels and the positions share one free length (the track
// less the thumb), so that a position's pixel gives the position back.
void CScrollBar::Relayout() noexcept {
  const int32_t extent = nExtent();
  arrowSize = ui::SystemMetric(vertical ? ui::SM_CYVSCROLL : ui::SM_CXHSCROLL);
  // Too short for a thumb: with length 0, HitTest can't answer kThumb and PaintContent draws none.
  if (extent < kShortestWithThumb) {
    thumbLength = 0;
    thumbOffset = arrowSize;
    return;
  }
  // Taken in 64 bits, as the distance between two int32_t limits can exceed int32_t.
  const int64_t range = int64_t(maximum) - minimum;
  if (range >= kWidestRange) return;
  const int64_t visible = maximum == minimum && page > 0 ? 1 : std::clamp<int64_t>(page, 0, range);
  // For an extent of 300, arrows of 17, range 1 to 100 and page 10, the thumb is 300 * 10 / 100 =
  // 30 and the free length 300 - 34 - 30 = 236. In native style there are 99 steps, so position
  // 100 puts the thumb at 17 + 236 = 253, ending at 283 where the second arrow begins. Otherwise
  // there are 90 steps and position 91 gets there.
  thumbLength = int32_t(std::max<int64_t>(int64_t(extent) * visible / (range + 1), kSmallestThumb));
  // At least 1, because the offset below is divided by it.
  scrollSteps = int32_t(std::max<int64_t>(range + (nativeStyle ? 0 : 1 - visible), 1));
  const int64_t freeLength = std::max<int64_t>(int64_t(extent) - 2 * arrowSize - thumbLength, 0);
  thumbOffset = int32_t(arrowSize + (int64_t(position) - minimum) * freeLength / scrollSteps);
}

int32_t CScrollBar::HitTest(ui::Point point) noexcept {
  if (nState != kActive || bIsDisabled()) return kInactive;
  const int32_t along = nAlong(point);
  // The arrows are tested before the thumb, so they win where the two overlap.
  if (along <= arrowSize) return kFirstArrow;
  if (along >= nExtent() - arrowSize) return kSecondArrow;
  if (along < thumbOffset) return kBeforeThumb;
  return along < thumbOffset + thumbLength ? kThumb : kAfterThumb;
}

// Expects the thumb's leading edge, not the pointer; OnMouseMove takes off the grab offset first.
// With 236 free pixels, 99 steps and minimum 1, an edge 118 pixels past the arrow gives 1 + 49 =
// 50.
int32_t CScrollBar::PositionForPoint(ui::Point point) noexcept {
  const int64_t d = std::max(nAlong(point) - arrowSize, 0);
  const int64_t freeLength = std::max<int64_t>(int64_t(nExtent()) - 2 * arrowSize - thumbLength, 1);
  const int64_t wanted = minimum + d * scrollSteps / freeLength;
  // With a page larger than the range the last position can fall below the minimum, so the upper
  // bound is raised to keep the clamp valid.
  return int32_t(std::clamp<int64_t>(wanted, minimum, std::max(nLastPosition(), minimum)));
}

void CScrollBar::PaintContent(ui::Hdc dc) noexcept {
  Relayout();
  const int32_t w = nClientWidth, h = nClientHeight, extent = nExtent();
  const gdi::Hgdi track = gdi::CreateSolidBrush(nColourToRgb(kTrackColour));
  gdi::FillRect(dc, {0, 0, w, h}, track);
  // The brush belongs to this call; without the delete each paint would leak a GDI object.
  gdi::DeleteObject(track);
  const SPaintTarget context{dc, 0, 0};
  const CFrameStyle shape(CFrameStyle::kRaised);
  CArrowGlyphStyle first, second;
  // On a short bar each arrow gets at most half, so they don't overlap: an extent of 20 gives 10
  // each.
  const int32_t arrow = std::min(arrowSize, extent / 2);
  if (vertical) {
    first.SetRect(0, 0, w, arrow);
    second.SetRect(0, h - arrow, w, h);
  } else {
    first.SetRect(0, 0, arrow, h);
    second.SetRect(w - arrow, 0, w, h);
  }
  first.Draw(context, kArrowColours, shape, vertical ? CArrowGlyphStyle::kUp : CArrowGlyphStyle::kLeft,
             tracking == kTrackFirstArrow, bIsDisabled(), false);
  second.Draw(context, kArrowColours, shape, vertical ? CArrowGlyphStyle::kDown : CArrowGlyphStyle::kRight,
              tracking == kTrackSecondArrow, bIsDisabled(), false);
  if (thumbLength <= 0) return;
  const ui::Rect thumb = vertical ? ui::Rect{0, thumbOffset, w, thumbOffset + thumbLength}
                                  : ui::Rect{thumbOffset, 0, thumbOffset + thumbLength, h};
  gdi::DrawFrameControl(dc, thumb, gdi::DFC_BUTTON, gdi::DFCS_BUTTONPUSH | (tracking == kTrackThumb ? gdi::DFCS_PUSHED : 0));
}

ILanguageObject* CScrollBar::SetProperty1(CTypedValue* value) noexcept {
  SetPosition(IntOf(value));
  return this;
}

ILanguageObject* CScrollBar::GetProperty1(CTypedValue* out) noexcept {
  out->SetInt32(position);
  return this;
}

ILanguageObject* CScrollBar::SetProperty15(CTypedValue* value) noexcept {
  SetRange(minimum, maximum, IntOf(value));
  return this;
}

ILanguageObject* CScrollBar::GetProperty15(CTypedValue* out) noexcept {
  out->SetInt32(page);
  return this;
}

ILanguageObject* CScrollBar::SetProperty56(CTypedValue* value) noexcept {
  const int32_t low = IntOf(value);
  // A minimum above the maximum takes the maximum along: 150 on a range of 1 to 100 gives 150 to
  // 150.
  SetRange(low, std::max(low, maximum), page);
  return this;
}

ILanguageObject* CScrollBar::GetProperty56(CTypedValue* out) noexcept {
  out->SetInt32(minimum);
  return this;
}

ILanguageObject* CScrollBar::SetProperty57(CTypedValue* value) noexcept {
  const int32_t high = IntOf(value);
  // The mirror case: a maximum of 0 on a range starting at 1 gives 0 to 0.
  SetRange(std::min(high, minimum), high, page);
  return this;
}

ILanguageObject* CScrollBar::GetProperty57(CTypedValue* out) noexcept {
  out->SetInt32(maximum);
  return this;
}

ILanguageObject* CScrollBar::SetProperty60(CTypedValue* value) noexcept {
  // Any nonzero value becomes 1, so that the comparison sees only a change of direction.
  const int32_t wanted = IntOf(value) != 0 ? 1 : 0;
  if (wanted != vertical) {
    vertical = wanted;
    ApplyWindowStyle();
    // The extent now runs along the other side, so the thumb has to be measured again.
    Relayout();
  }
  Repaint();
  return this;
}

ILanguageObject* CScrollBar::GetProperty60(CTypedValue* out) noexcept {
  out->SetBoolean(vertical);
  return this;
}
