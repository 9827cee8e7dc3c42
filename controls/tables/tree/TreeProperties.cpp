// The properties the hierarchical table answers in its own way: its level
// source list (48), whether new nodes start collapsed (147), and the
// binding property (44), which a tree's rows do not have.
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/tables/tree/HierarchicalTable.h"
#include "controls/tables/tree/LevelSourceList.h"

void CHierarchicalTable::TakeLevelSources(const std::u16string& text) noexcept {
  try {
    CLevelSourceList list;
    list.text = text;
    std::u16string source;
    std::u16string* fields[CLevelSourceList::kFields] = {&source, nullptr, nullptr, nullptr, nullptr};
    list.GetEntry(0, fields);
    levelSources = text;
    levelZeroSource = source;
    SetSourceName(source);
  } catch (...) {
  }
}

// A linked table reads its rows again from the new level-0 source.
ILanguageObject* CHierarchicalTable::SetProperty48(CTypedValue* value) noexcept {
  TakeLevelSources(TextOf(value));
  if (fillMode != kFillByProgram) RefillAfterSourceChange(true);
  return this;
}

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
