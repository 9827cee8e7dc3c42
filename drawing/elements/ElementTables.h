#pragma once
// The language elements the drawing component declares to the virtual
// machine through InfoComposante: 47 functions with their syntaxes, 22
// constants, five type descriptors and the names block. Compiled code
// refers to elements by number and to syntaxes by position, so the tables
// keep their order exactly.
#include <cstdint>

class CComponentBase;

// One element of the function or constant table (32 bytes in the 32-bit
// data model).
struct DrawingElementRecord {
  uintptr_t name;      // name number in the names block
  uintptr_t word4;     // constants: the constant id
  uintptr_t word8;
  uint32_t word12;
  uint32_t flags;
  uint32_t word20;     // functions: 1
  uint32_t id;         // functions: syntax count << 24 | 61 << 16 | index; constants: the value
  uintptr_t word28;    // functions: the first syntax; constants: the type word
};
static_assert(sizeof(uintptr_t) != 4 || sizeof(DrawingElementRecord) == 32);

// One syntax: its handler (null: declared but absent from this build), its
// signature (result type, parameter types, 0) and its flags (low byte the
// parameter count, 0x80 a variable list).
struct DrawingSyntax {
  uintptr_t handler;
  uint32_t reserved[3];
  uintptr_t signature;
  uint32_t flags;
};
static_assert(sizeof(uintptr_t) != 4 || sizeof(DrawingSyntax) == 24);

// What a handler receives: the call record of the machine, the component's
// library object, one pointer per declared parameter (null when the call
// left it out).
using DrawingHandler = void (*)(void* call, CComponentBase* library, void** arguments);

inline constexpr uint32_t kFunctionCount = 47;
inline constexpr uint32_t kConstantCount = 22;
inline constexpr uint32_t kTypeDescriptorCount = 5;
inline constexpr uint32_t kFirstConstantName = 48;

// The tables, built on first use; null when memory ran out.
const DrawingElementRecord* FunctionTable() noexcept;
const DrawingElementRecord* ConstantTable() noexcept;
const char* const* TypeDescriptorTable() noexcept;

// InfoComposante's answers beyond the glue's own (0 for any other query).
uintptr_t nDrawingInfo(uint32_t query, uint32_t index) noexcept;
