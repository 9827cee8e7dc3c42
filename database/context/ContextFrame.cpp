// The method frame's shared steps: the start of each attempt and the recording of
// a caught failure in the context's last error.
#include "database/component/DatabaseModule.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/DataSource.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/errors/ErrorReporting.h"

namespace {

constexpr uint32_t kPublishedSourceError = 70010;
constexpr uint32_t kPublishedIntegrityError = 70015;
constexpr uint32_t kPublishedLockError = 70100;
constexpr uint32_t kPublishedPasswordError = 70022;
constexpr uint32_t kPublishedMemoryError = 70151;

// Stores the logical file name as info item 6 unless the error has one;
// "*" and the empty name give nothing.
void SetErrorFileName(CXError& error, const std::u16string& fileName) noexcept {
  if (fileName.empty() || fileName == u"*") return;
  const char16_t* present = nullptr;
  if (error.bGetInfoItem(EIT_LOGICALTABLENAME, &present) && present && *present) return;
  error.SetInfoItem(EIT_LOGICALTABLENAME, fileName.c_str());
}

}  // namespace

void CDatabaseContext::BeginCall() {
  if (m_errorMode & 1) return;
  m_lastErrorNumber = 0;
  struct Obligation {
    bool& tested;
    uint32_t error;
  };
  const Obligation obligations[] = {{m_bError70010Tested, kErrUntested70010},
                                    {m_bIntegrityErrorTested, kErrUntestedIntegrity},
                                    {m_bLockErrorTested, kErrUntestedLock},
                                    {m_bPasswordErrorTested, kErrUntestedPassword}};
  for (const Obligation& obligation : obligations) {
    if (obligation.tested) continue;
    obligation.tested = true;  // fails one call, not every call after it
    throw _CXErrorModule7(obligation.error, u"");
  }
  if (m_lastError.nLevel != kErrorLevelNone) m_lastError.Reset();
  m_selectedIndex = -1;
}

void CDatabaseContext::ResetError() noexcept {
  if (m_errorMode & 1) return;
  if (m_lastError.nLevel != kErrorLevelNone) m_lastError.Reset();
  m_selectedIndex = -1;
  MarkErrorsTested();
}

void CDatabaseContext::CaptureMemoryError(CaptureFlags& flags, bool levelTwo, const std::u16string& fileName) noexcept {
  flags |= kCallCaught;
  if (!(m_errorMode & 1)) {
    ResetError();
    m_lastError.SetError(DatabaseModuleInfo(), kErrMemory);
    m_lastError.nCode = kPublishedMemoryError;
    m_lastError.nLevel = levelTwo ? kErrorLevelWarning : kErrorLevelError;
    m_lastErrorNumber = kPublishedMemoryError - 70000;
    SetErrorFileName(m_lastError, fileName);
  }
  if (nStatus() == kErrorLevelClearFrame) m_lastError.nLevel = kErrorLevelWarning;
  flags |= kCallNoRepair;
}

void CDatabaseContext::CaptureInternalError(CaptureFlags& flags, const std::u16string& fileName) noexcept {
  flags |= kCallCaught;
  if (!(m_errorMode & 1)) {
    ResetError();
    m_lastError.SetError(DatabaseModuleInfo(), kErrInternalFailure);
    SetErrorFileName(m_lastError, fileName);
    m_lastErrorNumber = static_cast<int32_t>(nFixPublicErrorCode(m_lastError)) - 70000;
  }
  if (nStatus() == kErrorLevelClearFrame) m_lastError.nLevel = kErrorLevelWarning;
  flags |= kCallNoRepair;
}

void CDatabaseContext::CaptureEngineError(CXError& caught, CaptureFlags& flags, bool levelTwo,
                                          const std::u16string& fileName) noexcept {
  flags |= kCallCaught;
  if (m_errorMode & 1) {
    if (nStatus() == kErrorLevelClearFrame) m_lastError.nLevel = kErrorLevelWarning;
    flags |= kCallNoRepair;
    return;
  }
  const uint32_t published = nFixPublicErrorCode(caught);
  m_lastErrorNumber = static_cast<int32_t>(published) - 70000;
  if (&caught != &m_lastError) {
    m_lastError.Reset();
    m_lastError.MoveFrom(caught);
  }
  if (levelTwo) m_lastError.nLevel = kErrorLevelWarning;
  SetErrorFileName(m_lastError, fileName);
  m_bError70010Flag = m_bIntegrityErrorFlag = m_bLockErrorFlag = false;
  switch (published) {
    case kPublishedSourceError: m_bError70010Flag = true, m_bError70010Tested = false; break;
    case kPublishedIntegrityError: m_bIntegrityErrorFlag = true, m_bIntegrityErrorTested = false; break;
    case kPublishedLockError: m_bLockErrorFlag = true, m_bLockErrorTested = false; break;
    case kPublishedPasswordError: m_bPasswordErrorTested = false; break;
    default: break;
  }
  if (TryAutomaticRepair(flags, published) != 0) return;
  HandleAutomatically(flags);
  if (m_lastError.nCode == static_cast<int32_t>(70720)) flags |= kCallRepairSource;
}

std::u16string CDatabaseContext::pszErrorFileName(const std::u16string& name, const CDataSource* source) {
  if (name == u"*") return u"";
  if (!name.empty()) return name;
  return source ? source->LogicalName() : u"";
}

namespace {

bool bTest(bool& tested, bool flag, uint32_t errorMode, uint32_t* out) noexcept {
  if (!(errorMode & 1)) tested = true;
  if (out) *out = flag ? 1 : 0;
  return true;
}

}  // namespace

bool CDatabaseContext::bTestLockError(uint32_t* out) noexcept {
  return bTest(m_bLockErrorTested, m_bLockErrorFlag, m_errorMode, out);
}
bool CDatabaseContext::bTestError70010(uint32_t* out) noexcept {
  return bTest(m_bError70010Tested, m_bError70010Flag, m_errorMode, out);
}
bool CDatabaseContext::bTestIntegrityError(uint32_t* out) noexcept {
  return bTest(m_bIntegrityErrorTested, m_bIntegrityErrorFlag, m_errorMode, out);
}
bool CDatabaseContext::bTestPasswordError(uint32_t* out) noexcept {
  return bTest(m_bPasswordErrorTested, nStatus() != kErrorLevelNone && m_lastErrorNumber == 22, m_errorMode, out);
}
