// The image library's saves of images: the image drawn on a background
// into a bitmap of its clip rectangle, then written as a packed bitmap to a
// stream, a file or a caller's buffer.
#include <cstdint>
#include <cstring>

#include "common/colours/SystemColours.h"
#include "common/streams/FileStream.h"
#include "common/streams/MemoryStream.h"
#include "images/image/Image.h"
#include "images/library/ImageLibrary.h"
#include "images/readers/PixelBuffer.h"
#include "images/writers/BitmapPacking.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"

using platform::gdi::Rect;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
// Thumbnails are read back from a BMP of this depth.
constexpr uintptr_t kThumbnailDepth = 24;

// The colour under the picture: the transparent colour of a GIF saved with
// transparency, the background word of PNG options that give one, else the
// caller's colour.
uint32_t nFillColour(int32_t kind, uintptr_t options, uint32_t background) noexcept {
  uint32_t words[3] = {};
  if (options && (kind == kSaveGifWithTransparency || kind == kSavePng))
    std::memcpy(words, reinterpret_cast<const void*>(options), sizeof words);
  if (kind == kSaveGifWithTransparency && options) return words[1];
  if (kind == kSavePng && words[1] != 0) return words[2];
  return background;
}

bool bShifted(const Rect& rect, int64_t dx, int64_t dy, Rect& out) noexcept {
  const int64_t values[4] = {rect.left - dx, rect.top - dy, rect.right - dx, rect.bottom - dy};
  for (int64_t value : values)
    if (value < INT32_MIN || value > INT32_MAX) return false;
  out = {int32_t(values[0]), int32_t(values[1]), int32_t(values[2]), int32_t(values[3])};
  return true;
}

// Draws the image, its clip rectangle moved to (0, 0), into a 24-bit
// section filled with `fill` (when given) under its destination; the
// section packed, or empty when it cannot be made or the image does not
// draw.
std::vector<uint8_t> RenderedImage(CImageInterface& image, const uint32_t* fill) noexcept {
  using namespace platform::gdi;
  Rect dest{}, clip{};
  int32_t owner1 = -1, owner2 = -1;
  image.GetDestRect(&dest);
  image.GetClipRectAndOwner(&clip, &owner1, &owner2);
  Rect movedDest{};
  if (clip.IsEmpty() || !bShifted(dest, clip.left, clip.top, movedDest)) return {};
  const int64_t width = int64_t(clip.right) - clip.left, height = int64_t(clip.bottom) - clip.top;
  if (width > INT32_MAX || height > INT32_MAX) return {};
  const Rect movedClip{0, 0, int32_t(width), int32_t(height)};
  BitmapInfo info{};
  info.header = {sizeof(BitmapInfoHeader), int32_t(width), int32_t(height), 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* rows = nullptr;
  const Hdc dc = CreateMemoryDc(0);
  const Hgdi section = dc ? CreateDibSection(dc, &info, DIB_RGB_COLORS, &rows) : 0;
  bool drawn = false;
  if (section && rows) {
    const Hgdi old = SelectObject(dc, section);
    image.SetDestRect(&movedDest);
    image.SetClipRectOwnerless(&movedClip);
    if (fill) {
      const Hgdi brush = CreateSolidBrush(*fill);
      FillRect(dc, movedDest, brush);
      DeleteObject(brush);
    }
    const int32_t composition = image.SetOffscreenComposition(0);
    drawn = image.bDraw(dc);
    image.SetOffscreenComposition(composition);
    SelectObject(dc, old);
    image.SetDestRect(&dest);
    image.SetClipRect(&clip, owner1, owner2);
  }
  std::vector<uint8_t> packed = drawn ? images::PackBitmap(section) : std::vector<uint8_t>{};
  if (section) DeleteObject(section);
  if (dc) DeleteDc(dc);
  return packed;
}

}  // namespace

bool CImageLibrary::SaveImageToStream(CImageInterface* image, IXStream* stream, int32_t kind, uintptr_t options,
                                      CXError* error, uint32_t background) noexcept {
  if (!image || !stream) return false;
  const uint32_t fill = nFillColour(kind, options, background);
  const std::vector<uint8_t> packed = RenderedImage(*image, &fill);
  return !packed.empty() && SaveDibToStream(packed.data(), stream, kind, options, error);
}

bool CImageLibrary::SaveImageToStreamDefault(CImageInterface* image, IXStream* stream, int32_t kind,
                                             uintptr_t options, CXError* error) noexcept {
  return SaveImageToStream(image, stream, kind, options, error, kWhite);
}

bool CImageLibrary::SaveImageToFile(CImageInterface* image, const char16_t* path, int32_t kind, uintptr_t options,
                                    CXError* error, uint32_t background) noexcept {
  if (!image || !path) return false;
  if (kind == kSavePng && image->nKind() == kKindPng) {
    CFileStream file;
    if (!file.bOpen(path, GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_FLAG_RANDOM_ACCESS, nullptr)) {
      ReportWriteFailure(&file, error);
      return false;
    }
    return bSaveImagePixels(static_cast<CImage*>(image->pImage()), &file, error);
  }
  const uint32_t fill = nFillColour(kind, options, background);
  const std::vector<uint8_t> packed = RenderedImage(*image, &fill);
  return !packed.empty() && SaveDibToFile(packed.data(), path, kind, options, error);
}

bool CImageLibrary::SaveImageToFileOnWhite(CImageInterface* image, const char16_t* path, int32_t kind,
                                           uintptr_t options, CXError* error) noexcept {
  return SaveImageToFile(image, path, kind, options, error, kWhite);
}

bool CImageLibrary::SaveToBuffer(CImageInterface* image, int32_t kind, uintptr_t options,
                                 std::vector<uint8_t>* buffer, CXError* error) noexcept {
  CMemoryStream memory;
  return buffer && bOpenMemory(memory, error) && SaveImageToStreamDefault(image, &memory, kind, options, error) &&
         bCopyOut(memory, *buffer);
}

CImageInterface* CImageLibrary::pThumbnail(CImageInterface& image, const int32_t* size, uint32_t colour) noexcept {
  if (!size || size[0] <= 0 || size[1] <= 0 || uint64_t(size[0]) * uint64_t(size[1]) * 4 > images::kMaximumPixelBytes)
    return nullptr;
  Rect dest{}, clip{};
  int32_t owner1 = -1, owner2 = -1;
  image.GetDestRect(&dest);
  image.GetClipRectAndOwner(&clip, &owner1, &owner2);
  const Rect area{0, 0, size[0], size[1]};
  image.SetDestRect(&area);
  // The whole area is drawn, whatever the clip (a destination that is
  // already the area keeps it).
  image.SetClipRectOwnerless(&area);
  // System colour codes fill with their colour; the transparent codes fill nothing.
  const uint32_t fill = colours::nColourToRgb(colour);
  const std::vector<uint8_t> packed = RenderedImage(image, fill <= kWhite ? &fill : nullptr);
  image.SetDestRect(&dest);
  image.SetClipRect(&clip, owner1, owner2);
  CImageSettings* settings = packed.empty() ? nullptr : CreateSettings();
  CImageInterface* thumbnail = settings ? pImageFromDib(packed, settings, kSaveBmp, kThumbnailDepth) : nullptr;
  if (settings) settings->Release();
  if (thumbnail) thumbnail->SetDestRect(&area);
  return thumbnail;
}
