#pragma once
// The record of the language's chart data type that the machine reads
// through InfoComposante 29: its descriptor, its creation routine, its two
// members (the value and the colour of the point it designates) with their
// routines, its assignment and the hook that keeps the machine's type entry.
#include <cstdint>

#include "vm/interpreter/members/AccessRecord.h"

class CXError;

namespace charts {

// The type record (144 bytes in the 32-bit data model).
struct ChartTypeRecord {
  uintptr_t number;
  uint32_t reserved4[2];
  uintptr_t descriptor;  // UTF-8
  uint32_t flags;
  uint32_t flags2;
  uint32_t valueSize;
  uintptr_t copy;
  uintptr_t registered;
  uint32_t reserved36[3];
  uintptr_t constructors;
  uint32_t constructorCount;
  uint32_t reserved56[6];
  uint32_t memberCount;
  uintptr_t members;
  uint32_t reserved88[14];
};
static_assert(sizeof(uintptr_t) != 4 || sizeof(ChartTypeRecord) == 144);

// A member record (48 bytes).
struct ChartMemberRecord {
  uintptr_t number;
  uint32_t nameHash;
  uint32_t reserved8[2];
  uint32_t flags;
  uint32_t marker;
  uint32_t typeCode;
  uintptr_t getter;
  uintptr_t reserved32;
  uintptr_t setter;
  uintptr_t textSetter;
  uint32_t marker44;
};
static_assert(sizeof(uintptr_t) != 4 || sizeof(ChartMemberRecord) == 48);

inline constexpr char kChartDataDescriptor[] = "+:006:0:GRF:Donn\xC3\xA9\x65Graphe";
inline constexpr uint32_t kChartDataTypeNumber = 225;
inline constexpr uint32_t kChartDataValueMember = 226, kChartDataColourMember = 227;

using ChartMemberGetter = bool (*)(void* object, SAccessRecord* access, CXError* error);
using ChartMemberSetter = bool (*)(void* object, const void* value, uintptr_t ignored, CXError* error);

// The registration record: its first word is the type record; null when it
// could not be made.
const ChartTypeRecord* const* ChartRegistrationRecord() noexcept;
const char* const* ChartTypeDescriptors() noexcept;
// The machine's type entry of the type (0 before it was registered).
uintptr_t nChartDataTypeEntry() noexcept;

// The type's routines.
void* pConstructChartData();
bool bAssignChartData(void* target, const void* source, SAccessRecord* access, CXError* error);
bool bGetChartDataValue(void* object, SAccessRecord* access, CXError* error);
bool bSetChartDataValue(void* object, const void* value, uintptr_t, CXError* error);
bool bGetChartDataColour(void* object, SAccessRecord* access, CXError* error);
bool bSetChartDataColour(void* object, const void* value, uintptr_t, CXError* error);

}  // namespace charts
