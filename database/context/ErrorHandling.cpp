// The automatic handling of a failure the program bound a procedure to:
// the error kinds of the failure's file, the procedure run through the
// machine with the failure kept aside, and its answer made the status
// (run the call again, keep the failure, or stop).
#include <algorithm>
#include <array>

#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "database/context/DatabaseContext.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/component/DatabaseModule.h"
#include "database/context/ContextErrors.h"
#include "database/context/ContextOptions.h"
#include "database/context/ContextTextRoutines.h"
#include "database/datasource/DataSource.h"
#include "database/descriptions/FileDescription.h"
#include "database/foundation/TextFolding.h"
#include "vm/interpreter/context/IExecContext.h"
#include "vm/interpreter/elements/ElementCode.h"
#include "vm/interpreter/procedures/ProcedureReferences.h"

namespace {

// The error kinds and the published errors they stand for.
struct SErrorKind {
  int32_t code;
  uint32_t kind;
};
constexpr SErrorKind kErrorKinds[] = {{70100, kErrorKindLock},      {74011, kErrorKindServerLock},
                                      {70700, kErrorKind2},         {70010, kErrorKindDuplicate},
                                      {70015, kErrorKindIntegrity}, {70022, kErrorKindPassword},
                                      {70720, kErrorKindReindex},   {70710, kErrorKind256},
                                      {73002, kErrorKindConnection}, {74000, kErrorKindConnection}};
// The kind bits a procedure can be bound to.
constexpr uint32_t kSlotKinds[] = {kErrorKindLock,      kErrorKindServerLock, kErrorKind2,
                                   kErrorKindDuplicate, kErrorKindIntegrity,  kErrorKindPassword,
                                   kErrorKindReindex,   kErrorKind256,        kErrorKindConnection};
constexpr uint32_t kEveryKindButReindex = 0x71f;
constexpr uint32_t kAllKindsBit = 32;
constexpr uint32_t kKnownKinds = 0x79f;
constexpr uint32_t kKindsPosition = 23;  // source position 4.23 of the argument checks
// The binding of a procedure the program does not have is refused at 3.51.
constexpr uint32_t kModuleErrorHandling = 3, kBindingPosition = 51;

// An error procedure's answers and the statuses they give.
constexpr int32_t kAnswerRetry = int32_t(0x80000000u), kAnswerKeep = int32_t(0x80000001u);
constexpr int32_t kAnswerStops[][2] = {{int32_t(0x80000003u), 0x40000003},
                                       {int32_t(0x80000004u), 0x40000004},
                                       {int32_t(0x80000008u), 0x40000008}};

uint32_t nKindOf(int32_t code) noexcept {
  for (const SErrorKind& row : kErrorKinds)
    if (row.code == code) return row.kind;
  return kErrorKindUnhandled;
}

}  // namespace

// The bracket holds the call lock, so that the host is the calling
// thread's for the whole of its call.
void CDatabaseContext::BeginProcedureHost(IExecContext* host) noexcept {
  m_csCall.lock();
  if (m_handling.hostDepth++ == 0) {
    m_handling.procedureHost = host;
    m_handling.handlingActive = false;
    m_handling.runningProcedure.clear();
  }
}

void CDatabaseContext::EndProcedureHost() noexcept {
  if (m_handling.hostDepth == 0) return;
  if (--m_handling.hostDepth == 0) {
    m_handling.procedureHost = nullptr;
    m_handling.handlingActive = false;
    m_handling.runningProcedure.clear();
  }
  m_csCall.unlock();
}

bool CDatabaseContext::bMayCallDuringHandling(const char16_t* name) const noexcept {
  if (!m_handling.handlingActive) return true;
  return name && CompareFoldedName(name, m_handling.runningProcedure.c_str()) == 0;
}

// The caller's position reads "element<TAB>line<TAB>function".
void CDatabaseContext::RecordErrorLocation() noexcept {
  try {
    m_location = {};
    IExecContext* host = m_handling.procedureHost;
    IContextPositionText* position = host ? host->pPositionInterface(host) : nullptr;
    if (!position) return;
    char16_t* text = nullptr;
    position->WritePosition(&text);
    const std::u16string written = text ? text : u"";
    HStrFree(&text);
    std::u16string element, line, function;
    if (!nGetField(written, 1, &line)) return;
    nGetField(written, 0, &element);
    nGetField(written, 2, &function);
    m_location.unhandledElement = element;
    if (function.size() > 1) m_location.unhandledWhere = u"'" + function + u"' ";
    for (size_t at = 0; at < line.size() && line[at] >= u'0' && line[at] <= u'9'; ++at)
      m_location.unhandledLine = m_location.unhandledLine * 10 + (line[at] - u'0');
  } catch (...) {
    m_location = {};
  }
}

bool CDatabaseContext::BindFileProcedure(const std::u16string& file, uint32_t kinds, const char16_t* name) {
  FramedCall call;
  call.fileName = file;
  return bRunFramed(call, [&] {
    if (kinds & kAllKindsBit) kinds = (kinds & ~kAllKindsBit) | kEveryKindButReindex;
    if (kinds & ~kKnownKinds) RefuseOption(kKindsPosition);
    // An empty name leaves the kinds to the program, as no name does.
    const int32_t mode = name && *name ? kProcedureByName : kNoHandler;
    if (mode == kProcedureByName) CheckBoundProcedure(name);
    const std::u16string procedure = name ? name : u"";
    const std::u16string key = file.empty() ? u"*" : file;
    for (uint32_t kind : kSlotKinds)
      if (kinds & kind) m_core.SetErrorHandling(key, mode, kind, procedure, nullptr);
    return true;
  });
}

void CDatabaseContext::CheckBoundProcedure(const char16_t* name) {
  IExecContext* host = m_handling.procedureHost;
  CXError lookup;
  if (!host || host->bProcedureNumbers(name, nullptr, nullptr, nullptr, &lookup, nullptr)) return;
  ThrowInternalError(kModuleErrorHandling, kBindingPosition, kErrProcedureNotFound, name);
}

bool CDatabaseContext::bFindErrorHandler(const std::u16string& file, uint32_t kind, const SErrorHandler** out) {
  *out = nullptr;
  if (std::find(std::begin(kSlotKinds), std::end(kSlotKinds), kind) == std::end(kSlotKinds)) return false;
  try {
    const CFileSettings* settings = nullptr;
    if (CDataSource* open = m_core.pFindOpenDataSource(file)) settings = &open->Settings();
    if (!settings) settings = m_core.pGetFileSettings(file, nullptr, false, true);
    if (!settings) settings = &m_core.DefaultSettings();
    const SErrorHandler* handler = settings->pErrorHandling(kind);
    if (handler && handler->mode != kNoHandler) *out = handler;
  } catch (...) {
    return false;
  }
  return true;
}

void CDatabaseContext::HandleAutomatically(CaptureFlags flags) noexcept {
  if ((flags & kCallNoAutoHandling) || !(flags & kCallAutoHandling)) return;
  if (m_handling.hostDepth == 0 || m_handling.handlingActive || !m_handling.procedureHost) return;
  const uint32_t kind = nKindOf(m_lastError.nCode);
  if (kind == kErrorKindUnhandled) return;
  m_handling.handlingActive = true;
  // The default procedures of each kind ship as compiled code of their
  // own; without a handler the failure is left to the program.
  const char16_t* file = nullptr;
  if (m_lastError.bGetInfoItem(EIT_LOGICALTABLENAME, &file) && file && *file) {
    // A file that is never current handles its own failures.
    CDataSource* open = m_core.pFindOpenDataSource(file);
    const CFileDescription* description = open ? open->pGetDescription() : nullptr;
    const SErrorHandler* handler = nullptr;
    if (!(description && (description->nOptions() & kOptionNeverCurrent)) && bFindErrorHandler(file, kind, &handler) &&
        handler)
      CallHandler(*handler);
  } else if (bHandledWithoutFile()) {
    // Only the connection failures are handled without a file, by the
    // context's default settings.
    const SErrorHandler* handler = m_core.DefaultSettings().pErrorHandling(kind);
    if (handler && handler->mode != kNoHandler) CallHandler(*handler);
  }
  m_handling.handlingActive = false;
}

bool CDatabaseContext::bHandledWithoutFile() const noexcept {
  switch (m_lastError.nCode) {
    case 73002:
    case 74011: return true;
    case 74000: {
      const char16_t* server = nullptr;
      return nStatus() != kErrorLevelWarning && m_lastError.bGetInfoItem(EIT_SERVEURCS, &server) && server && *server;
    }
    default: return false;
  }
}

void CDatabaseContext::CallHandler(const SErrorHandler& handler) noexcept {
  if (handler.procedureName.empty() || handler.mode != kProcedureByName) return;
  MarkErrorsTested();
  RunProcedure(handler.procedureName);
}

void CDatabaseContext::RunProcedure(const std::u16string& name) noexcept {
  IExecContext* host = m_handling.procedureHost;
  CXError kept;
  kept.CopyFrom(m_lastError);
  const int32_t lockState = m_kinds.lockState;
  CTypedValue answer;
  bool ran = false;
  SProcedureReference* reference = nullptr;
  CXError callError;
  if (host->bProcedureRefByName(name.c_str(), nullptr, &reference, &callError, nullptr) && reference) {
    SProcedureRecord record = RunRecordOf(*reference);
    host->SetSetupResultValue(&answer);
    m_handling.runningProcedure = name;
    ran = host->bRunSetupProcedure(&record, &callError, 0, 0);
    m_handling.runningProcedure.clear();
  }
  m_lastError.Reset();
  m_lastError.CopyFrom(kept);
  if (!ran) {
    m_lastError.nLevel = kErrorLevelError;
    return;
  }
  m_kinds.lockState = lockState;
  TakeProcedureAnswer(name, answer);
}

void CDatabaseContext::TakeProcedureAnswer(const std::u16string& name, CTypedValue& answer) noexcept {
  const uint8_t type = answer.nLowType();
  uint32_t refusal = 0;
  int32_t value = 0;
  if (answer.bIsEmpty()) refusal = kErrNoProcedureAnswer;
  else if (type < 2 || type > 15) refusal = kErrProcedureAnswerType;
  else if (answer.nConvert(kTypeInt32, 0, nullptr) != 0 || answer.nGetInt32(&value) != 0) refusal = kErrProcedureAnswerType;
  if (!refusal) {
    if (value == kAnswerRetry) {
      m_lastError.nLevel = kErrorLevelClearFrame;
      return;
    }
    if (value == kAnswerKeep) return;
    for (const auto& stop : kAnswerStops) {
      if (value == stop[0]) {
        m_lastError.nLevel = stop[1];
        return;
      }
    }
    refusal = kErrProcedureAnswerValue;
  }
  // These failures are known to the program by their published numbers.
  const int32_t published = refusal == kErrNoProcedureAnswer     ? 70303
                            : refusal == kErrProcedureAnswerType ? 70301
                                                                 : 70302;
  m_lastError.Reset();
  m_lastError.SetError(DatabaseModuleInfo(), refusal, name.c_str());
  m_lastError.nCode = published;
  m_lastError.nShownCode = published - 70000;
  m_lastErrorNumber = published - 70000;
}
