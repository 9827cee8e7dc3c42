#pragma once
// The operators typing knows, as data: each family's plain token, its typed
// forms by operand types and the machine's value operations (compiled into
// this library) that give its result type and fold it.
#include <cstdint>

#include "vm/types/values/ValueExports.h"

using ResultTypeRule = uint16_t (*)(uint32_t, uint32_t, uint32_t) noexcept;
using ArithmeticFold = int32_t (*)(KP_VALUE_ARITHMETIC_ARGS) noexcept;
using TestFold = int32_t (*)(KP_VALUE_BINARY_TEST_ARGS) noexcept;

struct ArithmeticOperator {
  int32_t token;
  int32_t integerForm, realForm, textForm;  // 0: none
  ResultTypeRule rule;
  ArithmeticFold fold;
};

// Comparisons fold through a test, negated for the operator that is its
// opposite.
struct ComparisonOperator {
  int32_t token;
  int32_t integerForm, realForm, textForm;
  TestFold fold;
  bool negated;
  bool ordering;
};

// Text predicates: the typed form when both operands are texts.
struct TextPredicate {
  int32_t token;
  int32_t textForm;
  TestFold fold;
  bool loose;  // ~= and ~~ accept the wider type set
};

struct LogicalOperator {
  int32_t token;
  int32_t typedForm;
  TestFold fold;
};

// The row whose token or one of whose typed forms is the kind, or null.
const ArithmeticOperator* pArithmeticOperator(int32_t kind) noexcept;
const ComparisonOperator* pComparisonOperator(int32_t kind) noexcept;
const TextPredicate* pTextPredicate(int32_t kind) noexcept;
const LogicalOperator* pLogicalOperator(int32_t kind) noexcept;
