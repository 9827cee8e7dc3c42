/*
 * Carries out the runtime checks and delivers the text of those that do not hold. A check compares
 * its value or values, builds a failure text from the machine's message table and passes it
 * through Report to ReportCheckFailure. That function adds the program's message and picks one
 * outlet of the road in force. The installed road is the shared state; without one, the machine's
 * own road serves.
 */
#include "vm/builtins/checks/CheckFunctions.h"

#include <atomic>
#include <cstdarg>

#include "common/errors/MessageFormat.h"
#include "common/errors/ModuleMessages.h"
#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/checks/MachineCheckRoad.h"
#include "vm/types/operators/StackOperators.h"
#include "vm/types/values/ValueErrorReports.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ListLiteral.h"

namespace {

// The road is not owned: whoever installs one must keep it alive while checks can still run.
std::atomic<ICheckFailureRoad*> gRoad{nullptr};

// The variable arguments must match the inserts of the message, so texts are passed as c_str()
// pointers and never as string objects. An unknown message gives an empty text, which
// ReportCheckFailure treats as no failure text.
std::u16string Message(uint32_t nMessage, ...) {
  std::u16string text;
  if (!bGetModuleMessage(VmModuleInfo(), nMessage, text))
    return std::u16string();
  va_list arguments;
  va_start(arguments, nMessage);
  std::u16string formatted = FormatMessageInserts(text, arguments);
  va_end(arguments);
  return formatted;
}

// The value's text; false when it has no text form.
bool bText(const CStackEntry& value, std::u16string* pText) {
  CRefString text;
  if (value.nToRefString(&text, 0) != 0)
    return false;
  *pText = text.pszGet() ? std::u16string(text.pszGet()) : std::u16string();
  return true;
}

void Report(const SCheckCall& call, const std::u16string& text) {
  ReportCheckFailure(call.pContext, text, call.nInteger, call.pMessage, call.nArguments);
}

// The failure text of two values: the message with their texts in the given
// order, or the no-text message.
std::u16string PairText(uint32_t nMessage, uint32_t nNoText, const CStackEntry& a, const CStackEntry& b) {
  // Both texts are needed: when one value has none, the other's text is dropped too and the
  // no-text message is used.
  std::u16string textA, textB;
  if (!bText(a, &textA) || !bText(b, &textB))
    return Message(nNoText, kMsgNoTextForm);
  return Message(nMessage, textA.c_str(), textB.c_str());
}

// The first value against a list of values: an array compares its elements
// with the list's values and the difference it describes is the failure
// text; any other value is refused as an operand of "=".
bool bCheckEqualToList(const SCheckCall& call, const CStackEntry& first, const CStackEntry& list) {
  if (first.nKind() != kVtDynamicArray) {
    ReportUnaryOperatorType(call.pError, u"=", first.m_type);
    return false;
  }
  SListDifference difference;
  switch (CArray::nCompareWithList(static_cast<CArray*>(first.pPointer()), list, &difference, call.pContext,
                                   call.pError)) {
    case 1: return true;
    // The comparison itself succeeded here, so the answer is true although the check failed; false
    // is kept for comparisons that could not be made.
    case 2: {
      const int32_t* p = difference.anParameters;
      Report(call, Message(difference.nMessage, p[0], p[1], p[2]));
      return true;
    }
    default: return false;  // the comparison's error stands
  }
}

// Numbers are tested by value, so 0.0 and -0.0 both count as zero. A text counts only when its
// length is 0, so a single space does not, and only for the two kinds named in the last test; an
// empty text form of another kind is not enough.
bool bZeroData(const CStackEntry& value) {
  switch (value.nKind()) {
    case kTypeInt32: return value.Get<int32_t>() == 0;
    case kTypeInt64: return value.Get<int64_t>() == 0;
    case kTypeReal64: return value.Get<double>() == 0;
    case kTypeBoolean: return value.Get<int32_t>() == 0;
    default: break;
  }
  std::u16string text;
  return bText(value, &text) && text.empty() && (value.nKind() == 16 || value.nKind() == 19);
}

}  // namespace

void SetCheckFailureRoad(ICheckFailureRoad* pRoad) noexcept { gRoad.store(pRoad); }

ICheckFailureRoad& CheckFailureRoad() noexcept {
  ICheckFailureRoad* pRoad = gRoad.load();
  return pRoad ? *pRoad : MachineCheckRoad();
}

void ReportCheckFailure(CExecContext* pContext, const std::u16string& failureText, int32_t nInteger,
                        const std::u16string* pMessage, int32_t nArguments) noexcept {
  ICheckFailureRoad* pRoad = &CheckFailureRoad();
  std::u16string text;
  // With failure text "A" and message "B" the road formats "A\r\nB". With only one of them, that
  // one is used without FormatReport, and with neither the text is empty but still delivered.
  if (pMessage && !failureText.empty())
    text = pRoad->FormatReport(pContext, failureText + u"\r\n" + *pMessage, nInteger, nArguments);
  else
    text = failureText.empty() && pMessage ? *pMessage : failureText;
  // The order is a priority and one outlet is used: a recorder keeps the debug element and the
  // display from being reached. Of the three, only the debug element receives the integer.
  if (pRoad->bHasRecorder())
    pRoad->Record(text);
  else if (pRoad->bDebugging())
    pRoad->CallDebugElement(pContext, nInteger, text);
  else
    pRoad->ShowAssertion(pContext, text);
}

bool bCheckEqual(const SCheckCall& call, CStackEntry& first, CStackEntry& second) noexcept {
  // Only the second value is examined for a list, and before the general comparison, which is then
  // skipped.
  if (bIsList(second))
    return bCheckEqualToList(call, first, second);
  int32_t equal = 0;
  bool bNull = false;
  if (!bStackEntriesEqual(call.pContext, first, second, &equal, u"=", &bNull, call.pError))
    return false;
  // The second value's text comes first in this message, whereas bCheckDifferent passes the values
  // in call order.
  if (!equal)
    Report(call, PairText(kMsgValuesDiffer, kMsgValuesDifferNoText, second, first));
  return true;
}

bool bCheckDifferent(const SCheckCall& call, CStackEntry& first, CStackEntry& second) noexcept {
  int32_t equal = 0;
  bool bNull = false;
  if (!bStackEntriesEqual(call.pContext, first, second, &equal, u"<>", &bNull, call.pError))
    return false;
  if (equal)
    Report(call, PairText(kMsgValuesEqual, kMsgValuesEqualNoText, first, second));
  return true;
}

// The value is compared with a boolean by the same "=" as in bCheckEqual, so conversions and
// refusals follow that operator rather than a separate truth test.
bool bCheckTrue(const SCheckCall& call, CStackEntry& value, bool bExpected) noexcept {
  CStackEntry expected{};
  expected.SetBoolean(bExpected ? 1 : 0);
  int32_t equal = 0;
  bool bNull = false;
  if (!bStackEntriesEqual(call.pContext, value, expected, &equal, u"=", &bNull, call.pError))
    return false;
  if (equal)
    return true;
  std::u16string text;
  const uint32_t message = bExpected ? kMsgNotTrue : kMsgNotFalse;
  const uint32_t noText = bExpected ? kMsgNotTrueNoText : kMsgNotFalseNoText;
  Report(call, bText(value, &text) ? Message(message, text.c_str()) : Message(noText, kMsgNoTextForm));
  return true;
}

// Nothing is compared with another value, so there is no error case and the answer is always true.
bool bCheckEmpty(const SCheckCall& call, const CStackEntry& value, bool bExpected) noexcept {
  if (bCheckValueEmpty(value) != bExpected)
    Report(call, Message(bExpected ? kMsgNotEmpty : kMsgEmpty, kMsgNoTextForm));
  return true;
}

// The empty failure text makes ReportCheckFailure deliver the program's message alone.
void CheckFail(const SCheckCall& call) noexcept { Report(call, std::u16string()); }

bool bCheckValueEmpty(const CStackEntry& value) noexcept {
  return value.nKind() == kTypeEmpty || value.bIsNull() || bZeroData(value);
}
