#include "controls/windows/functions/FieldImages.h"

#include <cstring>
#include <new>
#include <vector>

#include "common/component/ImageInterfaces.h"
#include "common/files/PathHelpers.h"
#include "controls/objectmodel/application/Application.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/RasterOps.h"

namespace gdi = platform::gdi;

namespace {

// Whether the text starts with the three upper-case letters, letter case
// ignored.
bool bStartsWith(const char16_t* text, const char16_t (&word)[4]) noexcept {
  for (int i = 0; i < 3; ++i)
    if (text[i] != word[i] && text[i] != char16_t(word[i] + u'a' - u'A')) return false;
  return true;
}

}  // namespace

ImageSaveForm SaveFormOf(int32_t type, const char16_t* formatText, int32_t quality, bool forDeviceContext) noexcept {
  ImageSaveForm form;
  const char16_t* text = formatText ? formatText : u"";
  if (bStartsWith(text, u"JPG"))
    form.format = kImageFormatJpeg;
  else if (bStartsWith(text, u"GIF"))
    form.format = kImageFormatGif;
  if (form.format != kImageFormatBitmap) {
    form.bitsPerPixel = 24;
    form.option = uintptr_t(uint32_t(quality));
    return form;
  }
  if (forDeviceContext || type == 2 || type == 256 || type == 16) form.bitsPerPixel = 24;
  if (type == 16) form.option = 4;
  return form;
}

std::u16string WithImageExtension(const char16_t* path, int32_t format) {
  std::u16string result = path ? path : u"";
  char16_t extension[kPathBuffer] = {};
  SplitPath(result.c_str(), nullptr, nullptr, nullptr, extension);
  if (extension[0]) return result;
  switch (format) {
    case kImageFormatBitmap: return result + u".bmp";
    case kImageFormatJpeg: case 101: return result + u".jpg";
    case kImageFormatGif: case 100: return result + u".gif";
    case kImageFormatPng: return result + u".png";
    default: return result;
  }
}

namespace {

// The bitmap a memory DC holds before one is selected into it: none.
gdi::Hgdi hStockBitmap() noexcept {
  const gdi::Hdc probe = gdi::CreateMemoryDc(0);
  const gdi::Hgdi stock = probe ? gdi::CurrentObject(probe, gdi::OBJ_BITMAP) : 0;
  if (probe) gdi::DeleteDc(probe);
  return stock;
}

gdi::BitmapRecord RecordOf(gdi::Hgdi bitmap) noexcept {
  gdi::BitmapRecord record{};
  if (!bitmap || gdi::ObjectInfo(bitmap, sizeof record, &record) != sizeof record) return {};
  return record;
}

// What the source DC shows at (0, 0), the bitmap's size, as a packed
// bitmap (header, then rows bottom-up) of 24 or 32 bits; empty when it
// cannot be read.
std::vector<uint8_t> PackedPixels(gdi::Hdc source, const gdi::BitmapRecord& record) {
  if (record.width <= 0 || record.height <= 0) return {};
  gdi::BitmapInfo info{};
  info.header = {sizeof(gdi::BitmapInfoHeader), record.width, record.height, 1,
                 uint16_t(record.bitsPixel == 24 ? 24 : 32), gdi::BI_RGB, 0, 0, 0, 0, 0};
  const size_t rowBytes = (size_t(record.width) * info.header.bitCount + 31) / 32 * 4;
  const size_t imageBytes = rowBytes * size_t(record.height);
  std::vector<uint8_t> packed;
  void* bits = nullptr;
  const gdi::Hgdi copy = gdi::CreateDibSection(0, &info, gdi::DIB_RGB_COLORS, &bits);
  const gdi::Hdc target = copy && bits ? gdi::CreateMemoryDc(0) : 0;
  const gdi::Hgdi before = target ? gdi::SelectObject(target, copy) : 0;
  if (before && gdi::Blit(target, 0, 0, record.width, record.height, source, 0, 0, gdi::SRCCOPY)) {
    packed.resize(sizeof info.header + imageBytes);
    std::memcpy(packed.data(), &info.header, sizeof info.header);
    std::memcpy(packed.data() + sizeof info.header, bits, imageBytes);
  }
  if (before) gdi::SelectObject(target, before);
  if (target) gdi::DeleteDc(target);
  if (copy) gdi::DeleteObject(copy);
  return packed;
}

std::vector<uint8_t> PackedBitmap(gdi::Hgdi bitmap) {
  const gdi::BitmapRecord record = RecordOf(bitmap);
  const gdi::Hdc source = record.width > 0 ? gdi::CreateMemoryDc(0) : 0;
  const gdi::Hgdi before = source ? gdi::SelectObject(source, bitmap) : 0;
  std::vector<uint8_t> packed = before ? PackedPixels(source, record) : std::vector<uint8_t>{};
  if (before) gdi::SelectObject(source, before);
  if (source) gdi::DeleteDc(source);
  return packed;
}

bool bSavePacked(CXError* error, const std::vector<uint8_t>& packed, const char16_t* path, int32_t format,
                 uintptr_t option) {
  CApplication* application = pTheApplication();
  CImageFactory* factory = application ? application->pImageFactory() : nullptr;
  if (!factory || packed.empty()) return false;
  const std::u16string target = WithImageExtension(path, format);
  return factory->SaveDibToFile(packed.data(), target.c_str(), format, option, error);
}

}  // namespace

bool bSaveBitmapFile(CXError* error, platform::ui::Hgdi bitmap, const char16_t* path, int32_t format,
                     uintptr_t option) noexcept {
  try {
    return bSavePacked(error, PackedBitmap(bitmap), path, format, option);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool bSaveDcBitmap(CXError* error, platform::ui::Hdc dc, const char16_t* path, int32_t format,
                   uintptr_t option) noexcept {
  try {
    const gdi::Hgdi bitmap = gdi::CurrentObject(dc, gdi::OBJ_BITMAP);
    if (!bitmap || bitmap == hStockBitmap()) return false;
    const gdi::BitmapRecord record = RecordOf(bitmap);
    return bSavePacked(error, PackedPixels(dc, record), path, format, option);
  } catch (const std::bad_alloc&) {
    return false;
  }
}
