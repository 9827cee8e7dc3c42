/*
 * Turns a touch gesture into scrolling, a swipe or a pull at an edge, and lets the content run on
 * after a fast release. Begin notes the start, bTrack feeds each move to bStep and keeps the
 * accepted points with their times, and Release settles a pull and then chooses between a swipe
 * and a flick. The flick goes through bStep as well, so dragging and running on share the same
 * choice of action. Distances are previous point minus new point, so moving up or left gives
 * positive amounts.
 */
#include "controls/appearance/kinetic/KineticScroller.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "controls/windows/modal/MessagePumps.h"
#include "platform/Clock.h"
#include "platform/Threads.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"

using platform::gdi::Point;

namespace {

// A difference of pixels in units, truncated and kept in the 32-bit range.
int32_t Units(double pixels, double unitsPerPixel) {
  const double units = std::trunc(pixels * unitsPerPixel);
  // Only a NaN differs from itself; it would pass through the clamp, and its conversion to an
  // integer is undefined.
  if (!(units == units)) return 0;
  return int32_t(std::clamp(units, -2147483648.0, 2147483647.0));
}

}  // namespace

void CKineticScroller::Begin(int32_t x, int32_t y) noexcept {
  current_ = start_ = {x, y};
  lastTick_ = platform::TickCount();
  active_ = true;
}

void CKineticScroller::ClearSamples() noexcept {
  positions_.clear();
  ticks_.clear();
}

bool CKineticScroller::bTrack(int32_t x, int32_t y) noexcept {
  // A move that arrives while the target is still handling a step is reported as handled but
  // otherwise ignored.
  if (busy_) return true;
  if (!active_ || !target_) return false;
  // Once set, this holds until Release; it decides whether the release counts as a gesture and
  // does not hold back the steps below. The 64-bit differences cannot overflow.
  if (!moved_) moved_ = std::abs(int64_t(y) - start_.y) > kMoveThreshold || std::abs(int64_t(x) - start_.x) > kMoveThreshold;
  const uint32_t now = platform::TickCount();
  // A refused step leaves current_ in place, so small moves add up: at 0.4 units per pixel, 2
  // pixels give 0 units and are refused, but a third pixel makes 1.2 and scrolls by 1.
  if (bStep({x, y}, true)) {
    positions_.push_back({x, y});
    ticks_.push_back(now);
    current_ = {x, y};
    lastTick_ = now;
  } else {
    ClearSamples();
  }
  return true;
}

bool CKineticScroller::bStep(Point point, bool dragging) noexcept {
  if (!target_) return false;
  busy_ = true;
  const int32_t dx = Units(double(current_.x) - point.x, target_->dUnitsPerPixelX(point, nullptr));
  const int32_t dy = Units(double(current_.y) - point.y, target_->dUnitsPerPixelY());
  bool result = false;
  // A drag of less than one unit does nothing, while a flick passes even empty steps on, as a
  // refusal would end it.
  if (dx != 0 || dy != 0 || !dragging) {
    KineticSwipeInfo swipe;
    // The order sets the priority: a swipe comes before a pull, and scrolling happens only when
    // neither takes the step.
    if (target_->bSwipeEnabled() && bDetectSwipe(point, &swipe)) {
      target_->SwipeFeedback(swipe);
      result = true;
    } else if (bPull(point)) {
      result = true;
    } else if (target_->bCanScrollX() && target_->bCanScrollY()) {
      result = target_->bScrollXY(dx, dy, dragging);
    } else if (target_->bCanScrollX()) {
      result = target_->bScrollX(dx, dragging);
    } else if (target_->bCanScrollY()) {
      result = target_->bScrollY(dy, dragging);
    }
  }
  busy_ = false;
  return result;
}

bool CKineticScroller::bDetectSwipe(Point point, KineticSwipeInfo* record) noexcept {
  if (!target_) return false;
  const int32_t ax = Units(double(start_.x) - point.x, target_->dUnitsPerPixelX(point, record));
  const int32_t ay = Units(double(start_.y) - point.y, target_->dUnitsPerPixelY());
  // The move must be more horizontal than vertical, measured from the start of the touch: 6 across
  // and 5 down qualifies, 5 and 5 does not.
  if (ax == 0 || std::abs(int64_t(ay)) >= std::abs(int64_t(ax))) return false;
  // At one unit per pixel, going from x 200 to 150 gives amount 50 and direction 0; going to 250
  // gives -50 and direction 1.
  record->nDirection = ax < 1 ? 1 : 0;
  record->nStartX = start_.x, record->nStartY = start_.y;
  record->nAmount = ax;
  return true;
}

bool CKineticScroller::bPull(Point point) noexcept {
  IPullEdge* edge = nullptr;
  // The edge is looked up by where the touch began, so the finger's present position does not
  // choose it.
  if (!target_ || !target_->bGetPullEdge(&edge, start_.y) || !edge) return false;
  edge_ = edge;
  const int64_t pulled = int64_t(point.y) - start_.y;
  const int32_t most = edge->nMaxPull();
  switch (pullState_) {
    case kNoPull:
      if (pulled <= 0 || !edge->bAvailable() || !edge->bBeginPull()) return false;
      pullState_ = kPulling;
      edge->SetPull(int32_t(pulled));
      return true;
    case kPulling:
      if (pulled <= 0) {
        // Returning to the start ends the pull, yet the step still counts as used, so the target
        // does not scroll for it.
        CancelPull();
      } else if (pulled < most) {
        edge->SetPull(int32_t(pulled));
      } else {
        pullState_ = kArmed;
        edge->Armed();
      }
      return true;
    // An armed pull can go back: with a limit of 60, moving to 70 arms it, returning to 50 makes
    // it a plain pull again, and a release there cancels instead of triggering.
    default:
      if (pulled <= 0) {
        CancelPull();
        return true;
      }
      if (pulled < most) {
        pullState_ = kPulling;
        if (!edge->bBeginPull()) {
          pullState_ = kNoPull;
          return false;
        }
      }
      edge->SetPull(int32_t(std::min<int64_t>(pulled, most)));
      return true;
  }
}

void CKineticScroller::CancelPull() noexcept {
  if (pullState_ == kNoPull || !edge_) return;
  // Reset before the edge is called, so a cancel made from within those calls returns at once.
  pullState_ = kNoPull;
  edge_->SetPull(0);
  edge_->Release();
}

void CKineticScroller::TriggerPull() noexcept {
  pullState_ = kNoPull;
  if (!edge_) return;
  int32_t keep = 1;
  edge_->Trigger(&keep);
  // The edge clears keep to stop the timed display and the reset to 0 that follow.
  if (!keep) return;
  // As in the flick, each turn sleeps a millisecond and twice as many turns
  // as the wait end it, whatever the clock does.
  const uint32_t from = platform::TickCount();
  for (uint32_t turns = 0; platform::TickCount() - from < kPullShownFor && turns < 2 * kPullShownFor; ++turns) {
    PumpMessagesFor(kPullShownFor);
    platform::Sleep(1);
  }
  edge_->SetPull(0);
}

bool CKineticScroller::bComputeVelocity(uint32_t now, Point release, double* vx, double* vy) noexcept {
  Point reference = current_;
  uint32_t tick = lastTick_;
  // Unsigned subtraction stays right when the tick count wraps. If the last accepted step is
  // already this old, the loop is skipped and the speed is measured from that step.
  if (now - lastTick_ < kSampleAge)
    while (!ticks_.empty()) {
      // Walks back from the newest sample to the first that is old enough, or else to the oldest.
      // Both lists are filled and emptied together, so their ends always match.
      reference = positions_.back(), tick = ticks_.back();
      positions_.pop_back(), ticks_.pop_back();
      if (now - tick > kSampleAge - 1) break;
    }
  *vx = *vy = 0;
  // No time has passed, so there is nothing to divide by; the speeds stay 0.
  if (now == tick) return false;
  const double dt = double(now - tick);
  *vx = std::min((double(reference.x) - release.x) / dt, kMostVelocity);
  *vy = std::min((double(reference.y) - release.y) / dt, kMostVelocity);
  return true;
}

int32_t CKineticScroller::nFlickDuration(double vmax) noexcept {
  // Equals 3000 * (1 - e^(1 - vmax / 0.3)): 0.6 pixels per millisecond gives 1896 ms, faster
  // releases approach 3000, and those below 0.3 come out negative, which means no flick.
  return int32_t(3000.0 * (1.0 - 1.0 / (std::exp(vmax * 3.3333333333333335) / std::exp(1.0))));
}

void CKineticScroller::Release(int32_t x, int32_t y) noexcept {
  active_ = false;
  if (!moved_) return ClearSamples();
  if (!target_) return;
  moved_ = false;
  if (pullState_ == kPulling) CancelPull();
  else if (pullState_ == kArmed) TriggerPull();
  const uint32_t now = platform::TickCount();
  double vx = 0, vy = 0;
  bComputeVelocity(now, {x, y}, &vx, &vy);
  const double vmax = std::abs(vx) > std::abs(vy) ? std::abs(vx) : std::abs(vy);
  const int32_t duration = nFlickDuration(vmax);
  current_ = {x, y};
  KineticSwipeInfo swipe;
  if (target_->bSwipeEnabled() && bDetectSwipe({x, y}, &swipe) && std::abs(int64_t(swipe.nAmount)) >= kLeastSwipe) {
    target_->Swipe(swipe, swipe.nAmount);
    busy_ = false;
    return;
  }
  // Half of speed times duration is the travel at which the ease-out starts at the finger's own
  // speed: 0.6 over 1896 ms covers about 569 pixels.
  if (duration > 0) Flick(now, duration, duration * vx * 0.5, duration * vy * 0.5);
  ClearSamples();
}

// The content moves from the release point by the travel, slowing down
// (quadratic ease-out), until the time is up, a step is refused or the
// stylus touches again. Each turn sleeps a millisecond, so twice as many
// turns as the flick lasts end it too: a clock that stands still (a fixed
// test clock) cannot hold it for ever.
void CKineticScroller::Flick(uint32_t now, int32_t duration, double travelX, double travelY) noexcept {
  const Point release = current_;
  const uint32_t maxTurns = 2 * uint32_t(duration);
  for (uint32_t tick = now, turns = 0; tick - now < uint32_t(duration) && turns < maxTurns; ++turns) {
    platform::ui::Message waiting{};
    // The touch is left in the queue, so it can still be dispatched and begin the next gesture.
    if (platform::ui::PeekMessage(&waiting, 0, kLeftButtonDown, kLeftButtonDown, platform::ui::PM_NOREMOVE)) return;
    platform::Sleep(1);
    // No time has passed yet, so the step would be empty; the clock is read again first.
    if (tick == now) {
      tick = platform::TickCount();
      continue;
    }
    const double f = double(tick - now) / duration;
    // Half the time covers 0.75 of the travel.
    const double covered = 1.0 - (1.0 - f) * (1.0 - f);
    // Each point is worked out from the release point, so truncation does not build up from step
    // to step.
    const Point next{Units(release.x - travelX * covered, 1.0), Units(release.y - travelY * covered, 1.0)};
    if (!bStep(next, false)) break;
    tick = platform::TickCount();
    current_ = next;
  }
}
