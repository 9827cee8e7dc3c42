// Running code and exchanging values through a handle: values pushed on
// the evaluation stack of the call's context, procedures called by name
// with them, named values read, and text compiled into the project by the
// run-time compiler. Results go to the handle's result records, errors to
// its error block.
#include <cstdint>
#include <string>

#include "common/Export.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/code/project/RuntimeCode.h"
#include "vm/startup/embedding/ApiState.h"
#include "vm/startup/embedding/DeclaredName.h"
#include "vm/startup/embedding/NameText.h"
#include "vm/startup/identity/ProjectElementWalk.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/RunRoad.h"

using namespace embedding;

namespace {

constexpr uint32_t kErrCompile = 1054;
constexpr uint32_t kErrEvaluateCompile = 1001;
constexpr uint32_t kShowErrors = 0x7;
constexpr uint32_t kReturnErrors = 0x3;
// Bit 0 of the options of an element's process: the run handles a pending
// key afterwards (the interpreter's call flag 8).
constexpr uint32_t kProcessOptionPendingKey = 0x1;
constexpr uint32_t kRunHandlesPendingKey = 0x8;

// The context's error handling for the call, from the display mode of the
// handle's error block: shown by the machine, or returned to the host.
class CDisplayMode {
 public:
  CDisplayMode(CExecContext& context, void* handle) noexcept : m_context(context), m_saved(context.m_nRunFlags) {
    const void* block = pErrorBlockOf(handle);
    const bool show = block && nReadU32(block, kErrorDisplayMode) != 0;
    m_context.m_nRunFlags = show ? (m_saved | kShowErrors) : ((m_saved & ~kShowErrors) | kReturnErrors);
  }
  ~CDisplayMode() { m_context.m_nRunFlags = m_saved; }
  CDisplayMode(const CDisplayMode&) = delete;
  CDisplayMode& operator=(const CDisplayMode&) = delete;

 private:
  CExecContext& m_context;
  uint32_t m_saved;
};

// The context's pending error goes to the error block and leaves the
// context ready for the next call.
uint32_t nMoveContextError(void* handle, CExecContext& context) noexcept {
  SetErrorBlock(handle, context.m_clError);
  context.m_clError.Reset();
  context.ResetState();
  return kApiFailed;
}

// Answers of the look-up of a variable by its name.
constexpr int kNameFound = 0;
constexpr int kNameFailed = 2;

// The variable of the name, looked up in the context: when found, its value
// goes to the channel's results and *result is 0, or 8 when it cannot be
// read or represented. Answers the look-up's answer (kNameFailed: failed
// with the context's error set; any other than these two: no such name).
int nReadVariableByName(SChannel& channel, CExecContext& context, const CRefString& name, uint32_t* result) noexcept {
  CStackEntry value;
  value.SetEmpty();
  const int found = context.nVariableRefByName(name, &value);
  if (found == kNameFound)
    *result = value.nDereference(0, &context, &context.m_clError) ? nGiveResult(channel, value) : kApiValueRefused;
  value.Clear(&context);
  return found;
}

// Pushes a text, a buffer or a number held by the host.
bool bPushText(CExecContext& context, const CRefString& text, uint16_t code) noexcept {
  if (!context.bPushEmpty(&context.m_clError)) return false;
  (context.m_pStackTop - 1)->SetString(text, code);
  return true;
}

// A whole typed value, as the property reads give one to the host; a
// value the stack cannot hold is refused and leaves the stack as it was.
uint32_t nPushTypedValue(CExecContext& context, const CTypedValue& value) noexcept {
  if (!context.bPushEmpty(&context.m_clError)) return kApiFailed;
  CXError refusal;  // the answer 8 says it; the context keeps no error
  if ((context.m_pStackTop - 1)->bFromTypedValue(value, &refusal)) return kApiOk;
  context.Pop();
  return kApiValueRefused;
}

uint32_t nPush(CExecContext& context, const void* data, int32_t length, uint16_t kind, bool withLength) noexcept {
  CXError* error = &context.m_clError;
  // Only a text or a buffer given with length 0 may come without data.
  const bool bText = kind == kKindAnsiText || kind == kKindWideText || kind == kKindBuffer;
  if (kind != kKindNone && !data && !(bText && withLength && length == 0)) return kApiValueRefused;
  CRefString text;
  switch (kind) {
    case kKindNone:
      return context.bPushEmpty(error) ? kApiOk : kApiFailed;
    case kKindBoolean:
      return context.bPushBoolean(nReadU32(data, 0) ? 1 : 0, error) ? kApiOk : kApiFailed;
    case kKindInt32:
      return context.bPushInt32(int32_t(nReadU32(data, 0)), error) ? kApiOk : kApiFailed;
    case kKindInt64:
      return context.bPushRaw(data, kTypeInt64, error) ? kApiOk : kApiFailed;
    case kKindDouble:
      return context.bPushRaw(data, kTypeReal64, error) ? kApiOk : kApiFailed;
    case kKindAnsiText:
      if (text.nAssignAnsi(static_cast<const char*>(data), withLength ? length : -1) != 0) return kApiValueRefused;
      return bPushText(context, text, kTypeAnsiString) ? kApiOk : kApiFailed;
    case kKindWideText:
      if (text.nAssignWide(static_cast<const char16_t*>(data), withLength ? length : -1) != 0) return kApiValueRefused;
      return context.bPushSharedString(text, error) ? kApiOk : kApiFailed;
    case kKindBuffer:
      if (!withLength || length < 0 || text.nAssignBytes(data, length) != 0) return kApiValueRefused;
      return bPushText(context, text, kTypeBuffer) ? kApiOk : kApiFailed;
    case kKindRaw31:
      return nPushTypedValue(context, *static_cast<const CTypedValue*>(data));
    default:
      return kApiValueRefused;
  }
}

uint32_t nPushExport(void* handle, const void* data, int32_t length, uint16_t kind, bool withLength) noexcept {
  return nHostCall(handle, [&](SChannel&, CExecContext& context) {
    const uint32_t result = nPush(context, data, length, kind, withLength);
    return result == kApiFailed ? nMoveContextError(handle, context) : result;
  });
}

// The procedure named by the entry at base, called with the n - 1 entries
// above it; the name's slot becomes the result slot. The stack is brought
// back to below the name in every case.
uint32_t nCallNamed(SChannel& channel, CExecContext& context, uint32_t n) noexcept {
  const uint32_t base = context.nStackDepth() - n;
  CStackEntry* nameSlot = context.m_pStackBase + base;
  CRefString name;
  const bool named = nameSlot->nToRefString(&name, 0) == 0;
  nameSlot->Clear(&context);
  nameSlot->SetEmpty();
  CCodeEntry* procedure = nullptr;
  uint32_t result = kApiFailed;
  try {
    CDisplayMode display(context, channel.handle);
    const uint32_t arguments = n - 1;
    if (named && context.bFindProcedure(name.pszGet(), u"", &procedure) &&
        context.bPushInt32(int32_t(arguments), &context.m_clError) &&
        context.CallProcedure(nullptr, procedure, arguments, true, 0) < kCallFailed &&
        !context.m_clError.bIsError() && context.nStackDepth() == base + 1) {
      CStackEntry* value = context.m_pStackTop - 1;
      result = value->nDereference(0, &context, &context.m_clError) ? nGiveResult(channel, *value) : kApiValueRefused;
    }
  } catch (...) {
  }
  if (context.nStackDepth() > base) context.PopN(context.nStackDepth() - base);
  if (result == kApiFailed || context.m_clError.bIsError()) return nMoveContextError(channel.handle, context);
  return result;
}

}  // namespace

KP_EXPORT uint32_t nKSEEmpile(void* handle, const void* data, uint32_t kind) noexcept {
  // A buffer needs its length: only the form with a length pushes one.
  if (kind == kKindBuffer || kind > 0xffff) return kApiValueRefused;
  return nPushExport(handle, data, -1, uint16_t(kind), false);
}

KP_EXPORT uint32_t nKSEEmpileEx(void* handle, const void* data, int32_t length, uint32_t kind) noexcept {
  if (kind == kKindRaw31 || kind > 0xffff) return kApiValueRefused;
  return nPushExport(handle, data, length, uint16_t(kind), true);
}

KP_EXPORT uint32_t nKSEAppelle(void* handle, uint32_t, uint32_t, uint32_t, uint32_t n) noexcept {
  return nHostCall(handle, [n](SChannel& channel, CExecContext& context) {
    // The call needs the name and its arguments on the stack.
    if (n == 0 || context.nStackDepth() < n) return uint32_t(kApiValueRefused);
    return nCallNamed(channel, context, n);
  });
}

KP_EXPORT uint32_t nKSEExecuteTraitement(void* handle, const char16_t* element, int32_t event, uint32_t options) noexcept {
  return nHostCall(handle, [&](SChannel& channel, CExecContext& context) {
    if (!element) return uint32_t(kApiValueRefused);
    context.AddRef();
    const uint32_t base = context.nStackDepth();
    bool done = false;
    try {
      CDisplayMode display(context, channel.handle);
      if (context.bPushEmpty(&context.m_clError)) {
        const uint32_t flags = (options & kProcessOptionPendingKey) ? kRunHandlesPendingKey : 0;
        done = context.ExecuteProcess(element, event, context.m_pStackTop, 0, context.m_pStackTop - 1, flags);
      }
    } catch (...) {
    }
    if (context.nStackDepth() > base) context.PopN(context.nStackDepth() - base);
    const uint32_t result =
        !done || context.m_clError.bIsError() ? nMoveContextError(channel.handle, context) : uint32_t(kApiOk);
    context.Release();
    return result;
  });
}

KP_EXPORT uint32_t nKSEEvalue(void* handle, const char16_t* name) noexcept {
  return nHostCall(handle, [&](SChannel& channel, CExecContext& context) {
    CRefString text;
    if (!name || text.nAssignWideZ(name) != 0) return uint32_t(kApiFailed);
    uint32_t result = kApiFailed;
    if (nReadVariableByName(channel, context, text, &result) == kNameFailed) result = nMoveContextError(handle, context);
    // An unknown name answers 10 with no message.
    context.m_clError.Reset();
    return result;
  });
}

KP_EXPORT uint32_t nKSECompile(void* handle, const char16_t* text, uint32_t option) noexcept {
  SChannel* channel = pChannelOf(handle);
  CVM* vm = CVM::pGet();
  if (!channel || !vm || !text) return kApiFailed;
  CApiCall call(channel);
  CProject* project = pRunningProject(*vm);
  if (!project) return kApiFailed;
  std::u16string message;
  CXError error;
  int32_t answer = 2;
  try {
    // The code goes into the project under the name its header declares,
    // by which the host and the language call it.
    const std::u16string source = text;
    answer = nCompileNamedCode(*project, ProjectCompiler(*project), DeclaredRoutineName(source), source,
                               SCompileKind{option, 0}, nullptr, message, nullptr, nullptr, error);
  } catch (...) {
  }
  if (answer == kCompiled) return kApiOk;
  if (answer == kCompileError) {
    SetErrorBlock(handle, int32_t(kErrCompile), message.c_str());
    return kApiCompileError;
  }
  SetErrorBlock(handle, error);
  return kApiFailed;
}

KP_EXPORT uint32_t nKSEExecute(void* handle, const char16_t* text) noexcept {
  SChannel* channel = pChannelOf(handle);
  CVM* vm = CVM::pGet();
  if (!channel || !vm || !text) return kApiFailed;
  if (bErrorPending(handle)) return kApiErrorPending;
  CApiCall call(channel);
  // Inside running code a text that can only be a name reads the value it
  // names (the self-reference keywords included); a name that resolves to
  // nothing is compiled as code.
  CExecContext* context = pCallContext(channel);
  if (context && context->m_pCodeInstance && bNameLikeText(text)) {
    uint32_t result = kApiFailed;
    if (bReadNamedElement(*channel, *context, text, &result)) return result;
  }
  CProject* project = pRunningProject(*vm);
  if (!project) return kApiFailed;
  IRuntimeCompiler& compiler = ProjectCompiler(*project);
  CXError error;
  if (!bEnsureRuntimeCompiler(*project, error)) {
    SetErrorBlock(handle, error);
    return kApiCompileError;
  }
  bool ran = false;
  try {
    ran = bEvaluateText(*project, compiler, 0, text, error);
  } catch (...) {
  }
  if (ran) return kApiOk;
  if (error.nCode == int32_t(kErrEvaluateCompile)) {
    SetErrorBlock(handle, int32_t(kErrCompile), error.pszMessage);
    return kApiCompileError;
  }
  SetErrorBlock(handle, error);
  return kApiFailed;
}
