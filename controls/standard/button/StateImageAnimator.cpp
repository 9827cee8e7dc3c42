/*
 * Keeps the state last shown and the strip animation of a field's state images. ShowState gathers
 * both with the field's flags and hands them to PaintButtonState, which writes the new state back
 * through a pointer to lastState_. Timer ticks then advance the animation and invalidate the
 * field, so that the next painting picks up the new image. A lastState_ of -1 matches no valid
 * state and makes the next showing count as a change.
 */
#include "controls/standard/button/StateImageAnimator.h"

#include <atomic>
#include <new>

#include "common/component/ImageInterfaces.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/animation/ImageStripAnimation.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/standard/button/Button.h"
#include "controls/standard/button/ButtonStatePainter.h"

namespace {

constexpr int32_t kFirstSequence = 50, kLastSequence = 0x10000;
constexpr int32_t kPulsingStateA = 1, kPulsingStateB = 4;

std::atomic<int32_t> g_paintSequence{kFirstSequence};

// The grid's shown image put as the image's source.
class CImageCells final : public IAnimationFrames {
 public:
  explicit CImageCells(CImageInterface* image) noexcept : image_(image) {}
  void SetSourceGrid(int32_t columns, int32_t rows) noexcept override {
    columns_ = columns > 0 ? columns : 1;
    rows_ = rows > 0 ? rows : 1;
  }
  // Negative indexes show cell 0, and rows wrap round: in a grid of 2 x 2, index 5 falls in column
  // 1, row 2 % 2 = 0.
  void SelectSourceImage(int32_t index) noexcept override {
    int32_t size[2] = {0, 0};
    image_->GetSize(size);
    const int32_t width = size[0] / columns_, height = size[1] / rows_;
    const int32_t cell = index >= 0 ? index : 0;
    const int32_t left = cell % columns_ * width, top = cell / columns_ % rows_ * height;
    const platform::gdi::Rect source{left, top, left + width, top + height};
    image_->SetSourceRect(&source);
  }

 private:
  CImageInterface* image_;
  int32_t columns_ = 1, rows_ = 1;
};

void SetOwnSetting(CImageStripAnimation* animation, int32_t index, int32_t word) noexcept {
  CTypedValue value;
  value.SetInt32(word);
  animation->SetSettingValue(CAnimatedPicture::kBaseSettingCount + index, value);
}

}  // namespace

// The first caller gets 51. When another thread changes the counter in between, the failed
// exchange reloads `now` and `next` is worked out again, so no update is lost.
int32_t nNextPaintSequence() noexcept {
  int32_t now = g_paintSequence.load(std::memory_order_relaxed), next = 0;
  do {
    next = now >= kLastSequence ? 1 : now + 1;
  } while (!g_paintSequence.compare_exchange_weak(now, next, std::memory_order_relaxed));
  return next;
}

uint32_t nHoldLastImageInterval(bool lastImage) noexcept { return lastImage ? 3000 : 25; }

// The holder's address is kept, not the image, so a picture replaced later is found at the next
// use; the holder must outlive this object. The allocation may fail, hence the null tests on
// animation_.
CStateImageAnimator::CStateImageAnimator(CField* field, CImageInterface* const* imageHolder) noexcept
    : imageHolder_(imageHolder), animation_(new (std::nothrow) CImageStripAnimation), field_(field) {}

CStateImageAnimator::~CStateImageAnimator() {
  if (animation_) animation_->Release();
}

void CStateImageAnimator::SetStates(int32_t count, int32_t imagesPerState) noexcept {
  stateCount_ = count > 0 ? count : 1;
  imagesPerState_ = imagesPerState > 0 ? imagesPerState : 1;
  lastState_ = -1;
}

// The control type is checked before the cast, since the field may be another kind of control.
bool CStateImageAnimator::bIsDefaultButton() const noexcept {
  if (!field_ || field_->nGetControlType() != CButton::kControlType) return false;
  return static_cast<CButton*>(field_)->bIsDefaultButton();
}

// Reads field_ without a test; ShowState has already ruled out null.
uint32_t CStateImageAnimator::nFlags() const noexcept {
  uint32_t flags = 0;
  if (field_->hWnd()) flags |= kHasWindow;
  if (field_->nState != CField::kActive || field_->bIsDisabled()) flags |= kNoInput;
  if (bIsDefaultButton()) flags |= kDefaultButton;
  return flags;
}

int32_t CStateImageAnimator::ShowState(int32_t state) noexcept {
  if (!field_ || (field_->byFlags & CField::kFlagFrozen)) return -1;
  SButtonStateImage paint;
  paint.image = pImage();
  paint.animation = animation_;
  paint.name = &imageName_;
  paint.lastState = &lastState_;
  paint.state = state;
  paint.imagesPerState = imagesPerState_;
  paint.stateCount = stateCount_;
  paint.window = field_->hWnd();
  paint.flags = nFlags();
  paint.sequence = nNextPaintSequence();
  // Must run before PaintButtonState, which updates lastState_ and would hide the change from this
  // test. The painter's cell then replaces the source set here.
  if (paint.image && state != lastState_) PrepareStates(paint.image, state);
  return PaintButtonState(paint);
}

uint32_t CStateImageAnimator::nStateInterval(int32_t state, bool lastImage) const noexcept {
  if (interval_) return interval_->nInterval(state, lastImage);
  return bIsDefaultButton() && (state == kPulsingStateA || state == kPulsingStateB) ? 200 : 25;
}

int32_t CStateImageAnimator::OnTimer(uint32_t timerId, int32_t state) noexcept {
  if (!pImage() || !animation_ || !animation_->bRunning() || timerId != animation_->nTimerId()) return 0;
  const int32_t count = animation_->nImageCount();
  nNextPaintSequence();
  const bool moved = animation_->bAdvance();
  const bool lastImage = animation_->nCurrentImage() + 1 >= count;
  // Restarted at each step because the interval may depend on the state and the image reached.
  if (moved) animation_->Restart(timerId, field_->hWnd(), nStateInterval(state, lastImage));
  else animation_->Stop();
  field_->InvalidateField(nullptr, kRepaintFlag);
  // A state differing from the one last shown is taken up here only once the running strip has
  // finished or can't advance.
  if ((!moved || animation_->bIsFinished()) && state != lastState_) {
    lastState_ = -1;
    ShowState(state);
  }
  return 1;
}

void CStateImageAnimator::PrepareStates(CImageInterface* image, int32_t state) noexcept {
  if (!animation_) return;
  SetOwnSetting(animation_, CImageStripAnimation::kImagesDown, stateCount_);
  SetOwnSetting(animation_, CImageStripAnimation::kStepMultiplier, imagesPerState_);
  // States count from 1 and this setting from 0, so state 3 is stored as 2.
  SetOwnSetting(animation_, CImageStripAnimation::kFirstImage, state - 1);
  if (image) {
    CImageCells cells(image);
    animation_->DrawCurrent(&cells);
  }
}
