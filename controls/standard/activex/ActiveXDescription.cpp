// The hosted control's kind part after the common part of its description:
// a version, the control's name, its persisted state (a length and the
// bytes), a reserved word and a sized sub-record. Version 3 writers may end
// the part with the sub-record's length word in place of the reserved word.
#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/DescriptionRecords.h"
#include "controls/standard/activex/ActiveXField.h"

namespace {

constexpr uint32_t kEmptySubRecord = 4;

}  // namespace

bool CActiveXField::WriteKindDescription(CBinaryStream& stream) noexcept {
  bool ok = stream.WriteInt32(kWrittenVersion) && bWriteDescText(stream, controlName);
  ok = ok && stream.WriteInt32(uint32_t(persistedState_.size()));
  if (ok && !persistedState_.empty()) ok = stream.WriteBytes(persistedState_.data(), uint32_t(persistedState_.size()));
  return ok && stream.WriteInt32(0) && stream.WriteInt32(kEmptySubRecord);
}

void CActiveXField::ReadKindDescription(CBinaryStream& stream) noexcept {
  const uint32_t kindStart = stream.nPosition();
  int32_t version = 0;
  if (!bReadVersion(stream, kOldestVersion, kNewestVersion, &version)) return;
  bReadDescText(stream, controlName);
  const uint32_t length = stream.ReadInt32();
  if (length > stream.nRemaining()) {
    SetPendingError(kErrRecordOverrun, stream.nRemaining(), length);
    stream.bSetPosition(stream.nSize());
    return;
  }
  persistedState_.assign(stream.pData() + stream.nPosition(), stream.pData() + stream.nPosition() + length);
  stream.bSetPosition(stream.nPosition() + length);
  const bool ended = stream.ReadInt32() == kEmptySubRecord && version == 3;
  if (!ended) {
    const uint32_t start = stream.nPosition();
    EndRecord(stream, start, stream.ReadInt32());
  }
  // A part cut short leaves what it gave and the overrun error.
  if (stream.bReadPastEnd() && !bHasPendingError())
    SetPendingError(kErrRecordOverrun, stream.nSize() - kindStart, stream.nSize() - kindStart);
}
