#pragma once
// The machine's memory census, handed to the library when the machine
// collects the memory state: the library records the blocks its windows
// and their objects use, and which object holds which. The census is the
// machine's object: its operations are called by their places in its table.
#include <cstdint>
#include <string>

class CMemoryCensus {
 public:
  static constexpr uint32_t kRecordBlock = 1, kRecordLink = 2, kRecordTypedBlock = 6;
  explicit CMemoryCensus(void* census) noexcept : census_(census) {}
  void RecordBlock(uintptr_t address, uint32_t kind, uint64_t size, const char16_t* name) const noexcept;
  void RecordLink(uintptr_t from, uintptr_t to) const noexcept;
  void RecordTypedBlock(uintptr_t address, uint32_t kind, uint64_t size, const char16_t* name,
                        uint32_t type) const noexcept;

 private:
  void* census_;
};

// Kinds of the window's records.
inline constexpr uint32_t kCensusWindow = 8;
inline constexpr uint32_t kCensusObject = 21;
inline constexpr uint32_t kCensusImage = 22;

// Flags of a field's memory size: its object part (the field object
// itself) is counted by its owner; its appearance object is not counted.
inline constexpr uint32_t kWithoutObjectPart = 1, kWithoutAppearance = 2;

class CField;
class CImageInterface;
// The common memory size of a field: its language-object base, 208 more
// unless flag 1, its appearance object unless flag 2, and the characters
// of its nine common texts.
uint64_t nObjectMemorySize(CField& field, uint32_t flags) noexcept;

// An image's pixels (width x height x bits per pixel / 8) under its name.
void ReportObjectMemory(const CMemoryCensus& census, CImageInterface* image, const std::u16string& name) noexcept;

// Every window of the application's list of open windows reports itself
// to the census: false without a census or an application.
bool ReportWindowsMemory(void* census) noexcept;
