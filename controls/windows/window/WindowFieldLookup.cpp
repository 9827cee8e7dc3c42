// A window's fields found by name across the library boundary: the gate's
// search under a parent asks the window for its child of that name.
#include "controls/windows/window/Window.h"

#include "controls/objectmodel/fields/FieldGroup.h"

namespace {

constexpr uint32_t kFindChild = 1;

}  // namespace

ILanguageObject* CWindow::pFindByName(const char16_t* name, uint32_t kind) noexcept {
  if (ILanguageObject* self = CField::pFindByName(name, kind)) return self;
  if (kind != kFindChild) return nullptr;
  if (CField* field = pFindField(name)) return field;
  return pGroupObject(name);
}
