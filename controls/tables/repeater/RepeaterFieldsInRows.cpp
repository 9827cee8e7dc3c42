// A template field read in another row than the current one: the
// language's FIELD[n], answered by the template as it would paint row n.
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/tables/interaction/TableHold.h"
#include "controls/tables/repeater/Repeater.h"
#include "controls/tables/repeater/TemplateFieldInRow.h"

// Reads a template field's value in another row by loading that row into the one shared template,
// asking the field, then putting the template back. Saving comes before loading because it
// captures focus and selection and freezes the fields, which the restore undoes. The element
// objects for such reads are kept in fieldsInRows, one per field and row, until
// ReleaseFieldsInRows.
void CRepeater::GetFieldPropertyForRow(CField* field, int32_t row, CTypedValue* out) noexcept {
  const CTableHold hold(this);
  savingTemplateState = 1;
  const STemplateState state = SaveTemplateState();
  savingTemplateState = 0;
  LoadRowIntoTemplate(row, -1);
  PlaceTemplateForRow(row, false);
  out->SetString(u"");
  field->GetProperty1(out);
  paintedRow = nCaretRow();
  RestoreTemplateState(state);
  paintedRow = -1;
}

// The language counts rows from 1, so FIELD[3] is kept as row 2. The list owns one reference to
// the object and the caller gets another, which is why a failed push_back must release the new
// object.
ILanguageObject* CRepeater::pHeldFieldElement(CField* field, int32_t number, CXError* error) noexcept {
  if (number < 1 || number > nGetRowCount()) {
    RaiseControlsError(error, kErrNoSuchElement, number, field->pszGetName(), nGetRowCount());
    return nullptr;
  }
  for (CTemplateFieldInRow* known : fieldsInRows)
    if (known->pField() == field && known->nRow() == number - 1) return known->nAddReference();
  CTemplateFieldInRow* made = CTemplateFieldInRow::pMake(this, field, number - 1);
  if (!made) return nullptr;
  try {
    fieldsInRows.push_back(made);
  } catch (...) {
    made->nReleaseReference();
    return nullptr;
  }
  return made->nAddReference();
}

void CRepeater::ReleaseFieldsInRows() noexcept {
  // Detaching comes before the release because a caller may still hold its own reference to the
  // object.
  for (CTemplateFieldInRow* known : fieldsInRows) {
    known->Detach();
    known->nReleaseReference();
  }
  fieldsInRows.clear();
}
