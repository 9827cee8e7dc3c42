// The repeater's attributes as the per-row store of its row elements.
#include <string>

#include "controls/tables/repeater/Repeater.h"

CField* CRepeater::pRowControl(const char16_t* name) noexcept {
  if (!name) return nullptr;
  try {
    return pFindTemplateField(name);
  } catch (...) {
    return nullptr;
  }
}

bool CRepeater::bFindStoreColumn(CField* control, int32_t property, int32_t* column) noexcept {
  return pFindLinkedColumn(control, property, column) != nullptr;
}

bool CRepeater::bCreateStoreColumn(CField* control, int32_t property, int32_t* column) noexcept {
  return pCreateAttribute(control, property, column) != nullptr;
}

bool CRepeater::bWriteStoreCell(int32_t column, int32_t row, CTypedValue* value) noexcept {
  if (!bSetCellValue(column, row, value)) return false;
  const SAttributeBinding* binding = pBindingOf(pGetColumn(column));
  if (binding && row == nCaretRow()) LoadRowIntoTemplate(row, binding->property);
  return true;
}
