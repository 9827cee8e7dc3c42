/*
 * Registers the creator of type 43 and checks the group's children in index order before the group
 * itself accepts.
 */
#include "controls/standard/fieldgroup/FieldGroup43.h"

#include "controls/objectmodel/factory/ControlFactory.h"

const int32_t CFieldGroup43::kEvents[] = {0, 14, 15, 16, 17, 42, 43, 234, -1};

void InstallFieldGroup43Kind() noexcept { SetKindCreator(CFieldGroup43::kControlType, nCreateFieldOfKind<CFieldGroup43>); }

bool CFieldGroup43::bCheckAgainst(void* context, std::u16string* refusal, std::u16string* description) noexcept {
  for (uint32_t i = 0; i < nCount(); ++i)
    if (CField* child = pFieldAt(i); child && !child->bCheckAgainst(context, refusal, description)) return false;
  if (!validated) {
    // Set before the event runs, so a validation started from inside event 0 does not run it
    // again.
    validated = 1;
    bRunEvent(0);
  }
  return true;
}
