/*
 * Opens popup windows for a field of the current window. Both handlers wrap their raw arguments in
 * a call object, and the one that takes position flags first settles whether a field name is
 * required. They then meet in one helper, which looks up the owner field and either opens the
 * popup or raises an error and returns an empty text.
 */
#include "controls/windows/functions/PopupWindows.h"

#include <string>

#include "common/heapstrings/HeapString.h"
#include "controls/objectmodel/component/MessageStrings.h"
#include "controls/objectmodel/component/MessageTexts.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/text/HeapStringExtras.h"
#include "controls/windows/elements/OpenElements.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/WindowLookup.h"
#include "controls/windows/window/Window.h"

namespace {

constexpr int32_t kFlagAtField = 8;
constexpr uint32_t kFieldArgument = 3;

// Why the popup has no owner: no current window, or no field of that name.
std::u16string OwnerMissingText(bool windowFound, const char16_t* fieldName) {
  if (!windowFound) return ComponentText(kMessagePopupWithoutWindow);
  const std::u16string format = ComponentText(kMessagePopupFieldMissing);
  char16_t* text = nullptr;
  std::u16string missing;
  // The formatted text is copied into the result before its buffer is freed; when formatting fails
  // the result stays empty.
  if (HStrFormatMessage(&text, format.c_str(), fieldName) && text) missing = text;
  HStrFree(&text);
  return missing;
}

// The popup opens for its owner field, else the failure is the caller's.
void OpenPopupFor(const CFunctionCall& call, const char16_t* text, const char16_t* fieldName,
                  uint32_t flags) noexcept {
  CField* field = nullptr;
  CWindow* window = pFindPopupOwner(fieldName, &field);
  if (!window || !field) {
    // Building the reason allocates strings and may throw. Since this function is noexcept, an
    // escaping exception would end the program, so the error is raised with an empty reason
    // instead.
    try {
      RaiseControlsError(call.pError(), kErrDescriptionNotLoaded, text,
                         OwnerMissingText(window != nullptr, fieldName).c_str());
    } catch (...) {
      RaiseControlsError(call.pError(), kErrDescriptionNotLoaded, text, u"");
    }
    return call.ReturnText(u"");
  }
  OpenPopupWindow(call, text, *field, flags);
}

}  // namespace

// Returns the window even when the named field is missing, which lets the caller tell that case
// from having no current window.
CWindow* pFindPopupOwner(const char16_t* fieldName, CField** field) noexcept {
  *field = nullptr;
  CWindow* window = pGetCurrentWindow();
  if (!window) return nullptr;
  if (fieldName && *fieldName) *field = window->pFindField(fieldName);
  else *field = window->pCurrentField ? window->pCurrentField : window;
  return window;
}

void vOpenPopup(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (call.bUsable()) OpenPopupFor(call, call.pszText(0), u"", 0);
}

void vOpenPopupAt(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  const auto flags = uint32_t(call.nInteger(1));
  // The bit is tested alone, so flags 9 (8 + 1) also require a field. Without it a third argument
  // is ignored.
  if (!(flags & kFlagAtField)) return OpenPopupFor(call, call.pszText(0), u"", flags);
  // With flag 8 and two arguments, the error carries 2 as the count given and 3 as the argument
  // needed.
  if (call.nCount() < kFieldArgument) {
    RaiseControlsError(call.pError(), kErrMissingArgument, int32_t(call.nCount()), int32_t(kFieldArgument));
    return call.ReturnText(u"");
  }
  const char16_t* fieldName = call.pszText(2);
  if (!*fieldName) {
    RaiseControlsError(call.pError(), kErrMissingFieldArgument, int32_t(kFieldArgument));
    return call.ReturnText(u"");
  }
  OpenPopupFor(call, call.pszText(0), fieldName, flags);
}
