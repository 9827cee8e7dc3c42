/*
 * Loads a report's compiled definition through the virtual machine and runs it in a print job made
 * for that one call. OnInit must have obtained the printing object first, because PrintReport
 * gives up without it. PrintReport then goes from LoadDefinition to the optional database context,
 * the job and the run, and deletes the job before it releases the definition. Failures are
 * reported through the manager's one error object, which PrintReport resets at its start. The
 * date-time check at the end uses no manager state.
 */
#include "reports/engine/manager/ReportManager.h"

#include <new>

#include "common/component/ComponentGlue.h"
#include "common/component/ComponentManager.h"
#include "common/component/PrintingObject.h"
#include "common/errors/CXError.h"
#include "common/binarystream/BinaryStream.h"
#include "reports/controls/ReportDefinition.h"
#include "reports/engine/component/ReportElementTables.h"
#include "reports/engine/component/ReportErrors.h"
#include "reports/engine/job/PrintJob.h"
#include "reports/engine/layout/ReportLayout.h"
#include "vm/interpreter/context/IExecContext.h"

namespace reports {

namespace {

constexpr int32_t kBadDate = 110;
constexpr uint32_t kReportElementKind = 3;
constexpr int32_t kDefaultCodePage = 1252;
constexpr int32_t kBadTime = 111;

bool bLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month must be 1 to 12, as it indexes the table without a check of its own.
int32_t nDaysInMonth(int32_t year, int32_t month) {
  constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && bLeapYear(year) ? 29 : kDays[month - 1];
}

// Expects digits in the whole range; the caller checks them first. In "20240229", from 4 and count
// 2 read '0' and '2' and give 0 * 10 + 2 = 2.
int32_t nDigits(const std::u16string& text, size_t from, size_t count) {
  int32_t value = 0;
  for (size_t i = from; i < from + count; ++i) value = value * 10 + (text[i] - u'0');
  return value;
}

}  // namespace

CReportManager* CReportManager::pCreate() noexcept {
  auto* manager = new (std::nothrow) CReportManager();
  if (manager && !manager->TakeErrorObject()) {
    delete manager;
    return nullptr;
  }
  return manager;
}

uint32_t CReportManager::ElementCount() noexcept { return kReportElementCount; }

void CReportManager::Destroy(uint32_t flags) noexcept {
  ReleaseErrorObject(flags);
  if (flags & 1) delete this;
}

bool CReportManager::OnInit(uintptr_t, uintptr_t) noexcept {
  auto* components = static_cast<IComponentManager*>(manager());
  if (!components) return false;
  void* object = components->pclCreateObject(kPrintingObjectClass, kPrintingComponent, u"Impression", pGetError());
  m_printing = static_cast<IPrintingObject*>(object);
  return m_printing && m_printing->bInit(component::OwnModule(), components, pGetError()) != 0;
}

void CReportManager::OnTerm(uintptr_t, uintptr_t) noexcept {
  if (m_printing) m_printing->Release(0, 0);
  m_printing = nullptr;
  m_fixedDate.clear();
}

// Numbers 1 to 4 stand for array indexes 0 to 3, while ParameterValue takes the index itself.
uintptr_t CReportManager::Query(uintptr_t what) noexcept {
  return what >= 1 && what <= 4 ? reinterpret_cast<uintptr_t>(&m_parameters[what - 1]) : 0;
}

CReportDefinition* CReportManager::LoadDefinition(IExecContext* context, const std::u16string& name) noexcept {
  CXError* error = pGetError();
  if (!context) {
    RaiseReportError(error, kErrNoCurrentReport);
    return nullptr;
  }
  CBinaryStream description(CBinaryStream::kDefaultGrowthStep);
  // The answer is an error object, or null on success; the element's description arrives in the
  // stream passed by address.
  const auto* failure = reinterpret_cast<CXError*>(context->nVMRequestEx(
      reinterpret_cast<uintptr_t>(name.c_str()), 0, reinterpret_cast<uintptr_t>(&description), kReportElementKind, 0, 0));
  if (failure) {
    if (error) error->CopyFrom(*failure);
    return nullptr;
  }
  // Loading has to start at the first byte of the description.
  description.nRewind();
  auto* definition = new (std::nothrow) CReportDefinition();
  if (!definition) return nullptr;
  if (!definition->bLoad(this, description, kDefaultCodePage, error)) {
    definition->Release();
    return nullptr;
  }
  definition->filePath = name;
  return definition;
}

bool CReportManager::PrintReport(IExecContext* context, const std::u16string& name, CTypedValue* result) noexcept {
  CXError* error = pGetError();
  if (error) error->Reset();
  if (!m_printing) {
    RaiseReportError(error, kErrPrintingUnavailable);
    return false;
  }
  CReportDefinition* definition = LoadDefinition(context, name);
  if (!definition) return false;
  auto* database = definition->sourceKind == kSourceNone || !context
                       ? nullptr
                       : static_cast<IDatabaseContextFace*>(context->GetDatabaseContext(error));
  auto* job = new (std::nothrow) CPrintJob(this, m_printing);
  bool printed = false;
  if (job && job->AddReport(*definition, database)) {
    // Set only for the run, so that pPrintJob() finds the job while the report prints; it is
    // cleared before the job is deleted.
    m_job = job;
    printed = job->RunReport(job->pFindReport(definition->Name(), nullptr), error);
    // Copied whether or not the run succeeded, and before the definition that holds the value is
    // released.
    if (result) *result = definition->resultValue;
    m_job = nullptr;
  }
  // The job was given a reference to the definition, so the job goes first.
  delete job;
  definition->Release();
  for (CTypedValue& parameter : m_parameters) parameter = CTypedValue();
  return printed;
}

int32_t nParseDateTimeText(const std::u16string& text) noexcept {
  if (text.size() < 8) return kBadDate;
  for (size_t i = 0; i < 8; ++i)
    if (text[i] < u'0' || text[i] > u'9') return kBadDate;
  const int32_t year = nDigits(text, 0, 4), month = nDigits(text, 4, 2), day = nDigits(text, 6, 2);
  // The month test comes first and guards the table lookup in nDaysInMonth. 20240229 passes
  // because 2024 is a leap year; 20230229 fails with 110, as 29 is more than 28.
  if (month < 1 || month > 12 || day < 1 || day > nDaysInMonth(year, month)) return kBadDate;
  if (text.size() == 8) return 0;
  size_t digits = 0;
  while (8 + digits < text.size() && text[8 + digits] >= u'0' && text[8 + digits] <= u'9') ++digits;
  // Hours, minutes and seconds take two digits each, so an odd count below six means a field is
  // cut short. From the seventh digit on, digits are not checked further.
  if (digits == 1 || digits == 3 || digits == 5) return kBadTime;
  const size_t timeDigits = digits < 6 ? digits : 6;
  // A field that is not given counts as 0: "1530" after the date is 15 hours, 30 minutes, 0
  // seconds.
  const int32_t hours = timeDigits >= 2 ? nDigits(text, 8, 2) : 0;
  const int32_t minutes = timeDigits >= 4 ? nDigits(text, 10, 2) : 0;
  const int32_t seconds = timeDigits >= 6 ? nDigits(text, 12, 2) : 0;
  if (hours > 23 || minutes > 59 || seconds > 59) return kBadTime;
  return 0;
}

}  // namespace reports
