// Copies of record buffers through a clone map, and the query nodes'
// record buffer with its two values of its own.
#include "common/binarystream/BinaryStream.h"
#include "database/foundation/CloneMap.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordMemo.h"

// Takes over the data size but not the image, so the image must be brought to that size
// afterwards, as CloneFrom does.
void CRecordBuffer::CloneBaseFrom(const CRecordBuffer& source, CCloneMap& map) {
  m_recordNumber = source.m_recordNumber;
  m_storedPosition = source.m_storedPosition;
  m_file = source.m_file;
  m_dataSize = source.m_dataSize;
  // The slots are raw bytes, so the memos must be released before the array is emptied, or their
  // uses would be lost.
  ReleaseAllMemos();
  m_memos.SetSize(0);
  for (uint32_t slot = 0; slot < source.m_memos.nCount(); ++slot) {
    m_memos.ElementAtGrow(slot);
    *pSlotFlags(slot) = *source.pSlotFlags(slot);
    const IRecordMemo* memo = source.pMemoAt(slot);
    if (!memo) continue;
    void* known = nullptr;
    IRecordMemo* clone = nullptr;
    // When two slots share source memo M, the first makes clone C and the second finds C in the
    // map, so the sharing survives the copy.
    if (map.bFind(memo, &known)) {
      clone = static_cast<IRecordMemo*>(known);
      // Each slot releases its own use later, so a shared clone needs one more use for every
      // further slot.
      clone->AddRef();
    } else {
      clone = memo->pClone(true);
      if (!clone) continue;
      map.Add(memo, clone);
    }
    SetMemoAt(slot, clone);
  }
}

// Unlike CopyFrom, this takes on the source's sizes, so the two records may differ in shape
// beforehand.
void CRecordBuffer::CloneFrom(const CRecordBuffer& source, CCloneMap& map) {
  CloneBaseFrom(source, map);
  m_headerLength = source.m_headerLength;
  m_itemCount = source.m_itemCount;
  m_image = source.m_image;
  // The value 1 is the stale bit. Keys cached here were built from the previous image and must not
  // be served again.
  m_stale.assign(source.m_stale.size(), 1);
}

void CNodeRecordBuffer::SetNodeValues(int64_t value, uint32_t word) noexcept {
  m_nodeValue = value;
  m_nodeWord = word;
}

// A plain record buffer has no node values; the present ones are then kept.
void CNodeRecordBuffer::TakeNodeValues(const CRecordBuffer& other) noexcept {
  if (const auto* node = dynamic_cast<const CNodeRecordBuffer*>(&other)) SetNodeValues(node->m_nodeValue, node->m_nodeWord);
}

CRecordBuffer* CNodeRecordBuffer::pClone(uint32_t flags) const {
  // Creates the derived type, so cloning through a base pointer keeps the node values.
  auto* clone = new CNodeRecordBuffer(nGetDataSize(), nGetItemCount(), nGetCachedCount(), pFile());
  try {
    clone->CopyFrom(*this, flags);
  } catch (...) {
    clone->Release();
    throw;
  }
  return clone;
}

void CNodeRecordBuffer::CopyFrom(const CRecordBuffer& other, uint32_t flags) {
  // Runs first because it throws on a size mismatch, leaving the node values unchanged. The flags
  // do not affect those values, which are copied in any case.
  CRecordBuffer::CopyFrom(other, flags);
  TakeNodeValues(other);
}

void CNodeRecordBuffer::CloneFrom(const CRecordBuffer& source, CCloneMap& map) {
  CRecordBuffer::CloneFrom(source, map);
  TakeNodeValues(source);
}

bool CNodeRecordBuffer::bWriteNodeValues(CBinaryStream& stream) const {
  return stream.WriteInt64(uint64_t(m_nodeValue)) && stream.WriteInt32(m_nodeWord);
}

bool CNodeRecordBuffer::bReadNodeValues(CBinaryStream& stream) {
  // 8 bytes for the value and 4 for the word; with fewer left, neither member is changed.
  if (stream.nRemaining() < 12) return false;
  m_nodeValue = int64_t(stream.ReadInt64());
  m_nodeWord = stream.ReadInt32();
  return true;
}

bool CNodeRecordBuffer::bWriteToStream(CBinaryStream& stream) const {
  // Two tags in a row: the node's 4, then the 3 that the base form writes itself. The qualified
  // call avoids virtual dispatch, which would re-enter this method.
  return stream.WriteByte(kNodeStreamTag) && CRecordBuffer::bWriteToStream(stream) && bWriteNodeValues(stream);
}

// A false from the node values comes after the buffer part has been read, so the object may then
// be partly updated.
bool CNodeRecordBuffer::bReadFromStream(CBinaryStream& stream) {
  // The caller consumed the node's tag; the buffer's own tag follows.
  return stream.nRemaining() > 0 && stream.ReadByte() == kRecordStreamTag && CRecordBuffer::bReadFromStream(stream) &&
         bReadNodeValues(stream);
}

bool CNodeRecordBuffer::bWriteToMessage(CBinaryStream& stream) const {
  return stream.WriteByte(kNodeMessageTag) && CRecordBuffer::bWriteToMessage(stream) && bWriteNodeValues(stream);
}

// As with the stream form, the caller has already read tag 38, and the base's tag 37 is consumed
// here.
bool CNodeRecordBuffer::bReadFromMessage(CBinaryStream& stream, uint32_t flags) {
  return stream.nRemaining() > 0 && stream.ReadByte() == kRecordMessageTag &&
         CRecordBuffer::bReadFromMessage(stream, flags) && bReadNodeValues(stream);
}
