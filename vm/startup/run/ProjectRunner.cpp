#include "vm/startup/run/ProjectRunner.h"

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/codestore/CodeEntry.h"
#include "vm/code/project/Project.h"
#include "vm/code/project/ProjectClassLibrary.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/values/OperatorErrors.h"

namespace {

// Conversion answer of a value that became the target type.
constexpr int kConverted = 0;

CCodeEntry* pMainCodeEntry(CProject& project, uint32_t code) noexcept {
  const auto source = project.MainCodeSource();
  if (!source) return nullptr;
  CCodeStore& store = project.CodeStore();
  for (size_t i = 0; i < store.nEntryCount(); ++i) {
    CCodeEntry* entry = store.pEntryAt(i);
    if (entry->source == source && entry->nCodeId == code) return entry;
  }
  return nullptr;
}

// The value as a signed 32-bit integer: converted, it must be a boolean or
// a 32-bit integer.
std::optional<int32_t> Int32Of(CTypedValue& value) noexcept {
  if (value.bIsEmpty() || value.nConvert(kTypeInt32, 0, nullptr) != kConverted) return std::nullopt;
  const uint8_t type = value.nLowType();
  if (type != kTypeBoolean && type != kTypeUInt32 && type != kTypeInt32) return std::nullopt;
  int32_t n = 0;
  if (value.nGetInt32(&n) != kConverted) return std::nullopt;
  return n;
}

CClassDescription* pLoadedClass(CProject& project, const std::u16string& name) noexcept {
  return project.TypeContext().ClassLibrary().Catalog().pFindLoaded(name.c_str(), nullptr);
}

}  // namespace

bool CProjectRunner::bCall(CCodeEntry& entry, std::optional<int32_t>* result, CXError& error) noexcept {
  const uint32_t depth = m_context.nStackDepth();
  if (!m_context.bPushEmpty(&error) || !m_context.bPushInt32(0, &error)) {
    m_context.PopN(m_context.nStackDepth() - depth);
    return false;
  }
  // A value the code returns goes into the result value; code that returns
  // none leaves it empty.
  CTypedValue value;
  m_context.m_pResultValue = &value;
  m_context.m_clError.Reset();
  const bool ran = m_context.CallProcedure(nullptr, &entry, 0, false, kCallStoreInResultValue) < kCallFailed;
  m_context.m_pResultValue = nullptr;
  if (!ran) error.CopyFrom(m_context.m_clError);
  if (ran && result) *result = Int32Of(value);
  if (m_context.nStackDepth() > depth) m_context.PopN(m_context.nStackDepth() - depth);
  return ran;
}

bool CProjectRunner::bRunMainCode(CProject& project, uint32_t code, std::optional<int32_t>* result,
                                  CXError& error) noexcept {
  CCodeEntry* entry = pMainCodeEntry(project, code);
  return !entry || bCall(*entry, result, error);
}

bool CProjectRunner::bRunCode(CProject&, CCodeEntry& entry, CXError& error) noexcept {
  return bCall(entry, nullptr, error);
}

int32_t CProjectRunner::nCallProcedure(CProject&, CCodeModule& module, CXError& error) noexcept {
  // An evaluated text runs without variables of its own: code that
  // declares some is refused rather than run on locals it lacks.
  if (!module.pByteCode() || module.nLocalCount() != 0) {
    error.SetError(VmModuleInfo(), kErrCodeLoad, u"");
    return kCallFailed;
  }
  // The text is evaluated in the scope of the code that runs now, if any.
  SCodeBlock block;
  FillBlockFromModule(block, module);
  CRunningCode code(&block);
  m_context.m_clError.Reset();
  if (m_context.EvaluateInstance(&code, m_context.m_pCodeInstance, nullptr, false, nullptr)) return kCallDone;
  error.CopyFrom(m_context.m_clError);
  return kCallFailed;
}

bool CProjectRunner::bRunProjectEvent(CProject& project, uint32_t event, CXError& error) noexcept {
  return bRunMainCode(project, event, nullptr, error);
}

bool CProjectRunner::bOpenAnalysisInContext(CProject&, const std::u16string& path, const std::u16string* second,
                                            CXError& error) noexcept {
  m_context.m_clError.Reset();
  if (m_context.bAskDatabase(path.c_str(), second ? second->c_str() : nullptr)) return true;
  if (m_context.m_clError.bIsError()) error.CopyFrom(m_context.m_clError);
  return false;
}

bool CProjectRunner::bStartExecutionContext(CProject& project, uint32_t startValue, CXError& error) noexcept {
  return bRunMainCode(project, startValue, &m_initResult, error);
}

bool CProjectRunner::bEndStatics(CClassDescription& description, CXError* error) noexcept {
  if (!description.bStaticsSetUp()) return true;
  if (!description.bStaticsReady()) {
    description.FreeStatics(&m_context);
    return true;
  }
  m_context.m_clError.Reset();
  if (description.bTermStatics(&m_context)) return true;
  if (error)
    error->CopyFrom(m_context.m_clError);
  else if (m_context.m_clError.bIsError())
    m_context.ReportErrorOutsideExecution(&m_context.m_clError);
  description.FreeStatics(&m_context);
  return false;
}

bool CProjectRunner::bEndStatic(CProject& project, const std::u16string& className, CXError* error) noexcept {
  CClassDescription* description = pLoadedClass(project, className);
  return !description || bEndStatics(*description, error);
}

void CProjectRunner::ResetStaticPart(CProject& project, const std::u16string& name) noexcept {
  CClassDescription* description = pLoadedClass(project, name);
  if (!description) return;
  bEndStatics(*description, nullptr);
  description->ForgetStatics(&m_context);
}

bool CProjectRunner::bClassInUse(CProject& project, const std::u16string& name) noexcept {
  const CClassDescription* description = pLoadedClass(project, name);
  return description && description->m_nLiveInstances.load() != 0;
}

bool CProjectRunner::bCreateStaticPart(CProject& project, const std::u16string& name, CXError& error) noexcept {
  CProjectClassLibrary& classes = project.TypeContext().ClassLibrary();
  CClassDescription* description = classes.pFindClass(name.c_str(), &error);
  if (!description) return false;
  m_context.m_clError.Reset();
  classes.Catalog().Error().Reset();
  if (description->bInitStatics(&m_context)) return true;
  // The set-up code's error, else that of a static member's set-up; a
  // set-up that names none ran out of memory.
  if (m_context.m_clError.bIsError())
    error.CopyFrom(m_context.m_clError);
  else if (classes.Catalog().Error().bIsError())
    error.CopyFrom(classes.Catalog().Error());
  else
    SetVmErrorNumber(&error, kErrNoMemory);
  description->FreeStatics(&m_context);
  return false;
}
