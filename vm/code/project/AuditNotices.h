#pragma once
// Notices that the interpreter's error handling writes to the audit: an
// error event, an error, an error by its level and a message, each a record
// with a header, a position block and a part of its kind.
#include <cstdint>
#include <string>
#include <vector>

class CBinaryStream;
class CXError;

using AuditRecord = std::vector<uint8_t>;

class IAuditOutput {
 public:
  virtual void Write(const AuditRecord& record, uint32_t category) noexcept = 0;

 protected:
  ~IAuditOutput() = default;
};

// The position of the running code, as it writes itself into a notice.
class IAuditPosition {
 public:
  virtual void Write(AuditRecord& record) noexcept = 0;

 protected:
  ~IAuditPosition() = default;
};

struct SAuditSlot {
  IAuditOutput* output = nullptr;
  uint32_t flags = 0;  // bit 0: active
  uint32_t mask = 0;
};

// The virtual machine's audit hub, as far as the notices use it.
struct CAuditHub {
  uint32_t mask = 0;
  SAuditSlot slots[2];
  IAuditOutput* sender = nullptr;  // the project's sender: the record from its kind byte on
  uint32_t timerMode = 0;          // 2: the performance counter
  uint64_t (*clock)(uint32_t timerMode) = nullptr;  // the platform's when null
};

// Category bits.
enum : uint32_t {
  kAuditErrorEvent = 0x2000000,
  kAuditError = 0x1000000,
  kAuditMessage = 0x800000,
};

// The category of an error by its level; 0 when that level gives no notice.
uint32_t nAuditCategoryOfLevel(uint32_t level) noexcept;

void NoticeErrorEvent(CAuditHub& hub, const CXError& error, uint32_t value, IAuditPosition& position,
                      uint16_t project, uint16_t context);
void NoticeError(CAuditHub& hub, const CXError& error, IAuditPosition& position, uint16_t project, uint16_t context);
void NoticeErrorByLevel(CAuditHub& hub, const CXError& error, IAuditPosition& position, uint16_t project,
                        uint16_t context);
void NoticeMessage(CAuditHub& hub, const std::u16string& text, IAuditPosition& position, uint16_t project,
                   uint16_t context);
