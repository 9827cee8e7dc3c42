/*
 * Turns a message box type word into a kind and a default button, hands them with the texts to the
 * box window, and reduces a window's returned value to an integer. Whether that window exists is
 * settled before anything is built, and the answer is cached on the application. A result of -1
 * makes nShowBox fall back to the system box.
 */
#include "controls/windows/boxes/MessageBoxWindow.h"

#include <algorithm>
#include <vector>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/windows/boxes/BoxState.h"
#include "controls/windows/boxes/BoxWindowEvents.h"
#include "controls/windows/boxes/BoxWindowValues.h"
#include "controls/windows/boxes/BuiltInElements.h"
#include "controls/windows/boxes/DialogRequest.h"
#include "controls/windows/boxes/InputField.h"
#include "controls/windows/elements/OpenElements.h"
#include "controls/windows/events/ExecContext.h"

BoxKind BoxKindOf(int32_t type) noexcept {
  BoxKind box;
  if (type == 0x40) box.kind = BoxKind::kInformation;
  if (type == 0x10) box.kind = BoxKind::kError;
  if (type == 0x34) box.kind = BoxKind::kYesNo;
  if (type == 0x134) box = {BoxKind::kYesNo, 2};
  // The order of the tests matters: 0x31 has a low bit set, so it is kSeveralButtons here and
  // becomes kOkCancel only further down. 0x34 has both low bits clear and keeps kYesNo. 0x121 ends
  // as kSeveralButtons with default button 2; a type no test matches stays kInformation with
  // button 1.
  if (type & 0x3) {
    box.kind = BoxKind::kSeveralButtons;
    if (type & 0x100) box.defaultButton = 2;
    if (type & 0x200) box.defaultButton = 3;
  }
  if (type == 0x30) box.kind = BoxKind::kWarning;
  if (type == 0x31) box.kind = BoxKind::kOkCancel;
  if (type == 0x131) box = {BoxKind::kOkCancel, 2};
  return box;
}

bool bProjectUsesBoxWindows(void* machine) noexcept {
  CApplication* application = pTheApplication();
  // Without a machine the answer is false but is not cached, so a later call that has one still
  // asks.
  if (!machine || !application) return false;
  if (!application->bBoxWindowsAsked) {
    // Every project has the built-in window unless its library is not
    // attached; a project's own box window is used in any case: it may
    // answer itself, by its countdown.
    bLoadBuiltInElements(machine);
    application->bUsesBoxWindows = bWindowElementKnown(machine, kMessageBoxWindow);
    application->bBoxWindowsAsked = true;
  }
  return application->bUsesBoxWindows;
}

int32_t nRunMessageBoxWindow(void* machine, const std::u16string& title, const std::u16string& message, int32_t type,
                             platform::ui::Hwnd owner) noexcept {
  if (!bProjectUsesBoxWindows(machine)) return -1;
  const BoxKind box = BoxKindOf(type);
  try {
    const std::vector<CTypedValue> parameters = {TextValue(title), TextValue(message), NumberValue(box.kind),
                                                 NumberValue(box.defaultButton)};
    // Enter presses the default button, Escape the last one, and a box
    // delay counts down on the default button.
    CDialogRequest buttons;
    const bool two = box.kind == BoxKind::kYesNo || box.kind == BoxKind::kSeveralButtons ||
                     box.kind == BoxKind::kOkCancel;
    buttons.buttons.resize(two ? 2 : 1);
    // Turns the default button from 1-based to 0-based and caps it at the buttons listed: default
    // 3 with two buttons gives min(3, 2) - 1 = 1. The window's own parameter above keeps the 3.
    buttons.defaultButton = std::min<int32_t>(box.defaultButton, int32_t(buttons.buttons.size())) - 1;
    buttons.cancelButton = int32_t(buttons.buttons.size()) - 1;
    BoxHookContext hook{buttons};
    hook.machine = machine;
    hook.windowName = kMessageBoxWindow;
    hook.messageBox = true;
    return nRunHookedBoxWindow(hook, parameters, owner);
  } catch (...) {
    // Building the strings and vectors can throw, and nothing may leave a noexcept function.
    return -1;
  }
}

int32_t nBoxWindowResult(bool opened, CTypedValue& returned, const CXError& error) noexcept {
  if (!opened) return -1;
  int32_t result = 0;
  // Tested left to right: conversion is tried only on a value that is present after a run without
  // error, and a failed conversion also gives 0.
  if (returned.bIsEmpty() || error.bIsError() || returned.nConvert(kTypeInt32, 0, nullptr) != 0) return 0;
  returned.nGetInt32(&result);
  return result;
}
