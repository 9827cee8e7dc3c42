/*
 * Turns the window messages of a check box or radio button field into focus moves, pressed looks
 * and value changes. GetMessageHandler finds the routine in a constant table; the routines keep no
 * state of their own and work on the field's focusIndex and hotIndex and on the options' marks. A
 * click runs through three of them: the press captures the pointer and sets the hot option, moves
 * redraw it, and the release acts only if it falls on that option.
 */
#include "controls/standard/options/ItemFieldHandler.h"

#include <utility>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/standard/options/CheckBox.h"
#include "controls/standard/options/Option.h"
#include "controls/standard/options/RadioButton.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Types.h"

namespace ui = platform::ui;

namespace {

// Dialog codes: the arrow keys and the characters go to the field.
constexpr int32_t kWantsArrowsAndChars = 0x0001 | 0x0080;

// A focus change is seen first by the handler, then by the field's base.
template <void (*kSee)(CCheckBox*), uint32_t kMessage>
int32_t FocusChange(CWindowObject* object, uint32_t wParam, int32_t lParam) {
  auto* field = dynamic_cast<CCheckBox*>(object->pOwningField());
  if (!field) return 0;
  // Holds the field through both steps, since reacting to a focus change can release it.
  field->nAddReference();
  // A frozen field skips the handler's own reaction, but its base still gets the message.
  if (!(field->byFlags & CField::kFlagFrozen)) kSee(field);
  // The qualified call bypasses virtual dispatch, so the lookup starts at CInteractiveField and
  // not at an override; when it finds nothing, the default procedure answers.
  WindowHandler base = field->CInteractiveField::pGetWindowHandlerFor(kMessage);
  const int32_t result = base ? base(object, wParam, lParam) : field->CallDefaultProc(kMessage, wParam, lParam);
  field->nReleaseReference();
  return result;
}

constexpr std::pair<uint32_t, WindowHandler> kHandlers[] = {
    {ui::WM_SETFOCUS, FocusChange<&CItemFieldHandler::OnFocusGained, ui::WM_SETFOCUS>},
    {ui::WM_KILLFOCUS, FocusChange<&CItemFieldHandler::OnFocusLost, ui::WM_KILLFOCUS>},
    {ui::WM_LBUTTONDOWN, Route<&CItemFieldHandler::OnButtonDown>},
    {ui::WM_MOUSEMOVE, Route<&CItemFieldHandler::OnMouseMove>},
    {ui::WM_LBUTTONUP, Route<&CItemFieldHandler::OnButtonUp>},
    {ui::WM_KEYDOWN, Route<&CItemFieldHandler::OnKeyDown>},
    {ui::WM_GETDLGCODE, Route<&CItemFieldHandler::OnGetDialogCode>},
    {CItemFieldHandler::kMsgItemEnabled, Route<&CItemFieldHandler::OnItemEnabled>},
    {CItemFieldHandler::kMsgItemShown, Route<&CItemFieldHandler::OnItemShown>},
    {CItemFieldHandler::kMsgItemValue, Route<&CItemFieldHandler::OnItemValue>},
};

// The option a private message numbers from 1 (null out of range).
COption* pNumberedOption(CCheckBox* field, uint32_t item) {
  // Testing item >= 1 first keeps 0 from wrapping round in the unsigned subtraction. With three
  // options, 3 gives index 2, while 0 and 4 give null.
  return item >= 1 && item <= uint32_t(field->nOptionCount()) ? field->pOption(int32_t(item - 1)) : nullptr;
}

bool bIsIntegerType(uint8_t type) {
  // The range test relies on the integer type codes lying together between kTypeUInt8 and
  // kTypeInt64; kTypeInt32Wide is tested apart.
  return (type >= kTypeUInt8 && type <= kTypeInt64) || type == kTypeInt32Wide;
}

ui::Point PointOf(int32_t lParam) { return {ui::LowWord(lParam), ui::HighWord(lParam)}; }

// Moves the keyboard focus mark to an option, with the hot look.
void FocusOption(CCheckBox* field, int32_t index) {
  // The old mark is cleared while focusIndex still names its option; after the next line that
  // option could no longer be found.
  if (COption* previous = field->pOption(field->focusIndex)) previous->focus = 0;
  field->focusIndex = index;
  if (COption* option = field->pOption(index)) option->focus = 1;
  field->SetHotOption(index, false, false);
}

// Up before the first option gives the focus to the field before, down
// after the last one to the field after.
void LeaveByArrow(CCheckBox* field, bool up) {
  CWindowFieldList* chain = field->pContainer;
  // Without a container, or when the chain leads back to this same field, the focus stays where it
  // is.
  CField* next = !chain ? nullptr : up ? chain->pFocusBefore(field) : chain->pFocusAfter(field);
  if (next && next != field) next->bTakeFocus(CField::kReasonUser, nullptr);
}

// The check box's keys: space changes the focused option, the arrows and
// tab move between options.
int32_t OnCheckBoxKey(CCheckBox* field, uint32_t key, int32_t lParam) {
  int32_t target = CCheckBox::kNoOption;
  const int32_t at = field->focusIndex;
  switch (key) {
    case ui::VK_SPACE:
      // With no valid focused option, space first goes to the first active one; when there is none
      // either, the key does nothing.
      if (!field->pOption(at)) FocusOption(field, field->NextActiveOption(CCheckBox::kNoOption));
      if (!field->pOption(field->focusIndex)) return 0;
      field->CycleOptionValue(field->focusIndex);
      field->NotifyValueChanged();
      return 0;
    case ui::VK_UP:
    case ui::VK_DOWN:
      target = key == ui::VK_UP ? field->PreviousActiveOption(at) : field->NextActiveOption(at);
      if (target == CCheckBox::kNoOption) return LeaveByArrow(field, key == ui::VK_UP), 0;
      break;
    case ui::VK_LEFT:
      // With several columns, left and right move across them; in a single column they step like
      // up and down, but never leave the field at its ends.
      target = field->columnCount > 1 ? field->OptionOneColumnLeft(at) : field->PreviousActiveOption(at);
      break;
    case ui::VK_RIGHT:
      target = field->columnCount > 1 ? field->OptionOneColumnRight(at) : field->NextActiveOption(at);
      break;
    case ui::VK_TAB: {
      const bool backwards = ui::KeyState(ui::VK_SHIFT) < 0;
      target = field->tabBetweenOptions
                   ? (backwards ? field->PreviousActiveOption(at) : field->NextActiveOption(at))
                   : CCheckBox::kNoOption;
      // Tab goes to the field's general key handling when it does not move between options or
      // finds no further one in its direction.
      if (target == CCheckBox::kNoOption) return field->nOnKey(key, lParam, ui::WM_KEYDOWN);
      break;
    }
    default: return field->nOnKey(key, lParam, ui::WM_KEYDOWN);
  }
  if (target != CCheckBox::kNoOption) FocusOption(field, target);
  return 0;
}

}  // namespace

WindowHandler CItemFieldHandler::GetMessageHandler(uint32_t message) noexcept {
  for (const auto& [number, handler] : kHandlers)
    if (number == message) return handler;
  return nullptr;
}

int32_t CItemFieldHandler::OnButtonDown(CCheckBox* field, uint32_t, int32_t lParam) noexcept {
  if (!field->bAcceptsInput()) return 0;
  if (field->bCanTakeFocus()) {
    field->bTakeFocus(CField::kReasonUser, nullptr);
    // Taking the focus can run other code that destroys the window, so the handle is tested before
    // it is captured.
    if (!field->hWnd()) return 0;
  }
  const int32_t hit = field->HitTestOption(PointOf(lParam), false);
  if (hit == CCheckBox::kNoOption) return 0;
  ui::SetCapture(field->hWnd());
  // From here hotIndex stands for the pressed option; the move and release routines compare the
  // pointer's position with it.
  field->SetHotOption(hit, true, false);
  return 0;
}

// While captured, the pressed option looks pressed only under the pointer.
int32_t CItemFieldHandler::OnMouseMove(CCheckBox* field, uint32_t wParam, int32_t lParam) noexcept {
  COption* option = field->pOption(field->hotIndex);
  if (ui::GetCapture() != field->hWnd() || !option) return field->OnMouseMove(wParam, lParam);
  const bool inside = field->HitTestOption(PointOf(lParam), false) == field->hotIndex;
  // UpdateLook tells whether the look changed, so the option is repainted when the pointer crosses
  // its edge and not at each move.
  if (option->UpdateLook(inside, inside, false)) field->InvalidateOption(field->hotIndex);
  return 0;
}

int32_t CItemFieldHandler::OnButtonUp(CCheckBox* field, uint32_t, int32_t lParam) noexcept {
  if (ui::GetCapture() != field->hWnd()) return 0;
  ui::ReleaseCapture();
  const int32_t pressed = field->hotIndex;
  // A negative index is refused first, so a release outside the options cannot match an absent hot
  // option.
  const bool onIt = pressed >= 0 && field->HitTestOption(PointOf(lParam), false) == pressed;
  if (!onIt) {
    field->SetHotOption(CCheckBox::kNoOption, false, false);
    return 0;
  }
  if (auto* radio = dynamic_cast<CRadioButton*>(field)) {
    radio->ClickOption(pressed, true);
    return 0;
  }
  // FocusOption also passes a false pressed mark to SetHotOption. The notification comes after the
  // change, so the new value is already in place.
  FocusOption(field, pressed);
  field->CycleOptionValue(pressed);
  field->NotifyValueChanged();
  return 0;
}

int32_t CItemFieldHandler::OnKeyDown(CCheckBox* field, uint32_t key, int32_t lParam) noexcept {
  if (!field->bAcceptsInput()) return field->nOnKey(key, lParam, ui::WM_KEYDOWN);
  if (auto* radio = dynamic_cast<CRadioButton*>(field)) {
    if (radio->OnKey(key)) return 0;
    return field->nOnKey(key, lParam, ui::WM_KEYDOWN);
  }
  return OnCheckBoxKey(field, key, lParam);
}

// The field entered shows the focus on its first selectable option unless
// its current one is selectable.
void CItemFieldHandler::OnFocusGained(CCheckBox* field) noexcept {
  const COption* current = field->pOption(field->focusIndex);
  if (!current || !current->bIsActiveAndVisible()) FocusOption(field, field->NextActiveOption(CCheckBox::kNoOption));
}

// No option stays pressed once the field is left.
void CItemFieldHandler::OnFocusLost(CCheckBox* field) noexcept {
  for (int32_t index = 0; index < field->nOptionCount(); ++index)
    if (COption* option = field->pOption(index); option->pressed) {
      // The hot mark stays on the option at hotIndex; only the pressed one is dropped.
      option->UpdateLook(index == field->hotIndex, false, false);
      field->InvalidateOption(index);
    }
}

int32_t CItemFieldHandler::OnGetDialogCode(CCheckBox*, uint32_t, int32_t) noexcept { return kWantsArrowsAndChars; }

int32_t CItemFieldHandler::OnItemEnabled(CCheckBox* field, uint32_t item, int32_t) noexcept {
  const COption* option = pNumberedOption(field, item);
  return !option || option->state != COption::kGreyed;
}

int32_t CItemFieldHandler::OnItemShown(CCheckBox* field, uint32_t item, int32_t) noexcept {
  const COption* option = pNumberedOption(field, item);
  return option && option->bTakesPlace();
}

int32_t CItemFieldHandler::OnItemValue(CCheckBox* field, uint32_t item, int32_t) noexcept {
  COption* option = pNumberedOption(field, item);
  if (!option) return 0;
  CTypedValue value;
  option->GetProperty1(&value);
  // GetProperty1 gives a boolean with two states and an integer with three, so the answer is 0 or
  // 1, or 255 for an indeterminate option with three states. A null comes as a marked string and
  // ends as 0.
  const uint8_t type = value.nLowType();
  if (type == kTypeBoolean) return !value.bIsNull() && IntOf(&value) != 0;
  return bIsIntegerType(type) ? IntOf(&value) : 0;
}
