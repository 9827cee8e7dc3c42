// A record buffer's stored records (read at a position of the data file,
// checked and repaired) and its two serialised forms.
#include <algorithm>
#include <cstring>

#include "common/binarystream/BinaryStream.h"
#include "common/streams/StreamProxy.h"
#include "database/descriptions/FileDescription.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordMemo.h"

namespace {

// The free chain's link is a 64-bit record number, so it takes eight bytes of a record's data.
constexpr uint32_t kChainBytes = 8;
// An empty slot in the stream form is this byte followed by its flag byte; in the message form the
// byte stands alone.
constexpr uint8_t kEmptyMemo = 0;
constexpr uint8_t kMessageMemo = 2;
// The largest image a serialised form may announce.
constexpr uint32_t kLargestImage = 1u << 26;

// Flags 80 and 40 exclude each other, and flag 10 may stand with neither of them.
bool bInconsistent(uint8_t flags) noexcept {
  const bool both = (flags & kRecordFlag80) && (flags & kRecordFlag40);
  const bool tenWithOther = (flags & kRecordFlag10) && (flags & (kRecordFlag80 | kRecordFlag40));
  return both || tenWithOther;
}

}  // namespace

// The position is stored and the converted values go stale before the read, so both hold even when
// it fails. A short read counts as a failure. A file that does not manage nulls gets all its bits
// set, so whatever the stored bits say has no effect.
bool CRecordBuffer::ReadAt(CStreamProxy& stream, int64_t position, const CFileDescription& description) {
  m_storedPosition = position;
  MarkAllConvertedStale();
  uint32_t read = 0;
  const uint32_t size = nGetImageSize();
  if (!stream.bReadAt(position, m_image.data(), size, &read) || read != size) return false;
  if (!description.bManagesNulls()) SetAllBits();
  return true;
}

// With contradictory flags the call fails unless repair or force is given: repair alone turns the
// record into a free one, while force keeps the header and lets the lines below settle the flags.
// The record number must be set beforehand, because ReadAt stores only the position and the chain
// takes the number.
bool CRecordBuffer::ReadCheckAndChain(CStreamProxy& stream, int64_t position, int64_t* chainHead, bool repair,
                                      bool force, const CFileDescription& description) {
  if (!ReadAt(stream, position, description)) return false;
  uint8_t& flags = Header()[0];
  bool repaired = false;
  if (bInconsistent(flags)) {
    if (!repair && !force) return false;
    if (repair && !force) {
      // Only the fixed part of the header is cleared, not the item bits after it. The flags are
      // the header's first byte, so flag 80 has to be set after the clearing.
      std::memset(Header(), 0, kRecordHeaderSize);
      flags = kRecordFlag80;
    }
    repaired = true;
  }
  // Flag 20 goes from the image in memory; the file sees this only if one of the writes below
  // takes place.
  flags &= uint8_t(~kRecordFlag20);
  // Flag 40 wins over 80, and either wins over 10: with all three set only 40 remains, with 80 and
  // 10 only 80.
  if ((flags & kRecordFlag80) && (flags & kRecordFlag40)) flags &= uint8_t(~kRecordFlag80);
  if ((flags & kRecordFlag10) && (flags & (kRecordFlag80 | kRecordFlag40))) flags &= uint8_t(~kRecordFlag10);
  uint32_t written = 0;
  if ((flags & kRecordFlag80) && !(flags & kRecordFlag20) && chainHead) {
    // A free record joins the chain: its first data bytes take the old
    // head, the head becomes this record.
    uint8_t head[kChainBytes];
    // The old head is stored low byte first on any machine: head 258 becomes 2, 1 and six zeros.
    for (uint32_t i = 0; i < kChainBytes; ++i) head[i] = uint8_t(uint64_t(*chainHead) >> (8 * i));
    *chainHead = m_recordNumber;
    // The copy stops at the end of the data, so a record shorter than the link is not overrun.
    std::memcpy(Data(), head, std::min(kChainBytes, m_dataSize));
    flags = uint8_t((flags & ~kRecordFlag40) | kRecordFlag80);
    // Chaining changes header and data, so the whole image is written; a repair without chaining
    // needs the header alone.
    return stream.bWriteAt(position, m_image.data(), nGetImageSize(), &written) && written == nGetImageSize();
  }
  if (repaired) return stream.bWriteAt(position, m_image.data(), m_headerLength, &written) && written == m_headerLength;
  return true;
}

// The leading tag is for whoever picks the reader: bReadFromStream starts at the data size and
// expects the tag to be consumed already. Otherwise the order of fields here must match that
// method and bReadImage exactly. The first failed write stops the rest.
bool CRecordBuffer::bWriteToStream(CBinaryStream& stream) const {
  bool ok = stream.WriteByte(kRecordStreamTag) && stream.WriteInt32(m_dataSize) &&
            stream.WriteInt64(uint64_t(m_recordNumber)) && stream.WriteInt32(m_memos.nCount());
  for (uint32_t slot = 0; ok && slot < m_memos.nCount(); ++slot) {
    const IRecordMemo* memo = pMemoAt(slot);
    ok = (memo ? memo->bWriteToStream(stream) : stream.WriteByte(0)) && stream.WriteByte(*pSlotFlags(slot));
  }
  return ok && stream.WriteInt32(m_headerLength) && stream.WriteInt32(m_itemCount) &&
         stream.WriteInt32(uint32_t(m_stale.size())) && stream.WriteBytes(m_image.data(), uint32_t(m_image.size()));
}

// Shared end of both readers. Everything is checked and read into a local image first, so on
// failure the record keeps its former image and sizes.
bool CRecordBuffer::bReadImage(CBinaryStream& stream, uint32_t dataSize) {
  if (stream.nRemaining() < 12) return false;
  const uint32_t headerLength = stream.ReadInt32();
  const uint32_t itemCount = stream.ReadInt32();
  const uint32_t cached = stream.ReadInt32();
  // The header must be exactly the fixed part plus one bit per item in whole bytes: 9 items need 2
  // bytes. The sum with the data size is taken in 64 bits so that it cannot wrap, and comparing it
  // with the bytes left keeps a false size from causing a large allocation.
  const bool sound = headerLength == kRecordHeaderSize + (itemCount + 7) / 8 && dataSize >= kMinimumDataSize &&
                     dataSize <= kLargestImage && itemCount <= kLargestImage && cached <= kLargestImage &&
                     uint64_t(headerLength) + dataSize <= stream.nRemaining();
  if (!sound) return false;
  std::vector<uint8_t> image(size_t(headerLength) + dataSize);
  if (!stream.ReadBytes(image.data(), uint32_t(image.size()))) return false;
  m_image.swap(image);
  m_dataSize = dataSize;
  m_headerLength = headerLength;
  m_itemCount = itemCount;
  // Each cached conversion starts out stale, since the image under it is new.
  m_stale.assign(cached, 1);
  return true;
}

// The old memos are released before anything is checked, so a false return leaves the record
// without them and perhaps with some of the new ones. The record number changes only after the
// image has been accepted.
bool CRecordBuffer::bReadFromStream(CBinaryStream& stream) {
  ReleaseAllMemos();
  m_memos.SetSize(0);
  if (stream.nRemaining() < 16) return false;
  const uint32_t dataSize = stream.ReadInt32();
  const int64_t number = int64_t(stream.ReadInt64());
  const uint32_t slots = stream.ReadInt32();
  // This bounds the loop before any slot is made: 20 bytes left allow at most 10 slots.
  if (slots > stream.nRemaining() / 2) return false;  // each slot at least 2 bytes
  for (uint32_t slot = 0; slot < slots; ++slot) {
    IRecordMemo* memo = nullptr;
    if (stream.nRemaining() == 0) return false;
    const uint32_t at = stream.nPosition();
    if (stream.ReadByte() != kEmptyMemo) {
      // The byte just read belongs to the memo's own stored form, so the position goes back for
      // pReadMemo to see it.
      stream.bSetPosition(at);
      memo = m_file ? m_file->pReadMemo(stream) : nullptr;
      if (!memo) return false;
    }
    // An empty slot is created too, because its flag byte needs a place.
    m_memos.ElementAtGrow(slot);
    if (memo) SetMemoAt(slot, memo);
    if (stream.nRemaining() == 0) return false;
    *pSlotFlags(slot) = stream.ReadByte();
  }
  if (!bReadImage(stream, dataSize)) return false;
  m_recordNumber = number;
  MarkAllConvertedStale();
  return true;
}

// This form carries no memo slots: the header length follows the record number directly. It must
// therefore be read without kMessageWithMemos, which would take that length for a slot count.
bool CRecordBuffer::bWriteToMessage(CBinaryStream& stream) const {
  return stream.WriteByte(kRecordMessageTag) && stream.WriteInt32(m_dataSize) &&
         stream.WriteInt64(uint64_t(m_recordNumber)) && stream.WriteInt32(m_headerLength) &&
         stream.WriteInt32(m_itemCount) && stream.WriteInt32(uint32_t(m_stale.size())) &&
         stream.WriteBytes(m_image.data(), uint32_t(m_image.size()));
}

// Unless the flags ask for a release, memos already held stay in the slots that the message leaves
// empty or does not mention. As in the stream form, the tag must have been consumed before.
bool CRecordBuffer::bReadFromMessage(CBinaryStream& stream, uint32_t flags) {
  if (flags & kMessageReleaseMemos) {
    ReleaseAllMemos();
    m_memos.SetSize(0);
  }
  if (stream.nRemaining() < 12) return false;
  const uint32_t dataSize = stream.ReadInt32();
  const int64_t number = int64_t(stream.ReadInt64());
  if (flags & kMessageWithMemos) {
    if (stream.nRemaining() < 4) return false;
    const uint32_t slots = stream.ReadInt32();
    // An empty slot takes a single byte here, so the count may reach the number of bytes left.
    if (slots > stream.nRemaining()) return false;
    for (uint32_t slot = 0; slot < slots; ++slot) {
      if (stream.nRemaining() == 0) return false;
      const uint8_t kind = stream.ReadByte();
      if (kind == kEmptyMemo) continue;
      // The kind byte stands apart from the memo's stored form, so unlike in bReadFromStream the
      // position is not set back.
      IRecordMemo* memo = kind == kMessageMemo && m_file ? m_file->pReadMemo(stream) : nullptr;
      if (!memo || stream.nRemaining() == 0) {
        // The memo is not in a slot yet, so nothing else would release it.
        if (memo) memo->Release();
        return false;
      }
      ReleaseMemo(int32_t(slot), false);
      SetMemoAt(slot, memo);
      *pSlotFlags(slot) = stream.ReadByte();
    }
  }
  if (!bReadImage(stream, dataSize)) return false;
  m_recordNumber = number;
  MarkAllConvertedStale();
  return true;
}
