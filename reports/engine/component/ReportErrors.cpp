/*
 * Builds the report component's error records and message texts, and raises errors through them.
 * Two small functions give each error number its message number and level, and the finished
 * records sit behind Errors. ReportModuleInfo joins these records with a lookup into the message
 * table, and RaiseReportError passes that description to the error object together with the number
 * and up to three texts. The tables are function-local statics, built on first use and kept until
 * the program ends.
 */
#include "reports/engine/component/ReportErrors.h"

#include <vector>

#include "common/component/ModuleInfo.h"
#include "common/component/WideMessageTable.h"
#include "common/errors/CXError.h"

namespace reports {

namespace {

// The 114 error numbers in table order.
constexpr uint32_t kNumbers[] = {
    210001, 210002, 210003, 210004, 210005, 210006, 210007, 210009, 210010, 210011, 210012, 210013, 210014, 210015,
    210016, 210017, 210018, 210019, 210020, 210021, 210022, 210023, 210024, 210025, 210026, 210027, 210028, 210029,
    210030, 210031, 210032, 210033, 210034, 210035, 210036, 210037, 210038, 210039, 210040, 210041, 210042, 210043,
    210044, 210045, 210046, 210047, 210048, 210049, 210050, 210051, 210052, 210053, 210054, 210055, 210056, 210057,
    210058, 210059, 210060, 210061, 210062, 210063, 210064, 210065, 210066, 210067, 210068, 210069, 210070, 210071,
    210072, 210073, 210074, 210075, 210076, 210077, 210078, 210079, 210080, 210081, 210082, 210083, 210084, 210085,
    210086, 210087, 210088, 210089, 210090, 210091, 210092, 210094, 210093, 210095, 210096, 210097, 210098, 210099,
    210100, 210101, 210102, 210103, 210104, 210107, 210110, 210111, 210108, 210109, 210112, 210113, 210114, 210117,
    210118, 210119,
};
// Catches a number added or lost, but not two that are swapped. The list is not in ascending order
// (210094 stands before 210093, and 210110 before 210108), and the records keep its order.
static_assert(sizeof(kNumbers) / sizeof(kNumbers[0]) == 114);

// Message numbers the table gives by name; the others take 30000 plus the
// error's last three digits.
struct KnownMessage {
  uint32_t error;
  uint32_t message;
};
constexpr KnownMessage kKnownMessages[] = {
    {210001, 962},  {210006, 705},  {210017, 1879}, {210019, 1887}, {210021, 1889}, {210039, 2103},
    {210040, 2165}, {210061, 3051}, {210062, 3055}, {210075, 3562}, {210112, 7311},
};

// The named exceptions are searched first, so 210001 gives 962 and not 30001.
uint32_t nMessageOf(uint32_t error) {
  for (const KnownMessage& known : kKnownMessages)
    if (known.error == error) return known.message;
  // For 210113 the remainder is 113, which gives message 30113. A new error therefore needs its
  // text under the number worked out here, or an entry in kKnownMessages.
  return 30000 + error % 1000;
}

// A number that is not listed takes the default, so a new error has kErrorLevelError until it is
// added to another case.
uint32_t nLevelOf(uint32_t error) {
  switch (error) {
    case 210005: case 210015: case 210021: case 210079: case 210080: case 210110: return kErrorLevelWarning;
    case 210087: case 210088: case 210089: case 210090: case 210092: case 210094: return 0x10001;
    case 210091: return 0x10002;
    default: return kErrorLevelError;
  }
}

struct Table {
  std::vector<gstErrorDef> records;
  Table() {
    // The error number fills both the first and the third field of a record; message and level are
    // worked out from it.
    for (uint32_t number : kNumbers) records.push_back({number, nMessageOf(number), number, nLevelOf(number)});
  }
};

// The address of the records goes into the ModuleInfo, so the vector must not change after
// construction, and the const reference keeps callers from changing it. The local static is
// initialised once, even when several threads make the first call together.
const Table& Errors() {
  static const Table table;
  return table;
}

// In ascending number order, as the table's search needs.
constexpr WideMessageText kTexts[] = {
    {705, u"The operation is not available for the report element <%1>."},
    {962, u"The report could not be printed."},
    {1154, u"Report"},
    {1879, u"The property is not available for the control <%1>."},
    {1887, u"The position of the control <%1> cannot be changed: it belongs to no block."},
    {1889, u"The position or the height is negative or smaller than what the block holds."},
    {2087, u"Page header"},
    {2088, u"Page footer"},
    {2089, u"Start of document"},
    {2090, u"Body"},
    {2091, u"Filler"},
    {2092, u"End of document"},
    {2093, u"BH"},
    {2094, u"BF"},
    {2103, u"The property is not available for this report element."},
    {2165, u"No report is being printed."},
    {3051, u"The property is only available for a sub-report control (<%1>)."},
    {3055, u"The property is only available for a control linked to data (<%1>)."},
    {3562, u"The property is only available for a control with two texts (<%1>)."},
    {7311, u"No report of the report group is named <%1>."},
    {30003, u"The page could not be drawn by the printing component."},
    {30010, u"The element <%1> is not known."},
    {30011, u"The report has no block named <%1>."},
    {30012, u"The block <%1> cannot be printed while a page header or footer is laid out."},
    {30015, u"The report is already being printed."},
    {30025, u"No report is being printed."},
    {30038, u"The report <%1> cannot be started while another report is being printed."},
    {30044, u"The page header of the report <%1> is taller than the page."},
    {30046, u"This operation is not allowed while the page header is being printed."},
    {30051, u"The report has no filler block."},
    {30052, u"The filler is taller than the space left on the page."},
    {30055, u"The report <%1> cannot be printed again here."},
    {30064, u"No report is being printed."},
    {30065, u"The control <%1> to copy is not known."},
    {30066, u"A control named <%1> already exists."},
    {30074, u"The control <%1> is not known."},
    {30076, u"The report description is too old to be read (version below %1)."},
    {30077, u"The report description is damaged."},
    {30078, u"The report description is empty."},
    {30081, u"The report description was written by a newer version and cannot be read."},
    {30082, u"No report is being printed: the column number is not known."},
    {30089, u"The size cannot be shown as text."},
    {30093, u"No report is being printed: no column can be started."},
    {30095, u"The current report is not a composite report."},
    {30096, u"The sub-report <%1> is not known."},
    {30099, u"The sub-report <%1> cannot show another report."},
    {30100, u"The printing component is not available."},
    {30101, u"The data source of the report could not be opened."},
    {30107, u"The report chain is not consistent."},
    {30110, u"No report chain is open."},
    {30113, u"The report group entry %1 does not exist (entries %2 to %3)."},
    {30114, u"The report group has fewer entries."},
    {30117, u"The window cannot be printed now."},
    {30118, u"No destination is chosen for the print: %1"},
    {30119, u"The destination cannot be used: %1"},
};

// A plain function, so that its address can stand in the ModuleInfo; the search itself is left to
// the shared message table.
bool bLookUpReportMessage(MessageLookup* request) noexcept { return ReportMessageTable().Search(request); }

}  // namespace

const CMessageTable& ReportMessageTable() noexcept {
  // Declared before the table that is constructed from it, so the bytes are ready in time and, as
  // statics are destroyed in reverse order, also outlive the table.
  static const std::vector<uint8_t> bytes = BuildWideMessageTable(kTexts);
  static const CMessageTable table(bytes);
  return table;
}

uint32_t nReportErrorCount() noexcept { return uint32_t(Errors().records.size()); }

const ModuleInfo* ReportModuleInfo() noexcept {
  // Address and count come from the same vector, so they agree. The static object keeps the
  // returned pointer valid after the call.
  static const ModuleInfo info = {Errors().records.data(), nReportErrorCount(), kReportComponent, u"kp200etat.dll",
                                  u"20.0.100.0", bLookUpReportMessage, nullptr, nullptr, 1, nullptr, nullptr, nullptr};
  return &info;
}

void RaiseReportError(CXError* error, uint32_t number, const char16_t* first, const char16_t* second,
                      const char16_t* third) noexcept {
  // Without an error object the call does nothing, so callers may pass null when they do not want
  // the error.
  if (!error) return;
  // Null texts become empty ones, so SetError gets a valid pointer in each place. Three texts are
  // enough for the fullest message, 30113, which has the places %1, %2 and %3.
  error->SetError(ReportModuleInfo(), number, first ? first : u"", second ? second : u"", third ? third : u"");
}

}  // namespace reports
