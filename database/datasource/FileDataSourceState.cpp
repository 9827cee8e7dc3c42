// The state of a data file's source in a stream: the base state, then
// its open mode and working record.
#include <memory>

#include "common/binarystream/BinaryStream.h"
#include "database/datasource/FileDataSource.h"
#include "database/records/RecordBuffer.h"

namespace {

constexpr uint8_t kStateVersion = 2;
enum : uint32_t {
  kStateMode = 0x01,      // open mode, its follow mark and the record number
  kStateRecord = 0x02,    // the working record
  kStateNoMemos = 0x80,   // the record as it is, its memos not loaded
};
constexpr uint8_t kNoRecord = 0;

struct SRecordRelease {
  void operator()(CRecordBuffer* record) const noexcept { record->Release(); }
};

}  // namespace

bool CFileDataSource::WriteState(CBinaryStream& stream, uint32_t flags) {
  if (!stream.WriteByte(kStateVersion) || !stream.WriteInt32(flags) || !CDataSource::WriteState(stream, flags))
    return false;
  if ((flags & kStateMode) &&
      !(stream.WriteByte(uint8_t(m_nOpenMode)) && stream.WriteInt32(m_bModeFollowsFile) &&
        stream.WriteInt64(uint64_t(m_pRecordBuffer ? m_pRecordBuffer->llGetRecordNumber() : -1))))
    return false;
  if (!(flags & kStateRecord)) return true;
  if (!m_pRecordBuffer) return stream.WriteByte(kNoRecord);
  if (!(flags & kStateNoMemos)) LoadMemos(*m_pRecordBuffer);
  return m_pRecordBuffer->bWriteToStream(stream);
}

bool CFileDataSource::ReadState(CBinaryStream& stream) {
  if (stream.nRemaining() < 5 || stream.ReadByte() != kStateVersion) return false;
  const uint32_t flags = stream.ReadInt32();
  SBaseState base;
  if (!bReadBaseState(stream, &base) || base.flags != flags) return false;
  bool follows = m_bModeFollowsFile;
  int64_t number = -1;
  if (flags & kStateMode) {
    if (stream.nRemaining() < 13) return false;
    stream.ReadByte();  // the low byte alone cannot give the mode back
    follows = stream.ReadInt32() != 0;
    number = int64_t(stream.ReadInt64());
  }
  std::unique_ptr<CRecordBuffer, SRecordRelease> record;
  if (flags & kStateRecord) {
    if (stream.nRemaining() == 0) return false;
    if (stream.ReadByte() != kNoRecord) {
      if (!m_pRecordBuffer) return false;
      record.reset(m_pRecordBuffer->pClone(kCloneNumbers | kCloneData));
      // A record of another layout is refused: the items read it by
      // their places in this one.
      if (!record->bReadFromStream(stream) || record->nGetImageSize() != m_pRecordBuffer->nGetImageSize() ||
          record->nGetMemoSlotCount() != m_pRecordBuffer->nGetMemoSlotCount())
        return false;
    }
  }
  ApplyBaseState(base);
  m_bModeFollowsFile = follows;
  // The record taken over is the one the source read last too.
  if (record) {
    m_pRecordBuffer->CopyFrom(*record, kCloneMemos | kCloneNumbers | kCloneData);
    if (m_pReadImage) m_pReadImage->CopyFrom(*record, kCloneNumbers | kCloneData);
  } else if (flags & kStateMode) {
    for (CRecordBuffer* buffer : {m_pRecordBuffer, m_pReadImage})
      if (buffer) buffer->SetRecordNumber(number);
  }
  return true;
}
