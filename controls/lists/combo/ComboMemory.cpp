// The memory a combo holds, for the window's memory report: the combo
// object, its texts and kept value, and its list and edit parts.
#include "controls/lists/combo/ComboBox.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/standard/edit/Edit.h"
#include "controls/windows/memory/MemoryCensus.h"

namespace {

uint64_t nValueSize(const CTypedValue& value) noexcept {
  uint32_t size = 0;
  return value.nGetDataSize(&size) >= 0 ? size : 0;
}

}  // namespace

uint64_t CComboBox::nGetFieldMemory(uint32_t flags) noexcept {
  uint64_t size = nObjectMemorySize(*this, flags);
  if (!(flags & kWithoutObjectPart)) size += sizeof(CComboBox);
  if (pList) size += pList->nGetFieldMemory(0);
  if (pEdit) size += pEdit->nGetFieldMemory(0);
  for (const std::u16string* text : {&pszTyped, &pszPopupWindow, &pszInputHistory, &pszTextBeforeDrop})
    size += text->size();
  return size + nValueSize(valueBeforeDrop);
}
