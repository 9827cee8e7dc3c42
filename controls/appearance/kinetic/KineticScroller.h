#pragma once
// CKineticScroller: finger scrolling of a list or table. While the stylus is
// down the content follows it; lifted quickly, the content keeps moving and
// slows down (a flick). A horizontal swipe and a pull past the top edge are
// recognised and handed to the control. The engine talks to its control
// only through IKineticTarget and animates inside the stylus-up handler,
// stopping at the next stylus-down.
#include <cstdint>
#include <vector>

#include "platform/gdi/Geometry.h"

// A swipe: its direction (1 toward negative amounts), where it started and
// its amount in the target's units.
struct KineticSwipeInfo {
  int32_t nDirection = 0;
  int32_t nStartX = 0, nStartY = 0;
  int32_t nAmount = 0;
  uint16_t wValid = 1;
};

// The edge shown above the content while it is pulled down past its top.
class IPullEdge {
 public:
  virtual bool bAvailable() noexcept = 0;
  virtual int32_t nMaxPull() noexcept = 0;
  // Shows the edge pulled by n pixels; 0 hides it.
  virtual void SetPull(int32_t n) noexcept = 0;
  virtual bool bBeginPull() noexcept = 0;
  // The pull reached its maximum.
  virtual void Armed() noexcept = 0;
  // Released while armed; `keep` (1 on entry) keeps the edge shown a moment.
  virtual void Trigger(int32_t* keep) noexcept = 0;
  virtual void Release() noexcept = 0;

 protected:
  ~IPullEdge() = default;
};

// The control being scrolled.
class IKineticTarget {
 public:
  virtual bool bCanScrollX() noexcept = 0;
  virtual double dUnitsPerPixelX(platform::gdi::Point point, KineticSwipeInfo* record) noexcept = 0;
  virtual bool bScrollX(int32_t dx, bool dragging) noexcept = 0;
  virtual bool bCanScrollY() noexcept = 0;
  virtual double dUnitsPerPixelY() noexcept = 0;
  virtual bool bScrollY(int32_t dy, bool dragging) noexcept = 0;
  virtual bool bScrollXY(int32_t dx, int32_t dy, bool dragging) noexcept = 0;
  virtual bool bSwipeEnabled() noexcept = 0;
  // A completed swipe, at stylus-up.
  virtual void Swipe(const KineticSwipeInfo& record, int32_t amount) noexcept = 0;
  // A swipe in progress, while dragging.
  virtual void SwipeFeedback(const KineticSwipeInfo& record) noexcept = 0;
  // The control's pull edge, if it has one.
  virtual bool bGetPullEdge(IPullEdge** edge, int32_t startY) noexcept = 0;

 protected:
  ~IKineticTarget() = default;
};

class CKineticScroller {
 public:
  static constexpr int32_t kMoveThreshold = 3;
  static constexpr uint32_t kSampleAge = 100;
  static constexpr double kMostVelocity = 1.2;
  static constexpr int32_t kLeastSwipe = 16;
  static constexpr uint32_t kPullShownFor = 500;
  static constexpr uint32_t kLeftButtonDown = 0x0201;
  enum PullState : int32_t { kNoPull = 0, kPulling = 1, kArmed = 2 };

  explicit CKineticScroller(IKineticTarget* target) noexcept : target_(target) {}
  virtual ~CKineticScroller() = default;

  // The owner's stylus-down: a gesture starts at the press point.
  void Begin(int32_t x, int32_t y) noexcept;
  // Stylus moved: true when handled (or while a step runs).
  bool bTrack(int32_t x, int32_t y) noexcept;
  // Stylus lifted: the pull is resolved, then a swipe or a flick runs.
  void Release(int32_t x, int32_t y) noexcept;
  // One scroll step toward the point.
  bool bStep(platform::gdi::Point point, bool dragging) noexcept;
  // The velocity (pixels per millisecond) at release, from the newest
  // sample at least 100 ms old.
  bool bComputeVelocity(uint32_t now, platform::gdi::Point release, double* vx, double* vy) noexcept;
  bool bDetectSwipe(platform::gdi::Point point, KineticSwipeInfo* record) noexcept;
  bool bPull(platform::gdi::Point point) noexcept;
  void CancelPull() noexcept;
  void TriggerPull() noexcept;
  // The flick's length in milliseconds for the larger velocity.
  static int32_t nFlickDuration(double vmax) noexcept;

  bool bIsActive() const noexcept { return active_; }
  // The stylus left the press point by more than 3 pixels.
  bool bMoved() const noexcept { return moved_; }
  int32_t nPullState() const noexcept { return pullState_; }
  size_t nSampleCount() const noexcept { return positions_.size(); }

 private:
  void ClearSamples() noexcept;
  void Flick(uint32_t now, int32_t duration, double travelX, double travelY) noexcept;

  IKineticTarget* target_;
  platform::gdi::Point current_{}, start_{};
  uint32_t lastTick_ = 0;
  bool active_ = false, moved_ = false, busy_ = false;
  std::vector<platform::gdi::Point> positions_;
  std::vector<uint32_t> ticks_;
  int32_t pullState_ = kNoPull;
  IPullEdge* edge_ = nullptr;
};
