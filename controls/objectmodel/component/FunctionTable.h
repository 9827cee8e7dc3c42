#pragma once
// The language functions the control library declares to the machine
// through InfoComposante (questions 33 and 34). Compiled code and the
// machine call them by element number, the record's position in the table;
// the elements this build does not offer have no syntax.
#include <cstdint>

// One element of the function table (32 bytes in the 32-bit data model).
struct ControlsElementRecord {
  uintptr_t name;   // name number in the names block (0: none)
  uintptr_t word4;
  uintptr_t word8;
  uint32_t word12;
  uint32_t flags;
  uint32_t word20;  // 1
  uint32_t id;      // syntax count << 24 | component << 16 | element number
  uintptr_t word28; // the first syntax (0: none)
};
static_assert(sizeof(uintptr_t) != 4 || sizeof(ControlsElementRecord) == 32);

// One syntax: its handler, its signature (result type, parameter types, 0)
// and its flags (low byte the parameter count, 0x80 "that many or more").
struct ControlsSyntax {
  uintptr_t handler;
  uint32_t reserved[3];
  uintptr_t signature;
  uint32_t flags;
};
static_assert(sizeof(uintptr_t) != 4 || sizeof(ControlsSyntax) == 24);

// The table (null when memory ran out) and its length.
const ControlsElementRecord* ControlsFunctionTable() noexcept;
uint32_t nControlsFunctionCount() noexcept;
