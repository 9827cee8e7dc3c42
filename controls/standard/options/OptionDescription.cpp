// The option's record inside its owner's: the caption, a version (older
// records hold the state in its place), the state, the check value, and
// what each version adds, the newest in an extension of known length.
#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/standard/options/CheckBox.h"
#include "controls/standard/options/Option.h"

namespace {

// A second word below this is the state of a record without version.
constexpr uint32_t kFirstVersionWord = 10;
constexpr int32_t kWithVisibility = 10, kWithThreeState = 11, kWithExtension = 12, kWithReservedWord = 13,
                  kWithTexts = 14;
constexpr uint32_t kNoOwnerSetting = 1;

}  // namespace

bool COption::WriteDescription(CBinaryStream& stream) noexcept {
  bool ok = bWriteDescText(stream, caption);
  for (int32_t word : {kWrittenVersion, state, checkValue, visible}) ok = stream.WriteInt32(uint32_t(word)) && ok;
  ok = bWriteDescText(stream, storedText) && stream.WriteInt32(uint32_t(threeState)) && ok;
  const uint32_t start = stream.nPosition();
  ok = stream.WriteInt32(0) && stream.WriteInt32(uint32_t(reservedWord)) && ok;
  ok = bWriteDescText(stream, descriptionText) && bWriteDescText(stream, imageName) && ok;
  const uint32_t setting = owner_ ? uint32_t(owner_->nGetOptionStyle()) : kNoOwnerSetting;
  ok = stream.WriteInt32(setting) && stream.WriteInt32(uint32_t(heightSetting)) && stream.WriteInt32(0) && ok;
  ok = bWriteDescText(stream, groups) && ok;
  return ok && bEndSizedRecord(stream, start);
}

void COption::ReadDescription(CBinaryStream& stream) noexcept {
  bReadDescText(stream, caption);
  const uint32_t word = stream.ReadInt32();
  int32_t version = 0;
  if (word < kFirstVersionWord) {
    state = int32_t(word);
  } else {
    version = int32_t(word);
    state = int32_t(stream.ReadInt32());
  }
  stream.ReadInt32();  // the check value: the owner's value decides
  if (version >= kWithVisibility) {
    visible = int32_t(stream.ReadInt32());
    bReadDescText(stream, storedText);
  }
  if (version >= kWithThreeState) threeState = int32_t(stream.ReadInt32());
  if (version < kWithExtension) return;
  const uint32_t start = stream.nPosition();
  const uint32_t length = stream.ReadInt32();
  if (version >= kWithReservedWord) reservedWord = int32_t(stream.ReadInt32());
  if (version >= kWithTexts) {
    bReadDescText(stream, descriptionText);
    bReadDescText(stream, imageName);
    stream.ReadInt32();
    heightSetting = int32_t(stream.ReadInt32());
    stream.ReadInt32();
    bReadDescText(stream, groups);
  }
  if (stream.bReadPastEnd() && !bHasPendingError()) SetPendingError(kErrRecordOverrun, stream.nSize() - start, length);
  if (!bHasPendingError()) EndRecord(stream, start, length);
}
