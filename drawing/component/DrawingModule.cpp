/*
 * Gives the component's error objects their identity, error list and message texts. gstModuleInfo
 * publishes kDrawingErrors together with bLookUpDrawingMessage, which searches a table built from
 * kTexts on first use.
 */
#include "drawing/component/DrawingModule.h"

#include <vector>

#include "common/component/MessageTable.h"
#include "common/component/ModuleInfo.h"
#include "common/component/WideMessageTable.h"
#include "common/errors/CXError.h"

namespace {

// Message numbers of the ten errors, in ascending order as the table's search needs.
constexpr WideMessageText kTexts[] = {
    {6100, u"The drawing could not be done."},
    {6101, u"The drawing destination cannot be used."},
    {6102, u"The drawing was stopped."},
    {6103, u"The image could not be read."},
    {6104, u"The image could not be written."},
    {6105, u"The point list cannot be used: it must have one or two dimensions."},
    {6106, u"No room could be found for %1!d! points."},
    {6107, u"Too many points (%1!d!), or a point is missing."},
    {6108, u"Argument %1!d! of the point list is not a number."},
    {6109, u"The drawing function failed."},
};

// The message number is 6100 plus the error's distance from 610000: 610006 gives 6106, the text
// that takes the point count. A new row also needs its text in kTexts; the row count in
// gstModuleInfo follows by itself.
const gstErrorDef kDrawingErrors[] = {
    {610000, 6100, 610000, kErrorLevelWarning}, {610001, 6101, 610001, kErrorLevelWarning},
    {610002, 6102, 610002, 0x10001},            {610003, 6103, 610003, kErrorLevelWarning},
    {610004, 6104, 610004, kErrorLevelWarning}, {610005, 6105, 610005, kErrorLevelError},
    {610006, 6106, 610006, kErrorLevelError},   {610007, 6107, 610007, kErrorLevelError},
    {610008, 6108, 610008, kErrorLevelError},   {610009, 6109, 610009, kErrorLevelError},
};

}  // namespace

// A const object at namespace scope has internal linkage by default; extern makes the name visible
// to other translation units.
extern const ModuleInfo gstModuleInfo = {
    kDrawingErrors, sizeof(kDrawingErrors) / sizeof(kDrawingErrors[0]), kDrawingComponent, u"kp200pnt.dll",
    u"20.0.1.0", bLookUpDrawingMessage, nullptr, nullptr, 1, nullptr, nullptr, nullptr};

const ModuleInfo* DrawingModuleInfo() noexcept { return &gstModuleInfo; }

const CMessageTable& DrawingMessageTable() noexcept {
  // Static like the table, and declared first, so the bytes are built before it and destroyed
  // after it.
  static const std::vector<uint8_t> bytes = BuildWideMessageTable(kTexts);
  static const CMessageTable table(bytes);
  return table;
}

bool bLookUpDrawingMessage(MessageLookup* request) noexcept { return DrawingMessageTable().Search(request); }
