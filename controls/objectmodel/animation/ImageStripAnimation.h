#pragma once
// CImageStripAnimation: the animation of a picture made of a grid of
// images, X across and Y down, played in order. Its own settings are the
// grid (X, Y), a step multiplier M and the first image F: image C of the
// animation is the source image F + M x (C - 1) of a grid of X x M columns.
#include "controls/objectmodel/animation/AnimatedPicture.h"

class CImageStripAnimation : public CAnimatedPicture {
 public:
  static constexpr int32_t kKind = 1;
  enum OwnSetting : int32_t { kImagesAcross = 0, kImagesDown = 1, kStepMultiplier = 2, kFirstImage = 3 };

  int32_t nKind() const noexcept override { return kKind; }
  bool bWrite(CBinaryStream& stream) const noexcept override;
  void Read(CBinaryStream& stream) noexcept override;

  // Without `run` nothing moves (answers 1); else advances, then selects
  // the image in `frames` and invalidates the window when one is given.
  // False when the animation ended or there is nothing to draw into.
  bool AdvanceAndDraw(platform::ui::Hwnd window, bool run, IAnimationFrames* frames) noexcept;
  // Selects the image shown in `frames` without moving.
  void DrawCurrent(IAnimationFrames* frames) const noexcept;
  // The grid, the multiplier and the first image in one step, the number
  // of images following from the grid.
  void SetGrid(int32_t across, int32_t down) noexcept;
  int32_t nImagesAcross() const noexcept { return across_; }
  int32_t nImagesDown() const noexcept { return down_; }

 protected:
  int32_t nOwnSettingCount() const noexcept override { return 2; }
  void SetOwnSetting(int32_t index, const CTypedValue& value) noexcept override;
  void GetOwnSetting(int32_t index, CTypedValue* out) const noexcept override;

 private:
  int32_t across_ = 1, down_ = 1, multiplier_ = 1, first_ = 0;
};
