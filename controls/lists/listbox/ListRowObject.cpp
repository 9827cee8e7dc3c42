/*
 * Lets language code read and write one list row through numbered properties.
 * CListBox::pGetElement makes the object through pMake, which has the list check the row first;
 * after that each property call forwards to the list with the stored row number. The object holds
 * no row data, so a read gives the list's present state. The row number is fixed at creation:
 * after a sort the object made for element 3 still addresses row 2, whatever that row now holds.
 */
#include "controls/lists/listbox/ListRowObject.h"

#include <new>

#include "common/heapstrings/HeapString.h"
#include "common/values/CTypedValue.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/language/SharedOperations.h"

CListRowObject* CListRowObject::pMake(CField* owner, CListBox* list, int32_t number, CXError* error) noexcept {
  // Element 3 becomes row 2. Zero and negative numbers all become -1, which bCheckRow then judges,
  // so the subtraction cannot overflow.
  const int32_t row = number >= 1 ? number - 1 : -1;
  if (!list->bCheckRow(row, CListBox::kCheckReportAll, error)) return nullptr;
  return new (std::nothrow) CListRowObject(owner, list, row);
}

CListRowObject::CListRowObject(CField* owner, CListBox* list, int32_t row) noexcept
    : owner_(owner), list_(list), row_(row) {
  owner_->nAddReference();
  try {
    // Building the name allocates. An exception leaving this noexcept constructor would end the
    // program, so the object then simply goes on without the name.
    SetName((owner_->pszGetName() + ElementNumberSuffix(row_)).c_str());
  } catch (...) {
  }
}

CListRowObject::~CListRowObject() { owner_->nReleaseReference(); }

void CListRowObject::GetFullName(char16_t** text) noexcept {
  // The text must come in as null or a heap string, as it is freed here. If building the suffix
  // throws, the owner's name alone remains.
  HStrFree(text);
  owner_->GetFullName(text);
  try {
    const std::u16string suffix = ElementNumberSuffix(row_);
    HStrAppendN(text, suffix.c_str(), int32_t(suffix.size()));
  } catch (...) {
  }
}

ILanguageObject* CListRowObject::GetProperty1(CTypedValue* out) noexcept {
  // With display false the list starts from the row's own text; GetProperty46 passes true and gets
  // the visible text.
  list_->GetRowValue(row_, out, false, 0);
  return this;
}

ILanguageObject* CListRowObject::SetProperty1(CTypedValue* value) noexcept {
  list_->SetRowText(row_, TextOf(value));
  return this;
}

ILanguageObject* CListRowObject::SetProperty10(CTypedValue* value) noexcept {
  list_->SetRowHeightFromLanguage(row_, IntOf(value));
  return this;
}

int32_t CListRowObject::nGetHeightDirect() noexcept { return list_->nRowHeightForLanguage(row_); }

ILanguageObject* CListRowObject::GetProperty20(CTypedValue* out) noexcept {
  // The last argument picks the colour: true for the text, false for the background.
  out->SetInt32(list_->nRowColour(row_, true));
  return this;
}

ILanguageObject* CListRowObject::SetProperty20(CTypedValue* value) noexcept {
  list_->SetRowColour(row_, IntOf(value), true);
  return this;
}

ILanguageObject* CListRowObject::GetProperty21(CTypedValue* out) noexcept {
  out->SetInt32(list_->nRowColour(row_, false));
  return this;
}

ILanguageObject* CListRowObject::SetProperty21(CTypedValue* value) noexcept {
  list_->SetRowColour(row_, IntOf(value), false);
  return this;
}

ILanguageObject* CListRowObject::GetProperty22(CTypedValue* out) noexcept {
  out->SetInt32(list_->nRowState(row_));
  return this;
}

ILanguageObject* CListRowObject::SetProperty22(CTypedValue* value) noexcept {
  list_->SetRowState(row_, IntOf(value));
  return this;
}

ILanguageObject* CListRowObject::GetProperty211(CTypedValue* out) noexcept {
  out->SetBoolean(list_->bIsRowGreyed(row_));
  return this;
}

ILanguageObject* CListRowObject::SetProperty211(CTypedValue* value) noexcept {
  list_->SetRowGreyed(row_, BoolOf(value));
  return this;
}

ILanguageObject* CListRowObject::GetProperty46(CTypedValue* out) noexcept {
  list_->GetRowValue(row_, out, true, 0);
  return this;
}

ILanguageObject* CListRowObject::GetProperty122(CTypedValue* out) noexcept {
  out->SetBoolean(list_->bIsRowSelected(row_));
  return this;
}

ILanguageObject* CListRowObject::SetProperty122(CTypedValue* value) noexcept {
  list_->bSelectRow(row_, BoolOf(value));
  return this;
}

int32_t CListRowObject::bGetVisibleDirect() noexcept { return list_->bRowHidden(row_) ? 0 : 1; }

ILanguageObject* CListRowObject::GetProperty73(CTypedValue* out) noexcept {
  out->SetBoolean(bGetVisibleDirect() != 0);
  return this;
}

ILanguageObject* CListRowObject::SetProperty73(CTypedValue* value) noexcept {
  // The property speaks of visible, the list of hidden, hence the negation here and in
  // bGetVisibleDirect.
  list_->SetRowHidden(row_, !BoolOf(value));
  return this;
}

void* CListRowObject::pGetFont() noexcept { return list_->pRowFont(row_); }

void CListRowObject::SetFont(const void* logFont, uint32_t colour, uint32_t) noexcept {
  // Without a font record the colour is not applied either.
  if (logFont) list_->SetRowFont(row_, *static_cast<const LogFontRecord*>(logFont), colour);
}

ILanguageObject* CListBox::pGetElement(int32_t number, CXError* error) noexcept {
  // A list box held by a container leaves elements to the field's own handling; otherwise it is
  // both owner and list of the row object.
  if (pGetHoldingContainer()) return CField::pGetElement(number, error);
  return CListRowObject::pMake(this, this, number, error);
}
