// The properties the report definition answers itself: its name.
#include "reports/controls/ReportDefinition.h"

namespace reports {

bool CReportDefinition::bSetPair(uint16_t pair, const CTypedValue&, CXError*, bool*) noexcept {
  (void)pair;
  return false;
}

bool CReportDefinition::bGetPair(uint16_t pair, CTypedValue* result, CXError*, bool* done) noexcept {
  if (pair != kPairName) return false;
  result->SetUnicodeString(Name().c_str());
  *done = true;
  return true;
}

}  // namespace reports
