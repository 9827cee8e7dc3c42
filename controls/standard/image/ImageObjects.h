#pragma once
// What the image field asks of the image component's image objects: their
// size, frames and memory, and drawing a part of them into a rectangle.
#include <cstdint>

#include "controls/objectmodel/images/ImageComponents.h"
#include "platform/gdi/Geometry.h"
#include "platform/ui/Types.h"

class CImageInterface;

ImageSize SizeOfImage(CImageInterface* image) noexcept;
// Width x height x bits per pixel / 8.
uint64_t nImageBytes(CImageInterface* image) noexcept;
int32_t nImageFrameCount(CImageInterface* image) noexcept;
// 0-based.
int32_t nSelectedImageFrame(CImageInterface* image) noexcept;
void SelectImageFrame(CImageInterface* image, int32_t index) noexcept;
// The frames of an image that animates itself, played on a window timer:
// whether it does, a tick (false when the timer is not the image's) and
// the stop, which rewinds it.
bool bImageAnimates(CImageInterface* image) noexcept;
// True for an image read from a GIF file or buffer.
bool bIsGifImage(CImageInterface* image) noexcept;
bool bImageFramesTick(CImageInterface* image, uint32_t timerId) noexcept;
void StopImageFrames(CImageInterface* image) noexcept;
// A multi-size icon selects the largest of its sizes that fits within
// width x height, else its smallest size; other images change nothing.
void ChooseIconSize(CImageInterface* image, int32_t width, int32_t height) noexcept;
void ReleaseImageObject(CImageInterface*& image) noexcept;
// The image with one more reference, which the caller releases.
CImageInterface* pHoldImageObject(CImageInterface* image) noexcept;
// `source` of the image drawn into `target` through the display mode, not
// outside `clip`.
void DrawImageObject(CImageInterface* image, platform::ui::Hdc dc, const platform::gdi::Rect& source,
                     const platform::gdi::Rect& target, const platform::gdi::Rect& clip, uint32_t mode,
                     uint32_t secondMode) noexcept;
