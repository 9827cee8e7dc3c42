// The image field's animation: the frames of an image that animates
// itself, else the strip of images it plays from its settings' grid,
// started when an image and a window are there, and moved on by the ticks
// of the field's timer.
#include <new>

#include "controls/objectmodel/animation/AnimationNumbers.h"
#include "controls/objectmodel/animation/ImageStripAnimation.h"
#include "controls/objectmodel/interaction/InteractionHandler.h"
#include "controls/standard/image/ImageField.h"
#include "controls/standard/image/ImageObjects.h"

namespace {

constexpr int32_t kNoAnimation = 0, kStripAnimation = CImageStripAnimation::kKind;

}  // namespace

int32_t CImageField::nInitialise() noexcept {
  const int32_t result = CField::nInitialise();
  // A negative result from the base means failure, and no animation is built then.
  if (result >= 0) BuildAnimation();
  return result;
}

CImageStripAnimation* CImageField::pStrip() const noexcept {
  // The kind test is what makes the static_cast valid; with another kind or no animation the
  // caller gets null.
  return animation_ && animation_->nKind() == kStripAnimation ? static_cast<CImageStripAnimation*>(animation_)
                                                              : nullptr;
}

void CImageField::BuildAnimation() noexcept {
  // Another kind leaves the present animation object in place.
  if (nAnimationKind != kNoAnimation && nAnimationKind != kStripAnimation) return;
  // The animation has to be stopped while the pointer is still valid, before it is released.
  StopAnimation();
  if (animation_) animation_->Release();
  animation_ = nullptr;
  // The allocation may give null, so the other methods test animation_ before using it.
  if (nAnimationKind == kStripAnimation) animation_ = new (std::nothrow) CImageStripAnimation;
}

void CImageField::StartAnimation() noexcept {
  if (!bAnimationOn || !image_ || !hWnd() || !animation_) return;
  StopAnimation();
  CImageStripAnimation* strip = pStrip();
  // The grid is taken from the settings only while the strip has at most one image; a larger grid
  // already set is kept.
  if (strip && strip->nImageCount() <= 1) strip->SetGrid(settings.nCells1, settings.nCells2);
  timerId_ = nAllocateAnimationNumber();
  if (timerId_ == 0) return;
  if (animation_->bIsAnimated(image_, hWnd(), timerId_)) {
    // An image that animates itself keeps the timer number and needs no strip started.
    if (bImageAnimates(image_)) return;
    if (strip) strip->DrawCurrent(this);
    ComputeShownRect();
    if (animation_->bStart(hWnd(), timerId_, 0) != 0) return;
  }
  // Reached when nothing was started, so the number is given back and timerId_ returns to 0.
  ReleaseAnimationNumber(timerId_);
  timerId_ = 0;
}

// Also called when nothing runs, as StartAnimation does first to avoid holding two timer numbers.
void CImageField::StopAnimation() noexcept {
  ReleaseAnimationNumber(timerId_);
  timerId_ = 0;
  StopImageFrames(image_);
  if (animation_ && animation_->bRunning()) animation_->Stop();
}

void CImageField::SetAnimationOn(bool on) noexcept {
  if ((bAnimationOn != 0) == on) return;  // a running animation is not rewound
  bAnimationOn = on;
  if (on) {
    StartAnimation();
  } else {
    StopAnimation();
  }
  Repaint();
}

void CImageField::SetAnimationKind(int32_t kind) noexcept {
  // Stops under the old kind, before the number and the object change; StartAnimation then does
  // nothing if the animation is off or the image or window is not there yet.
  StopAnimation();
  nAnimationKind = kind;
  BuildAnimation();
  StartAnimation();
  ComputeShownRect();
  Repaint();
}

bool CImageField::bSetAnimationSetting(int32_t index, const CTypedValue& value) noexcept {
  // An index out of range changes nothing and does not disturb a running animation.
  if (!animation_ || index < 0 || index >= animation_->nSettingCount()) return false;
  StopAnimation();
  animation_->SetSettingValue(index, value);
  StartAnimation();
  ComputeShownRect();
  Repaint();
  return true;
}

bool CImageField::bOnAnimationTimer(uint32_t timerId) noexcept {
  // The image's own frames get the tick first; the strip is tried only if they did not take it.
  if (bImageFramesTick(image_, timerId)) {
    Repaint();
    return true;
  }
  CImageStripAnimation* strip = pStrip();
  // False tells CImageFieldHandler that the tick belongs to someone else, and it answers
  // kNotHandled.
  if (!strip || !strip->bRunning() || timerId != strip->nTimerId()) return false;
  if (strip->AdvanceAndDraw(0, true, this)) {
    ComputeShownRect();
    Repaint();
  } else {
    // The strip could not advance, so the timer number is released as well.
    StopAnimation();
  }
  return true;
}

void CImageField::SetSourceGrid(int32_t columns, int32_t rows) noexcept {
  gridColumns_ = columns;
  gridRows_ = rows;
}

void CImageField::SelectSourceImage(int32_t index) noexcept { gridImage_ = index; }

namespace {

// The image field's pen handling with the ticks of its animation.
class CImageFieldHandler final : public CClickHandler {
 public:
  explicit CImageFieldHandler(CImageField* field) noexcept : CClickHandler(field), image_(field) {}
  int32_t OnTimer(uint32_t wParam, int32_t) noexcept override {
    return image_->bOnAnimationTimer(wParam) ? 0 : kNotHandled;
  }

 private:
  CImageField* image_;
};

}  // namespace

CInteractionHandler* CImageField::pCreateHandler(int32_t request) noexcept {
  constexpr int32_t kClickRequest = 1;
  // Other requests get null, as does a failed allocation.
  return request == kClickRequest ? new (std::nothrow) CImageFieldHandler(this) : nullptr;
}
