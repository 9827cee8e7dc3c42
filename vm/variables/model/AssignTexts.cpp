// Assignment rules of the codes that hold texts with a meaning: the names of
// data sources (20, 134), dates, times and date-times given an automation
// date (code 12), and the data of an object description (35), given as
// bytes when it is plain.
#include <cstring>

#include "common/datetime/DateText.h"
#include "common/datetime/DateTime.h"
#include "common/errors/CXError.h"
#include "common/strings/TextOrEmpty.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/MemberScope.h"
#include "vm/types/instances/ComponentClass.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/memberaccess/MemberWalks.h"
#include "vm/types/values/Conversion.h"
#include "vm/variables/model/AssignmentRules.h"
#include "vm/variables/model/DataSourceProperties.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kErrDataSourceRefused = 1066;
constexpr uint32_t kErrDescriptionGone = 2421;

// A record of the database engine (a code-111 object of its record class).
bool bIsRecordObject(const CStackEntry& source) noexcept {
  if (source.nKind() != CInstance::kInstanceTypeCode) return false;
  CInstance* pInstance = pEntryInstance(source);
  return pInstance && pInstance->bIsComponentClass(kRecordClass);
}

}  // namespace

bool bAssignDataSource(const SAssignment& a) noexcept {
  if (!bIsRecordObject(a.source)) return a.variable.bConvertSource(a.source, a.pContext, a.pError);
  CRefString name;
  a.variable.bGetHeldSourceName(&name);
  IDataSourceService* pService = pDataSourceService();
  if (pService && pService->bAssignToSource(pszOrEmpty(name.pszGet()), a.source, false, a.pContext, a.pError))
    return true;
  if (a.pError && !a.pError->bIsError()) SetVmError(a.pError, kErrDataSourceRefused, name.pszGet());
  return false;
}

bool bAssignFromAutomationDate(const SAssignment& a) noexcept {
  if (a.source.nKind() != kTypeReal64) return a.variable.bConvertSource(a.source, a.pContext, a.pError);
  const uint16_t nCode = a.variable.m_type.nCode() & kTypeCompareMask;
  SSystemTime time{};
  if (!bAutomationDateToSystemTime(a.source.Get<double>(), &time)) {
    ReportConversionFailure(a.pError, a.source.nCode(), nCode);
    return false;
  }
  void* p = a.variable.m_pStorage;
  switch (nCode) {
    case kTypeDateText: FormatDateDigits(static_cast<char16_t*>(p), time.wYear, time.wMonth, time.wDay, 8); break;
    case kTypeAnsiDateText: FormatDateDigitsA(static_cast<char*>(p), time.wYear, time.wMonth, time.wDay, 8); break;
    case kTypeTimeText:
      FormatTimeTextW(static_cast<char16_t*>(p), time.wHour, time.wMinute, time.wSecond, time.wMilliseconds);
      break;
    case kTypeAnsiTimeText:
      FormatTimeText(static_cast<char*>(p), time.wHour, time.wMinute, time.wSecond, time.wMilliseconds);
      break;
    default: {
      SDateTime value{};
      DateTimeFromSystemTime(&value, time);
      std::memcpy(p, &value, sizeof value);
      break;
    }
  }
  return true;
}

// Plain data takes the bytes of the source converted to a buffer; data with
// counted members is assigned as the structure it is (bytes copied over them
// would be no counts), so a compatible structure is copied member by member
// and anything else is refused.
bool bAssignObjectDescription(const SAssignment& a) noexcept {
  CVariable& v = a.variable;
  auto* pDescription = static_cast<CMemberScope*>(v.m_type.pDescription());
  if (!pDescription) {
    SetVmError(a.pError, kErrDescriptionGone, v.m_name.pszGet());
    return false;
  }
  if (!bIsPlainData(pDescription)) return bAssignStructure(a);
  CRefString bytes;
  if (IsFailure(nConvertBetweenTypes(a.source.pValue(), a.source.nCode(), &bytes, kTypeBuffer, 0, nullptr))) {
    ReportConversionFailure(a.pError, a.source.nCode(), kTypeBuffer);
    return false;
  }
  const uint32_t nSize = v.m_type.nStorageSize();
  const uint32_t nCopied = bytes.nByteLength() < nSize ? bytes.nByteLength() : nSize;
  if (nCopied) std::memcpy(v.m_pStorage, bytes.pBytes(), nCopied);
  std::memset(static_cast<uint8_t*>(v.m_pStorage) + nCopied, 0, nSize - nCopied);
  return true;
}
