/*
 * Names the numbers under which the statement compiler reports its errors and declares the lookup
 * from a number to its message definition. CompileWith, for one, hands such a number to the
 * generator's ReportMessage together with the leaf that gives the position.
 */
#pragma once
// The messages of the statement compiler: control structures, loops and
// their exits, routine exits and exception handling.
#include "compiler/messages/CompileMessageTexts.h"

// Every value is written out and the list is not sorted: 94 and 95 stand before 67. A new entry
// needs a number not yet used here, since the language accepts two names for one value.
enum StatementErrorNumber : int32_t {
  kErrLabelUnknown = 11,
  kErrLabelRepeated = 13,
  kErrOtherCaseNotLast = 17,
  kErrLoopStepNotConstant = 19,
  kErrRealStepOnInteger = 20,
  kErrNestedWhenException = 30,
  kErrIncludedElementNotLoaded = 31,
  kErrIncludedNameNotText = 32,
  kErrRoutineHandlerInLoop = 33,
  kErrBreakOutsideLoop = 34,
  kErrContinueOutsideLoop = 35,
  kErrGotoIntoLevel = 42,
  kErrCountAndCondition = 43,
  kErrLoopCountType = 44,
  kErrLeaveCaseOutsideCase = 45,
  kErrSectionAfterEndLabel = 47,
  kErrRowsOfNoControl = 53,
  kErrNotIterableCollection = 54,
  kErrLoopVariableOfOtherType = 56,
  kErrLoopVariableOfOtherLoop = 62,
  kErrNotALoopVariable = 63,
  kErrNotARecordName = 9003,  // the library's own
  kErrRecordConditionType = 407,
  kErrKeyWithValueRange = 414,
  kErrRecordRangeComparison = 543,
  // CompileWith reports 95 when the subject's weak flag is set, and 94 when its category is
  // neither pushed nor resolved.
  kErrWithSubjectRefused = 94,
  kErrWithSubjectWeak = 95,
  kErrFastForVariable = 67,
  kErrFastForLimit = 68,
  kErrFastForStep = 69,
  kErrLoopVariableInHeader = 78,
  kErrContinueSectionPlace = 88,
  kErrSecondContinueSection = 89,
  kErrContinueSectionAfterBreak = 90,
  kErrBreakSectionPlace = 91,
  kErrSecondBreakSection = 92,
  kErrBreakSectionCrossed = 93,
  kErrSwitchValueWithoutType = 524,
  kErrMarkerAsLoopElement = 555,
  kErrSecondNullCase = 538,
  kErrCaseValueRepeated = 558,
  kErrReturnsMixed = 803,
  kErrReturnCount = 806,
  kErrReturnWithoutValue = 808,
  kErrValueForPlainReturn = 811,
  kErrReturnedValueWithoutType = 843,
  kErrNoValueReturned = 884,
  kErrUnexpectedLoopOption = 1108,
};

// The definition of a number of the statement compiler, or null.
const CompileMessageDefinition* pFindStatementMessage(int32_t number) noexcept;
