#include "vm/code/project/AuditNotices.h"

#include <cstring>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/text/CodePages.h"
#include "platform/Clock.h"

namespace {

constexpr uint8_t kNoticeMarker = 13;
constexpr uint8_t kNoticeFormat = 4;
constexpr size_t kHeaderSize = 6;

void PutU16(AuditRecord& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(AuditRecord& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PatchU32(AuditRecord& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

bool bInterested(const CAuditHub& hub, uint32_t category) {
  if (!(hub.mask & category)) return false;
  for (const SAuditSlot& slot : hub.slots)
    if (slot.output && (slot.flags & 1)) return true;
  return false;
}

uint64_t nStamp(const CAuditHub& hub) {
  if (hub.clock) return hub.clock(hub.timerMode);
  return hub.timerMode == 2 ? platform::PerformanceCounter() : platform::TickCount();
}

// Header, kind byte and position block.
AuditRecord Begin(const CAuditHub& hub, uint8_t kind, IAuditPosition& position, uint16_t project, uint16_t context) {
  AuditRecord out{kNoticeMarker, kNoticeFormat};
  PutU16(out, project);
  PutU16(out, context);
  out.push_back(kind);
  const size_t block = out.size();
  PutU32(out, 0);
  PutU32(out, 1);
  const uint64_t stamp = nStamp(hub);
  if (hub.timerMode == 2) {
    PutU32(out, static_cast<uint32_t>(stamp));
    PutU32(out, static_cast<uint32_t>(stamp >> 32));
  } else {
    PutU32(out, static_cast<uint32_t>(stamp));
    PutU32(out, 0);
  }
  position.Write(out);
  PatchU32(out, block, static_cast<uint32_t>(out.size() - block));
  return out;
}

void PutErrorBlock(AuditRecord& out, const CXError& error) {
  CBinaryStream stream;
  error.WriteToStream(stream);
  stream.nRewind();
  PutU32(out, 12 + stream.nSize());
  PutU32(out, 2);
  PutU32(out, stream.nSize());
  out.insert(out.end(), stream.pData(), stream.pData() + stream.nSize());
}

void Dispatch(CAuditHub& hub, const AuditRecord& record, uint32_t category) {
  if (hub.sender) hub.sender->Write(AuditRecord(record.begin() + kHeaderSize, record.end()), category);
  for (SAuditSlot& slot : hub.slots)
    if (slot.output && (slot.flags & 1) && (category == 0 || (slot.mask & category)))
      slot.output->Write(record, category);
}

}  // namespace

uint32_t nAuditCategoryOfLevel(uint32_t level) noexcept {
  switch (level) {
    case 65537:
    case 65541:
      return 0x80000;
    case 65538:
    case 65542:
      return 0x100000;
    case 65539:
      return 0x400000;
    case 65540:
      return 0x200000;
    case 0x20001:
      return 0x1000010;
    default:
      return 0;
  }
}

void NoticeErrorEvent(CAuditHub& hub, const CXError& error, uint32_t value, IAuditPosition& position,
                      uint16_t project, uint16_t context) {
  if (!bInterested(hub, kAuditErrorEvent)) return;
  AuditRecord record = Begin(hub, 5, position, project, context);
  PutErrorBlock(record, error);
  PutU32(record, value);
  Dispatch(hub, record, kAuditErrorEvent);
}

void NoticeError(CAuditHub& hub, const CXError& error, IAuditPosition& position, uint16_t project, uint16_t context) {
  if (!bInterested(hub, kAuditError)) return;
  AuditRecord record = Begin(hub, 4, position, project, context);
  PutErrorBlock(record, error);
  PutU32(record, 1);
  Dispatch(hub, record, kAuditError);
}

void NoticeErrorByLevel(CAuditHub& hub, const CXError& error, IAuditPosition& position, uint16_t project,
                        uint16_t context) {
  const uint32_t category = nAuditCategoryOfLevel(static_cast<uint32_t>(error.nLevel));
  if (category == 0 || !bInterested(hub, category)) return;
  AuditRecord record = Begin(hub, 3, position, project, context);
  PutErrorBlock(record, error);
  Dispatch(hub, record, category);
}

void NoticeMessage(CAuditHub& hub, const std::u16string& text, IAuditPosition& position, uint16_t project,
                   uint16_t context) {
  if (!bInterested(hub, kAuditMessage)) return;
  AuditRecord record = Begin(hub, 2, position, project, context);
  std::string bytes(text.size() + 1, '\0');
  const int32_t n = nWideToMultiByte(kCodePage1252, text.c_str(), static_cast<int32_t>(text.size()), bytes.data(),
                                     static_cast<int32_t>(bytes.size()));
  bytes.resize(n > 0 ? std::min<size_t>(static_cast<size_t>(n), 0xFFFF) : 0);
  PutU16(record, static_cast<uint16_t>(bytes.size()));
  record.insert(record.end(), bytes.begin(), bytes.end());
  Dispatch(hub, record, kAuditMessage);
}
