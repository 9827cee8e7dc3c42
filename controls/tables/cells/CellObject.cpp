#include "controls/tables/cells/CellObject.h"

#include <new>
#include <string>

#include "common/values/CTypedValue.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/appearance/TableAppearance.h"
#include "controls/tables/cells/CellAttributes.h"
#include "controls/tables/table/Table.h"

CIndexedObject54* CIndexedObject54::pMake(CTable* table, int32_t row, int32_t column) noexcept {
  return new (std::nothrow) CIndexedObject54(table, row, column);
}

CIndexedObject54::CIndexedObject54(CTable* table, int32_t row, int32_t column) noexcept
    : table_(table), row_(row), column_(column) {
  if (table_) table_->nAddReference();
}

CIndexedObject54::~CIndexedObject54() {
  if (table_) table_->nReleaseReference();
}

int32_t CIndexedObject54::nWrittenRow() noexcept {
  if (!table_ || row_ < 0) return -1;
  if (row_ == kCurrentRowMark) row_ = table_->nGetCurrentRow();
  return row_;
}

int32_t CIndexedObject54::nReadRow() const noexcept {
  return table_ && row_ != kCurrentRowMark ? row_ : -1;
}

ILanguageObject* CIndexedObject54::GetProperty0(CTypedValue* out) noexcept {
  CTableColumn* column = table_ ? table_->pGetColumn(column_) : nullptr;
  if (!column) {
    out->SetString(u"");
    return this;
  }
  try {
    const std::string number = std::to_string(row_ + 1);
    const std::u16string name = column->Name() + u"[" + std::u16string(number.begin(), number.end()) + u"]";
    out->SetString(name.c_str());
  } catch (...) {
    out->SetString(u"");
  }
  return this;
}

void CIndexedObject54::SetColour(uint32_t property, CTypedValue* value) noexcept {
  const int32_t row = nWrittenRow();
  if (row >= 0) table_->SetCellAttribute(property, row, column_, *value);
}

void CIndexedObject54::GetColour(bool text, CTypedValue* out) noexcept {
  const int32_t row = nReadRow();
  const SCellAttributes* cell = row >= 0 ? table_->pGetCellAttributes(row, column_, nullptr) : nullptr;
  const uint32_t colour = !cell ? CTableAppearance::kNoColour : text ? cell->style.nFontColour : cell->style.nBackColour;
  out->SetInt32(CTableAppearance::bUnset(colour) ? -1 : int32_t(colour));
}

ILanguageObject* CIndexedObject54::SetProperty20(CTypedValue* value) noexcept {
  SetColour(20, value);
  return this;
}

ILanguageObject* CIndexedObject54::GetProperty20(CTypedValue* out) noexcept {
  GetColour(true, out);
  return this;
}

ILanguageObject* CIndexedObject54::SetProperty21(CTypedValue* value) noexcept {
  SetColour(21, value);
  return this;
}

ILanguageObject* CIndexedObject54::GetProperty21(CTypedValue* out) noexcept {
  GetColour(false, out);
  return this;
}

ILanguageObject* CIndexedObject54::SetProperty157(CTypedValue* value) noexcept {
  int32_t how = 0;
  const int32_t row = nWrittenRow();
  if (row >= 0 && value->nGetInt32(&how) == 0) table_->MergeCell(row, column_, how);
  return this;
}

ILanguageObject* CIndexedObject54::GetProperty157(CTypedValue* out) noexcept {
  const int32_t row = nReadRow();
  out->SetInt32(row >= 0 ? table_->nCellMergeState(row, column_) : 0);
  return this;
}
