#pragma once
// The tables that turn the parameter descriptors of a language element's
// signature into type codes: the element type table and the indirect
// descriptors that the argument conversion uses, and the parameter kind
// table that the overload choice compares with.
#include <cstdint>

// Type bytes of parameter descriptors with a meaning of their own.
enum : uint8_t {
  kDescriptorClass = 0x6f,      // the element type mapper gives the class
  kDescriptorStackSlot = 0x4a,  // by reference: the stack slot itself
  kDescriptorArray = 0x70,      // an array, handed to a component as its face
  kDescriptorSubCode = 0x7c,    // the high half is a sub-code of the type
  kDescriptorMappedClass = 0x85,
  kDescriptorIndirect = 0x84,   // the high half indexes the indirect table
  kKindWithSubKind = 132,       // parameter kind whose high half is a sub-kind
};
// Flag bits of a descriptor kept in the translated form; bit 14 passes the
// argument by reference, bit 15 lets the overload choice accept conversions.
constexpr uint32_t kDescriptorFlagMask = 0x7d00;
constexpr uint32_t kDescriptorByReference = 0x4000;
constexpr uint32_t kDescriptorAcceptsConversion = 0x8000;

// The descriptor with its type byte translated through the element type
// table (or replaced from the indirect table), flags and high half kept.
uint32_t nTranslateDescriptor(uint32_t nDescriptor) noexcept;
// The type code a parameter kind stands for in the overload choice (kind
// 132 through its sub-kind).
uint16_t nParameterKindCode(uint32_t nKind, uint32_t nSubKind) noexcept;
