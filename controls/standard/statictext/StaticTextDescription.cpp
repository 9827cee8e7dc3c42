// The static text's own record after the common part of its description:
// a length, a version, the caption text option and its display mode with
// its mask and storage format; newer records are read by their length.
#include <algorithm>

#include "common/binarystream/BinaryStream.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/standard/statictext/StaticText.h"

namespace {

constexpr int32_t kOldestVersion = 1;
constexpr uint32_t kMaskNumber = 1, kMaskText = 0;
// Extra-block kinds followed by a word and a sized block.
constexpr uint32_t kExtraBlockA = 2, kExtraBlockB = 3;
constexpr uint32_t kExtraBlockLengthBytes = 4;

bool bIsIntegerType(uint8_t type) { return type >= kTypeUInt8 && type <= kTypeInt32Alias; }

// Writes a kind word and then the mask itself: 1 and a number for integer types, 0 and a text for
// all others. ReadMask takes the same form back and reads any kind but 1 as text.
bool bWriteMask(CBinaryStream& stream, const CTypedValue& mask) {
  if (bIsIntegerType(mask.nLowType())) {
    int32_t number = 0;
    mask.nGetInt32(&number);
    return stream.WriteInt32(kMaskNumber) && stream.WriteInt32(uint32_t(number));
  }
  CTypedValue copy(mask);
  const char16_t* text = nullptr;
  // A mask that yields no text is written as an empty one, so the record keeps its layout.
  const std::u16string value = copy.nGetTextW(&text) == 0 && text ? text : u"";
  return stream.WriteInt32(kMaskText) && bWriteDescText(stream, value);
}

void ReadMask(CBinaryStream& stream, CTypedValue& mask) {
  if (stream.ReadInt32() == kMaskNumber) {
    mask.SetInt32(int32_t(stream.ReadInt32()));
    return;
  }
  std::u16string text;
  bReadDescText(stream, text);
  mask.SetString(text.c_str());
}

// Skips a sized block whose length counts its own word.
void SkipExtraBlock(CBinaryStream& stream) {
  stream.ReadInt32();
  const uint32_t length = stream.ReadInt32();
  // The position is already past the length word, so its 4 bytes come off again: a length of 12
  // read at 100 leaves the position at 104 and the end at 112. The sum is made in 64 bits so that
  // a huge length cannot wrap round and pass the size test.
  const uint64_t end = uint64_t(stream.nPosition()) + length - kExtraBlockLengthBytes;
  if (length < kExtraBlockLengthBytes || end > stream.nSize()) {
    SetPendingError(kErrRecordOverrun, stream.nRemaining(), length);
    stream.bSetPosition(stream.nSize());
    return;
  }
  stream.bSetPosition(uint32_t(end));
}

}  // namespace

bool CStatic::bWriteDescription(CBinaryStream& stream) noexcept {
  if (!bWriteCommonPart(stream)) return false;
  // The record starts at its length word, written as 0 here; bEndSizedRecord receives this
  // position once the whole record is out.
  const uint32_t start = stream.nPosition();
  bool ok = stream.WriteInt32(0) && stream.WriteInt32(kWrittenVersion);
  // The words follow the order of ReadOwnRecord: one it skips, an extra-block kind of 0 for none,
  // the two for versions above 2 and 3, the caption option and the mask flag. Each word is written
  // even after a failure, since the write stands before "&& ok".
  for (uint32_t word : {0u, 0u, 0u, 0u, nCaptionTextOption, bHasMask() ? 1u : 0u}) ok = stream.WriteInt32(word) && ok;
  if (bHasMask()) {
    ok = stream.WriteInt32(uint32_t(nDisplayMode)) && bWriteMask(stream, DisplayMask()) && ok;
    ok = stream.WriteInt32(bStoredFormat) && bWriteDescText(stream, storageFormat_) && ok;
  }
  // These are the two closing words that a record of version 9 has for the reader.
  ok = stream.WriteInt32(0) && stream.WriteInt32(0) && ok;
  return ok && bEndSizedRecord(stream, start);
}

void CStatic::ReadDescription(CBinaryStream& stream) noexcept {
  const uint32_t commonAt = stream.nPosition();
  const int32_t commonVersion = int32_t(stream.ReadInt32());
  // The common version is only peeked at: the position goes back so that ReadCommonPart reads it
  // again as its own first word.
  stream.bSetPosition(commonAt);
  ReadCommonPart(stream);
  if (bHasPendingError()) return;
  bTabStop = 0;
  loadedCaption_ = pszCaption;
  if (commonVersion >= kFirstCommonWithRecord) ReadOwnRecord(stream);
}

void CStatic::ReadOwnRecord(CBinaryStream& stream) noexcept {
  const uint32_t start = stream.nPosition();
  const uint32_t length = stream.ReadInt32();
  int32_t version = 0;
  if (!bReadVersion(stream, kOldestVersion, kNewestVersion, &version)) {
    // With a version out of range the record is passed over by its length, counted from the length
    // word and limited to the stream's end.
    stream.bSetPosition(uint32_t(std::min<uint64_t>(uint64_t(start) + length, stream.nSize())));
    return;
  }
  stream.ReadInt32();
  const uint32_t extraKind = stream.ReadInt32();
  if (extraKind == kExtraBlockA || extraKind == kExtraBlockB) SkipExtraBlock(stream);
  if (version > 2) stream.ReadInt32();
  if (version > 3) stream.ReadInt32();
  if (version > 4) nCaptionTextOption = stream.ReadInt32();
  // Later versions only added words, so each test admits those the record has: version 6 has the
  // mask but no storage format, version 7 adds the format, version 8 one closing word and version
  // 9 both.
  if (version > 5 && stream.ReadInt32() != 0) {
    const int32_t mode = int32_t(stream.ReadInt32());
    // An unknown mode falls back to kNone, and it is settled before bApplyMask, which builds the
    // mask for that mode.
    nDisplayMode = mode >= kNone && mode <= kDuration ? mode : kNone;
    CTypedValue mask;
    ReadMask(stream, mask);
    bStoredFormat = stream.ReadInt32();
    std::u16string format;
    if (version > 6) bReadDescText(stream, format);
    if (!bHasPendingError()) bApplyMask(mask);
    storageFormat_ = bStorageFormatApplies() ? format : u"";
  }
  if (version > 8) stream.ReadInt32();
  if (version > 7) stream.ReadInt32();
  if (stream.bReadPastEnd() && !bHasPendingError()) SetPendingError(kErrRecordOverrun, stream.nSize() - start, length);
  if (!bHasPendingError()) EndRecord(stream, start, length);
}
