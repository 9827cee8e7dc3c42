// The stored record of an error object (chunk header, fields, sized blocks
// for message numbers, info items and nested errors).
#include <cstring>
#include <new>
#include <string_view>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/errors/InfoItemKinds.h"
#include "common/heapstrings/HeapString.h"

namespace {

// Given to the chunk header calls as both version arguments, by the writer and the reader alike.
constexpr uint32_t kRecordVersion = 1;
// Nested records deeper than this are refused, so a crafted record cannot
// exhaust the stack.
constexpr int kMaxNesting = 32;

// A null text is written as an empty one, so the record does not keep the difference.
std::u16string_view TextOf(const char16_t* text) { return text ? std::u16string_view(text) : std::u16string_view(); }

bool bWriteText(CBinaryStream& stream, const char16_t* text) { return stream.WriteStringRecord(TextOf(text)); }

// Fixed-size reads that fail instead of reading past the data or the block.
class RecordReader {
 public:
  // limit is an absolute stream position, not a length; a nested reader gets the end of its own
  // block.
  RecordReader(CBinaryStream& stream, uint32_t limit) : stream_(stream), limit_(limit) {}

  bool bInt32(int32_t& value) {
    uint32_t word;
    if (!bRoom(4)) return false;
    word = stream_.ReadInt32();
    value = static_cast<int32_t>(word);
    return true;
  }
  bool bInt16(uint16_t& value) {
    if (!bRoom(2)) return false;
    value = stream_.ReadInt16();
    return true;
  }
  bool bByte(uint8_t& value) {
    if (!bRoom(1)) return false;
    value = stream_.ReadByte();
    return true;
  }
  bool bInt64(uint64_t& value) {
    if (!bRoom(8)) return false;
    value = stream_.ReadInt64();
    return true;
  }
  // A text into a fresh heap string; at the end of the data a missing text
  // reads as empty.
  bool bText(char16_t** text) {
    *text = nullptr;
    // This lets a record that stops early still load its remaining texts as empty, while the
    // fixed-size reads fail at the same point.
    if (stream_.nPosition() >= limit_) return true;
    if (!stream_.bReadHStr(text, kStringRecord, 0)) return false;
    // The text's length is known only after reading, so the limit is checked afterwards and a text
    // that crosses it is freed again.
    if (stream_.nPosition() <= limit_) return true;
    HStrFree(text);
    return false;
  }
  // A sized block: its end offset, -1 when it leaves the data or the limit.
  int64_t nBlock() {
    uint32_t size = 0;
    int64_t end = stream_.nReadInt32Checked(&size);
    // The end is kept in 64 bits so that -1 stays distinct from every 32-bit offset.
    if (end < 0 || end > limit_) return -1;
    return end;
  }
  uint32_t nPosition() const { return stream_.nPosition(); }
  CBinaryStream& stream() { return stream_; }
  uint32_t limit() const { return limit_; }

 private:
  // The position is compared first because the subtraction is unsigned: at position 12 with limit
  // 10 it would wrap to a huge amount of room.
  bool bRoom(uint32_t n) const { return stream_.nPosition() <= limit_ && limit_ - stream_.nPosition() >= n; }

  CBinaryStream& stream_;
  uint32_t limit_;
};

bool bReadRecord(CXError& error, CBinaryStream& stream, uint32_t limit, int depth);

// Reads the value of one persisted info item up to the block's end.
bool bReadInfoBlock(CXError& error, RecordReader& block) {
  int32_t id = 0;
  // WriteToStream emits such a block for each item that is not persisted, which keeps the item
  // count equal to the number of blocks.
  if (!block.bInt32(id)) return true;  // a block that holds only its size
  if (!bInfoItemPersisted(id)) return true;
  switch (InfoKindOf(id)) {
    case InfoKind::kInt64: {
      uint64_t number;
      if (!block.bInt64(number)) return false;
      error.SetInfoItem(id, &number);
      break;
    }
    case InfoKind::kInt32: {
      int32_t number;
      if (!block.bInt32(number)) return false;
      error.SetInfoItem(id, &number);
      break;
    }
    default: {
      char16_t* text = nullptr;
      if (!block.bText(&text)) return false;
      // SetInfoItem ignores a null value, so a missing text is passed as an empty string to make
      // the item exist.
      error.SetInfoItem(id, text ? text : u"");
      HStrFree(&text);
      break;
    }
  }
  // SetInfoItem reports nothing, so its success is judged by whether the item can now be found.
  return error.bGetInfoItem(id, nullptr);
}

bool bReadText(CXError& error, RecordReader& reader, char16_t** field) {
  char16_t* text = nullptr;
  if (!reader.bText(&text)) return false;
  bool stored = true;
  if (text) {
    error.AssignText(field, text);
    // AssignText's result is not looked at; a field still null after a text was given counts as a
    // failed store.
    stored = *field != nullptr;
  }
  HStrFree(&text);
  return stored;
}

// Reads the fields in exactly the order WriteToStream writes them; a change to one must be matched
// in the other. A negative count runs no round of its loop.
bool bReadFields(CXError& error, RecordReader& reader, int depth) {
  CBinaryStream& stream = reader.stream();
  int32_t count = 0;
  if (!reader.bInt32(error.nLevel) || !reader.bInt32(error.nCode)) return false;
  for (char16_t** field : {&error.pszMessage, &error.pszDebug, &error.pszFunction, &error.pszModule,
                           &error.pszModuleVersion})
    if (!bReadText(error, reader, field)) return false;
  if (!reader.bByte(error.nFunctionKind) || !reader.bInt32(error.nShownCode) || !reader.bInt32(count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    int64_t end = reader.nBlock();
    if (end < 0) return false;
    int32_t message = 0;
    RecordReader block(stream, static_cast<uint32_t>(end));
    if (block.bInt32(message) && !error.tabMessageId.bAdd(&message)) return false;
    // Jumping to the block's end skips whatever the block holds beyond the number, and also a
    // block too short to hold one.
    stream.bSetPosition(static_cast<uint32_t>(end));
  }
  if (!reader.bInt32(count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    int64_t end = reader.nBlock();
    if (end < 0) return false;
    RecordReader block(stream, static_cast<uint32_t>(end));
    if (!bReadInfoBlock(error, block)) return false;
    stream.bSetPosition(static_cast<uint32_t>(end));
  }
  if (!reader.bInt32(error.nSystemError) || !bReadText(error, reader, &error.pszSystemMessage) ||
      !bReadText(error, reader, &error.pszPosition) || !reader.bInt16(error.wLine) || !reader.bInt16(error.wColumn) ||
      !reader.bInt32(count))
    return false;
  for (int32_t i = 0; i < count; ++i) {
    int64_t end = reader.nBlock();
    if (end < 0) return false;
    // The table of nested errors is made only when the first one arrives, so a record without any
    // leaves ptabInner as it was.
    if (!error.ptabInner) error.ptabInner = new (std::nothrow) CDynArray(sizeof(CXError*), 10);
    auto* inner = new (std::nothrow) CXError(nullptr);
    // The order matters: the nested record is read in full before bAdd hands the pointer to the
    // table, so on any failure the object still belongs to this code and is released below.
    if (!error.ptabInner || !inner || !bReadRecord(*inner, stream, static_cast<uint32_t>(end), depth + 1) ||
        !error.ptabInner->bAdd(&inner)) {
      if (inner) inner->Release();
      return false;
    }
    stream.bSetPosition(static_cast<uint32_t>(end));
  }
  // The writer puts an empty text at this place; it is read to keep the position right and then
  // thrown away.
  char16_t* reserved = nullptr;
  if (!bReadText(error, reader, &error.pszPositionOwner) || !reader.bText(&reserved)) return false;
  HStrFree(&reserved);
  return reader.bInt32(error.nExtra);
}

// Clears the error, checks the chunk header, then reads the fields. Nested errors come back here
// through bReadFields with depth one higher. The outermost record has depth 0, so depths 0 to 32
// are accepted, 33 levels in all. When the fields fail, the error keeps what was read up to then,
// so only the result tells whether it is complete.
bool bReadRecord(CXError& error, CBinaryStream& stream, uint32_t limit, int depth) {
  error.Reset();
  error.nComponent = 0;
  if (depth > kMaxNesting) return false;
  uint32_t version = 0;
  uint32_t start = stream.nPosition();
  // limit < start is tested first because limit - start is unsigned and would wrap.
  if (limit < start || limit - start < kChunkHeaderSize ||
      stream.nReadChunkHeader(kRecordVersion, kRecordVersion, &version) != kChunkAccepted ||
      stream.nPosition() > limit) {
    // A refused header puts the stream back where the record began.
    stream.bSetPosition(start);
    return false;
  }
  RecordReader reader(stream, limit);
  return bReadFields(error, reader, depth);
}

}  // namespace

bool CXError::WriteToStream(CBinaryStream& stream) const noexcept {
  // Once a write fails, ok stays false and the short-circuit tests skip all later writes, so the
  // result covers the whole record.
  bool ok = stream.WriteChunkHeader(kRecordVersion, kRecordVersion);
  ok = ok && stream.WriteInt32(static_cast<uint32_t>(nLevel)) && stream.WriteInt32(static_cast<uint32_t>(nCode));
  for (const char16_t* text : {pszMessage, pszDebug, pszFunction, pszModule, pszModuleVersion})
    ok = ok && bWriteText(stream, text);
  ok = ok && stream.WriteByte(nFunctionKind) && stream.WriteInt32(static_cast<uint32_t>(nShownCode));
  ok = ok && stream.WriteInt32(tabMessageId.nCount());
  for (uint32_t i = 0; ok && i < tabMessageId.nCount(); ++i) {
    uint32_t block = stream.nBeginSizedBlock();
    ok = stream.WriteInt32(nMessageId(i)) && stream.nEndSizedBlock(block) != 0;
  }
  ok = ok && stream.WriteInt32(tabInfo.nCount());
  for (uint32_t i = 0; ok && i < tabInfo.nCount(); ++i) {
    const auto* item = static_cast<const STInfoItem*>(tabInfo.pAt(i));
    uint32_t block = stream.nBeginSizedBlock();
    // The sized block is written for every item, but its content only for persisted ones; the
    // others become empty blocks that the reader passes over.
    if (bInfoItemPersisted(item->nId)) {
      ok = stream.WriteInt32(static_cast<uint32_t>(item->nId));
      switch (InfoKindOf(item->nId)) {
        case InfoKind::kInt64:
          // Low word first, then the high word; the reader takes both back with one 64-bit read.
          ok = ok && stream.WriteInt32(static_cast<uint32_t>(item->value)) && stream.WriteInt32(item->valueHigh);
          break;
        case InfoKind::kInt32: ok = ok && stream.WriteInt32(static_cast<uint32_t>(item->value)); break;
        default: ok = ok && bWriteText(stream, reinterpret_cast<const char16_t*>(item->value)); break;
      }
    }
    ok = ok && stream.nEndSizedBlock(block) != 0;
  }
  ok = ok && stream.WriteInt32(static_cast<uint32_t>(nSystemError)) && bWriteText(stream, pszSystemMessage) &&
       bWriteText(stream, pszPosition) && stream.WriteInt16(wLine) && stream.WriteInt16(wColumn);
  ok = ok && stream.WriteInt32(nInnerCount());
  for (uint32_t i = 0; ok && i < nInnerCount(); ++i) {
    uint32_t block = stream.nBeginSizedBlock();
    // A nested error writes a whole record with its own chunk header, and the block size around it
    // gives the reader its limit.
    ok = pInner(i)->WriteToStream(stream) && stream.nEndSizedBlock(block) != 0;
  }
  return ok && bWriteText(stream, pszPositionOwner) && bWriteText(stream, nullptr) && stream.WriteInt32(static_cast<uint32_t>(nExtra));
}

bool CXError::ReadFromStream(CBinaryStream& stream) noexcept {
  return bReadRecord(*this, stream, stream.nSize(), 0);
}
