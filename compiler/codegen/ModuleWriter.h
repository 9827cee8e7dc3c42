#pragma once
// The compiled module writer: each generation mode writes, into the code
// buffer, one complete version-600 code module (header with its offset
// slots, code block, routine tables, then blocks opened and closed by
// 16-bit markers, the literal pool and the end marker) that the machine's
// module reader loads.
#include <cstdint>

class CCodeGenerator;
struct CNod;

// Markers and layout of the module.
enum : uint16_t {
  kModuleMagic = 0x0CB1,
  kModuleVersion = 600,
  kMarkCode = 0xDEC0,
  kMarkRoutineOpen = 0xFAFA,
  kMarkLocals = 0xAEAE,
  kMarkTableEnd = 0xADAD,
  kMarkGlobalsEnd = 0xAFAF,
  kMarkRoutinesClosed = 0x0CED,
  kMarkThirdBuffer = 0xBABA,
  kMarkThirdBufferEnd = 0xABAB,
  kMarkExternals = 0xD1CA,
  kMarkExternalsEnd = 0xAC1D,
  kMarkCallRefs = 0xD1FF,
  kMarkCallRefsEnd = 0xFF1D,
  kMarkTypes = 0x01F0,
  kMarkTypesEnd = 0x0F10,
  kMarkLines = 0xB0DE,
  kMarkLinesEnd = 0xED0B,
  kMarkLiterals = 0xDADA,
  kMarkInternals = 0xD2FF,
  kMarkInternalsEnd = 0xFF2D,
  kMarkModuleEnd = 0x1BC0,
};
inline constexpr uint32_t kModuleHeaderBytes = 92;
inline constexpr uint32_t kLiteralsEnd = 0xFF000000u;
inline constexpr uint32_t kLinesEnd = 0xFFFFFFFFu;
inline constexpr uint32_t kEndOfRoutineLine = 0xFFFF;

// Header slots.
enum : uint32_t {
  kSlotCode = 1,
  kSlotThirdBuffer = 2,
  kSlotLiterals = 3,
  kSlotLines = 4,
  kSlotExternals = 5,
  kSlotEnd = 6,
  kSlotCallRefs = 7,
  kSlotRoutineEnd = 8,
  kSlotCaseError = 9,
  kSlotCaseException = 10,
  kSlotTypes = 11,
  kSlotInternals = 12,
};

// The generation routines of the modes; each answers the outcome word.
int32_t CompileElementModule(CCodeGenerator& generator, const CNod* root) noexcept;
int32_t CompileExpressionModule(CCodeGenerator& generator, const CNod* root) noexcept;
int32_t CompileStatementModule(CCodeGenerator& generator, const CNod* root) noexcept;
