#include "controls/windows/boxes/InputField.h"

#include <cstdio>
#include <new>

#include "common/component/RegionalInputMasks.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/interaction/MessageHook.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/options/CheckBox.h"
#include "controls/windows/boxes/DialogRequest.h"
#include "controls/windows/events/ExecContext.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Messages.h"

namespace {

constexpr char16_t kInputFieldStem[] = u"KVINPUTBOX_INPUT";
// The design size of a yes/no input.
constexpr int32_t kYesNoDesignSize = 100;
// The input field's place in a box window's field order.
constexpr int32_t kInputFieldOrder = 100;

CField* pNewField(uint32_t kind) noexcept {
  IFieldWindowPart* made = nullptr;
  if (nCreateObjectOfType(kind, &made) != 0 || !made) return nullptr;
  return pFieldOfInterface(made);
}

// The value as text holds a line break.
bool bHoldsLineBreak(const CTypedValue& value) noexcept {
  CTypedValue copy(value);
  const char16_t* text = nullptr;
  if (copy.nGetTextW(&text) != 0 || !text)
    if (copy.nConvert(kTypeOwnWideText, 0, nullptr) != 0 || copy.nGetTextW(&text) != 0 || !text) return false;
  return std::u16string_view(text).find(u"\r\n") != std::u16string_view::npos;
}

// The number mask when the project gives no regional settings: the
// device's number mask with the two decimals its money mask has.
constexpr char16_t kDeviceNumberMask[] = u"+99 999 999 999 999 999,99";

bool bIsIntegerType(uint8_t type) noexcept { return (type >= kTypeUInt8 && type <= kTypeInt64) || type == kTypeInt32Wide; }

// The number mask of the settings or the device, without decimals for an
// integer variable.
std::u16string NumberMaskFor(std::u16string_view mask, uint8_t type) {
  return bIsIntegerType(type) ? MaskWithoutDecimals(mask) : std::u16string(mask);
}

// The kind's default mask in the project's regional settings; a text has
// none.
std::u16string RegionalMask(const SRegionalInputMasks& masks, int32_t kind, uint8_t type) {
  switch (kind) {
    case CEdit::kNumeric: return NumberMaskFor(masks.numberMask, type);
    case CEdit::kDate: return masks.dateMask;
    case CEdit::kTime: return masks.timeMask;
    case CEdit::kCurrency: return masks.currencyMask;
    default: return {};
  }
}

// Without regional settings a number takes the device's number mask and a
// currency the money mask; the other kinds keep their own.
std::u16string DeviceMask(int32_t kind, uint8_t type) {
  if (kind == CEdit::kCurrency) return u"MoneySystemMask";
  return kind == CEdit::kNumeric ? NumberMaskFor(kDeviceNumberMask, type) : std::u16string();
}

// The input's mask: the regional one of its kind, the edit then writing
// in the settings' character set, else the device's.
void SetInputMask(CEdit& edit, int32_t kind, uint8_t type, void* machine) noexcept {
  SRegionalInputMasks masks;
  const bool regional = machine && exec_context::bRegionalInputMasks(machine, &masks);
  if (regional) edit.SetCharSetFromCodePage(masks.codePage);
  CTypedValue mask;
  try {
    const std::u16string text = regional ? RegionalMask(masks, kind, type) : DeviceMask(kind, type);
    if (text.empty()) return;
    mask.SetString(text.c_str());
  } catch (...) {
    return;
  }
  edit.SetProperty16(&mask);
}

// The box's keys: a field of the library asks for every key, so a box
// would never see Enter, Escape or Tab; the input field answers that it
// only wants the arrows, and the box presses its buttons and moves the
// focus. A multi-line text keeps every key (Enter starts a line).
class CBoxKeys final : public IMessageHookTarget {
 public:
  bool bSeesMessage(uint32_t message, uint32_t, int32_t) noexcept override {
    return message == platform::ui::WM_GETDLGCODE;
  }
  void MouseNotification(uintptr_t, uint32_t, uint32_t, int32_t) noexcept override {}
  void Notification(uint32_t, uint32_t, int32_t) noexcept override {}
  int32_t nCommand(uint32_t, int32_t) noexcept override { return 0; }
  void MoveNotification(uint32_t, int32_t) noexcept override {}
  void Shutdown() noexcept override {}
  void Release() noexcept override { delete this; }
};

// A box window of the application holds the field as one of its own:
// found by its name, in its tab order, its keys handled by the window.
void JoinBoxWindow(CField& field, CWindow& window) noexcept {
  field.pWindow = &window;
  window.AddField(&field);
  window.bRegisterField(&field);
}

bool bIsMultiline(CField& field) noexcept {
  auto* edit = dynamic_cast<CEdit*>(&field);
  return edit && edit->bMultiline;
}

}  // namespace

std::u16string MaskWithoutDecimals(std::u16string_view mask) {
  std::u16string out;
  for (size_t i = 0; i < mask.size(); ++i) {
    if (mask[i] != u',') {
      out += mask[i];
      continue;
    }
    const size_t end = mask.find_first_of(u";)-+", i + 1);
    if (end == std::u16string_view::npos) break;
    i = end - 1;
  }
  return out;
}

bool bIsInputTypeSupported(uint16_t typeCode) noexcept {
  const uint8_t type = uint8_t(typeCode);
  return (type >= kTypeBoolean && type <= kTypeVariant) || type == 73 || type == kTypeWideChar ||
         type == kTypeOwnWideText || type == kTypeAnsiDateText || type == kTypeAnsiTimeText || type == 134;
}

int32_t nInputKindOf(uint16_t typeCode) noexcept {
  const uint8_t type = uint8_t(typeCode);
  if (type == kTypeCurrency) return CEdit::kCurrency;
  if (type >= kTypeUInt8 && type <= kTypeInt32Alias) return CEdit::kNumeric;
  if (type == kTypeDateText || type == kTypeAnsiDateText) return CEdit::kDate;
  if (type == kTypeTimeText || type == kTypeAnsiTimeText) return CEdit::kTime;
  return CEdit::kText;
}

std::u16string InputFieldName(const CDialogRequest& request) {
  char name[64];
  std::snprintf(name, sizeof name, "_%08x_%08x", request.identifier[1], request.identifier[0]);
  return std::u16string(kInputFieldStem) + std::u16string(name, name + std::char_traits<char>::length(name));
}

CField* pCreateYesNoInput(BoxHookContext& hook) noexcept {
  auto* box = static_cast<CCheckBox*>(pNewField(CCheckBox::kControlType));
  if (!box) return nullptr;
  box->nDescWidth = box->nDescHeight = kYesNoDesignSize;
  box->SetOptionCount(1);
  try {
    box->SetOptionCaptions(hook.request.input->yesNoCaption);
  } catch (...) {
    // The check box keeps an empty caption.
  }
  return box;
}

CField* pCreateInputField(BoxHookContext& hook, bool& textInput) noexcept {
  const BoxInput* input = hook.request.input;
  if (!input || !bIsInputTypeSupported(input->value.nType())) return nullptr;
  if (input->value.nLowType() == kTypeBoolean) {
    textInput = false;
    return pCreateYesNoInput(hook);
  }
  auto* edit = static_cast<CEdit*>(pNewField(CEdit::kControlType));
  if (!edit) return nullptr;
  const int32_t kind = nInputKindOf(input->value.nType());
  const bool multiline = kind == CEdit::kText && bHoldsLineBreak(input->value);
  if (kind != CEdit::kText) textInput = false;
  edit->SetInputKind(kind);
  SetInputMask(*edit, kind, input->value.nLowType(), hook.request.machine);
  // The edit keeps the variable's value type, whatever its mask prefers.
  if (kind == CEdit::kNumeric) edit->nValueType = input->value.nLowType();
  edit->bMultiline = multiline ? 1 : 0;
  edit->bNumericEmptyIsNull = 0;
  return edit;
}

CField* pAddInputFieldToBox(BoxHookContext& hook, bool& textInput) noexcept {
  BoxInput* input = hook.request.input;
  if (!hook.box || !input) return nullptr;
  CField* field = pCreateInputField(hook, textInput);
  if (!field) return nullptr;
  try {
    field->SetName(InputFieldName(hook.request).c_str());
  } catch (...) {
    // An unnamed field works the same.
  }
  field->nDescX = field->nX = hook.place.left;
  field->nDescY = field->nY = hook.place.top;
  field->nDescWidth = field->nWidth = hook.place.Width();
  field->nDescHeight = field->nHeight = hook.place.Height();
  if (hook.window) JoinBoxWindow(*field, *hook.window);
  if (!field->bCreateFieldWindow(hook.box, true, nullptr, &hook.place)) {
    if (hook.window) hook.window->bRemoveField(field);
    field->nReleaseReference();
    return nullptr;
  }
  field->SetFieldOrderNumber(kInputFieldOrder);
  // An edit field shows a value only once it has its window.
  CTypedValue value(input->value);
  if (auto* edit = dynamic_cast<CEdit*>(field))
    edit->SetValue(&value);
  else
    static_cast<CCheckBox*>(field)->WriteValue(&value);
  // A box window of the application takes its keys itself.
  if (!hook.window && !bIsMultiline(*field))
    if (auto* keys = new (std::nothrow) CBoxKeys) field->AttachMessageHook(keys, 0);
  input->field = field;
  return field;
}

void ReadBackInput(BoxHookContext& hook) noexcept {
  BoxInput* input = hook.request.input;
  CField* field = input ? input->field : nullptr;
  if (!field) return;
  CTypedValue value;
  if (auto* edit = dynamic_cast<CEdit*>(field))
    edit->GetValue(&value);
  else
    static_cast<CCheckBox*>(field)->ReadValue(&value);
  input->value = value;
  input->readBack = true;
}

void ReleaseInputField(CDialogRequest& request) noexcept {
  CField* field = request.input ? request.input->field : nullptr;
  if (!field) return;
  request.input->field = nullptr;
  field->DestroyOwnWindow();
  field->nReleaseReference();
}
