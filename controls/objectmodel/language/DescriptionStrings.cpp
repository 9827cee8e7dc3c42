/*
 * Reads texts out of a binary description stream. ReadDescStringItem checks the version, reads the
 * text (through ReadDescString when the item has an owner) and then uses the length word to step
 * over whatever else the record holds.
 */
#include "controls/objectmodel/language/DescriptionStrings.h"

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/language/ILanguageObject.h"

namespace {

constexpr uint32_t kWesternCodePage = 1252;
constexpr uint32_t kWesternFormat = 1;
constexpr int32_t kNewestItemVersion = 101;

}  // namespace

bool ReadDescString(ILanguageObject* object, DescriptionStream& stream, char16_t** text) noexcept {
  // With no object there is nobody to ask for a code page, so 1252 serves for later formats too.
  uint32_t codePage = stream.format == kWesternFormat || !object ? kWesternCodePage : object->nDescriptionCodePage();
  return stream.data.bReadHStr(text, kStringRecordOrAnsi, codePage);
}

bool ReadDescStringItem(DescriptionStream& stream, DescStringItem& item) noexcept {
  CBinaryStream& data = stream.data;
  if (data.nRemaining() < 4) return false;
  auto version = int32_t(data.ReadInt32());
  if (version < 1 || version > kNewestItemVersion) {
    SetPendingError(version <= 0 ? kErrDescriptionTooOld : kErrDescriptionTooNew, kDescriptionModuleName,
                    kDescriptionModuleNumber);
    return false;
  }
  bool read = item.owner ? ReadDescString(item.owner, stream, &item.text)
                         : data.bReadHStr(&item.text, kStringRecordOrAnsi, kWesternCodePage);
  if (!read || data.nRemaining() < 4) return false;
  uint32_t lengthAt = data.nPosition();
  uint32_t length = data.ReadInt32();
  if (length == 0) return true;
  // The length includes its own 4 bytes, so 1 to 3 is refused. Subtracting from the size avoids
  // the wrap that adding a huge length to `lengthAt` could cause.
  if (length < 4 || length > data.nSize() - lengthAt) return false;
  return data.bSetPosition(lengthAt + length);
}
