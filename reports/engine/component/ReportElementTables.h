#pragma once
// The language elements the report component declares to the virtual
// machine through InfoComposante: 36 functions with their 49 syntaxes, 12
// constants, 109 properties with their availability rows, two type
// references and the names block. Compiled code names elements by number
// and syntaxes by position, so the tables keep their order exactly.
#include <cstdint>

class CComponentBase;
struct CElementCallRecord;

namespace reports {

// One element record (32 bytes in the 32-bit data model).
struct ReportElementRecord {
  uintptr_t ordinal;
  uintptr_t word4;  // constants: the reference number
  uintptr_t word8;
  uint32_t word12;
  uint32_t flags;
  uint32_t word20;  // functions: 1
  uint32_t id;      // functions: count << 24 | 21 << 16 | index; constants: the value; properties: the value type
  uintptr_t word28;  // functions: the syntaxes; constants: 0x0815; properties: 21 << 16 | property id
};
static_assert(sizeof(uintptr_t) != 4 || sizeof(ReportElementRecord) == 32);

// One syntax: its handler (null: not in this build), its signature
// (result, parameters, 0) and its flags (low bits the parameter count,
// 0x80 further arguments).
struct ReportSyntax {
  uintptr_t handler;
  uint32_t reserved[3];
  uintptr_t signature;
  uint32_t flags;
};
static_assert(sizeof(uintptr_t) != 4 || sizeof(ReportSyntax) == 24);

using ReportHandler = void (*)(CElementCallRecord* call, CComponentBase* library, void** arguments);

inline constexpr uint32_t kReportFunctionCount = 36;
inline constexpr uint32_t kReportSyntaxCount = 49;
inline constexpr uint32_t kReportConstantCount = 12;
inline constexpr uint32_t kReportPropertyCount = 109;
inline constexpr uint32_t kAvailabilityRowLength = 21;
inline constexpr uint32_t kReportElementCount = 352;

const ReportElementRecord* ReportFunctionTable() noexcept;
const ReportElementRecord* ReportConstantTable() noexcept;
const ReportElementRecord* ReportPropertyTable() noexcept;
const uint8_t* ReportAvailabilityRows() noexcept;
// InfoComposante's answers beyond the glue's own (0 for any other query).
uintptr_t nReportInfo(uint32_t query, uint32_t index) noexcept;

}  // namespace reports
