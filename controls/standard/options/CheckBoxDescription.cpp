// The check box's record after the common part of the field: a version,
// the columns and options (each option's own record), the three-state
// switch stored negated, then what each version adds, from version 4 in
// an extension of known length.
#include <algorithm>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/standard/options/CheckBox.h"
#include "controls/standard/options/Option.h"

namespace {

// Each names the first version that holds its words, except kLastWithoutThreeState, the last
// version whose three-state word is read but overridden.
constexpr int32_t kWithSpreadRow = 3, kWithExtension = 4, kWithAlignment = 5, kWithReserved = 6,
                  kLastWithoutThreeState = 7, kWithWord8 = 8, kWithSecondRect = 9, kWithReserved3 = 10,
                  kWithSpreadRows = 11, kWithOptionStyle = 12, kWithSkipHidden = 13;
// The fewest bytes an option's record takes: its state and check value.
constexpr uint32_t kSmallestOptionRecord = 8;
// Written as a fixed word and discarded on reading.
constexpr uint32_t kWord8 = 1;

}  // namespace

bool CCheckBox::WriteKindDescription(CBinaryStream& stream) noexcept {
  bool ok = stream.WriteInt32(kWrittenVersion) && stream.WriteInt32(uint32_t(std::max(columnCount, 1))) &&
            stream.WriteInt32(uint32_t(nOptionCount()));
  // The option is written before ok is tested, so one failure does not keep the later options from
  // being written.
  for (COption* option : options_) ok = option->WriteDescription(stream) && ok;
  ok = bWriteDescText(stream, u"") && stream.WriteInt32(threeState ? 0 : 1) &&
       stream.WriteInt32(uint32_t(spreadSingleRow)) && ok;
  // The extension starts at its own length word, written as 0 here; bEndSizedRecord gets this
  // position once the words are out.
  const uint32_t start = stream.nPosition();
  ok = stream.WriteInt32(0) && ok;
  // ReadOwnRecord takes these words by position, so their order must match its order.
  for (int32_t word : {alignColumns, reserved1, reserved2, int32_t(kWord8), useSecondRect, valueByText, reserved3,
                       spreadRows, reserved4, optionStyle, skipHidden})
    ok = stream.WriteInt32(uint32_t(word)) && ok;
  return ok && bEndSizedRecord(stream, start);
}

void CCheckBox::ReadKindDescription(CBinaryStream& stream) noexcept {
  ReadOwnRecord(stream);
  // Catches an overrun in records that return before the extension's own check; an error already
  // pending is kept.
  if (stream.bReadPastEnd() && !bHasPendingError()) SetPendingError(kErrRecordOverrun, stream.nSize(), 0);
}

void CCheckBox::ReadOwnRecord(CBinaryStream& stream) noexcept {
  int32_t version = 0;
  if (!bReadVersionOrSkip(stream, kOldestVersion, kNewestVersion, &version)) return;
  descriptionVersion = version;
  columnCount = std::max(int32_t(stream.ReadInt32()), 1);
  const int32_t count = int32_t(stream.ReadInt32());
  // Bounds the count before any option is made: with 40 bytes left, at most 5 options are
  // accepted.
  if (count < 0 || uint32_t(count) > stream.nRemaining() / kSmallestOptionRecord) {
    SetPendingError(kErrRecordOverrun, stream.nRemaining(), uint32_t(count));
    return;
  }
  // Two options in three columns become two columns; a count of 0 leaves the columns as read.
  if (count > 0 && count < columnCount) columnCount = count;
  SetOptionCount(count);
  for (COption* option : options_) {
    option->ReadDescription(stream);
    if (bHasPendingError()) return;
  }
  std::u16string dropped;
  bReadDescText(stream, dropped);
  SetThreeState(stream.ReadInt32() == 0);
  if (version >= kWithSpreadRow) spreadSingleRow = int32_t(stream.ReadInt32());
  // These versions store no alignColumns: six options in two columns turn it off, two options in
  // two columns leave it as it was.
  if (version < kWithAlignment && nOptionCount() > columnCount) alignColumns = 0;
  // The word was still read above, to keep the stream in step.
  if (version <= kLastWithoutThreeState) SetThreeState(false);
  // Older records get 0 here, not the member defaults of 1, so this must precede the return for
  // versions 2 and 3.
  optionStyle = 0;
  skipHidden = 0;
  if (version < kWithExtension) return;
  const uint32_t start = stream.nPosition();
  const uint32_t length = stream.ReadInt32();
  if (version >= kWithAlignment) alignColumns = int32_t(stream.ReadInt32());
  if (version >= kWithReserved) {
    reserved1 = int32_t(stream.ReadInt32());
    reserved2 = int32_t(stream.ReadInt32());
  }
  if (version >= kWithWord8) stream.ReadInt32();
  if (version >= kWithSecondRect) {
    useSecondRect = int32_t(stream.ReadInt32());
    valueByText = int32_t(stream.ReadInt32());
  }
  if (version >= kWithReserved3) reserved3 = int32_t(stream.ReadInt32());
  if (version >= kWithSpreadRows) {
    spreadRows = int32_t(stream.ReadInt32());
    reserved4 = int32_t(stream.ReadInt32());
  }
  if (version >= kWithOptionStyle) optionStyle = int32_t(stream.ReadInt32());
  if (version >= kWithSkipHidden) skipHidden = int32_t(stream.ReadInt32());
  if (stream.bReadPastEnd() && !bHasPendingError()) SetPendingError(kErrRecordOverrun, stream.nSize() - start, length);
  // Versions 14 to 104 pass the same tests as 13; start and length, not the words read, tell where
  // the extension ends.
  if (!bHasPendingError()) EndRecord(stream, start, length);
}
