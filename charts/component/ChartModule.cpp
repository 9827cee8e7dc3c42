/*
 * Describes the chart component to the common error code through one constant ModuleInfo, which
 * joins the error table, the component number and a message lookup function. The error table is
 * constant data, while the message table is built from kTexts when it is first asked for. The
 * lookup callback and ChartMessages both go through ChartMessageTable, so they share a single
 * table. An error number has to agree between kChartErrors and kTexts for its text to be found.
 */
#include "charts/component/ChartModule.h"

#include <vector>

#include "common/component/MessageTable.h"
#include "common/component/ModuleInfo.h"
#include "common/component/WideMessageTable.h"
#include "common/errors/CXError.h"

namespace charts {

namespace {

// Stands in the second field of an error that has no text of its own.
constexpr uint32_t kNoMessage = 0;
constexpr uint32_t kWarningLevel = 0x10001;

// Every error is shown under its own number.
#define KP_CHART_ERROR(number, level) {number, number, number, level}
// KP_CHART_SILENT(60005, kErrorLevelError) becomes {60005, 0, 60005, kErrorLevelError}, where
// KP_CHART_ERROR would repeat 60005 in the second field. The three silent numbers, 60005, 60008
// and 60009, are the ones without an entry in kTexts.
#define KP_CHART_SILENT(number, level) {number, kNoMessage, number, level}
// The numbers run without a gap from 60000 to 60032 and go on from 60100 to 60104. A new error
// that is not silent also needs its text in kTexts, placed in number order.
const gstErrorDef kChartErrors[] = {
    KP_CHART_ERROR(60000, kErrorLevelWarning), KP_CHART_ERROR(60001, kErrorLevelError),
    KP_CHART_ERROR(60002, kErrorLevelError),   KP_CHART_ERROR(60003, kErrorLevelError),
    KP_CHART_ERROR(60004, kErrorLevelError),   KP_CHART_SILENT(60005, kErrorLevelError),
    KP_CHART_ERROR(60006, kErrorLevelError),   KP_CHART_ERROR(60007, kErrorLevelError),
    KP_CHART_SILENT(60008, kErrorLevelError),  KP_CHART_SILENT(60009, kErrorLevelWarning),
    KP_CHART_ERROR(60010, kErrorLevelError),   KP_CHART_ERROR(60011, kErrorLevelError),
    KP_CHART_ERROR(60012, kErrorLevelError),   KP_CHART_ERROR(60013, kErrorLevelError),
    KP_CHART_ERROR(60014, kErrorLevelWarning), KP_CHART_ERROR(60015, kErrorLevelWarning),
    KP_CHART_ERROR(60016, kErrorLevelError),   KP_CHART_ERROR(60017, kErrorLevelError),
    KP_CHART_ERROR(60018, kErrorLevelError),   KP_CHART_ERROR(60019, kErrorLevelError),
    KP_CHART_ERROR(60020, kErrorLevelError),   KP_CHART_ERROR(60021, kErrorLevelError),
    KP_CHART_ERROR(60022, kErrorLevelError),   KP_CHART_ERROR(60023, kErrorLevelError),
    KP_CHART_ERROR(60024, kErrorLevelError),   KP_CHART_ERROR(60025, kErrorLevelError),
    KP_CHART_ERROR(60026, kErrorLevelWarning), KP_CHART_ERROR(60027, kErrorLevelWarning),
    KP_CHART_ERROR(60028, kErrorLevelError),   KP_CHART_ERROR(60029, kErrorLevelWarning),
    KP_CHART_ERROR(60030, kErrorLevelError),   KP_CHART_ERROR(60031, kErrorLevelError),
    KP_CHART_ERROR(60032, kErrorLevelError),   KP_CHART_ERROR(60100, kWarningLevel),
    KP_CHART_ERROR(60101, kWarningLevel),      KP_CHART_ERROR(60102, kWarningLevel),
    KP_CHART_ERROR(60103, kWarningLevel),      KP_CHART_ERROR(60104, kWarningLevel),
};
#undef KP_CHART_ERROR
#undef KP_CHART_SILENT
// 33 errors from 60000 to 60032 and 5 warnings from 60100 to 60104 make 38. Adding or removing a
// row stops the build until this count is changed too, which catches a row lost by accident.
static_assert(sizeof kChartErrors / sizeof kChartErrors[0] == 38);

// In ascending number order, as the table's search needs.
constexpr WideMessageText kTexts[] = {
    {60000, u"No error."},
    {60001, u"The chart has no destination to draw into: give it a control or a picture file first."},
    {60002, u"The chart cannot be drawn."},
    {60003, u"A value given to the chart is out of range."},
    {60004, u"The series or the point does not exist, or its value cannot be stored."},
    {60006, u"No chart has this name."},
    {60007, u"No font was declared under this number."},
    {60010, u"The chart's parameters cannot be read."},
    {60011, u"A series kind cannot be negative."},
    {60012, u"The chart's parameters cannot be written."},
    {60013, u"The chart's parameters are not valid."},
    {60014, u"The chart has no data."},
    {60015, u"Not enough memory for the chart, or the chart is not available here."},
    {60016, u"The procedure that should give the series' values does not exist."},
    {60017, u"The data file of the series is not given or cannot be used."},
    {60018, u"The item of the series is not given or is not an item of the data file."},
    {60019, u"The series cannot be read."},
    {60020, u"The member or the column does not exist in the array."},
    {60021, u"A column number starts at 1."},
    {60022, u"The variable is not an array the chart can read."},
    {60023, u"There is no value at this series and point."},
    {60024, u"The series property does not exist or cannot be written."},
    {60025, u"This chart kind cannot be linked to another chart."},
    {60026, u"No position was asked for yet."},
    {60027, u"The position is outside the chart."},
    {60028, u"The chart is held by another object."},
    {60029, u"This operation does not exist for this kind of chart."},
    {60030, u"The argument %1 is out of range."},
    {60031, u"The drawing component is not available."},
    {60032, u"This operation is only for charts of three values."},
    {60100, u"The chart %1 is laid out without margins."},
    {60101, u"The X graduations of the chart %1 are too close."},
    {60102, u"The Y graduations of the chart %1 are too close."},
    {60103, u"The chart %1 cannot be drawn now."},
    {60104, u"The chart %1 has a negative value."},
};

// Both objects are function statics, so they are built once, on the first call, even when several
// threads arrive together. The bytes are declared before the table made from them, so they exist
// first and are destroyed last.
const CMessageTable& ChartMessageTable() noexcept {
  static const std::vector<uint8_t> bytes = BuildWideMessageTable(kTexts);
  static const CMessageTable table(bytes);
  return table;
}

// ModuleInfo holds a plain function for lookups, so this one wraps the table's Search and passes
// its result on unchanged.
bool bLookUpChartMessage(MessageLookup* request) noexcept { return ChartMessageTable().Search(request); }

}  // namespace

// Gives code outside this unit access to the table, since ChartMessageTable has internal linkage.
// The reference stays valid until the program's statics are destroyed, and the caller does not own
// it.
const CMessageTable& ChartMessages() noexcept { return ChartMessageTable(); }

}  // namespace charts

// A const object at namespace scope has internal linkage by default, so extern is needed for other
// units to link to it. The values are matched to ModuleInfo's fields by position, so their order
// must follow that struct. The row count comes from sizeof and follows the table by itself.
// Passing the lookup function instead of the table means that no message table is built before the
// first lookup.
extern const ModuleInfo gstModuleInfo = {charts::kChartErrors,
                                         sizeof(charts::kChartErrors) / sizeof(charts::kChartErrors[0]),
                                         charts::kChartComponentNumber,
                                         u"kp200grf.dll",
                                         u"20.0.67.1",
                                         charts::bLookUpChartMessage,
                                         nullptr,
                                         nullptr,
                                         1,
                                         nullptr,
                                         nullptr,
                                         nullptr};

namespace charts {

// Each call returns the address of the same static object, so callers may keep the pointer and
// must not delete it.
const ModuleInfo* ChartModuleInfo() noexcept { return &gstModuleInfo; }

}  // namespace charts
