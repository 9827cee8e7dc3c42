#pragma once
// The type records of the machine's own object types ("Cadre", "COMObjet",
// "GUID", "API", "APIParamètre", "MembreVariant", "SignalAutomatique",
// "SignalManuel"), as its InfoComposante hands them to the type registry:
// each with its descriptor, its names and its property records with their
// getters and setters, and its method records with their handlers.
#include <cstdint>
#include <span>

#include "common/values/TypeCodes.h"
#include "vm/interpreter/members/AccessRecord.h"
#include "vm/builtins/tables/BuiltinTables.h"
#include "vm/types/dictionary/ComponentType.h"

class CXError;
struct CStackEntry;

// A property handler of a machine type: pObject is the instance's
// IObjectBase, pValue the value read (get) or to write (set). 0 when done,
// kVmPropertyFailed (with the error set when there is one) otherwise.
using VmPropertyHandler = uint32_t (*)(void* pObject, CStackEntry* pValue, CXError* pError) noexcept;
constexpr uint32_t kVmPropertyFailed = 0x10000;

// One property of a machine type: its names, type code and handlers (a
// null setter for a read-only one).
struct SVmPropertyRow {
  const char16_t* french;
  const char16_t* english;
  uint32_t typeCode;
  VmPropertyHandler getter;
  VmPropertyHandler setter;
};

// The properties of each type, in the order of their records.
std::span<const SVmPropertyRow> FrameSettingsProperties() noexcept;
std::span<const SVmPropertyRow> ComObjectProperties() noexcept;
std::span<const SVmPropertyRow> GuidProperties() noexcept;
std::span<const SVmPropertyRow> ApiDescriptionProperties() noexcept;
std::span<const SVmPropertyRow> ApiParameterProperties() noexcept;
std::span<const SVmPropertyRow> VariantMemberProperties() noexcept;

// One method of a machine type: its names, result type code and handler.
// A call by name on an instance of the type finds it through the method
// records (VmTypeClasses.h).
struct SVmMethodRow {
  const char16_t* french;
  const char16_t* english;
  uint32_t typeCode;
  MethodFormFn handler;
};

// The result code of a method giving an object of the machine's type at
// that position (from 1) of its type-descriptor list.
constexpr uint32_t nVmObjectResult(uint32_t nDescriptorPosition) noexcept {
  return kTypeTypeValue | nDescriptorPosition << 16;
}

// The methods of each type that has some, in the order of their records.
std::span<const SVmMethodRow> ApiDescriptionMethods() noexcept;
std::span<const SVmMethodRow> VariantMemberMethods() noexcept;

// The names of the types and of their properties: they follow the names
// of the function, constant and property tables in the names block.
constexpr uint32_t kFirstTypeRecordName = kBuiltinNamedCount + 1;
std::span<const SBuiltinNameRow> VmTypeRecordNames() noexcept;

// The eight records, in their fixed order (empty when memory ran out).
std::span<const STypeRecord* const> VmTypeRecords() noexcept;
