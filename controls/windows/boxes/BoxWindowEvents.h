#pragma once
// A dialog box shown by a box window of the application: the window is made
// beforehand with the box's hook context, and while it runs the
// application's event hook is OnBoxWindowEvent. The window's
// initialisation runs the procedure KelvaraQuestionInit with what the box
// shows and marks its cancel and default buttons; a click on a button
// "BTN_<n>" (or "BTN_ESC") runs KelvaraQuestionFerme with the button's
// value, which closes the window with it. A message box window has only
// its default and cancel buttons marked: its own code shows and answers
// the box.
#include <cstdint>
#include <vector>

#include "common/values/CTypedValue.h"
#include "platform/ui/Types.h"

class CWindow;
struct BoxHookContext;
struct CDialogRequest;

inline constexpr char16_t kQuestionWindow[] = u"KelvaraQuestionDefaut";
inline constexpr char16_t kInitProcedure[] = u"KelvaraQuestionInit";
inline constexpr char16_t kCloseProcedure[] = u"KelvaraQuestionFerme";

// The event hook: told the object's name, the event and the window's hook
// context (a BoxHookContext; others are ignored).
void OnBoxWindowEvent(const char16_t* name, uint32_t event, void* context);

// The open box window of the hook's window name, with a reference the
// caller releases; null when it is not open.
CWindow* pFindBoxWindow(const BoxHookContext& hook) noexcept;

// The button number a click on the object of that name presses: the
// cancel button's for "BTN_ESC" (any case), else the number after "BTN_";
// 0 for any other name or a number outside 1 to the button count.
uint32_t nBoxButtonNumber(const CDialogRequest& request, const char16_t* name) noexcept;

// The box run by the project's box window: its returned value, 0 when it
// returned nothing, -1 when the window cannot be run.
int32_t nRunBoxWindowOfProject(void* machine, CDialogRequest& request, platform::ui::Hwnd owner) noexcept;

// The hook's window (its name and machine) opened modally with the
// parameters, made beforehand with the hook context and with
// OnBoxWindowEvent as the application's event hook while it runs; its
// answer as nRunBoxWindowOfProject's.
int32_t nRunHookedBoxWindow(BoxHookContext& hook, const std::vector<CTypedValue>& parameters,
                            platform::ui::Hwnd owner) noexcept;
