/*
 * Turns the dialogue's records into stream bytes and back, field by field in a fixed order that a
 * Write function shares with its Read function. Writers chain their steps with &&, so the first
 * failure ends the record and answers false. Readers take a run of fixed-size fields and ask
 * bReadsComplete once, before going on to a text or a count of bytes. Code locations, their lists
 * and evaluation results sit in sized blocks, delimited by bOpenBlock and bCloseBlock; the
 * requests and the error reply are bare runs of fields, some of them holding such blocks.
 */
#include "vm/native/debugger/DebugRecords.h"

#include "common/binarystream/BinaryStream.h"
#include "common/heapstrings/HeapString.h"

namespace debuglink {

namespace {

constexpr uint32_t kCodePage1252 = 1252;
constexpr uint32_t kLocationVersion = 1;
constexpr uint32_t kListVersion = 1;
constexpr uint32_t kReplyWithStack = 2;

// Reads a sized block's size; the block must lie inside the data.
bool bOpenBlock(CBinaryStream& stream, uint32_t* end) noexcept {
  uint32_t size = 0;
  // The answer is the position of the block's end, negative on failure; the size itself is not
  // needed further.
  const int64_t blockEnd = stream.nReadInt32Checked(&size);
  if (blockEnd < 0) return false;
  *end = uint32_t(blockEnd);
  return true;
}

// The fields read must stay inside the block; then skip to its end.
bool bCloseBlock(CBinaryStream& stream, uint32_t end) noexcept {
  // A position beyond the end means the block was shorter than its known fields, which fails. In a
  // block ending at 40 whose known fields stop at 32, the last 8 bytes are skipped, so a peer may
  // append fields.
  return bReadsComplete(stream) && stream.nPosition() <= end && stream.bSetPosition(end);
}

}  // namespace

bool bReadsComplete(const CBinaryStream& stream) noexcept { return !stream.bReadPastEnd(); }

bool WriteText(CBinaryStream& stream, const std::u16string& text) noexcept { return stream.WriteStringRecord(text); }

bool bReadText(CBinaryStream& stream, std::u16string* text) noexcept {
  char16_t* holder = nullptr;
  if (!stream.bReadHStr(&holder, kStringRecordOrAnsi, kCodePage1252)) return false;
  try {
    // A null holder gives an empty text. The copy can throw, so the holder is freed on both paths.
    text->assign(holder ? holder : u"");
  } catch (...) {
    HStrFree(&holder);
    return false;
  }
  HStrFree(&holder);
  return true;
}

bool WriteBytesField(CBinaryStream& stream, const std::vector<uint8_t>& bytes) noexcept {
  return stream.WriteInt32(uint32_t(bytes.size())) && stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
}

bool bReadBytesField(CBinaryStream& stream, std::vector<uint8_t>* bytes) noexcept {
  const uint32_t n = stream.ReadInt32();
  // The count is compared with the bytes left before the resize: a count of 4,000,000,000 in a
  // short message fails here instead of asking for that much memory.
  if (!bReadsComplete(stream) || n > stream.nRemaining()) return false;
  try {
    bytes->resize(n);
  } catch (...) {
    return false;
  }
  return stream.ReadBytes(bytes->data(), n);
}

bool WriteCodeLocation(CBinaryStream& stream, const SDebugCodeLocation& location) noexcept {
  const uint32_t start = stream.nBeginSizedBlock();
  // Signed fields go out as their bit pattern: a first of -1 is written as 0xFFFFFFFF, and
  // ReadCodeLocation casts it back to -1.
  const bool written = stream.WriteInt32(kLocationVersion) && stream.WriteInt64(uint64_t(location.element)) &&
                       stream.WriteInt32(uint32_t(location.first)) && stream.WriteInt32(uint32_t(location.second)) &&
                       stream.WriteInt16(uint16_t(location.statement)) && WriteText(stream, location.name);
  return written && stream.nEndSizedBlock(start) != 0;
}

bool ReadCodeLocation(CBinaryStream& stream, SDebugCodeLocation* location) noexcept {
  *location = SDebugCodeLocation();
  uint32_t end = 0;
  if (!bOpenBlock(stream, &end)) return false;
  location->version = stream.ReadInt32();
  location->element = int64_t(stream.ReadInt64());
  location->first = int32_t(stream.ReadInt32());
  location->second = int32_t(stream.ReadInt32());
  location->statement = int16_t(stream.ReadInt16());
  return bReadsComplete(stream) && bReadText(stream, &location->name) && bCloseBlock(stream, end);
}

bool WriteLocationList(CBinaryStream& stream, const std::vector<SDebugCodeLocation>& list) noexcept {
  const uint32_t start = stream.nBeginSizedBlock();
  bool written = stream.WriteInt32(kListVersion) && stream.WriteInt32(uint32_t(list.size()));
  for (const SDebugCodeLocation& location : list) written = written && WriteCodeLocation(stream, location);
  return written && stream.nEndSizedBlock(start) != 0;
}

bool ReadLocationList(CBinaryStream& stream, std::vector<SDebugCodeLocation>* list) noexcept {
  list->clear();
  uint32_t end = 0;
  if (!bOpenBlock(stream, &end)) return false;
  stream.ReadInt32();  // version
  const uint32_t count = stream.ReadInt32();
  // A location takes at least its 4-byte size: a larger count cannot be there.
  if (!bReadsComplete(stream) || stream.nPosition() > end || count > (end - stream.nPosition()) / 4) return false;
  // With 40 bytes left in the block, at most 10 locations pass the check above, which bounds this
  // allocation.
  try {
    list->resize(count);
  } catch (...) {
    return false;
  }
  // Each location is held to its own size; bCloseBlock then checks that together they stayed
  // inside the list's block.
  for (SDebugCodeLocation& location : *list)
    if (!ReadCodeLocation(stream, &location)) return false;
  return bCloseBlock(stream, end);
}

bool WriteEvaluationResult(CBinaryStream& stream, const SEvaluationResult& result) noexcept {
  const uint32_t start = stream.nBeginSizedBlock();
  bool written = stream.WriteInt32(result.word) && stream.WriteInt32(result.options) &&
                 stream.WriteInt32(result.flags) && WriteText(stream, result.text) &&
                 WriteBytesField(stream, result.raw);
  // The type's block nests inside the result's. It must be ended before maxRaw is written, or
  // maxRaw would count as part of the type.
  const uint32_t typeStart = stream.nBeginSizedBlock();
  written = written && stream.WriteInt32(result.typeWord) && stream.WriteInt32(result.typeCode) &&
            WriteBytesField(stream, result.typeBytes) && stream.nEndSizedBlock(typeStart) != 0;
  return written && stream.WriteInt32(result.maxRaw) && stream.nEndSizedBlock(start) != 0;
}

bool ReadEvaluationResult(CBinaryStream& stream, SEvaluationResult* result) noexcept {
  *result = SEvaluationResult();
  uint32_t end = 0, typeEnd = 0;
  if (!bOpenBlock(stream, &end)) return false;
  result->word = stream.ReadInt32();
  result->options = stream.ReadInt32();
  result->flags = stream.ReadInt32();
  if (!bReadsComplete(stream) || !bReadText(stream, &result->text) || !bReadBytesField(stream, &result->raw) ||
      !bOpenBlock(stream, &typeEnd))
    return false;
  result->typeWord = stream.ReadInt32();
  result->typeCode = stream.ReadInt32();
  // Closing the inner block puts the stream at its end, where maxRaw begins, even if the type
  // holds further fields.
  if (!bReadsComplete(stream) || !bReadBytesField(stream, &result->typeBytes) || !bCloseBlock(stream, typeEnd))
    return false;
  result->maxRaw = stream.ReadInt32();
  return bCloseBlock(stream, end);
}

bool WriteExpressionRequest(CBinaryStream& stream, const SExpressionRequest& request) noexcept {
  return stream.WriteInt32(request.version) && stream.WriteInt32(uint32_t(request.index)) &&
         WriteText(stream, request.expression) && stream.WriteInt32(request.word) &&
         WriteEvaluationResult(stream, request.result);
}

bool ReadExpressionRequest(CBinaryStream& stream, SExpressionRequest* request) noexcept {
  // No size surrounds these fields, so an unknown one could not be skipped; only the result, a
  // block of its own, can grow.
  request->version = stream.ReadInt32();
  request->index = int32_t(stream.ReadInt32());
  if (!bReadsComplete(stream) || !bReadText(stream, &request->expression)) return false;
  request->word = stream.ReadInt32();
  return bReadsComplete(stream) && ReadEvaluationResult(stream, &request->result);
}

bool ReadValueFileRequest(CBinaryStream& stream, SValueFileRequest* request) noexcept {
  request->word = stream.ReadInt32();
  if (!bReadsComplete(stream) || !bReadText(stream, &request->expression)) return false;
  request->kind = stream.ReadInt32();
  if (!bReadsComplete(stream) || !bReadText(stream, &request->fileName)) return false;
  request->word2 = stream.ReadInt32();
  request->word3 = stream.ReadInt32();
  request->value = int64_t(stream.ReadInt64());
  return bReadsComplete(stream);
}

bool ReadErrorReply(CBinaryStream& stream, SErrorReply* reply) noexcept {
  reply->version = stream.ReadInt32();
  for (uint32_t& word : reply->words) word = stream.ReadInt32();
  if (!bReadsComplete(stream) || !bReadText(stream, &reply->text) || !bReadBytesField(stream, &reply->error) ||
      !ReadCodeLocation(stream, &reply->location))
    return false;
  // Cleared first because a version 1 reply ends after the location and must not keep the stack of
  // an earlier read; version 2 goes on to the list.
  reply->stack.clear();
  return reply->version < kReplyWithStack || ReadLocationList(stream, &reply->stack);
}

}  // namespace debuglink
