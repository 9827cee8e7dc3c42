/*
 * Decodes an image from a file or from bytes in memory and turns its pixels into an array of
 * values. Both sources are opened as a stream and loaded through a CMultiFormatPicture, whose
 * pixels are read out before it is released; the option bits then choose the conversion. Failures
 * and exceptions alike end in an empty result.
 */
#include "drawing/pictures/ImageReading.h"

#include "common/streams/FileStream.h"
#include "common/streams/MemoryStream.h"
#include "drawing/pictures/PixelArrays.h"
#include "drawing/pictures/MultiFormatPicture.h"

namespace {

constexpr int32_t kLoadByContent = 3;

// The picture of the stream's bytes (one reference), or null.
IPicture* pLoad(CImageFactory* factory, IXStream& stream) noexcept {
  // A picture that fails to load is released here, so the caller only has to release a non-null
  // result.
  CMultiFormatPicture* picture = CMultiFormatPicture::pCreate(factory, false);
  if (picture && !picture->bLoadFromStream(&stream, kLoadByContent, nullptr)) {
    picture->Release();
    return nullptr;
  }
  return picture;
}

}  // namespace

std::optional<PixelArray> ReadImagePixels(CImageFactory* factory, std::u16string_view name, const std::string* bytes,
                                          uint32_t options) noexcept {
  if (!factory) return std::nullopt;
  // Declared outside the try block so that the handler can release it.
  IPicture* picture = nullptr;
  try {
    if (bytes) {
      // The stream attaches to a writable buffer, so it gets a copy of the caller's bytes. The
      // copy is declared before the stream and therefore outlives it.
      std::string copy(*bytes);
      CMemoryStream memory;
      if (memory.bAttach(reinterpret_cast<uint8_t*>(copy.data()), uint32_t(copy.size())) &&
          memory.bOpen(u"", GENERIC_READ, 0, OPEN_EXISTING, 0, nullptr))
        picture = pLoad(factory, memory);
    } else {
      const std::u16string path(name);
      CFileStream file;
      if (file.bOpen(path.c_str(), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS, nullptr))
        picture = pLoad(factory, file);
    }
    if (!picture) return std::nullopt;
    const RgbPixels pixels = ReadPicturePixels(picture);
    picture->Release();
    // Cleared so that an exception from the conversions below does not release the picture a
    // second time.
    picture = nullptr;
    if (pixels.rgb.empty()) return std::nullopt;
    PixelArray array{pixels.width, pixels.height, {}};
    // The local one-bit form wins when both one-bit options are set.
    if (options & kPixelOneBitLocal)
      array.values = OneBitLocal(pixels);
    else if (options & kPixelOneBitGlobal)
      array.values = OneBitGlobal(pixels);
    else
      array.values = ChannelValues(pixels, options);
    return array;
  } catch (...) {
    if (picture) picture->Release();
    return std::nullopt;
  }
}
