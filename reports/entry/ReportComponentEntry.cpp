// The entry points of the report component library (component 21): the
// component glue's, with the report manager as its library object and its
// language tables.
#include "common/component/ComponentExports.h"
#include "reports/engine/component/ReportElementTables.h"
#include "reports/engine/component/ReportErrors.h"
#include "reports/engine/manager/ReportManager.h"

namespace {

CComponentBase* pCreateManager() noexcept { return reports::CReportManager::pCreate(); }

const ComponentDescription kReportComponent = {
    reports::ReportModuleInfo(), &reports::ReportMessageTable(), reports::kReportElementCount, nullptr,
    pCreateManager, nullptr, reports::nReportInfo, nullptr, 0, nullptr, 0, false};

}  // namespace

KP_COMPONENT_ENTRY_POINTS(kReportComponent)
