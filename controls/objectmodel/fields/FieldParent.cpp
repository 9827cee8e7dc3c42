// What a field takes from the objects it lies in: its parent object and
// the language settings of its window.
#include "controls/masks/dates/LanguageSettings.h"
#include "controls/objectmodel/component/MessageStrings.h"
#include "controls/objectmodel/fields/Field.h"

CField* CField::pGetParentObject() noexcept {
  if (pContainerField) return pContainerField;
  return pWindow != this ? pWindow : nullptr;
}

CLanguageSettings* CField::pGetLanguageSettings() noexcept {
  if (pWindow && pWindow != this) return pWindow->pGetLanguageSettings();
  if (!ownLanguageSettings_) ownLanguageSettings_ = CLanguageSettings::pCreate(nRunLanguage());
  if (ownLanguageSettings_) ownLanguageSettings_->AddReference();
  return ownLanguageSettings_;
}
