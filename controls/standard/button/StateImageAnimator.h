#pragma once
// CStateImageAnimator: the image of a control's current state (normal,
// pressed and so on) taken from a grid of state images, animated when a
// state has several images. The push button makes one for its image; the
// painting of a state goes to the push button's state painter.
#include <cstdint>
#include <string>

#include "platform/ui/Types.h"

class CField;
class CImageInterface;
class CImageStripAnimation;

// The timer interval of a state's animation.
class IStateInterval {
 public:
  virtual uint32_t nInterval(int32_t state, bool lastImage) const noexcept = 0;

 protected:
  ~IStateInterval() = default;
};

// The painting sequence shared by the whole library: from 50, the next
// value at each use; past 0x10000 it starts again at 1.
int32_t nNextPaintSequence() noexcept;
// The interval of the kinds that hold their last image: 3000 ms on the
// last image, 25 ms on the others.
uint32_t nHoldLastImageInterval(bool lastImage) noexcept;

class CStateImageAnimator {
 public:
  static constexpr uint32_t kTimerId = 0x5354;
  static constexpr uint32_t kRepaintFlag = 0x800;
  // Bits of the flags word the state painter receives.
  static constexpr uint32_t kHasWindow = 1, kNoInput = 2, kDefaultButton = 4;

  // `imageHolder` is the word that holds the field's loaded image (or null).
  CStateImageAnimator(CField* field, CImageInterface* const* imageHolder) noexcept;
  ~CStateImageAnimator();
  CStateImageAnimator(const CStateImageAnimator&) = delete;
  CStateImageAnimator& operator=(const CStateImageAnimator&) = delete;

  // Paints `state` (from 1) through the push button's state painter; -1
  // without a field, while its drawing is frozen or without an image.
  int32_t ShowState(int32_t state) noexcept;
  // The push button's interval: 200 ms for the default button's states 1
  // and 4, 25 ms otherwise.
  uint32_t nStateInterval(int32_t state, bool lastImage) const noexcept;
  // A tick of the animation's timer; 0 when it is not this animation's.
  int32_t OnTimer(uint32_t timerId, int32_t state) noexcept;
  // The grid of the states and the first image of `state` in `image`.
  void PrepareStates(CImageInterface* image, int32_t state) noexcept;

  // Another kind's interval instead of the push button's (null: back to it).
  void SetIntervalAnswer(const IStateInterval* answer) noexcept { interval_ = answer; }
  void SetStates(int32_t count, int32_t imagesPerState) noexcept;
  void SetImageName(const std::u16string& name) noexcept { imageName_ = name; }
  int32_t nStateCount() const noexcept { return stateCount_; }
  int32_t nLastState() const noexcept { return lastState_; }
  CImageStripAnimation* pAnimation() const noexcept { return animation_; }

 private:
  CImageInterface* pImage() const noexcept { return imageHolder_ ? *imageHolder_ : nullptr; }
  bool bIsDefaultButton() const noexcept;
  uint32_t nFlags() const noexcept;

  const IStateInterval* interval_ = nullptr;
  CImageInterface* const* imageHolder_;
  CImageStripAnimation* animation_;  // one reference
  std::u16string imageName_;
  int32_t lastState_ = -1;
  int32_t imagesPerState_ = 1;
  int32_t stateCount_ = 1;
  CField* field_;
};
