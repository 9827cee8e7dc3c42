// The language functions that act on a field or a window as a whole: a
// predefined action run by the field that serves it (a table's column by
// its control), a menu command sent to a field's window, the drop-down
// calendar of a date field or of a table's date column in edit, the
// field's visibility and state, and the window's automatic button (pressed
// when its delay runs out, the seconds left on its caption).
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/windows/functions/FieldReferences.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/TableFieldCalls.h"
#include "controls/windows/functions/WindowLookup.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"

namespace ui = platform::ui;

namespace {

// The commands a field's window takes as a menu command, as runs.
struct CommandRun {
  uint32_t first, last;
};
constexpr CommandRun kWindowCommands[] = {
    {31901, 31901}, {31904, 31906}, {31922, 31923}, {31927, 31929}, {31940, 31940}, {31973, 31973},
    {31996, 31996}, {32008, 32010}, {32012, 32016}, {32020, 32020}, {32033, 32033}, {32056, 32056},
    {32107, 32107}, {32110, 32110}, {32112, 32113},
};
// The commands of a window's action flags and of a refresh, which no
// field's window takes: the call leaves them alone.
constexpr uint32_t kServedElsewhere[] = {31925, 31926, 31930};

template <size_t N>
bool bInRuns(const CommandRun (&runs)[N], uint32_t command) noexcept {
  return std::any_of(std::begin(runs), std::end(runs),
                     [command](const CommandRun& run) { return command >= run.first && command <= run.last; });
}

bool bWindowCommand(uint32_t command) noexcept { return bInRuns(kWindowCommands, command); }

// The predefined actions by the fields that serve them: tables, edit
// fields, fields of kind 33, and any field (its own window part).
constexpr CommandRun kTableActions[] = {
    {30000, 30000}, {31904, 31906}, {31922, 31922}, {31924, 31924}, {31931, 31931}, {31940, 31940},
    {31970, 31970}, {32037, 32037}, {32053, 32054}, {32105, 32105}, {32110, 32110},
};
constexpr CommandRun kEditActions[] = {
    {31923, 31923}, {31939, 31939}, {31996, 31996}, {32014, 32014}, {32034, 32035}, {32045, 32045},
    {32076, 32076}, {32115, 32115},
};
constexpr CommandRun kFieldActions[] = {
    {31901, 31901}, {31911, 31911}, {31925, 31926}, {31947, 31947}, {31973, 31973}, {31975, 31975},
    {32001, 32001}, {32008, 32010}, {32020, 32020}, {32033, 32033}, {32056, 32056}, {32071, 32071},
    {32075, 32075}, {32077, 32078}, {32112, 32113},
};
constexpr uint32_t kEditType = 2, kKind33Action = 32002, kKind33 = 33, kContainerAction = 32071,
                   kContainerActionAlias = 32075;

// The field that runs the action, null when the field ignores it; false
// for a number that is no predefined action.
bool bActionTarget(CField& field, uint32_t action, CField** target) noexcept {
  const uint32_t type = field.nGetControlType();
  *target = nullptr;
  if (bInRuns(kTableActions, action)) *target = bIsTableKind(&field) ? &field : nullptr;
  else if (bInRuns(kEditActions, action)) *target = type == kEditType ? &field : nullptr;
  else if (action == kKind33Action) *target = type == kKind33 ? &field : nullptr;
  else if (bInRuns(kFieldActions, action)) *target = type == CWindow::kControlType ? nullptr : &field;
  else return false;
  return true;
}

// The field named by the call's first argument, a table's column standing
// for its control; 10063 with the name and "?" for neither.
CField* pActionField(const CFunctionCall& call) noexcept {
  const char16_t* name = call.pszText(0);
  if (CField* field = pFindFieldInCurrentWindow(name)) return field;
  int32_t column = -1;
  CTable* table = name ? pFindTableOfColumn(name, &column) : nullptr;
  if (CField* control = table ? table->pGetColumn(column)->pCell() : nullptr) return control;
  RaiseControlsError(call.pError(), kErrNotAFieldObject, name, u"?");
  return nullptr;
}

// The field runs the action when it serves it; an action that no field
// serves raises 10042.
void RunPredefinedAction(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CField* field = pActionField(call);
  if (!field) return;
  const uint32_t action = uint32_t(call.nInteger(1));
  CField* target = nullptr;
  if (!bActionTarget(*field, action, &target))
    return RaiseControlsError(call.pError(), kErrBadWaitPolicy, int32_t(action));
  if (target) target->bRunCommand(action == kContainerActionAlias ? kContainerAction : action);
}

// A command the field's window takes is sent to it; another one raises
// 10042 when the field has a window.
void SendFieldCommand(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CField* field = pCallField(call, 0);
  if (!field) return;
  const uint32_t command = uint32_t(call.nInteger(1));
  if (std::find(std::begin(kServedElsewhere), std::end(kServedElsewhere), command) != std::end(kServedElsewhere))
    return;
  const ui::Hwnd window = pGetFieldHwnd(*field);
  if (!window) return;
  if (!bWindowCommand(command)) return RaiseControlsError(call.pError(), kErrBadWaitPolicy, int32_t(command));
  ui::SendMessage(window, ui::WM_COMMAND, command, 0);
}

// The date edit of a column of a table in edit, its cell entered again;
// null when the table is not in edit or the cell cannot be entered, and
// in *noCalendar when the column's control is no date edit.
CEdit* pDateEditOfColumn(CTable& table, int32_t column, bool* noCalendar) noexcept {
  auto* edit = dynamic_cast<CEdit*>(table.pGetColumn(column)->pCell());
  *noCalendar = !edit || edit->nInputKind != CEdit::kDate;
  if (*noCalendar || !table.editing) return nullptr;
  return table.bStartEditAt(column, CTable::kByReentry) ? edit : nullptr;
}

// A date edit field, or the date column of a table in edit, takes the
// focus and opens its drop-down calendar, run modally; any other field or
// column raises 10414 with its name.
void OpenDateCalendar(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  const char16_t* name = call.pszText(0);
  CField* field = pFindFieldInCurrentWindow(name);
  auto* edit = dynamic_cast<CEdit*>(field);
  bool noCalendar = !edit || edit->nInputKind != CEdit::kDate;
  int32_t column = -1;
  CTable* table = !field && name ? pFindTableOfColumn(name, &column) : nullptr;
  if (table) edit = pDateEditOfColumn(*table, column, &noCalendar);
  if (noCalendar) return RaiseControlsError(call.pError(), kErrNoDateCalendar, name);
  if (!edit) return;
  edit->nAddReference();
  edit->bTakeFocus(CField::kReasonWindow, nullptr);
  edit->DropDownCalendar();
  edit->nReleaseReference();
}

// The field is shown (377) or hidden (382) through its property 73, greyed
// (383) or made active again (384) through its state, property 22.
enum class StateChange { kShow, kHide, kGrey, kActivate };

template <StateChange Change>
void SetStateProperty(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CField* field = pCallField(call, 0);
  if (!field) return;
  CTypedValue value;
  if (Change == StateChange::kShow || Change == StateChange::kHide) {
    value.SetBoolean(Change == StateChange::kShow ? 1 : 0);
    field->SetProperty73(&value);
  } else {
    value.SetInt32(Change == StateChange::kGrey ? CField::kGreyed : CField::kActive);
    field->SetProperty22(&value);
  }
}

// The delay is given in hundredths of a second (0 stops the count); the
// result is the previous one.
void nSetAutomaticButton(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CWindow* window = pCallWindow(call, 0);
  if (!window) return call.ReturnInteger(0);
  constexpr int32_t kMillisecondsPerHundredth = 10;
  const int32_t previous = window->nCountdownDelay / kMillisecondsPerHundredth;
  const int64_t delay = int64_t(std::max(call.nInteger(2), 0)) * kMillisecondsPerHundredth;
  window->pszCountdownButton = call.pszText(1);
  window->nCountdownDelay = int32_t(std::min<int64_t>(delay, INT32_MAX));
  window->StopCountdown();
  window->StartCountdown();
  call.ReturnInteger(previous);
}

constexpr uint32_t kCommand[] = {kSigNone, kSigText, kSigInteger, 0};
constexpr ControlsSyntaxRow kCommands[] = {{SendFieldCommand, kCommand}};
constexpr ControlsSyntaxRow kActions[] = {{RunPredefinedAction, kCommand}};
constexpr uint32_t kField[] = {kSigNone, kSigText, 0};
constexpr ControlsSyntaxRow kShows[] = {{SetStateProperty<StateChange::kShow>, kField}};
constexpr ControlsSyntaxRow kHides[] = {{SetStateProperty<StateChange::kHide>, kField}};
constexpr ControlsSyntaxRow kGreys[] = {{SetStateProperty<StateChange::kGrey>, kField}};
constexpr ControlsSyntaxRow kActivates[] = {{SetStateProperty<StateChange::kActivate>, kField}};
constexpr ControlsSyntaxRow kCalendars[] = {{OpenDateCalendar, kField}};
constexpr uint32_t kButton[] = {kSigInteger, kSigText, kSigText, 0};
constexpr uint32_t kButtonDelay[] = {kSigInteger, kSigText, kSigText, kSigInteger, 0};
constexpr ControlsSyntaxRow kButtons[] = {{nSetAutomaticButton, kButton}, {nSetAutomaticButton, kButtonDelay}};

constexpr ControlsFunctionRow kRows[] = {
    {259, u"ExecuteTraitement", u"RunAction", kActions},
    {255, u"ChampExecuteCommande", u"FieldSendCommand", kCommands},
    {199, u"FenBoutonAutomatique", u"WindowAutomaticButton", kButtons},
    // The calendar runs modally inside the call: without the lock.
    {368, u"ChampOuvreCalendrier", u"FieldOpenCalendar", kCalendars, kRunsWithoutLock},
    {377, u"ChampAffiche", u"FieldShow", kShows},
    {382, u"ChampMasque", u"FieldHide", kHides},
    {383, u"ChampGrise", u"FieldGrey", kGreys},
    {384, u"ChampActive", u"FieldActivate", kActivates},
};

}  // namespace

std::span<const ControlsFunctionRow> FieldCommandFunctionRows() noexcept { return kRows; }
