// The image library's load of an image another component describes in a
// record: by path, from the record's data block or from its named source.
#include <cstring>

#include "common/component/ImageInterfaces.h"
#include "images/component/ImageModule.h"
#include "images/image/Image.h"
#include "images/library/ImageLibrary.h"

namespace {

constexpr int32_t kNoSize = -1;

}  // namespace

// The first source that applies wins: the path flag is tested before the data flag, and the named
// source is used only when neither is set.
CImageInterface* CImageLibrary::LoadFromRecordI(const ImageRecord* record, CImageKeyObject* key,
                                                CXError* error) noexcept {
  if (!record) return nullptr;
  if (record->flags & kImageRecordByPath) return LoadFromFileByKeyI(record->path, key, error);
  // Settings are asked for only past the path branch, which hands the key on instead; without a
  // key they stay null.
  CImageSettings* settings =
      key ? key->pSettingsFor(reinterpret_cast<uintptr_t>(record), reinterpret_cast<uintptr_t>(key),
                              reinterpret_cast<uintptr_t>(error))
          : nullptr;
  CImage* image = nullptr;
  if (record->flags & kImageRecordFromData) {
    if (!record->data) return nullptr;
    uint32_t length = 0;
    // The block's length sits in the four bytes just before its data; memcpy reads it whatever its
    // alignment.
    std::memcpy(&length, record->data - sizeof length, sizeof length);
    image = pReadImage(record->data, length, kLoadModeMemory, false, error, u"");
  } else if (!record->source) {
    return nullptr;
  } else if ((record->width & record->height) != kNoSize) {
    // The AND equals -1 only when both sides are -1: -1 and 100 give 100, so one given side is
    // enough to be refused.
    RecordImageError(error, kErrorElementNotSized);
    return nullptr;
  } else {
    image = pLoadFromNamedSource(record->source, record->name, record->secondName, error);
  }
  if (image) image->ShareSettings(settings);
  return InterfaceOf(image);
}
