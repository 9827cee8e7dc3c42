// The scroll bar's pen, timer and keys: a press on an arrow steps a line
// and on the track a page, then repeats on the timer while the pointer
// stays there; a press on the thumb drags it; scroll messages and keys
// scroll by their code. Every change runs event 17 and is told to the
// window; the end of a scroll runs event 29.
#include <algorithm>
#include <utility>

#include "controls/standard/scrollbar/ScrollBar.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Types.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kSixteenBits = 0x10000;

constexpr std::pair<uint32_t, WindowHandler> kHandlers[] = {
    {ui::WM_LBUTTONDOWN, Route<&CScrollBar::OnButtonDown>}, {ui::WM_LBUTTONDBLCLK, Route<&CScrollBar::OnButtonDown>},
    {ui::WM_MOUSEMOVE, Route<&CScrollBar::OnMouseMove>},       {ui::WM_LBUTTONUP, Route<&CScrollBar::OnButtonUp>},
    {ui::WM_TIMER, Route<&CScrollBar::OnTimer>},          {ui::WM_KEYDOWN, Route<&CScrollBar::OnKeyDown>},
    {ui::WM_HSCROLL, Route<&CScrollBar::OnScroll>},       {ui::WM_VSCROLL, Route<&CScrollBar::OnScroll>},
    {ui::WM_CAPTURECHANGED, Route<&CScrollBar::OnCaptureChanged>},
};

ui::Point PointOf(int32_t lParam) { return {ui::LowWord(lParam), ui::HighWord(lParam)}; }

}  // namespace

WindowHandler CScrollBar::pGetWindowHandlerFor(uint32_t message) noexcept {
  for (const auto& [number, handler] : kHandlers)
    if (number == message) return handler;
  return CInteractiveField::pGetWindowHandlerFor(message);
}

void CScrollBar::Notify(uint32_t code) noexcept {
  if (!notifyWindow || !pWindow || !pWindow->hWnd() || !hWnd()) return;
  const uint32_t wParam = uint32_t(ui::MakeLParam(int32_t(code), position));
  ui::SendMessage(pWindow->hWnd(), vertical ? ui::WM_VSCROLL : ui::WM_HSCROLL, wParam, int32_t(hWnd()));
}

bool CScrollBar::bStep(int64_t delta, uint32_t code) noexcept {
  const int64_t wanted = std::clamp<int64_t>(int64_t(position) + delta, minimum, std::max(nLastPosition(), minimum));
  if (wanted == position) return true;
  SetPosition(int32_t(wanted));
  bRunEvent(kEventScroll);
  if (!hWnd()) return false;
  Notify(code);
  return true;
}

void CScrollBar::StartTimer(int32_t delay) noexcept {
  StopTimer();
  timerRunning = ui::SetTimer(hWnd(), kRepeatTimer, uint32_t(delay), nullptr) != 0;
}

void CScrollBar::StopTimer() noexcept {
  if (timerRunning && hWnd()) ui::KillTimer(hWnd(), kRepeatTimer);
  timerRunning = 0;
}

int32_t CScrollBar::OnButtonDown(uint32_t, int32_t lParam) noexcept {
  lastPoint = PointOf(lParam);
  if (nState != kActive || bIsDisabled() || !hWnd()) return 0;
  if (const ui::Hwnd holder = ui::GetCapture(); holder != hWnd()) previousCapture = holder;
  ui::SetCapture(hWnd());
  Relayout();
  const int64_t pageStep = nPageStep();
  switch (HitTest(lastPoint)) {
    case kFirstArrow: tracking = kTrackFirstArrow; bStep(-lineStep, kLineUp); break;
    case kBeforeThumb: tracking = kTrackBefore; bStep(-pageStep, kPageUp); break;
    case kThumb:
      tracking = kTrackThumb;
      grabOffset_ = nAlong(lastPoint) - thumbOffset;
      Notify(kThumbTrack);
      Repaint();
      return 0;
    case kAfterThumb: tracking = kTrackAfter; bStep(pageStep, kPageDown); break;
    case kSecondArrow: tracking = kTrackSecondArrow; bStep(lineStep, kLineDown); break;
    default: return 0;
  }
  if (hWnd()) StartTimer(repeatDelay);
  return 0;
}

// Arrows repeat while the pointer stays on them; the track pages until the
// thumb comes under the pointer.
int32_t CScrollBar::OnTimer(uint32_t id, int32_t) noexcept {
  if (id != kRepeatTimer || ui::GetCapture() != hWnd()) return 0;
  StartTimer(repeatInterval);
  const int32_t part = HitTest(lastPoint);
  const int64_t pageStep = nPageStep();
  switch (tracking) {
    case kTrackSecondArrow: if (part == kSecondArrow) bStep(lineStep, kLineDown); break;
    case kTrackFirstArrow: if (part == kFirstArrow) bStep(-lineStep, kLineUp); break;
    case kTrackAfter: if (part == kAfterThumb) bStep(pageStep, kPageDown); break;
    case kTrackBefore: if (part == kBeforeThumb) bStep(-pageStep, kPageUp); break;
    default: break;
  }
  return 0;
}

int32_t CScrollBar::OnMouseMove(uint32_t wParam, int32_t lParam) noexcept {
  lastPoint = PointOf(lParam);
  if (ui::GetCapture() != hWnd()) return CInteractiveField::OnMouseMove(wParam, lParam);
  if (tracking != kTrackThumb) return 0;
  ui::Point leading = lastPoint;
  (vertical ? leading.y : leading.x) -= grabOffset_;
  const int32_t wanted = PositionForPoint(leading);
  if (wanted == position) return 0;
  bRunEvent(kEventScroll);
  if (!hWnd()) return 0;
  SetPosition(wanted);
  Notify(kThumbTrack);
  return 0;
}

int32_t CScrollBar::OnButtonUp(uint32_t, int32_t) noexcept {
  if (ui::GetCapture() != hWnd()) return 0;
  ui::ReleaseCapture();  // the capture change gives it back to its holder
  StopTimer();
  if (tracking == kTrackThumb) Notify(kThumbPosition);
  tracking = kNotTracking;
  bRunEvent(kEventEndScroll);
  if (!hWnd()) return 0;
  Repaint();
  Notify(kEndScroll);
  return 0;
}

// A capture released to no window goes back to the one the press took it
// from.
int32_t CScrollBar::OnCaptureChanged(uint32_t, int32_t lParam) noexcept {
  const ui::Hwnd holder = std::exchange(previousCapture, 0);
  if (lParam == 0 && holder && ui::IsWindow(holder)) ui::SetCapture(holder);
  return 0;
}

// The thumb codes take the high word while the maximum fits in it, else
// the position under the last pointer.
void CScrollBar::ScrollByCode(uint32_t code, uint32_t high) noexcept {
  const int64_t pageStep = nPageStep();
  int64_t wanted = position;
  switch (code) {
    case kLineUp: wanted -= lineStep; break;
    case kLineDown: wanted += lineStep; break;
    case kPageUp: wanted -= pageStep; break;
    case kPageDown: wanted += pageStep; break;
    case kThumbPosition:
    case kThumbTrack:
      wanted = maximum < int32_t(kSixteenBits) ? int64_t(high)
                                               : int64_t(nAlong(lastPoint)) * maximum / std::max(nExtent(), 1);
      break;
    case kTop: wanted = minimum; break;
    case kBottom: wanted = maximum; break;
    default: break;
  }
  SetPosition(int32_t(std::clamp<int64_t>(wanted, minimum, maximum)));
  bRunEvent(code == kEndScroll ? kEventEndScroll : kEventScroll);
}

int32_t CScrollBar::OnScroll(uint32_t wParam, int32_t) noexcept {
  ScrollByCode(wParam & 0xFFFF, wParam >> 16);
  return 0;
}

int32_t CScrollBar::OnKeyDown(uint32_t key, int32_t lParam) noexcept {
  uint32_t code = kEndScroll;
  switch (key) {
    case ui::VK_PRIOR: code = kPageUp; break;
    case ui::VK_NEXT: code = kPageDown; break;
    case ui::VK_HOME: code = kTop; break;
    case ui::VK_END: code = kBottom; break;
    case ui::VK_LEFT:
    case ui::VK_UP: code = kLineUp; break;
    case ui::VK_RIGHT:
    case ui::VK_DOWN: code = kLineDown; break;
    default: return nOnKey(key, lParam, ui::WM_KEYDOWN);
  }
  ScrollByCode(code, 0);
  if (hWnd()) Notify(code);
  return 0;
}
