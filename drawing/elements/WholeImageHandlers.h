#pragma once
// The handlers of the whole-image functions. The image saves (bitmap,
// JPEG, GIF, PNG) take a destination,
// the output name at position 2, then the format's options; the answer is
// the file's bytes for an in-memory save, else whether it saved. `Count`
// is the syntax's parameter count.
#include <cstdint>

class CComponentBase;

template <uint32_t Count>
void SaveBitmapHandler(void* call, CComponentBase* library, void** arguments);
template <uint32_t Count>
void SaveJpegHandler(void* call, CComponentBase* library, void** arguments);
template <uint32_t Count>
void SaveGifHandler(void* call, CComponentBase* library, void** arguments);
template <uint32_t Count>
void SavePngHandler(void* call, CComponentBase* library, void** arguments);
// The copy of a source destination's image into a target destination,
// with up to eight integers of rectangles.
template <uint32_t Count>
void CopyImageHandler(void* call, CComponentBase* library, void** arguments);
// A save given an object of another kind than a destination: false.
void SaveRefusedHandler(void* call, CComponentBase* library, void** arguments);
