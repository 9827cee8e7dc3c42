// The triggers of a file around the context's record writes: the trigger
// information given to the procedure in the context variables, the
// procedure run through the calling machine, and its answer (variable 3)
// that cancels the write or makes it fail.
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "database/context/ContextErrors.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/FileDescription.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/localfile/TriggerTable.h"
#include "vm/interpreter/context/IExecContext.h"
#include "vm/interpreter/elements/ElementCode.h"
#include "vm/interpreter/procedures/ProcedureReferences.h"

namespace {

// The variables of the trigger information and of its answer.
constexpr uint32_t kVarFile = 26, kVarMoment = 2, kVarOperation = 14, kVarAnswer = 3;
constexpr char16_t kAnswerCancel = u'A', kAnswerFail = u'E';
constexpr uint32_t kModuleContext = 3, kLocationRefused = 84, kModuleDataSource = 27;

}  // namespace

// Links a trigger table to the calling machine: through it the table resolves a procedure,
// publishes the trigger information and has the procedure run. It holds the context by reference
// and is made on the stack for one declaration or one run, so it must not be kept beyond that.
class CTriggerCaller final : public ITriggerContext {
 public:
  CTriggerCaller(CDatabaseContext& context, bool takeAnswer) : m_context(context), m_takeAnswer(takeAnswer) {}

  // The calling machine's procedure of the name, null when it has none
  // (or no machine calls). The trigger runs it by name again later.
  void* pResolveProcedure(const std::u16string& name) override {
    IExecContext* host = m_context.m_handling.procedureHost;
    SProcedureReference* reference = nullptr;
    CXError error;
    // The lookup's own error is dropped; the trigger table learns of a failure from the null
    // alone.
    if (!host || !host->bProcedureRefByName(name.c_str(), nullptr, &reference, &error, nullptr)) return nullptr;
    return reference;
  }
  void SetTriggerInformation(const std::u16string& fileName, const char16_t* timing,
                             const char16_t* operation) override {
    CContextVariables& variables = m_context.m_variables;
    variables.Text(kVarFile).nAssignWideZ(fileName.c_str());
    // Just the first character of the timing is kept, and 0 stands for a missing one.
    variables.Char(kVarMoment) = timing ? timing[0] : 0;
    variables.Text(kVarOperation).nAssignWideZ(operation ? operation : u"");
  }
  bool bCallProcedure(void*, const std::u16string& name, CXError& error) override {
    return m_context.bRunTriggerProcedure(name, m_takeAnswer, error);
  }

 private:
  CDatabaseContext& m_context;
  bool m_takeAnswer;
};

void CDatabaseContext::DeclareTrigger(CTriggerTable& table, uint16_t code, uint16_t moment,
                                      const std::u16string& procedure) {
  // With no calling machine the procedure cannot be resolved now, so the entry is set with a null
  // reference and the name alone.
  if (!m_handling.procedureHost) return table.SetTrigger(code, moment, nullptr, procedure);
  CTriggerCaller caller(*this, false);
  table.AddTrigger(code, moment, procedure, caller);
}

// Runs the procedure in the calling machine and, when asked, stores its answer in variable 3.
// False means that no machine calls, that the name is unknown or that the run failed; error is
// filled in the last case only, so a caller cannot count on it after every false.
bool CDatabaseContext::bRunTriggerProcedure(const std::u16string& name, bool takeAnswer, CXError& error) {
  IExecContext* host = m_handling.procedureHost;
  if (!host) return false;
  SProcedureReference* reference = nullptr;
  CXError callError;
  if (!host->bProcedureRefByName(name.c_str(), nullptr, &reference, &callError, nullptr) || !reference) return false;
  // The calls the procedure makes leave the failure being built alone.
  CXError kept;
  kept.CopyFrom(m_lastError);
  CTypedValue answer;
  SProcedureRecord record = RunRecordOf(*reference);
  // The machine is given the address of the local answer before the run, so this must come before
  // bRunSetupProcedure.
  host->SetSetupResultValue(&answer);
  const bool ran = host->bRunSetupProcedure(&record, &callError, 0, 0);
  // The saved error is put back before the result is looked at, so it is restored after a failed
  // run as well.
  m_lastError.Reset();
  m_lastError.CopyFrom(kept);
  if (!ran) {
    error.Reset();
    error.CopyFrom(callError);
    return false;
  }
  // An answer that is unwanted, empty or not convertible to text still counts as a successful run,
  // and variable 3 is not written here.
  if (!takeAnswer || answer.bIsEmpty() || answer.nConvert(kTypeString, 0, nullptr) != 0) return true;
  const char16_t* text = nullptr;
  // The first character decides: "Abc" stores A, which the writing methods read as a cancel. An
  // empty text stores 0.
  if (answer.nGetTextW(&text) == 0 && text) m_variables.Char(kVarAnswer) = text[0];
  return true;
}

void CDatabaseContext::CallTrigger(CFileDataSource& source, uint16_t code, uint16_t moment, bool takeAnswer) {
  CallTriggerOf(source.LogicalName(), &source, code, moment, takeAnswer);
}

// The source may be null when the file is not open; the triggers then run with no source set in
// the core. A file without settings has no triggers, and the call ends at once.
void CDatabaseContext::CallTriggerOf(const std::u16string& file, CDataSource* source, uint16_t code,
                                     uint16_t moment, bool takeAnswer) {
  CFileSettings* settings = m_core.pGetFileSettings(file, nullptr, false, true);
  if (!settings) return;
  CTriggerCaller caller(*this, takeAnswer);
  // The file's name reaches the record being written while its triggers
  // run, whichever name the write went through.
  struct STriggerSourceScope {
    CEngineCore& core;
    // As a destructor, this clears the source even when the trigger leaves by an exception.
    ~STriggerSourceScope() { core.SetTriggerSource(nullptr); }
  } scope{m_core};
  m_core.SetTriggerSource(source);
  settings->Triggers().RunTrigger(moment, code, caller);
}

// Surrounds a write given as an action with the triggers of a file known by name. A cancel is a
// plain return, so the caller gets no sign that the action was left out; a refusal is thrown with
// the caller's line as its location.
void CDatabaseContext::RunCascadedWrite(const std::u16string& file, uint16_t code, uint32_t line,
                                        const std::function<void()>& action) {
  if (!m_bTriggersEnabled) return action();
  CallTriggerOf(file, m_core.pFindOpenDataSource(file), code, kTriggerBefore, true);
  char16_t& answer = m_variables.Char(kVarAnswer);
  if (answer == kAnswerCancel) {
    // The answer is used up here: left in variable 3, it would also stop the next write whose
    // trigger gives no answer. The refusal below clears it for the same reason, before throwing.
    answer = 0;
    return;
  }
  if (answer == kAnswerFail) {
    answer = 0;
    ThrowInternalError(kModuleDataSource, line, kErrTriggerRefused, file.c_str());
  }
  action();
  // The source is looked up again by name instead of reusing the earlier pointer, which the action
  // may have made stale.
  CallTriggerOf(file, m_core.pFindOpenDataSource(file), code, kTriggerAfter, false);
}

// The same protocol for a write on an open file source. Files whose description carries
// kOptionNeverCurrent are written without triggers, as are all files while triggers are disabled.
bool CDatabaseContext::bGuardedWrite(CFileDataSource& source, uint16_t code, const std::function<bool()>& write) {
  const CFileDescription* description = source.pGetDescription();
  if (!m_bTriggersEnabled || (description && (description->nOptions() & kOptionNeverCurrent))) return write();
  CallTrigger(source, code, kTriggerBefore, true);
  char16_t& answer = m_variables.Char(kVarAnswer);
  if (answer == kAnswerCancel) {
    answer = 0;
    // A cancelled write answers true, so the caller cannot tell it from one that was done.
    return true;
  }
  if (answer == kAnswerFail) {
    answer = 0;
    ThrowInternalError(kModuleContext, kLocationRefused, kErrTriggerRefused, source.LogicalName().c_str());
  }
  const bool written = write();
  // The after trigger runs whatever the write returned; a write that throws skips it.
  CallTrigger(source, code, kTriggerAfter);
  return written;
}
