#include "controls/windows/functions/ElementNames.h"

#include "common/heapstrings/HeapString.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/component/MessageStrings.h"
#include "controls/objectmodel/component/MessageTexts.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/properties/PropertyTable.h"
#include "controls/windows/functions/FunctionCall.h"

std::u16string GetLanguageElementName(uint32_t element) {
  if (element >= kControlsFunctionCount) return {};
  const bool english = nRunLanguage() == kLanguageEnglish;
  for (ControlsFunctionTopic topic : ControlsFunctionTopics())
    for (const ControlsFunctionRow& row : topic())
      if (row.element == element) return std::u16string(english ? row.english : row.french);
  return {};
}

std::u16string KindTextOf(ILanguageObject& object) noexcept {
  try {
    return ComponentText(object.nTypeNameMessage());
  } catch (...) {
    return {};
  }
}

void RaiseElementNotForObject(const CFunctionCall& call, CField* field) noexcept {
  try {
    const char16_t* name = field ? field->pszGetName() : nullptr;
    const std::u16string kind = field ? KindTextOf(*field) : std::u16string();
    RaiseControlsError(call.pError(), kErrNotACalendar, GetLanguageElementName(call.nElement()).c_str(),
                       name ? name : u"", kind.c_str(), ComponentText(kMessageCalendarKind).c_str());
  } catch (...) {
  }
}
