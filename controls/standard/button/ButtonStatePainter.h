#pragma once
// The push button's state painter: shows the image of a state of a grid
// of state images (a row of images per state) and starts the state's
// animation when the state has several images.
#include <cstdint>
#include <string>

#include "platform/ui/Types.h"

class CImageInterface;
class CImageStripAnimation;

// What the state painter receives; the image name and the sequence number
// come along for the kinds that track their paintings.
struct SButtonStateImage {
  CImageInterface* image = nullptr;
  CImageStripAnimation* animation = nullptr;
  const std::u16string* name = nullptr;
  int32_t* lastState = nullptr;
  int32_t state = 1;
  int32_t imagesPerState = 1;
  int32_t stateCount = 1;
  platform::ui::Hwnd window = 0;
  uint32_t flags = 0;
  int32_t sequence = 0;
};

// Selects cell (state - 1) x images per state + current image - 1 of the
// image's grid as its source; on a state change the animation goes back to
// the state's first image and runs while the state has several. Answers
// the cell selected, -1 when there is nothing to show. A field without a
// window or that takes no input stays on the state's first image.
int32_t PaintButtonState(const SButtonStateImage& paint) noexcept;
