#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "common/component/ModuleInfo.h"

// A library's message table: variable-length records sorted by message number
//   u16 record length (offset of the next record; 0 ends the table)
//   u16 message number
//   u8  flags: bits 0-1 kind, bit 6 UTF-16 text (else UTF-8)
//   u16 stored text length in bytes
//   stored (scrambled) text, then filler up to the record length
// The search state is built at the first lookup.
class CMessageTable {
 public:
  explicit CMessageTable(std::span<const uint8_t> table) noexcept : table_(table) {}

  // Finds a message number; false when it is not in the table.
  bool Search(MessageLookup* request) const noexcept;
  // The message text cut to the buffer and terminated: the number of
  // characters, bufferLength - 1 when cut, 0 when unknown or undecodable.
  uint32_t GetText(uint32_t number, char16_t* buffer, uint32_t bufferLength) const noexcept;
  // The message's 2-bit kind, -1 when the number is not in the table.
  int32_t GetKind(uint32_t number) const noexcept;
  size_t RecordCount() const noexcept;

 private:
  void Build() const noexcept;

  std::span<const uint8_t> table_;
  mutable bool built_ = false;
  mutable std::vector<uint32_t> offsets_;
};

constexpr uint8_t kMessageWideText = 0x40;
constexpr size_t kMessageRecordHeader = 7;
