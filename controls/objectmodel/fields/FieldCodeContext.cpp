/*
 * Reaches the window that holds a field's code context, to hand out or fill its event record and
 * to show message boxes. nFieldCodeContextEvent may give null, and SetCurrentEventMessage takes
 * that null and does nothing. Both box functions go through nShowFieldBox and differ only in the
 * box type they pass.
 */
#include "controls/objectmodel/fields/FieldCodeContext.h"

#include "controls/objectmodel/fields/Field.h"
#include "controls/windows/boxes/ShowBox.h"
#include "controls/windows/events/EventCode.h"
#include "controls/windows/window/Window.h"

namespace {

constexpr int32_t kInformationIcon = 64, kYesNoQuestion = 0x24;

}  // namespace

CurrentEventRecord* nFieldCodeContextEvent(CField* field) noexcept {
  CWindow* holder = pCodeContextHolderOf(field);
  return holder ? &holder->CurrentEvent : nullptr;
}

void SetCurrentEventMessage(CurrentEventRecord* record, CField* field, uint32_t message, uint32_t wParam,
                            int32_t lParam) noexcept {
  if (!record || !field) return;
  // Copying the name can run out of memory; the record then gets an empty name and its other items
  // are still filled.
  try {
    record->fieldName = field->pszGetName();
  } catch (...) {
    record->fieldName.clear();
  }
  record->window = field->hWnd();
  record->message = message;
  record->wParam = wParam;
  record->lParam = lParam;
  // The record is reused between messages: an answer left from an earlier one would make
  // bAnswered() true.
  record->answer = CurrentEventRecord::kNoAnswer;
}

namespace {

int32_t nShowFieldBox(CField* field, const std::u16string& text, int32_t type) noexcept {
  CWindow* holder = pCodeContextHolderOf(field);
  if (!holder) return 0;
  // A field without pWindow may itself be the window; if not, the cast gives null and the box has
  // no owner.
  auto* window = dynamic_cast<CWindow*>(field->pWindow ? field->pWindow : field);
  try {
    BoxCall call;
    call.machineContext = holder->pCodeContext;
    return nShowBox(call, text, type, window ? window->hWnd() : 0, window, nullptr, nullptr);
  } catch (...) {
    return 0;
  }
}

}  // namespace

int32_t ShowFieldInfo(CField* field, const std::u16string& text) noexcept {
  return nShowFieldBox(field, text, kInformationIcon);
}

int32_t nAskFieldQuestion(CField* field, const std::u16string& text) noexcept {
  return nShowFieldBox(field, text, kYesNoQuestion);
}
