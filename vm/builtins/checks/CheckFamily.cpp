/*
 * Adapts the check functions of the language to the typed checks of CheckFunctions. Each check
 * handler has bReadArguments split the call's arguments into values, an optional integer and a
 * message, then passes the result to the matching check, which does its own reporting. Assertion
 * takes another path: it tests its condition and the switches itself, then goes straight to the
 * assertion display of the road in force. No handler lets an exception out of the work in its try
 * block.
 */
#include "vm/builtins/checks/CheckFamily.h"

#include <atomic>
#include <string>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/strings/TextOrEmpty.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/checks/CheckFunctions.h"
#include "vm/builtins/errors/ErrorFunctions.h"
#include "vm/builtins/trace/TraceFunctions.h"
#include "vm/builtins/trace/TraceWriters.h"

namespace {

enum : uint16_t {
  kAssertion = 133,
  kCheckEqual = 268,
  kCheckDifferent = 269,
  kCheckEmpty = 270,
  kCheckNotEmpty = 271,
  kCheckTrue = 272,
  kCheckFalse = 273,
  kCheckFailure = 303,
};

std::u16string TextOf(CStackEntry& value) {
  // A value without a text form yields an empty string, so an unreadable message part leaves a gap
  // rather than stopping the report.
  CRefString text;
  if (value.nToRefString(&text, 0) != 0 || !text.pszGet()) return std::u16string();
  return text.pszGet();
}

// One call's arguments: the values checked, then the report's parts.
struct SCheckArguments {
  // Its pMessage may point at the message member below, so a filled structure must stay where it
  // is, neither copied nor moved, until the check has returned.
  SCheckCall call;
  std::vector<CStackEntry*> values;
  std::u16string message;
};

// Reads the arguments after the nValues checked values: an integer when it
// is not the last argument of a call that needs a message (element 303),
// then the message and the values that complete it. The report call counts
// the values, the integer when given, and two more. False when an argument
// cannot be read (its error stands) or values are missing.
bool bReadArguments(const SBuiltinCall& call, CComponentBase* library, uint32_t nValues, SCheckArguments& out) {
  const uint32_t count = nFurtherArgumentCount(call, 0);
  out.call.pContext = call.pContext;
  out.call.pError = pCallError(library);
  // With no values to check, one argument is still required: the message of element 303.
  if (count < nValues + (nValues == 0 ? 1 : 0)) return false;
  std::vector<CStackEntry*> all(count);
  // Dereferencing comes first for all arguments, because the steps below look at the kind and data
  // of the entries themselves.
  for (uint32_t n = 0; n < count; ++n) {
    all[n] = &FurtherArgument(call, 0, n);
    if (!all[n]->nDereference(0, call.pContext, out.call.pError)) return false;
  }
  out.values.assign(all.begin(), all.begin() + nValues);
  uint32_t next = nValues;
  const bool bMessageNeeded = nValues == 0;
  bool bInteger = false;
  // An integer after the values is taken as the report's integer, even as the last argument:
  // CheckTrue(c, 5) has integer 5 and no message. CheckFailure(5) instead keeps 5 as its message,
  // because that call needs one; CheckFailure(5, "x") has integer 5 and message "x".
  if (next < count && all[next]->nKind() == kTypeInt32 && (!bMessageNeeded || next + 1 < count)) {
    out.call.nInteger = all[next]->Get<int32_t>();
    bInteger = true;
    ++next;
  }
  // CheckEqual(a, b, 7, "m") gives 2 + 2 + 1 = 5; without the 7 it gives 4. The message does not
  // change the count.
  out.call.nArguments = int32_t(nValues + 2 + (bInteger ? 1 : 0));
  if (next < count) {
    std::vector<std::u16string> texts;
    // For CheckTrue(c, "%1 of %2", 3, 8), next is 1, so the message is argument 1 and the texts
    // are "3" and "8". Without a message pMessage stays null.
    for (uint32_t n = next + 1; n < count; ++n) texts.push_back(TextOf(*all[n]));
    out.message = FormatTraceText(TextOf(*all[next]), texts.data(), texts.size());
    out.call.pMessage = &out.message;
  }
  return true;
}

template <bool bEqual>
void CheckPair(SBuiltinCall* call, CComponentBase* library, void**) {
  // Building the vectors and strings can throw; the exception ends here and the check is then left
  // without a report.
  try {
    SCheckArguments a;
    if (!bReadArguments(*call, library, 2, a)) return;
    if (bEqual)
      bCheckEqual(a.call, *a.values[0], *a.values[1]);
    else
      bCheckDifferent(a.call, *a.values[0], *a.values[1]);
  } catch (...) {
  }
}

template <bool bExpected>
void CheckTruth(SBuiltinCall* call, CComponentBase* library, void**) {
  try {
    SCheckArguments a;
    if (bReadArguments(*call, library, 1, a)) bCheckTrue(a.call, *a.values[0], bExpected);
  } catch (...) {
  }
}

template <bool bExpected>
void CheckEmptiness(SBuiltinCall* call, CComponentBase* library, void**) {
  try {
    SCheckArguments a;
    if (bReadArguments(*call, library, 1, a)) bCheckEmpty(a.call, *a.values[0], bExpected);
  } catch (...) {
  }
}

void CheckFailure(SBuiltinCall* call, CComponentBase* library, void**) {
  try {
    SCheckArguments a;
    if (bReadArguments(*call, library, 0, a)) CheckFail(a.call);
  } catch (...) {
  }
}

// One assertion is shown at a time: a failure while one is shown is
// dropped.
std::atomic<bool> gbShowingAssertion{false};

bool bAssertionShown(const CExecContext* pContext) noexcept {
  // Either switch is enough to allow the display. After that, an active debugger link overrides
  // the option bit that would hide the assertion.
  if (!bAssertionsOn() && !bTraceSwitchOn()) return false;
  const bool bDebugger = pContext && pActiveDebuggerLink(pContext->m_pProjectLink);
  return bDebugger || !(InterpreterHooks().nOptionWord & kOptionForcedAssertionsOnly);
}

void Assertion(SBuiltinCall* call, CComponentBase*, void** arguments) {
  if (bTruthArgument(arguments, 0) || !bAssertionShown(call->pContext)) return;
  // The exchange tests and claims the flag in one step, so of two threads failing together only
  // one goes on. The loser returns without clearing the flag, which belongs to the winner.
  if (gbShowingAssertion.exchange(true)) return;
  try {
    // Only the syntax with a text has a second argument to read; the other shows an empty text.
    const CRefString* message = call->nSyntax >= 1 ? pTextArgument(arguments, 1) : nullptr;
    const std::u16string text = pszOrEmpty(message);
    CheckFailureRoad().ShowAssertion(call->pContext, text);
  } catch (...) {
  }
  // Placed after the handler so that the flag is released on an exception too; otherwise no later
  // assertion would be shown.
  gbShowingAssertion.store(false);
}

const SBuiltinNameRow kNames[] = {
    {kAssertion, u"Assertion", u"Assert"},
    {kCheckEqual, u"VérifieEgal", u"CheckEqual"},
    {kCheckDifferent, u"VérifieDifférent", u"CheckDifferent"},
    {kCheckEmpty, u"VérifieVide", u"CheckEmpty"},
    {kCheckNotEmpty, u"VérifieNonVide", u"CheckNotEmpty"},
    {kCheckTrue, u"VérifieVrai", u"CheckTrue"},
    {kCheckFalse, u"VérifieFaux", u"CheckFalse"},
    {kCheckFailure, u"VérifieEchec", u"CheckFailure"},
};

// The "*" rows declare no fixed arguments, which is why their handlers ignore the argument array
// and count further arguments from 0.
const SBuiltinSyntaxRow kSyntaxes[] = {
    {kAssertion, "-:b", &Assertion},
    {kAssertion, "-:bt", &Assertion},
    {kCheckEqual, "-:*", &CheckPair<true>},
    {kCheckDifferent, "-:*", &CheckPair<false>},
    {kCheckEmpty, "-:*", &CheckEmptiness<true>},
    {kCheckNotEmpty, "-:*", &CheckEmptiness<false>},
    {kCheckTrue, "-:*", &CheckTruth<true>},
    {kCheckFalse, "-:*", &CheckTruth<false>},
    {kCheckFailure, "-:*", &CheckFailure},
};

}  // namespace

SBuiltinFamily CheckFamily() noexcept { return {kNames, kSyntaxes}; }
