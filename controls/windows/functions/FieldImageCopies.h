#pragma once
// Pictures copied onto the image of a field: from a device context (or the
// screen), or from another field's image, with a raster operation; in
// painting mode the source field paints itself onto the image.
#include <cstdint>

#include "platform/ui/Types.h"

class CField;

// The language's code of painting mode.
inline constexpr int32_t kCopyByPainting = -1;
// The source handle that stands for the screen.
inline constexpr uintptr_t kScreenSource = 1;

// The integers after the operation code, in the language's order; -1 takes
// the default (0 for a corner, the whole picture for a size).
struct CopyNumbers {
  int32_t sourceX = -1, sourceY = -1, sourceHeight = -1, sourceWidth = -1;
  int32_t targetX = -1, targetY = -1, targetHeight = -1, targetWidth = -1;
};

// Copies the source context's bitmap (the screen for kScreenSource) onto
// the field's image with the operation code; false when the field has no
// image or the copy fails.
bool bCopyImageToField(platform::ui::Hdc source, CField& target, int32_t code, const CopyNumbers& numbers) noexcept;
// Copies the source field's image onto the target field's image; in
// painting mode the source, an image or static field, paints itself there.
bool bCopyFieldImage(CField& source, CField& target, int32_t code, const CopyNumbers& numbers) noexcept;
