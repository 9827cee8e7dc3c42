#pragma once
// CReportManager: the report component's library object. The virtual
// machine makes it through pQueryProxy(60), gives it the component manager
// and initialises it; initialising obtains the printing object "Impression"
// of the printing component, through which every report is printed. Every
// language function of the component receives it.
#include <cstdint>
#include <vector>

#include "common/component/ComponentBase.h"
#include "common/values/CTypedValue.h"

class IExecContext;
class IPrintingObject;

namespace reports {

class CPrintJob;

class CReportManager final : public CComponentBase {
 public:
  // Null when memory is short.
  static CReportManager* pCreate() noexcept;

  uint32_t Kind() noexcept override { return 7; }
  uint32_t InterfaceVersion() noexcept override { return 2; }
  uint32_t ComponentNumber() noexcept override { return 21; }
  uint32_t ComponentNumber9() noexcept override { return 21; }
  uint32_t ElementCount() noexcept override;
  void Destroy(uint32_t flags) noexcept override;
  // Obtains the printing object and initialises it: false when either fails.
  bool OnInit(uintptr_t a, uintptr_t b) noexcept override;
  void OnTerm(uintptr_t a, uintptr_t b) noexcept override;
  // Context word 1 to 4: the address of parameter value 1 to 4.
  uintptr_t Query(uintptr_t what) noexcept override;

  // Prints the report of that name (a compiled element of the project) in
  // a document of its own; false with the error set when it could not be
  // loaded or printed.
  bool PrintReport(IExecContext* context, const std::u16string& name, CTypedValue* result) noexcept;
  // A new report definition read from the project's element of that name;
  // null with the error set.
  class CReportDefinition* LoadDefinition(IExecContext* context, const std::u16string& name) noexcept;

  IPrintingObject* pPrintingObject() const noexcept { return m_printing; }
  CPrintJob* pPrintJob() const noexcept { return m_job; }
  CTypedValue& ParameterValue(uint32_t n) noexcept { return m_parameters[n]; }
  // The fixed print date (element 30): digits "YYYYMMDDHHMMSSmmm", empty
  // when none is set.
  const std::u16string& FixedPrintDate() const noexcept { return m_fixedDate; }
  void SetFixedPrintDate(std::u16string date) { m_fixedDate = std::move(date); }

 private:
  CReportManager() noexcept = default;
  ~CReportManager() = default;

  IPrintingObject* m_printing = nullptr;
  CPrintJob* m_job = nullptr;
  CTypedValue m_parameters[4];
  std::u16string m_fixedDate;
};

// Reads a date-time text ("YYYYMMDD" and an optional time "HHMMSS" with up
// to three more digits): 0 when valid, 110 for a bad date, 111 for a bad time.
int32_t nParseDateTimeText(const std::u16string& text) noexcept;

}  // namespace reports
