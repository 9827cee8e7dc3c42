#include "controls/objectmodel/fields/DescriptionRecords.h"

#include "common/binarystream/BinaryStream.h"
#include "common/heapstrings/HeapString.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"

namespace {
constexpr uint32_t kDescriptionCodePage = 1252;
}  // namespace

bool bReadDescText(CBinaryStream& stream, std::u16string& text) noexcept {
  char16_t* read = nullptr;
  const bool ok = stream.bReadHStr(&read, kStringRecordOrAnsi, kDescriptionCodePage);
  text.assign(read ? read : u"");
  HStrFree(&read);
  return ok;
}

bool bWriteDescText(CBinaryStream& stream, const std::u16string& text) noexcept {
  return stream.WriteStringRecord(text);
}

int32_t nReadCheckedInt(CBinaryStream& stream, int32_t minimum, int32_t maximum) noexcept {
  const int32_t value = int32_t(stream.ReadInt32());
  if (!stream.bReadPastEnd() && value >= minimum && value <= maximum) return value;
  SetPendingError(value > maximum ? kErrDescriptionTooNew : kErrDescriptionTooOld, kDescriptionModuleName,
                  kDescriptionModuleNumber);
  return value;
}

bool bReadVersion(CBinaryStream& stream, int32_t first, int32_t last, int32_t* version) noexcept {
  *version = nReadCheckedInt(stream, first, last);
  return !stream.bReadPastEnd() && *version >= first && *version <= last;
}

bool bReadVersionOrSkip(CBinaryStream& stream, int32_t first, int32_t last, int32_t* version) noexcept {
  if (bReadVersion(stream, first, last, version)) return true;
  stream.bSetPosition(stream.nSize());
  return false;
}

bool bEndSizedRecord(CBinaryStream& stream, uint32_t start) noexcept {
  const uint32_t end = stream.nPosition();
  return stream.bSetPosition(start) && stream.WriteInt32(end - start) && stream.bSetPosition(end);
}

std::vector<uint8_t> BytesToBlockEnd(CBinaryStream& stream, uint64_t end) noexcept {
  if (end <= stream.nPosition() || end > stream.nSize()) return {};
  std::vector<uint8_t> bytes(size_t(end - stream.nPosition()), 0);
  stream.ReadBytes(bytes.data(), uint32_t(bytes.size()));
  return bytes;
}

void EndRecord(CBinaryStream& stream, uint32_t start, uint32_t length) noexcept {
  if (length == 0) return;
  const uint32_t consumed = stream.nPosition() - start;
  const uint64_t end = uint64_t(start) + length;
  if (consumed == length) return;
  if (consumed > length || end > stream.nSize()) {
    SetPendingError(kErrRecordOverrun, consumed, length);
    stream.bSetPosition(end > stream.nSize() ? stream.nSize() : uint32_t(end));
    return;
  }
  stream.bSetPosition(uint32_t(end));
}

bool bWriteInts(CBinaryStream& stream, std::initializer_list<int32_t> values) noexcept {
  bool ok = true;
  for (int32_t value : values) ok = stream.WriteInt32(uint32_t(value)) && ok;
  return ok;
}

int32_t ReadInt(CBinaryStream& stream) noexcept { return int32_t(stream.ReadInt32()); }

bool bTakeWord(CBinaryStream& stream, uint32_t word) noexcept {
  int32_t taken = 0;
  return bTakeWordIn(stream, int32_t(word), int32_t(word), &taken);
}

bool bTakeWordIn(CBinaryStream& stream, int32_t first, int32_t last, int32_t* word) noexcept {
  const uint32_t start = stream.nPosition();
  if (stream.nSize() < start || stream.nSize() - start < 4) return false;
  *word = ReadInt(stream);
  if (*word >= first && *word <= last) return true;
  stream.bSetPosition(start);
  return false;
}
