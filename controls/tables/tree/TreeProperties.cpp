// The properties the hierarchical table answers in its own way: whether
// new nodes start collapsed (147), and the binding property (44), which a
// tree's rows do not have.
#include "common/values/CTypedValue.h"
#include "controls/tables/tree/HierarchicalTable.h"

// Booleans and whole numbers are taken; any other value changes nothing.
ILanguageObject* CHierarchicalTable::SetProperty147(CTypedValue* value) noexcept {
  const uint8_t type = value ? value->nLowType() : kTypeEmpty;
  int32_t number = 0;
  if ((type == kTypeBoolean || type == kTypeUInt32 || type == kTypeInt32) && value->nGetInt32(&number) == 0)
    newNodesCollapsed = number;
  return this;
}

ILanguageObject* CHierarchicalTable::GetProperty147(CTypedValue* out) noexcept {
  out->SetBoolean(newNodesCollapsed != 0);
  return this;
}

ILanguageObject* CHierarchicalTable::SetProperty44(CTypedValue*) noexcept { return nPropertyNotAvailable(nullptr); }
ILanguageObject* CHierarchicalTable::GetProperty44(CTypedValue*) noexcept { return nPropertyNotAvailable(nullptr); }
