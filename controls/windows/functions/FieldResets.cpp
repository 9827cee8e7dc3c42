/*
 * Resets, by name, either a group of the current window or the fields nested inside a pane or
 * group box. ResetElement looks for a field first and asks for a group only when no field is
 * found, so a field hides a group of the same name.
 */
#include "controls/windows/functions/FieldResets.h"

#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/windows/functions/ElementNames.h"
#include "controls/windows/functions/WindowLookup.h"
#include "controls/windows/window/Window.h"

namespace {

// The control types of the fields that hold other fields.
constexpr uint32_t kPaneType = 31, kGroupBoxType = 40;

bool bHoldsFields(CField& field) noexcept {
  const uint32_t type = field.nGetControlType();
  return type == kPaneType || type == kGroupBoxType;
}

// Climbs the container chain from the field's own container, so nesting counts at any depth and a
// container is not inside itself: a field in a group box in a pane is inside both.
bool bInside(const CField& field, const CField& container) noexcept {
  for (const CField* outer = field.pContainerField; outer; outer = outer->pContainerField)
    if (outer == &container) return true;
  return false;
}

}  // namespace

// A field's code may change the list: the walk keeps its own copy.
void ResetElement(const char16_t* name, CXError* error) noexcept {
  CField* element = pFindFieldInCurrentWindow(name);
  // Stays null when a field was found, which skips the group branch below.
  CWindow* current = element ? nullptr : pGetCurrentOrMainWindow();
  if (current && current->bHasGroup(name)) {
    current->ResetGroup(name, kResetMode);
    return;
  }
  if (!element) {
    RaiseControlsError(error, kErrElementNotReset, name ? name : u"", u"?");
    return;
  }
  auto* window = dynamic_cast<CWindow*>(element->pWindow);
  if (!bHoldsFields(*element) || !window) {
    RaiseControlsError(error, kErrElementNotReset, element->pszGetName(), KindTextOf(*element).c_str());
    return;
  }
  try {
    const std::vector<CField*> fields = window->Fields;
    for (CField* field : fields)
      if (bInside(*field, *element)) field->ResetValue(kResetMode);
  } catch (...) {
  }
}
