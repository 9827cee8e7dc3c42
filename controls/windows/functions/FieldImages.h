#pragma once
// Pictures of fields and device contexts written to image files through
// the image component: the save format a call asks for, the extension a
// path without one receives, and the save of a bitmap.
#include <cstdint>
#include <string>

#include "platform/ui/Types.h"

class CXError;

// Formats of the image component's save: bitmap, JPEG, GIF, PNG.
inline constexpr int32_t kImageFormatBitmap = 1, kImageFormatJpeg = 2, kImageFormatGif = 3, kImageFormatPng = 8;

// What a save asks of the image component: the format, the depth the
// picture is rendered at and the option word handed over.
struct ImageSaveForm {
  int32_t format = kImageFormatBitmap;
  uint16_t bitsPerPixel = 32;
  uintptr_t option = 0;
};

// The form of a save from its type, format text ("JPG", "GIF", else
// bitmap; the first three characters, letter case ignored) and quality.
// A field's bitmap keeps 24 bits for types 2 and 256; a device context's
// (`forDeviceContext`) always gets 24 bits and option 0 but for type 16.
ImageSaveForm SaveFormOf(int32_t type, const char16_t* formatText, int32_t quality, bool forDeviceContext) noexcept;

// The path with the format's extension appended when it has none.
std::u16string WithImageExtension(const char16_t* path, int32_t format);

// Writes the bitmap to the path (the format's extension appended when the
// path has none) through the application's image component; its errors
// land in `error`. False when the component, the bitmap or the write fails.
bool bSaveBitmapFile(CXError* error, platform::ui::Hgdi bitmap, const char16_t* path, int32_t format,
                     uintptr_t option) noexcept;
// Writes the bitmap selected in the device context in the same way; false
// for a context without a bitmap.
bool bSaveDcBitmap(CXError* error, platform::ui::Hdc dc, const char16_t* path, int32_t format,
                   uintptr_t option) noexcept;
