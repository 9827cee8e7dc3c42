// A value given to a push button (read from its bound item): an image
// file name or a picture's bytes become its pictogram, any other value its
// caption.
#include <algorithm>
#include <string>

#include "common/files/PathHelpers.h"
#include "common/text/WideText.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/standard/button/Button.h"
#include "controls/standard/image/ImageObjects.h"

namespace {

// A value longer than this is never taken for a file name.
constexpr uint32_t kLongestNameValue = 520;

uint32_t nValueSize(CTypedValue& value) noexcept {
  uint32_t size = 0;
  return value.nGetContentSize(&size) == 0 ? size : 0;
}

}  // namespace

bool bIsImageFileName(const std::u16string& text) noexcept {
  if (text.size() > kPathChars || std::count(text.begin(), text.end(), u':') > 1) return false;
  char16_t extension[kPathBuffer] = {};
  SplitPath(text.c_str(), nullptr, nullptr, nullptr, extension);
  if (std::char_traits<char16_t>::length(extension) < 2) return false;
  for (const char16_t* project : {u".kvp", u".kpp", u".tlp"})
    if (nWideCompareNoCase(extension, project) == 0) return false;
  return true;
}

bool bIsPngBuffer(CTypedValue& value) noexcept {
  constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G'};
  const void* content = nullptr;
  if (value.nType() != kTypeBuffer || nValueSize(value) < 5 || value.nGetContentPtr(&content) != 0 || !content)
    return false;
  return std::equal(std::begin(kSignature), std::end(kSignature), static_cast<const uint8_t*>(content));
}

// A short value names a file; a PNG buffer, or a buffer too long for a
// name, holds the picture's bytes. `name` gets the file name used, or
// stays empty.
CImageInterface* CButton::pLoadImageFromValue(CTypedValue& value, ImageSize* size, std::u16string* name) noexcept {
  const bool png = bIsPngBuffer(value);
  const uint32_t bytes = nValueSize(value);
  CImageInterface* image = nullptr;
  if (!png && bytes <= kLongestNameValue && bIsImageFileName(TextOf(&value))) {
    *name = TextOf(&value);
    LoadImageFile(name->c_str(), &image, size, nullptr);
    if (image) return image;
    name->clear();
  }
  const void* content = nullptr;
  CApplication* application = pTheApplication();
  if ((png || (value.nType() == kTypeBuffer && bytes > kPathChars)) && application &&
      value.nGetContentPtr(&content) == 0 && content)
    application->bLoadImageBlockThroughModule(static_cast<const uint8_t*>(content), bytes, &image, size, nullptr);
  return image;
}

void CButton::AssignValue(CTypedValue* value) noexcept {
  ImageSize size;
  std::u16string name;
  if (CImageInterface* image = value ? pLoadImageFromValue(*value, &size, &name) : nullptr) {
    pszPictogramName = name;
    UsePictogram(image, size);
  } else {
    pszCaption = value ? TextOf(value) : std::u16string();
  }
  if (hWnd()) {
    InvalidateField(nullptr, 0);
    RepaintNow();
  }
}

void CButton::LoadPictogram() noexcept {
  CImageInterface* image = nullptr;
  ImageSize size;
  if (!pszPictogramName.empty()) LoadImageFile(pszPictogramName.c_str(), &image, &size, nullptr);
  UsePictogram(image, size);
}

void CButton::UsePictogram(CImageInterface* image, const ImageSize& size) noexcept {
  ReleaseImageObject(pictogram_);
  pictogram_ = image;
  pictogramSize_ = image ? size : ImageSize{};
}

int32_t CButton::nGetPictogramWidth() const noexcept {
  return pictogram_ ? pictogramSize_.width / std::max(nPictogramStates, 1) : 0;
}
