// The language functions that move the ends of a line shape, copy a field
// and exchange the application-wide settings of predefined actions.
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/standard/shape/ShapeField.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/windows/functions/ActionSettings.h"
#include "controls/windows/functions/ElementNames.h"
#include "controls/windows/functions/FieldClones.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/ShapeHandles.h"
#include "controls/windows/functions/TableFieldCalls.h"

namespace {

// (shape, x, y): the point is in the window's coordinates; 10156 for a
// field that is no line shape.
void MoveShapeHandle(const CFunctionCall& call, LineEnd end) noexcept {
  if (!call.bUsable()) return;
  CField* field = pCallField(call, 0);
  if (!field) return;
  auto* shape = dynamic_cast<CShapeField*>(field);
  if (!shape || !bHasLineHandles(*shape))
    return RaiseControlsError(call.pError(), kErrNotALineShape, field->pszGetName(), KindTextOf(*field).c_str());
  MoveLineEnd(*shape, end, call.nInteger(1), call.nInteger(2));
}

void MoveShapeStart(void* record, CComponentBase* library, void** arguments) {
  MoveShapeHandle(CFunctionCall(record, library, arguments), LineEnd::kStart);
}

void MoveShapeEnd(void* record, CComponentBase* library, void** arguments) {
  MoveShapeHandle(CFunctionCall(record, library, arguments), LineEnd::kEnd);
}

// (action, [value]): the previous setting; 10042 and an empty value for an
// action without setting.
void ExchangeActionSetting(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  const int32_t action = call.nInteger(0);
  CTypedValue previous;
  if (!bExchangeActionSetting(uint32_t(action), call.nCount() > 1 ? call.pValue(1) : nullptr, previous))
    RaiseControlsError(call.pError(), kErrBadWaitPolicy, action);
  call.ReturnValue(previous);
}

// (source, new name, [x, [y]]): the new field's name as the language gives
// it; empty when none was made. A table's column as the source makes a
// column of the table, whose name is the result.
void CloneField(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  const char16_t* newName = call.pszText(1);
  int32_t column = -1;
  if (CTable* table = newName && *newName ? pFindTableOfColumn(call.pszText(0), &column) : nullptr) {
    CTableColumn* clone = pCloneColumn(*table, column, newName, call.pError());
    return call.ReturnText(clone ? clone->Name() : std::u16string());
  }
  ReturnFieldReference(call, pCloneField(call.pszText(0), call.pszText(1), call.nInteger(2, kSourcePlace),
                                         call.nInteger(3, kSourcePlace), call.pError()));
}

constexpr uint32_t kPoint[] = {kSigNone, kSigText, kSigInteger, kSigInteger, 0};
constexpr ControlsSyntaxRow kStarts[] = {{MoveShapeStart, kPoint}};
constexpr ControlsSyntaxRow kEnds[] = {{MoveShapeEnd, kPoint}};
constexpr uint32_t kAction[] = {kSigValue, kSigInteger, 0};
constexpr uint32_t kActionValue[] = {kSigValue, kSigInteger, kSigAnyValue, 0};
constexpr ControlsSyntaxRow kSettings[] = {{ExchangeActionSetting, kAction}, {ExchangeActionSetting, kActionValue}};

constexpr uint32_t kClone[] = {kSigTextResult, kSigText, kSigText, 0};
constexpr uint32_t kCloneAtX[] = {kSigTextResult, kSigText, kSigText, kSigInteger, 0};
constexpr uint32_t kCloneAt[] = {kSigTextResult, kSigText, kSigText, kSigInteger, kSigInteger, 0};
constexpr ControlsSyntaxRow kClones[] = {{CloneField, kClone}, {CloneField, kCloneAtX}, {CloneField, kCloneAt}};

constexpr ControlsFunctionRow kRows[] = {
    {196, u"ChampClone", u"CloneField", kClones},
    {301, u"FormeDeplaceDebut", u"ShapeMoveStart", kStarts},
    {300, u"FormeDeplaceFin", u"ShapeMoveEnd", kEnds},
    {327, u"EchangeReglageTraitement", u"ExchangeActionSetting", kSettings},
};

}  // namespace

std::span<const ControlsFunctionRow> FieldChangeFunctionRows() noexcept { return kRows; }
