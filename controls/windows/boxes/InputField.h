#pragma once
// The input field of an input box, made when the box window initialises:
// a check box for a boolean variable, else an edit field whose input kind
// and multi-line mode follow the variable's type and value. It is sized
// for what it shows (InputFieldSize.cpp), and its value is read back when
// a button of the box is pressed.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/Types.h"

class CField;
struct CDialogRequest;

class CWindow;

// What a dialog box's window hands its event hook and the input
// operations: the request (with its input variable) and the box window.
struct BoxHookContext {
  CDialogRequest& request;
  platform::ui::Hwnd box = 0;
  // Where the box keeps room for the field, in the box's client area.
  platform::ui::Rect place{};
  // For a box window of the application (BoxWindowEvents.h): the call's
  // machine context, the icon flags, the name of the window opened and the
  // window object made for it.
  void* machine = nullptr;
  uint32_t iconFlags = 0;
  const char16_t* windowName = nullptr;
  CWindow* window = nullptr;
  // A message box window: the request only names its default and cancel
  // buttons.
  bool messageBox = false;
};

// Whether a variable of the type code can be edited in an input box: the
// boolean (a check box) and the simple types (an edit field).
bool bIsInputTypeSupported(uint16_t typeCode) noexcept;
// The edit field's input kind for a value type: 0 text, 1 numeric, 2 date,
// 3 time, 4 currency.
int32_t nInputKindOf(uint16_t typeCode) noexcept;
// A number mask for an integer: each "," and what follows it up to the
// next ";", ")", "-" or "+" (or the end) dropped.
std::u16string MaskWithoutDecimals(std::u16string_view mask);
// "KVINPUTBOX_INPUT_<second word>_<first word>" of the request's identifier.
std::u16string InputFieldName(const CDialogRequest& request);

// The field for the request's variable, null for an unsupported one; the
// text-input flag (true on entry) becomes false for every input but text.
CField* pCreateInputField(BoxHookContext& hook, bool& textInput) noexcept;
CField* pCreateYesNoInput(BoxHookContext& hook) noexcept;
// The field made, named, given the variable's value and shown in the box
// at its place; the request keeps it (one reference) until the box ends.
CField* pAddInputFieldToBox(BoxHookContext& hook, bool& textInput) noexcept;
// The field's value becomes the input's value, to be written back.
void ReadBackInput(BoxHookContext& hook) noexcept;
// Gives the request's field back (its window goes with the box).
void ReleaseInputField(CDialogRequest& request) noexcept;

// The sizes (InputFieldSize.cpp): room for n characters of the field's
// font (digits or letters), with its frame.
platform::ui::Size SizeForText(CField& field, int32_t characters, bool digits) noexcept;
// The size the field's content asks for.
platform::ui::Size ComputeInputFieldSize(CField& field) noexcept;
// The field's design and current size: a text input takes the box's
// width, the other inputs the size of their content.
void SizeInputField(BoxHookContext& hook, bool textInput) noexcept;
