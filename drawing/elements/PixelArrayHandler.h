#pragma once
// The handler of the reading of an image into a language array: an image
// file (FromBytes false) or byte buffer at position 1, the array at 2, the
// channel options at 3 when `Count` is 3 (else all three channels). The
// array is resized and filled with one value per pixel, or the words of a
// one-bit image; it is left as it was when the image cannot be read.
#include <cstdint>

class CComponentBase;

template <bool FromBytes, uint32_t Count>
void ImageToPixelsHandler(void* call, CComponentBase* library, void** arguments);
