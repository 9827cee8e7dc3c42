#include "controls/tables/rows/RowElement.h"

#include <new>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "controls/objectmodel/language/ValueReceiver.h"
#include "controls/tables/rows/RowPropertyStore.h"
#include "controls/tables/table/Table.h"

namespace {
constexpr uint32_t kKindContainer = 31, kKindElement = 54;
}

CRowElement* CRowElement::pMake(CTable* parent, CField* control, int32_t row) noexcept {
  return new (std::nothrow) CRowElement(parent, control, row);
}

CRowElement::CRowElement(CTable* parent, CField* control, int32_t row) noexcept
    : parent_(parent), store_(parent ? parent->pRowPropertyStore() : nullptr), control_(control), row_(row) {
  if (parent_) parent_->nAddReference();
  if (control_) control_->nAddReference();
}

CRowElement::~CRowElement() {
  if (control_) control_->nReleaseReference();
  if (parent_) parent_->nReleaseReference();
}

uint32_t CRowElement::nGetControlType() noexcept {
  return control_ && control_->Reserved91(0, 0) ? kKindContainer : kKindElement;
}

const char16_t* CRowElement::pszGetName() noexcept { return control_ ? control_->pszGetName() : nullptr; }

void* CRowElement::pGetEventHandler(uint32_t event, uintptr_t fallback) noexcept {
  return control_ ? control_->pGetEventHandler(event, fallback) : nullptr;
}

uintptr_t CRowElement::Reserved43() noexcept { return control_ ? uint16_t(control_->Reserved43()) : 31; }

ILanguageObject* CRowElement::pFindByName(const char16_t* name, uint32_t kind) noexcept {
  if (ILanguageObject* self = CLanguageObject::pFindByName(name, kind)) return self;
  constexpr uint32_t kFindChild = 1;
  auto* child = control_ ? dynamic_cast<CField*>(control_->pFindByName(name, kFindChild)) : nullptr;
  if (!child || child == control_) return nullptr;
  child->nAddReference();
  control_->nReleaseReference();
  control_ = child;
  return this;
}

ILanguageObject* CRowElement::pGetParent() noexcept { return control_ ? control_->pGetParent() : nullptr; }

ILanguageObject* CRowElement::GetProperty0(CTypedValue* out) noexcept {
  CRefString name;
  if (store_ && control_) {
    const char16_t* parentName = store_->pszStoreName();
    const char16_t* controlName = control_->pszGetName();
    name.nFormat(u"%s[%I64d].%s", parentName ? parentName : u"", int64_t(row_) + 1, controlName ? controlName : u"");
  }
  out->SetString(name.bIsNull() ? u"" : name.pszGet());
  return this;
}

bool CRowElement::SetProperty(int32_t property, CTypedValue* value) noexcept {
  if (!store_ || !control_ || row_ == -1) return false;
  if (row_ == kCurrentRow) row_ = store_->nStoreCurrentRow();
  int32_t column = -1;
  if (!store_->bFindStoreColumn(control_, property, &column) &&
      !store_->bCreateStoreColumn(control_, property, &column))
    return false;
  return store_->bWriteStoreCell(column, row_, value);
}

bool CRowElement::GetProperty(int32_t property, IValueReceiver* receiver) noexcept {
  CTypedValue empty;
  empty.SetString(u"");
  if (!store_ || !control_ || row_ == -1 || row_ == kCurrentRow) return receiver->bTakeValue(empty, nullptr);
  int32_t column = -1;
  if (store_->bFindStoreColumn(control_, property, &column)) {
    const CTypedValue* stored = store_->pReadStoreCell(column, row_);
    const bool typed = stored && stored->nType() != kTypeEmpty;
    return receiver->bTakeValue(typed ? *stored : empty, nullptr);
  }
  CXError error;
  if (bGetPropertyBySwitch(control_, uint32_t(property), receiver, &error)) return true;
  if (!bHasPendingError()) SetPendingErrorCopy(&error);
  return false;
}

ILanguageObject* CRowElement::GetInto(int32_t property, CTypedValue* out) noexcept {
  CTypedValueReceiver receiver(out);
  GetProperty(property, &receiver);
  return this;
}

ILanguageObject* CRowElement::RefuseProperty78() noexcept {
  SetPendingError(kErrRowElementProperty, control_ ? control_->pszGetName() : u"");
  return this;
}

ILanguageObject* CRowElement::SetProperty78(CTypedValue*) noexcept { return RefuseProperty78(); }
ILanguageObject* CRowElement::GetProperty78(CTypedValue*) noexcept { return RefuseProperty78(); }
