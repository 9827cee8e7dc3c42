#include "vm/builtins/codecalls/CodeCompilation.h"

#include <string>
#include <utility>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/state/StackEntry.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/project/RuntimeCode.h"
#include "vm/startup/identity/ProjectElementWalk.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/builtins/codecalls/CompilerLink.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/messages/VmMessages.h"

namespace {

CCompilerLink* gLink = nullptr;

// The names of the temporary procedures of a block and of an expression.
constexpr uint32_t kBlockCaption = 7013;
constexpr uint32_t kExpressionCaption = 7014;
constexpr char16_t kReturnKeyword[] = u"RENVOYER ";
constexpr char16_t kCompilerFile[] = u"kp200cpl";
constexpr uint32_t kErrExpressionWithoutValue = 1182;
constexpr int32_t kNoValueParameter = 1024;

CCompilerLink& Link() noexcept { return gLink ? *gLink : RunTimeCompilerLink(); }

std::u16string Caption(uint32_t number) {
  std::u16string text;
  return bVmMessageText(number, text) ? text : std::u16string();
}

// A failed compilation as a non-fatal error: the compiler's message, or
// the missing component.
void ReportUncompiled(CComponentBase* library, int32_t answer, const std::u16string& message) noexcept {
  if (answer == kCompileError)
    SetHeldError(library, kErrCompilationFailed, message.c_str());
  else
    SetHeldError(library, kErrCompilerComponentMissing, kCompilerFile, u"");
  MarkNonFatal(library);
}

// Compiles the source under the name, for a procedure value; the answer of
// the link, a failure reported. The compiled code is given back: a
// procedure value of it needs its project's code store.
int32_t nCompile(CComponentBase* library, const std::u16string& name, const std::u16string& source,
                 std::u16string& message) {
  CompiledCodeBuffer* block = nullptr;
  CXError error;
  const int32_t answer = Link().nCompileCode(name, source, nullptr, message, &block, true, &error);
  if (answer == kCompiled) {
    Link().ReleaseBlock(block);
    message.clear();
  } else {
    ReportUncompiled(library, answer, message);
  }
  return answer;
}

// Makes a value the context's result target while compiled code runs,
// the earlier target back afterwards.
class CResultTarget {
 public:
  CResultTarget(CExecContext& context, CTypedValue* value) noexcept
      : m_context(context), m_saved(std::exchange(context.m_pResultValue, value)) {}
  ~CResultTarget() { m_context.m_pResultValue = m_saved; }
  CResultTarget(const CResultTarget&) = delete;
  CResultTarget& operator=(const CResultTarget&) = delete;

 private:
  CExecContext& m_context;
  CTypedValue* m_saved;
};

// A run of compiled code that failed: its error becomes the call's, which
// the machine raises when the function returns.
bool bRan(CComponentBase* library, const CExecContext& context, bool ran) noexcept {
  if (!ran && context.m_clError.bIsError())
    if (CXError* held = pCallError(library)) held->CopyFrom(context.m_clError);
  return ran;
}

// Compiles the source under the name and runs it at once in the calling
// context, as an evaluation in the scope of the code that runs; the value
// it leaves goes into *value. False when it did not compile or its run
// failed (reported either way).
bool bCompileAndRun(const SBuiltinCall& call, CComponentBase* library, const std::u16string& name,
                    const std::u16string& source, CTypedValue* value) {
  ICompiledCode* code = nullptr;
  std::u16string message;
  const int32_t answer = Link().nCompileNamed(name, source, SCompileKind{}, nullptr, &code, message);
  if (answer != kCompiled) {
    if (code) code->Release();
    ReportUncompiled(library, answer, message);
    return false;
  }
  CXError error;
  CCodeModule* module = code ? code->pMakeModule(SCompileKind{}, error) : nullptr;
  if (code) code->Release();
  if (!module) {
    if (CXError* held = pCallError(library)) held->CopyFrom(error);
    return false;
  }
  CExecContext& context = *call.pContext;
  const bool ran = bRunModule(context, *module, value);
  module->Release();
  return bRan(library, context, ran);
}

// Run modes in which an expression may give no value.
bool bValueOptional() noexcept {
  const CVM* vm = CVM::pGet();
  const uint32_t mode = vm ? vm->nRunModes[0] : 0;
  return mode == 2 || mode == 3 || mode == 5;
}

}  // namespace

void UseCompilerLink(CCompilerLink* link) noexcept { gLink = link; }

CCompilerLink& CompilingLink() noexcept { return Link(); }

bool bRunModule(CExecContext& context, CCodeModule& module, CTypedValue* value) noexcept {
  // The value the code returns ("RENVOYER") goes into *value, and not
  // into a result the running code waits for.
  const CResultTarget target(context, value);
  // Without a host to bind them through (a context outside a project run),
  // the code runs without locals of its own.
  if (!context.m_pCodeHost) {
    SCodeBlock block;
    FillBlockFromModule(block, module);
    CRunningCode running(&block);
    return context.EvaluateInstance(&running, context.m_pCodeInstance, value, false, nullptr);
  }
  CCodeInstance* instance = CCodeInstance::pNew(&module, context.m_pCodeHost);
  if (!instance) {
    SetVmError(&context.m_clError, kErrNoMemory, uint32_t(sizeof(CCodeInstance)));
    return false;
  }
  bool ran = false;
  // The code's own locals are bound as a call's would be (without arguments).
  if (instance->bBindArguments(0, 0, false, context.m_pStackTop)) {
    SCodeBlock block;
    FillBlockFromModule(block, *instance->pModule());
    const CVariableFrame& frame = instance->Frame();
    CRunningCode running(&block, frame.nCount());
    for (uint32_t i = 0; i < frame.nCount(); ++i) running.SetLocal(i, frame.pAt(i));
    ran = context.EvaluateInstance(&running, context.m_pCodeInstance, value, false, nullptr);
  }
  instance->Delete();
  return ran;
}

namespace {

// Compiles a named procedure into the running project, where the language
// calls it by its name; without a project it is only checked.
void CompileIntoProject(CComponentBase* library, const std::u16string& name, const std::u16string& source,
                        std::u16string& message) {
  CProject* project = pRunningProject();
  if (!project || name.empty()) {
    nCompile(library, name, source, message);
    return;
  }
  CXError error;
  const int32_t answer = nCompileNamedCode(*project, ProjectCompiler(*project), name, source, SCompileKind{}, nullptr,
                                           message, nullptr, nullptr, error);
  if (answer == kCompiled) message.clear();
  else ReportUncompiled(library, answer, message);
}

}  // namespace

void CompileProcedure(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  try {
    const bool named = call->nSyntax == 0;
    std::u16string message;
    CompileIntoProject(library, named ? TextArgument(arguments, 0) : u"", TextArgument(arguments, named ? 1 : 0),
                       message);
    CRefString result;
    result.nAssignWideZ(message.c_str());
    SetTextResult(*call, result);
  } catch (...) {
    SetHeldError(library, kErrCompilationFailed, u"");
  }
}

void CompileAndRun(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  try {
    bCompileAndRun(*call, library, Caption(kBlockCaption), TextArgument(arguments, 0), nullptr);
  } catch (...) {
    SetHeldError(library, kErrCompilationFailed, u"");
  }
}

void EvaluateExpression(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  try {
    CTypedValue value;
    if (!bCompileAndRun(*call, library, Caption(kExpressionCaption), kReturnKeyword + TextArgument(arguments, 0),
                        &value))
      return;
    if (value.nLowType() == 0) {
      if (!bValueOptional()) SetHeldError(library, kErrExpressionWithoutValue, kNoValueParameter);
      return;
    }
    CStackEntry& result = ResultEntry(*call);
    if (result.m_nOwns) result.Clear(call->pContext);
    result.bFromTypedValue(value, pCallError(library));
  } catch (...) {
    SetHeldError(library, kErrCompilationFailed, u"");
  }
}
