#include "controls/tables/repeater/TemplateFieldInRow.h"

#include <new>
#include <string>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/language/SharedOperations.h"
#include "controls/tables/repeater/Repeater.h"

CTemplateFieldInRow* CTemplateFieldInRow::pMake(CRepeater* repeater, CField* field, int32_t row) noexcept {
  return new (std::nothrow) CTemplateFieldInRow(repeater, field, row);
}

CTemplateFieldInRow::CTemplateFieldInRow(CRepeater* repeater, CField* field, int32_t row) noexcept
    : repeater_(repeater), field_(field), row_(row) {
  field_->nAddReference();
}

CTemplateFieldInRow::~CTemplateFieldInRow() { field_->nReleaseReference(); }

uint32_t CTemplateFieldInRow::nGetControlType() noexcept { return field_->nGetControlType(); }

ILanguageObject* CTemplateFieldInRow::GetProperty0(CTypedValue* out) noexcept {
  try {
    const std::u16string name = field_->pszGetName() + ElementNumberSuffix(row_);
    out->SetString(name.c_str());
  } catch (...) {
    out->SetString(u"");
  }
  return this;
}

ILanguageObject* CTemplateFieldInRow::GetProperty1(CTypedValue* out) noexcept {
  if (repeater_ && row_ < repeater_->nGetRowCount()) repeater_->GetFieldPropertyForRow(field_, row_, out);
  else out->SetString(u"");
  return this;
}
