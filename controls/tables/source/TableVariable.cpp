// A table showing a language variable: the cells of a row are the values
// of a row of members, in column order.
#include "common/strings/CRefString.h"
#include "controls/lists/content/RowValueArray.h"
#include "controls/tables/table/Table.h"

std::u16string CTable::MakeItemData(const CRowValueArray& values) noexcept {
  std::u16string line;
  for (int32_t c = 0; c < values.nCount(); ++c) {
    if (c) line += u'\t';
    CRefString text;
    const CTypedValue* value = values.pAt(c);
    if (!value->bIsNull() && value->nGetRefString(&text) == 0 && text.pszGet()) line += text.pszGet();
  }
  return line;
}
