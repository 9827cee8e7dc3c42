// A raster picture's saves to a stream: its pixels, as a packed bitmap,
// written by the image component in the kind its options ask for.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

#include "common/component/ImageInterfaces.h"
#include "drawing/pictures/Picture.h"
#include "drawing/pictures/SaveOptions.h"

namespace {

constexpr size_t kHeaderSize = 40;
constexpr int32_t kOptionsThroughFormat = int32_t(offsetof(PictureSaveOptions, reserved));

// The image's true-colour pixels behind an info header (rows bottom-up);
// empty for other depths or when memory runs out.
std::vector<uint8_t> PackedPixels(CImageInterface& image) noexcept {
  ImageBitmapDescription d;
  if (!image.bBitmapDescription(&d) || !d.bits || d.width <= 0 || d.height <= 0 ||
      (d.bitsPerPixel != 24 && d.bitsPerPixel != 32))
    return {};
  const size_t rows = size_t(d.rowSize) * size_t(d.height);
  std::vector<uint8_t> packed;
  try {
    packed.resize(kHeaderSize + rows);
  } catch (const std::bad_alloc&) {
    return {};
  }
  const int32_t header[10] = {int32_t(kHeaderSize), d.width, d.height, 1 | int32_t(d.bitsPerPixel) << 16, 0,
                              int32_t(rows), 0, 0, 0, 0};
  std::memcpy(packed.data(), header, kHeaderSize);
  std::memcpy(packed.data() + kHeaderSize, d.bits, rows);
  return packed;
}

}  // namespace

bool CPicture::bSaveToStreamPlain(IXStream* stream, const void* options, CXError* error) noexcept {
  if (!m_image || !m_factory || !stream || !options) return false;
  PictureSaveOptions record;
  std::memcpy(&record.size, options, sizeof record.size);
  if (record.size < kOptionsThroughFormat) return false;
  std::memcpy(&record, options, std::min(sizeof record, size_t(record.size)));
  // The pages of a multi-page save go to an operation the image component reserves.
  if (record.format == kSaveFormatMultiPage) return false;
  const ImageSaveKind kind = SaveKindOf(record);
  if (kind.kind == 0) return false;
  const std::vector<uint8_t> packed = PackedPixels(*m_image);
  return !packed.empty() && m_factory->SaveDibToStream(packed.data(), stream, kind.kind, kind.options, error);
}
