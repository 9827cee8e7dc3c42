#pragma once
// The language elements the component declares to the virtual machine
// through InfoComposante: 55 functions with their 90 syntaxes, 59
// constants, the 19 type records and the 20 type descriptors, and the
// names block. Compiled code names a function by its number and a syntax
// by its position, so the tables keep their order exactly. Syntaxes whose
// work belongs to the classic named documents, the feeds and the web
// services are declared without a handler.
#include <cstdint>

// One function or constant record (32 bytes in the 32-bit data model).
struct SXmlElementRecord {
  uintptr_t number;
  uintptr_t word4;  // constants: the identifier
  uintptr_t word8;
  uint32_t word12;
  uint32_t flags;
  uint32_t word20;  // functions: 1 (0x41 for element 42)
  uint32_t id;      // functions: syntax count << 24 | 4 << 16 | element; constants: the value
  uintptr_t word28;  // functions: the first syntax; constants: the value type
};
static_assert(sizeof(uintptr_t) != 4 || sizeof(SXmlElementRecord) == 32);

// One syntax: handler (null: no implementation here), signature (result,
// parameters), flags (low seven bits the count, 0x80 further arguments,
// 0x100 a method whose first parameter is the object).
struct SXmlSyntaxRecord {
  uintptr_t handler;
  uint32_t reserved[3];
  uintptr_t signature;
  uint32_t flags;
};
static_assert(sizeof(uintptr_t) != 4 || sizeof(SXmlSyntaxRecord) == 24);

inline constexpr uint32_t kXmlFunctionCount = 55, kXmlConstantCount = 59, kXmlSyntaxCount = 90;

const SXmlElementRecord* XmlFunctionTable() noexcept;
const SXmlElementRecord* XmlConstantTable() noexcept;

// InfoComposante's answers (0 for any other question).
uintptr_t nXmlLanguageInfo(uint32_t question, uint32_t index) noexcept;
