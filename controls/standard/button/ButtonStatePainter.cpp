/*
 * Turns a state number into one cell of an image grid, with a row per state and a column per
 * animation image. The cell becomes the image's source rectangle; the drawing itself is left to
 * the caller. On a state change the animation is stopped or restarted before its current image is
 * read.
 */
#include "controls/standard/button/ButtonStatePainter.h"

#include <algorithm>

#include "common/component/ImageInterfaces.h"
#include "controls/objectmodel/animation/ImageStripAnimation.h"
#include "controls/standard/button/StateImageAnimator.h"
#include "platform/gdi/Dc.h"

namespace {

// The cell `index` of a grid of `columns` x `rows` cells over the image.
void SelectCell(CImageInterface* image, int32_t columns, int32_t rows, int32_t index) noexcept {
  int32_t size[2] = {0, 0};
  image->GetSize(size);
  const int32_t width = size[0] / columns, height = size[1] / rows;
  const int32_t left = index % columns * width, top = index / columns * height;
  const platform::gdi::Rect source{left, top, left + width, top + height};
  image->SetSourceRect(&source);
}

// Stopping comes first, so a state with a single image, or a field that must stay still, doesn't
// keep the previous state's animation running.
void StartStateAnimation(const SButtonStateImage& paint) noexcept {
  CImageStripAnimation* animation = paint.animation;
  if (!animation) return;
  animation->Stop();
  const bool still = !(paint.flags & CStateImageAnimator::kHasWindow) || (paint.flags & CStateImageAnimator::kNoInput);
  if (paint.imagesPerState < 2 || still) return;
  animation->SetImageCount(paint.imagesPerState, 0);
  animation->bStart(paint.window, CStateImageAnimator::kTimerId, 0);
}

}  // namespace

int32_t PaintButtonState(const SButtonStateImage& paint) noexcept {
  if (!paint.image || paint.stateCount < 1 || paint.imagesPerState < 1) return -1;
  const int32_t state = std::clamp(paint.state, 1, paint.stateCount);
  if (paint.lastState && *paint.lastState != state) {
    *paint.lastState = state;
    StartStateAnimation(paint);
  }
  const int32_t current = paint.animation ? paint.animation->nCurrentImage() : 1;
  // State 3 with 5 images per state and current image 2 gives (3 - 1) * 5 + 2 - 1 = 11, which
  // SelectCell finds in column 1, row 2.
  const int32_t cell = (state - 1) * paint.imagesPerState + std::clamp(current, 1, paint.imagesPerState) - 1;
  SelectCell(paint.image, paint.imagesPerState, paint.stateCount, cell);
  return cell;
}
