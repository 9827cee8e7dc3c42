#pragma once
// The face of the machine's memory report that components and objects are
// handed: the machine writes the report, they record their blocks.
#include <cstdint>

// The operations a component or an object is handed to report its memory;
// their order is fixed.
class IMemoryReport {
 public:
  virtual uint32_t nReady() noexcept = 0;  // 0
  virtual void RecordBlock(uintptr_t address, uint32_t category, uint64_t size,
                           const char16_t* name) noexcept = 0;  // 1
  virtual void RecordLink(uintptr_t from, uintptr_t to) noexcept = 0;  // 2
  virtual void RecordBlockAgain(uintptr_t address, uint32_t category, uint64_t size,
                                const char16_t* name) noexcept = 0;  // 3
  virtual void RecordValue(const void* value, uint32_t typeCode, const char16_t* name) noexcept = 0;  // 4
  virtual uintptr_t nPassOn(uintptr_t argument) noexcept = 0;  // 5
  virtual void RecordBlockTyped(uintptr_t address, uint32_t category, uint64_t size, const char16_t* name,
                                uint32_t type) noexcept = 0;  // 6

 protected:
  ~IMemoryReport() = default;
};
