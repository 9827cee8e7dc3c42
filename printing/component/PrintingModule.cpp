/*
 * Gives the component's error objects their identity and wording. An error is raised with its
 * number and one optional text; the module record leads from there to the error definitions and to
 * the look-up, which searches the message table made from the texts. The table and the record are
 * built on first use and then shared until the program ends.
 */
#include "printing/component/PrintingModule.h"

#include <vector>

#include "common/component/ModuleInfo.h"
#include "common/component/WideMessageTable.h"
#include "common/errors/CXError.h"

namespace printing {

namespace {

constexpr WideMessageText kTexts[] = {
    {1, u"No destination is chosen for the print: give one with iDestination."},
    {2, u"The file %1 has no extension the printing component writes (emf, pdf or png)."},
    {3, u"There is no printer on this device: choose a file destination with iDestination."},
    {4, u"The file %1 cannot be written."},
    {5, u"The element %1 has a position or a size that cannot be drawn."},
    {6, u"The print setting <%1> is not known."},
    {7, u"The drawing component is not available."},
    {8, u"No page is open."},
    {9, u"The page is too large to be drawn."},
};

// The second value of each entry is the number of its text in kTexts, so both lists have to change
// together: kErrCannotWrite pairs with text 4, whose %1 takes the file name.
const gstErrorDef kErrors[] = {
    {kErrNoDestination, 1, kErrNoDestination, kErrorLevelError},
    {kErrUnknownExtension, 2, kErrUnknownExtension, kErrorLevelError},
    {kErrNoPrinter, 3, kErrNoPrinter, kErrorLevelError},
    {kErrCannotWrite, 4, kErrCannotWrite, kErrorLevelError},
    {kErrBadItemRectangle, 5, kErrBadItemRectangle, kErrorLevelError},
    {kErrUnknownSetting, 6, kErrUnknownSetting, kErrorLevelError},
    {kErrNoDrawingComponent, 7, kErrNoDrawingComponent, kErrorLevelError},
    {kErrNoPage, 8, kErrNoPage, kErrorLevelError},
    {kErrPageTooLarge, 9, kErrPageTooLarge, kErrorLevelError},
};

bool bLookUp(MessageLookup* request) noexcept { return PrintingMessageTable().Search(request); }

}  // namespace

const CMessageTable& PrintingMessageTable() noexcept {
  // Has to stand before the table, which is constructed from these bytes.
  static const std::vector<uint8_t> bytes = BuildWideMessageTable(kTexts);
  static const CMessageTable table(bytes);
  return table;
}

const ModuleInfo* PrintingModuleInfo() noexcept {
  static const ModuleInfo info = {kErrors, sizeof(kErrors) / sizeof(kErrors[0]), kPrintingComponentNumber,
                                  u"kp200prn.dll", u"20.0.100.0", bLookUp, nullptr, nullptr, 1, nullptr, nullptr,
                                  nullptr};
  return &info;
}

void RaisePrintingError(CXError* error, uint32_t number, const char16_t* text) noexcept {
  // Without an error object the call does nothing; a null text is passed on as an empty one.
  if (error) error->SetError(PrintingModuleInfo(), number, text ? text : u"");
}

}  // namespace printing
