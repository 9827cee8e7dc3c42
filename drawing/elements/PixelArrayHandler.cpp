/*
 * Reads an image, named by a file or held in a byte buffer, into pixel values and copies them into
 * the caller's array. The source is fetched through the call's context, while the array and the
 * options come from the argument slots. The array is resized only once the pixels have been read.
 */
#include "drawing/elements/PixelArrayHandler.h"

#include <cstring>
#include <optional>
#include <string>

#include "common/component/ArrayArgumentFace.h"
#include "common/component/ComponentBase.h"
#include "common/component/ImageInterfaces.h"
#include "drawing/component/DrawingLibrary.h"
#include "drawing/elements/CallArguments.h"
#include "drawing/pictures/ImageReading.h"
#include "drawing/pictures/PixelArrays.h"

namespace {

constexpr uint32_t kAllChannels = 7;

uint32_t Options(void** arguments, uint32_t count) {
  // The count is tested first, since a two-parameter syntax has no slot 2; the caller has already
  // refused a null slot table.
  if (count < 3 || !arguments[2]) return kAllChannels;
  uint32_t options;
  std::memcpy(&options, arguments[2], sizeof options);
  return options;
}

// Pixel (x, y) goes to element (x, y) of a two-dimension array; the words
// of a one-bit image and the pixels of a one-dimension array keep their
// order (x + y * width).
void Fill(IArrayArgument* array, const PixelArray& pixels, bool oneBit, CXError* error) {
  // The dimension count is taken before the resize and decides the layout. One-bit words always go
  // into a single dimension, as their number is not width times height.
  const bool byColumn = !oneBit && array->nDimensionCount() == 2;
  const int32_t sizes[2] = {pixels.width, pixels.height};
  const int32_t count = int32_t(pixels.values.size());
  if (!(byColumn ? array->bResize(2, sizes, error) : array->bResize(1, &count, error))) return;
  for (int32_t i = 0; i < count; ++i) {
    // The second index varies fastest in the array. In an image 3 wide and 2 high, i = 4 is pixel
    // (1, 1) and goes to position 1 * 2 + 1 = 3.
    const int32_t position = byColumn ? (i % pixels.width) * pixels.height + i / pixels.width : i;
    if (!array->bStoreInteger(position, int32_t(pixels.values[size_t(i)]), error)) return;
  }
}

}  // namespace

template <bool FromBytes, uint32_t Count>
void ImageToPixelsHandler(void* call, CComponentBase* library, void** arguments) {
  // Slot 1 is the array object itself, not a pointer to a stored value, hence the direct cast
  // further down.
  if (!library || !arguments || !arguments[1]) return;
  const CallArguments args(call);
  CXError* error = library->pGetError();
  std::u16string name;
  std::string bytes;
  if (!(FromBytes ? args.bBytes(1, &bytes, error) : args.bText(1, &name, error))) return;
  const uint32_t options = Options(arguments, Count);
  CImageFactory* factory = static_cast<CDrawingLibrary*>(library)->pImageFactory();
  // Positions in the call's context start at 1, slots at 0. For a byte buffer the name stays empty
  // and the buffer pointer is passed; for a file that pointer is null.
  const std::optional<PixelArray> pixels = ReadImagePixels(factory, name, FromBytes ? &bytes : nullptr, options);
  if (factory) factory->Release();
  if (pixels) Fill(static_cast<IArrayArgument*>(arguments[1]), *pixels, (options & (kPixelOneBitLocal | kPixelOneBitGlobal)) != 0, error);
}

template void ImageToPixelsHandler<false, 2>(void*, CComponentBase*, void**);
template void ImageToPixelsHandler<false, 3>(void*, CComponentBase*, void**);
template void ImageToPixelsHandler<true, 2>(void*, CComponentBase*, void**);
template void ImageToPixelsHandler<true, 3>(void*, CComponentBase*, void**);
