#include "vm/builtins/errors/ErrorFunctions.h"

#include <atomic>
#include <string_view>

#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"
#include "common/strings/CRefString.h"
#include "vm/Source/ExecContext.h"
#include "vm/Source/InterpreterHooks.h"

namespace {

std::atomic<bool> gAssertionsOn{false};

constexpr std::u16string_view kLineBreak = u"\r\n";

// The error an index names: 0, or 1 when there is no nested error, the
// error itself; 1 to n its nested errors; null for any other index.
const CXError* pIndexedError(const CXError& error, int32_t index) noexcept {
  const uint32_t nested = error.nInnerCount();
  if (index == 0 || (index == 1 && nested == 0)) return &error;
  if (index >= 1 && uint32_t(index) <= nested) return error.pInner(uint32_t(index - 1));
  return nullptr;
}

void SetErrorItemResult(const SBuiltinCall& call, const CXError& error, int32_t kind) noexcept {
  if (kind == kErrorItemCode) {
    SetIntResult(call, error.nCode);
    return;
  }
  CRefString text;
  if (kind == kErrorItemDetail && error.pszMessage) {
    std::u16string_view message(error.pszMessage);
    const size_t at = message.find(kLineBreak);
    if (at != std::u16string_view::npos) text.nAssignWideZ(error.pszMessage + at + kLineBreak.size());
  } else if (kind == kErrorItemFullText) {
    char16_t* full = nullptr;
    error.BuildFullText(&full, kFullTextAll);
    if (full) text.nAssignWideZ(full);
    HStrFree(&full);
  }
  SetTextResult(call, text);
}

// Fills the error object with a user error: its code, its message and level.
void SetUserError(CXError& error, int32_t code, const CRefString* message, int32_t level) noexcept {
  error.Reset();
  error.nCode = code;
  error.nShownCode = code;
  const char16_t* text = message ? message->pszGet() : nullptr;
  error.AssignText(&error.pszMessage, text ? text : u"");
  error.nLevel = level;
}

bool bIsUserErrorCode(int32_t code) noexcept { return code >= kFirstUserErrorCode && code <= kLastUserErrorCode; }

void RaiseUserError(const SBuiltinCall& call, CComponentBase* library, void** arguments, int32_t level,
                    uint32_t outOfRange) noexcept {
  const int32_t code = nIntArgument(arguments, 0);
  CXError* error = pCallError(library);
  if (!error) return;
  if (!bIsUserErrorCode(code)) {
    SetHeldError(library, outOfRange, code);
    return;
  }
  SetUserError(*error, code, call.nSyntax >= 1 ? pTextArgument(arguments, 1) : nullptr, level);
}

}  // namespace

void ReadErrorInfo(SBuiltinCall* call, CComponentBase*, void** arguments) {
  const int32_t kind = call->nSyntax >= 1 ? nIntArgument(arguments, 0) : kErrorItemCode;
  const int32_t index = call->nSyntax >= 2 ? nIntArgument(arguments, 1) : 0;
  const CXError* error = pIndexedError(call->pContext->m_clError2, index);
  if (!error) {
    SetEmptyTextResult(*call);
    return;
  }
  SetErrorItemResult(*call, *error, kind);
}

void RaiseFatalUserError(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  RaiseUserError(*call, library, arguments, kBuiltinFatal, kErrFatalUserCodeOutOfRange);
}

void RaiseNonFatalUserError(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  RaiseUserError(*call, library, arguments, kBuiltinNonFatal, kErrNonFatalUserCodeOutOfRange);
}

void AssertionSwitch(SBuiltinCall* call, CComponentBase*, void** arguments) {
  const bool before = bAssertionsOn();
  if (call->nSyntax >= 1) SetAssertionsOn(bTruthArgument(arguments, 0));
  SetTruthResult(*call, before);
}

bool bAssertionsOn() noexcept { return gAssertionsOn.load(); }
// The interpreter's assertion guards read the switch.
[[maybe_unused]] const bool gbAssertionsHooked = (InterpreterHooks().bAssertionsOn = bAssertionsOn, true);
void SetAssertionsOn(bool on) noexcept { gAssertionsOn.store(on); }
