#pragma once
#include <cstdint>

// Operand classes and the rule tables of the value operations. Type codes
// that share a class behave identically in every operation; a rule tells
// for one ordered pair of classes which types the operands are converted to,
// what type the result has and which method computes it.

constexpr uint32_t kOperandClassCount = 36;

// The class of a type code (by its low byte); 0 is the empty class.
uint8_t nOperandClass(uint32_t nType) noexcept;

struct SOperationRule {
  uint8_t nLeftTarget;
  uint8_t nRightTarget;
  uint8_t nResultWithFlag;  // result type when the query's flag bit 0 is set
  uint8_t nResult;
  uint8_t nMethod;          // 0 and 1: the pair is not accepted
};
static_assert(sizeof(SOperationRule) == 5);

constexpr uint8_t kMethodRefused = 1;
constexpr bool bRuleAccepted(const SOperationRule& rule) { return rule.nMethod >= 2; }

enum EOperation : uint8_t { kOpAdd, kOpSubtract, kOpMultiply, kOpDivide, kOpCompare, kOpModulo, kOperationCount };

// The rule of a pair of type codes (classes taken from their low bytes).
const SOperationRule& RuleFor(EOperation operation, uint32_t nLeftType, uint32_t nRightType) noexcept;
