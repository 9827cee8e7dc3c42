// The entry points of the printing component library (component 9): the
// component glue's, with the printing object and the destination function.
#include "common/component/ComponentExports.h"
#include "printing/component/PrintingComponent.h"
#include "printing/component/PrintingModule.h"
#include "printing/component/PrintingTables.h"

namespace {

const ComponentDescription kPrintingComponent = {
    printing::PrintingModuleInfo(), &printing::PrintingMessageTable(), printing::kPrintingElementCount, nullptr,
    nullptr, printing::pQueryPrintingObject, printing::nPrintingInfo, nullptr, 0, nullptr, 0, false};

}  // namespace

KP_COMPONENT_ENTRY_POINTS(kPrintingComponent)
