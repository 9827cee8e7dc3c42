#pragma once
// The member records of the classes the compilation knows: what a name
// after a full stop designates in a class (a data member, a method), with
// the category that decides the instruction reaching it, where the member
// lies in the class's data and how it is called.
#include <cstdint>
#include <deque>
#include <string>

class CCompiledClassDesc;

// Member categories of the records.
enum : int32_t {
  kMemberVariable = 1,
  kMemberMethod = 2,
  kMemberConstant = 3,
};

struct CMemberRecord {
  static constexpr uint8_t kOfClass = 0x40;  // one member for all instances
  static constexpr uint8_t kByName = 0x80;   // a method called through its name

  const CCompiledClassDesc* owner = nullptr;  // the class that declares it
  int32_t category = 0;
  std::u16string name;
  uint8_t flags = 0;
  int32_t number = 0;     // its place among its class's members or methods
  uint32_t position = 0;  // a data member's offset in its class's own data
  uint16_t typeCode = 0;
  uint32_t typeParameter = 0;
};

// Whether a data member of the type is reached at its offset in the
// instance's data: the plain values and texts, which the machine reads and
// writes there by their type.
inline bool bMemberAtOffset(uint16_t typeCode) noexcept {
  const uint16_t masked = uint16_t(typeCode & 0xFEFF);
  return masked <= 27 && masked != 13;
}

// The records made during one compilation; a record keeps its address.
class CMemberRecords {
 public:
  // The record of the member of that name (case and accents ignored) of
  // the class, else of its first base that has one, depth first: data
  // members before methods; null when none. Its owner is the class that
  // declares it.
  const CMemberRecord* pFind(const CCompiledClassDesc& desc, const std::u16string& name) noexcept;

 private:
  std::deque<CMemberRecord> m_records;
};
