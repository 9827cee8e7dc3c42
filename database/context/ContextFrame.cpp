// The method frame's shared steps: the start of each attempt and the recording of
// a caught failure in the context's last error.
#include <string>

#include "database/component/DatabaseModule.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/DataSource.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/errors/ErrorReporting.h"

namespace {

constexpr uint32_t kPublishedDuplicateError = 70010;
constexpr uint32_t kPublishedIntegrityError = 70015;
constexpr uint32_t kPublishedLockError = 70100;
constexpr uint32_t kPublishedPasswordError = 70022;
constexpr uint32_t kPublishedServerPasswordError = 71038;
constexpr uint32_t kPublishedMemoryError = 70151;
constexpr uint32_t kObligationModule = 3, kObligationLocation = 10;  // source position 3.10

}  // namespace

void CDatabaseContext::AddFileToError(CXError& error, const std::u16string& name) noexcept {
  if (name.empty() || name == u"*") return;
  const char16_t* present = nullptr;
  if (error.bGetInfoItem(EIT_LOGICALTABLENAME, &present) && present && *present) return;
  error.SetInfoItem(EIT_LOGICALTABLENAME, name.c_str());
}

void CDatabaseContext::BeginCall() {
  if (noErrorChecks()) return;
  m_lastErrorNumber = 0;
  struct Obligation {
    bool& tested;
    uint32_t error;
  };
  const Obligation obligations[] = {{m_kinds.duplicateTested, kErrUntested70010},
                                    {m_kinds.integrityTested, kErrUntestedIntegrity},
                                    {m_kinds.lockTested, kErrUntestedLock},
                                    {m_kinds.passwordTested, kErrUntestedPassword}};
  // A call run again for an error procedure carries no obligation.
  const bool retry = nStatus() == kErrorLevelClearFrame;
  for (const Obligation& obligation : obligations) {
    if (obligation.tested) continue;
    MarkErrorsTested();  // fails one call, not every call after it
    if (retry) break;
    std::u16string text = InternalErrorText(kObligationModule, kObligationLocation);
    if (!m_location.unhandledElement.empty()) {
      const std::string line = std::to_string(m_location.unhandledLine);
      text += u"\r\n" + m_location.unhandledElement + u", line " + std::u16string(line.begin(), line.end());
    }
    throw _CXErrorModule7(text.c_str(), obligation.error, m_location.unhandledWhere.c_str());
  }
  if (m_lastError.nLevel != kErrorLevelNone) m_lastError.Reset();
  ClearKindStates();
  selectedIndex = -1;
}

void CDatabaseContext::ResetError() noexcept {
  if (noErrorChecks()) return;
  if (m_lastError.nLevel != kErrorLevelNone) m_lastError.Reset();
  selectedIndex = -1;
  ClearKindStates();
  MarkErrorsTested();
}

void CDatabaseContext::CaptureMemoryError(CaptureFlags& flags, bool levelTwo, const std::u16string& fileName) noexcept {
  flags |= kCallCaught;
  if (!noErrorChecks()) {
    ClearLastError();
    selectedIndex = -1;
    ClearKindStates();
    m_lastError.SetError(DatabaseModuleInfo(), kErrMemory);
    m_lastError.nCode = kPublishedMemoryError;
    m_lastError.nLevel = levelTwo ? kErrorLevelWarning : kErrorLevelError;
    m_lastError.AddText(u"##MemoryException##");
    m_lastErrorNumber = kPublishedMemoryError - 70000;
    AddFileToError(m_lastError, fileName);
  }
  if (nStatus() == kErrorLevelClearFrame) m_lastError.nLevel = kErrorLevelWarning;
  flags |= kCallNoRepair;
}

void CDatabaseContext::CaptureInternalError(CaptureFlags& flags, const std::u16string& fileName) noexcept {
  flags |= kCallCaught;
  if (!noErrorChecks()) {
    ResetError();
    m_lastError.SetError(DatabaseModuleInfo(), kErrInternalFailure);
    m_lastError.AddText(u"##InternalError##");
    AddFileToError(m_lastError, fileName);
    m_lastErrorNumber = static_cast<int32_t>(nFixPublicErrorCode(m_lastError)) - 70000;
  }
  if (nStatus() == kErrorLevelClearFrame) m_lastError.nLevel = kErrorLevelWarning;
  flags |= kCallNoRepair;
}

void CDatabaseContext::CaptureEngineError(CXError& caught, CaptureFlags& flags, bool levelTwo,
                                          const std::u16string& fileName) noexcept {
  flags |= kCallCaught;
  if (noErrorChecks()) {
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
  AddFileToError(m_lastError, fileName);
  ClearKindStates();
  switch (published) {
    case kPublishedDuplicateError:
      RecordErrorLocation();
      m_kinds.duplicateState = 1, m_kinds.duplicateTested = false;
      break;
    case kPublishedIntegrityError:
      RecordErrorLocation();
      m_kinds.integrityState = 1, m_kinds.integrityTested = false;
      break;
    case kPublishedLockError:
      RecordErrorLocation();
      m_kinds.lockState = 1, m_kinds.lockTested = false;
      break;
    case kPublishedPasswordError:
      RecordErrorLocation();
      m_kinds.passwordTested = false;
      break;
    default: break;
  }
  constexpr uint32_t kPublishedSourceRepair = 70720;
  if (TryAutomaticRepair(flags, published, fileName) != 0) return;
  if (published == kPublishedSourceRepair) flags |= kCallRepairSource;
  HandleAutomatically(flags);
  // A fill waiting on its worker for the program's answer hears it: a
  // retry of the call asks the worker to try the row again.
  if (CDataSource* filling = m_pFillErrorSource) {
    m_pFillErrorSource = nullptr;
    filling->AnswerFillError(nStatus() == kErrorLevelClearFrame);
  }
  if (flags & kCallRepairSource) ReopenAfterFailure(flags, fileName);
}

std::u16string CDatabaseContext::pszErrorFileName(const std::u16string& name, const CDataSource* source) {
  if (name == u"*") return u"";
  if (!name.empty()) return name;
  return source ? source->LogicalName() : u"";
}

namespace {

// Marks the kind tested when the current error is of it.
bool bTestKind(bool match, bool& tested, bool noChecks, uint32_t* out) noexcept {
  if (match && !noChecks) tested = true;
  if (out) *out = match ? 1 : 0;
  return true;
}

}  // namespace

bool CDatabaseContext::bIsLockError(uint32_t* out) noexcept {
  return bTestKind(bHasError() && m_lastError.nCode == int32_t(kPublishedLockError), m_kinds.lockTested,
                   noErrorChecks(), out);
}
bool CDatabaseContext::bIsDuplicateError(uint32_t* out) noexcept {
  return bTestKind(bHasError() && m_lastError.nCode == int32_t(kPublishedDuplicateError), m_kinds.duplicateTested,
                   noErrorChecks(), out);
}
bool CDatabaseContext::bIsIntegrityError(uint32_t* out) noexcept {
  return bTestKind(bHasError() && m_lastError.nCode == int32_t(kPublishedIntegrityError), m_kinds.integrityTested,
                   noErrorChecks(), out);
}
bool CDatabaseContext::bIsPasswordError(uint32_t* out) noexcept {
  const int32_t code = m_lastError.nCode;
  const bool match = bHasError() && (code == int32_t(kPublishedPasswordError) ||
                                     code == int32_t(kPublishedServerPasswordError));
  return bTestKind(match, m_kinds.passwordTested, noErrorChecks(), out);
}
