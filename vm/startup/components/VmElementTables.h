#pragma once
// The tables of the machine's own language functions, constants and
// properties, the type records of its object types and the names block
// that names them: the built-in functions
// install them at library start, and the machine's InfoComposante hands
// them out.
#include <cstdint>

struct SElementRecord;

// The machine's object types that an availability row has a byte for.
constexpr uint32_t kVmAvailabilityRowLength = 20;
struct STypeRecord;

struct SVmElementTables {
  const SElementRecord* functions;
  uint32_t functionCount;
  const SElementRecord* constants;
  uint32_t constantCount;
  const SElementRecord* properties;
  uint32_t propertyCount;
  // One row of kVmAvailabilityRowLength bytes per property.
  const uint8_t* availability;
  const uint8_t* namesBlock;
  uint32_t namesBlockSize;
  const STypeRecord* const* typeRecords;
  uint32_t typeRecordCount;
};

// The tables' source: called on the first query that reads them.
using VmElementTablesFn = const SVmElementTables& (*)() noexcept;
void SetVmElementTables(VmElementTablesFn source) noexcept;
