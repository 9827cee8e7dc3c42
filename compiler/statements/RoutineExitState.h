#pragma once
// What one routine's exits keep while its body is compiled: the result
// state and the type the returns give, the returns written before the END
// label, the handler sections and the exception construct open.
#include <cstdint>
#include <vector>

#include "compiler/codegen/ExpressionCode.h"

// Result states.
enum : int32_t {
  kNoReturnYet = 0,
  kReturnsWithoutValue = 1,
  kReturnsWithValues = 2,
  kResultStatement = 3,
};

// Exception-construct states.
enum : int32_t {
  kNoExceptionConstruct = 0,
  kRoutineHandler = 1,      // the routine-wide form (2: of a routine kind with bit 3)
  kRoutineHandlerWide = 2,
  kWhenExceptionIn = 3,
};

// The type of the values of a return: one code, or a list (139) of codes.
struct CReturnedType {
  int16_t code = 0;
  std::vector<int16_t> subtypes;
};

// The number of values the type stands for: its codes for a list, 1 for
// any other type.
inline std::size_t nValueCount(const CReturnedType& type) noexcept {
  return (uint16_t(type.code) & 0xFEFF) == 139 ? type.subtypes.size() : 1;
}

struct RoutineExitState {
  int32_t resultState = kNoReturnYet;
  CReturnedType declared;  // no result type declared: code 0
  CReturnedType returned;
  bool endLabelPassed = false;
  JumpList valueReturns;  // returns with a value written before the END label
  JumpList plainReturns;  // returns without value written before it
  bool caseErrorSeen = false;
  bool caseErrorOpen = false;
  bool caseExceptionSeen = false;
  bool caseExceptionOpen = false;
  int32_t exceptionState = kNoExceptionConstruct;
  uint32_t modeByteAt = 0;  // the mode byte of the open WHEN EXCEPTION, 0 when none
  uint32_t routineKindWord = 0;
};
