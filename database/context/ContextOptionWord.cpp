// The context's option word and the operations this engine does not offer.
#include "database/context/ContextErrors.h"
#include "database/context/ContextOptions.h"
#include "database/context/DatabaseContext.h"
#include "database/engine/EngineErrors.h"

namespace {

enum : uint32_t {
  kOptionFileSetting = 1,
  kOptionErrorChecks = 2,
  kOptionSourceNotice = 8,
  kOptionWordBit1 = 16,
  kOptionDataPath = 32,
  kOptionTypes = 0x3b,
};
// The file setting that option type 1 sets.
constexpr uint32_t kFileSettingOfOption = 18;
constexpr uint32_t kOptionTypePosition = 58;  // source position 4.58
constexpr uint32_t kUnavailableModule = 3, kUnavailableValue = 139, kUnavailableOperation = 140;
constexpr uint32_t kServerRequestLocation = 141, kLocation73512 = 142, kLocation73513 = 143, kServerTriggerLocation = 148;
constexpr uint32_t kErrNotAvailable73512 = 73512, kErrNotAvailable73513 = 73513;

}  // namespace

void RaiseUnavailable(uint32_t location, uint32_t code) {
  const std::u16string text = InternalErrorText(kUnavailableModule, location);
  throw _CXErrorModule7(text.c_str(), code);
}

bool CDatabaseContext::SetContextOption(const std::u16string& name, uint32_t type, bool flag) {
  FramedCall call;
  call.beginCall = false;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    if (type & ~kOptionTypes) RefuseOption(kOptionTypePosition);
    const auto setBit = [&](uint32_t bit) { m_errorMode = flag ? m_errorMode | bit : m_errorMode & ~bit; };
    switch (type) {
      case kOptionErrorChecks: setBit(1); break;
      case kOptionWordBit1: setBit(2); break;
      // A local data source has no notice to take: its name must still
      // name an open one or one to open.
      case kOptionSourceNotice: pGetOperationSource(name, kNeedNoCheck, false, u""); break;
      case kOptionFileSetting: m_core.nFileOption(name, kFileSettingOfOption, flag ? 1 : 0); break;
      // The data-path register lists the folders of client/server data:
      // no local file keeps one, so there is nothing to change.
      case kOptionDataPath:
      default: break;
    }
    return true;
  });
}

void CDatabaseContext::GetUnavailableValue(uint32_t* out) {
  if (out) *out = 0;
  nRunFramed({}, []() -> uintptr_t { RaiseUnavailable(kUnavailableValue); });
}

void CDatabaseContext::UnavailableOperation() {
  nRunFramed({}, []() -> uintptr_t { RaiseUnavailable(kUnavailableOperation); });
}

void CDatabaseContext::ServerRequestUnavailable() {
  nRunFramed({}, []() -> uintptr_t { RaiseUnavailable(kServerRequestLocation); });
}

bool CDatabaseContext::AddAnalysisTriggers() {
  return bRunFramed({}, [&] {
    if (!m_core.pGetAnalysis()) RaiseCoreError(kErrNoAnalysisName, kServerTriggerLocation);
    RaiseUnavailable(kServerRequestLocation);
    return false;
  });
}

void CDatabaseContext::NotAvailable73512() {
  nRunFramed({}, []() -> uintptr_t { RaiseUnavailable(kLocation73512, kErrNotAvailable73512); });
}

void CDatabaseContext::NotAvailable73513() {
  nRunFramed({}, []() -> uintptr_t { RaiseUnavailable(kLocation73513, kErrNotAvailable73513); });
}

bool CDatabaseContext::bIgnoredOperation() {
  std::lock_guard<std::recursive_mutex> lock(m_csCall);
  return true;
}

bool CDatabaseContext::bUnsupportedOperation() {
  std::lock_guard<std::recursive_mutex> lock(m_csCall);
  return false;
}
