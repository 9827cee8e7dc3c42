/*
 * Answers numbered questions about the control library with the address of a table or with a
 * count. nControlsInfo picks the answer by question; some tables are fetched from other modules,
 * while the type descriptors and the per-type table are kept here. The per-type table is expanded
 * once from a short list into one record pointer per control type, so it can be indexed by type
 * code.
 */
#include "controls/objectmodel/component/ComponentTables.h"

#include <array>

#include "controls/objectmodel/component/FunctionTable.h"
#include "controls/objectmodel/component/NamesBlock.h"
#include "controls/objectmodel/properties/PropertyTable.h"

namespace {

// UTF-8 descriptors of the language types the library uses.
const char* const kTypeDescriptors[kTypeDescriptorCount] = {
    "+:070:0:MODEL:RendezVous",         "+:001:2:OBJ:OrgaEl\xC3\xA9ment",
    "+:010:13:COM:g\xC3\xA9oPosition",  "+:010:13:COM:g\xC3\xA9oPosition",
    "+:070:11:MODEL:Marqueur",          "+:061:0:PNT:Image",
    "+:070:2:MODEL:PlanningRessources", "+:000:0:VM:Cadre",
    "+:001:0:OBJ:agRendezVous",
};

struct PerTypeEntry {
  uint32_t controlType;
  PerTypeRecord record;
};
// Each controlType is used as an index without a check, so it must stay below kControlTypeCount.
// The order is free, but for a repeated code the last entry would win. Types 7, 14 and 54 share
// number 52; type 76 names the ninth descriptor, which is index 8 of the list.
constexpr PerTypeEntry kPerTypeEntries[] = {
    {5, {kPerTypeControlType, 50, 0}},   {6, {kPerTypeControlType, 51, 0}},
    {7, {kPerTypeControlType, 52, 0}},   {9, {kPerTypeControlType, 53, 0}},
    {14, {kPerTypeControlType, 52, 0}},  {16, {kPerTypeControlType, 57, 0}},
    {19, {kPerTypeControlType, 59, 0}},  {21, {kPerTypeControlType, 21, 0}},
    {27, {kPerTypeControlType, 61, 0}},  {29, {kPerTypeControlType, 63, 0}},
    {30, {kPerTypeControlType, 53, 0}},  {35, {kPerTypeControlType, 66, 0}},
    {41, {kPerTypeControlType, 54, 0}},  {47, {kPerTypeControlType, 69, 0}},
    {53, {kPerTypeControlType, 54, 0}},  {54, {kPerTypeControlType, 52, 0}},
    {56, {kPerTypeControlType, 54, 0}},  {66, {kPerTypeControlType, 67, 0}},
    {68, {kPerTypeControlType, 67, 0}},  {70, {kPerTypeControlType, 53, 0}},
    {74, {kPerTypeControlType, 75, 0}},  {76, {kPerTypeLanguageType, 9, 0}},
    {80, {kPerTypeLanguageType, 1, 0}},  {86, {kPerTypeLanguageType, 2, 0}},
    {87, {kPerTypeControlType, 89, 0}},  {94, {kPerTypeControlType, 96, 0}},
    {97, {kPerTypeControlType, 98, 0}},  {99, {kPerTypeLanguageType, 1, 0}},
    {102, {kPerTypeControlType, 53, 0}}, {106, {kPerTypeControlType, 54, 0}},
    {111, {kPerTypeControlType, 31, 0}}, {114, {kPerTypeControlType, 116, 0}},
    {116, {kPerTypeControlType, 116, 0}},
};
// Shared by the control types without an entry, so the table holds no null pointers.
constexpr PerTypeRecord kNoRecord = {kPerTypeNone, 0, 0};

std::array<const PerTypeRecord*, kControlTypeCount> BuildPerType() {
  std::array<const PerTypeRecord*, kControlTypeCount> table;
  table.fill(&kNoRecord);
  // The loop must go by reference: the table keeps addresses inside kPerTypeEntries, which lasts
  // as long as the program, while a copied entry would be gone after its turn.
  for (const PerTypeEntry& entry : kPerTypeEntries) table[entry.controlType] = &entry.record;
  return table;
}

uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

}  // namespace

// The list has no null at its end, so a reader needs the count as well.
const char* const* TypeDescriptorList() noexcept { return kTypeDescriptors; }

const PerTypeRecord* const* PerTypeTable() noexcept {
  // Built on the first call and then kept, so the returned address stays valid between calls.
  static const std::array<const PerTypeRecord*, kControlTypeCount> table = BuildPerType();
  return table.data();
}

// The constant and third element tables come with the language functions
// on fields; until then they are answered as empty.
uintptr_t nControlsInfo(uint32_t question, uint32_t) noexcept {
  switch (question) {
    case kInfoAvailability: return Address(AvailabilityMatrix());
    // A row of the availability matrix and the per-type table both have one element per control
    // type, hence one answer.
    case kInfoAvailabilityRowLength:
    case kInfoPerTypeCount: return kControlTypeCount;
    case kInfoTypeDescriptors: return Address(TypeDescriptorList());
    case kInfoTypeDescriptorCount: return kTypeDescriptorCount;
    case kInfoProperties: return Address(PropertyTable());
    case kInfoPropertyCount: return kPropertyCount;
    case kInfoPerTypeTable: return Address(PerTypeTable());
    case kInfoFunctions: return Address(ControlsFunctionTable());
    case kInfoFunctionCount: return nControlsFunctionCount();
    // An empty block is answered with 0 explicitly, because data() of an empty container need not
    // be null.
    case kInfoNamesBlock: return ControlsNamesBlock().empty() ? 0 : Address(ControlsNamesBlock().data());
    case kInfoNamesBlockSize: return ControlsNamesBlock().size();
    default: return 0;
  }
}
