// The topics of language functions the function table and the names block
// are built from: one line per topic.
#include "controls/objectmodel/component/FunctionRows.h"

namespace {

constexpr ControlsFunctionTopic kTopics[] = {
    WindowOpeningFunctionRows,
    WindowGeometryFunctionRows,
    FieldReferenceFunctionRows,
    FieldCommandFunctionRows,
    FieldChangeFunctionRows,
    DeviceFunctionRows,
    MarkupFunctionRows,
    PlainTextFunctionRows,
    PaletteFunctionRows,
    WindowFieldsFunctionRows,
    BoxFunctionRows,
    ListFieldFunctionRows,
    ListOrderFunctionRows,
    ListInteractionFunctionRows,
    TableFieldFunctionRows,
    ListDisplayFunctionRows,
    TableDisplayFunctionRows,
    FieldResetFunctionRows,
    SpecialDayFunctionRows,
    MenuFunctionRows,
    ProgressFunctionRows,
    InputBoxFunctionRows,
    TableRowFunctionRows,
    TableColumnFunctionRows,
    TreeTableFunctionRows,
    TreeViewFunctionRows,
    RepeaterFunctionRows,
    CalendarFunctionRows,
    PointerFunctionRows,
    ImageFunctionRows,
    MediaFunctionRows,
    SoundFunctionRows,
    EventFunctionRows,
};

}  // namespace

std::span<const ControlsFunctionTopic> ControlsFunctionTopics() noexcept { return kTopics; }
