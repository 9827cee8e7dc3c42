// What a field takes from the objects it lies in: its parent object, its
// language parent and the language settings of its window.
#include "controls/masks/dates/LanguageSettings.h"
#include "controls/objectmodel/component/MessageStrings.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/fields/FieldNesting.h"
#include "controls/objectmodel/fields/WindowFieldList.h"

CField* CField::pGetParentObject() noexcept {
  if (pContainerField) return pContainerField;
  return pWindow != this ? pWindow : nullptr;
}

ILanguageObject* CField::pGetParent() noexcept {
  CWindowFieldList* list = pContainer;
  for (int depth = 0; list && depth < kDeepestNesting; ++depth, list = list->pEnclosingList())
    if (CField* owner = list->pOwnerField(); owner && owner != this) return owner;
  return pWindow != this ? pWindow : nullptr;
}

CLanguageSettings* CField::pGetLanguageSettings() noexcept {
  if (pWindow && pWindow != this) return pWindow->pGetLanguageSettings();
  if (!ownLanguageSettings_) ownLanguageSettings_ = CLanguageSettings::pCreate(nRunLanguage());
  if (ownLanguageSettings_) ownLanguageSettings_->AddReference();
  return ownLanguageSettings_;
}
