#pragma once
// CDialogRequest: what a dialog box shows (message, buttons, the buttons
// Enter and Escape press, icon or image, title) and the variable its input
// field edits, built by the dialog functions of the language.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/values/CTypedValue.h"

class CField;

struct DialogButton {
  std::u16string caption;
  std::u16string secondText;
  int32_t value = 0;
};

// The variable an input box fills: its value (with its type) when the box
// opens, then the value its input field held when a button was pressed.
struct BoxInput {
  CTypedValue value;
  bool readBack = false;
  // The caption of a yes/no input's check box.
  std::u16string yesNoCaption;
  // The input field while the box is on display (one reference).
  CField* field = nullptr;
};

struct CDialogRequest {
  uint32_t identifier[2] = {0, 0};
  std::u16string message;
  int32_t iconKind = 3;  // 1-3: a built-in icon ("@1".."@3"), 0: the image
  std::u16string image;
  int32_t defaultButton = 0;  // 0-based; -1: none
  int32_t cancelButton = 0;   // 0-based; -1: none
  std::u16string title;
  std::vector<DialogButton> buttons;
  // The variable the input field edits (null: no input field).
  BoxInput* input = nullptr;
  // The execution context the box is asked in: the input's masks follow
  // its project's regional settings.
  void* machine = nullptr;
};

// The icon flags the box shows for an icon kind (1 → 0x20, 2 → 0x30,
// 3 → 0x40, others 0).
uint32_t nIconFlags(int32_t iconKind) noexcept;

// The buttons of a caption list, one caption per line, numbered from 1.
void AddCaptions(CDialogRequest& request, std::u16string_view captions);
// "@1", "@2", "@3" choose a built-in icon; any other text names an image.
void SetIcon(CDialogRequest& request, std::u16string_view icon);
// The 1-based default is clamped to the buttons, as is the cancel button
// (negative: the last one); both are stored 0-based.
void PlaceDefaultAndCancel(CDialogRequest& request, int32_t defaultButton, int32_t cancelButton) noexcept;
// The two message buttons (OK 1, Cancel numbered as given).
void AddMessageButtons(CDialogRequest& request, int32_t secondNumber);
// A language value as a button's caption: "<Empty>" for an empty value,
// "<NULL>" for a null one, "<ERROR>" for one without Unicode text, else
// its text.
std::u16string ValueCaption(const CTypedValue& value);
// The box from the buttons already in the request with its default and
// cancel buttons and its icon; no buttons give the two message buttons
// (OK 1, Cancel 2), OK the default and Cancel the cancel button.
void PrepareBox(CDialogRequest& request, int32_t defaultButton, int32_t cancelButton, std::u16string_view icon);
// The box from a list of captions with its default and cancel buttons and
// its icon; no captions give the two message buttons (OK 1, Cancel 2),
// OK the default and Cancel the cancel button.
void PrepareBox(CDialogRequest& request, std::u16string_view captions, int32_t defaultButton, int32_t cancelButton,
                std::u16string_view icon);
