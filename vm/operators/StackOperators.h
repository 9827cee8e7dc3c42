#pragma once
// The operators of the language on evaluation-stack entries: each hands the
// entries' values and type codes to the matching value operation, derives
// the Null flag, turns operands that stand for a value (object references,
// variable references, value objects) into plain values when the operation
// refuses them and tries again, and otherwise reports the operator error.
// Every operator answers 1 when the result was produced and 0 when an error
// was reported into the error object.
#include <cstdint>

class CExecContext;
class CXError;
struct CStackEntry;

// Comparisons. pbNull is set when either operand is Null.
int bStackEntriesEqual(CExecContext* pContext, CStackEntry& a, CStackEntry& b, int32_t* pResult,
                       const char16_t* pszOperator, bool* pbNull, CXError* pError) noexcept;
int bStackEntriesCompare(CExecContext* pContext, CStackEntry& a, CStackEntry& b, int32_t* pOrder, bool* pbNull,
                         uint32_t nExtraOptions, CXError* pError) noexcept;
int bStackEntryGreater(CExecContext* pContext, CStackEntry& a, CStackEntry& b, int32_t* pResult,
                       const char16_t* pszOperator, bool* pbNull, CXError* pError) noexcept;
int bStackEntryLess(CExecContext* pContext, CStackEntry& a, CStackEntry& b, int32_t* pResult,
                    const char16_t* pszOperator, bool* pbNull, CXError* pError) noexcept;

// Text matching (no Null flag).
#define KP_STACK_TEXT_OPERATOR(name) \
  int name(CExecContext* pContext, CStackEntry& a, CStackEntry& b, int32_t* pResult, CXError* pError) noexcept
KP_STACK_TEXT_OPERATOR(bStackEntriesNearlyEqual);
KP_STACK_TEXT_OPERATOR(bStackEntriesLooselyEqual);
KP_STACK_TEXT_OPERATOR(bStackEntryStartsWith);
KP_STACK_TEXT_OPERATOR(bStackEntryStartsWithLoose);
KP_STACK_TEXT_OPERATOR(bStackEntryStartsWithVeryLoose);
KP_STACK_TEXT_OPERATOR(bStackEntryContains);
KP_STACK_TEXT_OPERATOR(bStackEntryContainsLoose);
KP_STACK_TEXT_OPERATOR(bStackEntryContainsVeryLoose);
KP_STACK_TEXT_OPERATOR(bStackEntryEndsWith);
KP_STACK_TEXT_OPERATOR(bStackEntryEndsWithLoose);
KP_STACK_TEXT_OPERATOR(bStackEntryEndsWithVeryLoose);
#undef KP_STACK_TEXT_OPERATOR

// Logic: a Null operand is neutral (both Null gives true).
int bStackEntriesAnd(CExecContext* pContext, CStackEntry& a, CStackEntry& b, int32_t* pResult, CXError* pError) noexcept;
int bStackEntriesOr(CExecContext* pContext, CStackEntry& a, CStackEntry& b, int32_t* pResult, CXError* pError) noexcept;
// A refused operand (after resolution) is reported, never answered as success.
int bStackEntryNot(CExecContext* pContext, CStackEntry& a, int32_t* pResult, CXError* pError) noexcept;

// Arithmetic: the result entry (dead on entry) receives the value, the
// reported type code and the ownership word of that code.
int bStackEntryNegate(CExecContext* pContext, CStackEntry& a, CStackEntry* pOut, CXError* pError) noexcept;
int bStackEntriesAdd(CExecContext* pContext, CStackEntry& a, CStackEntry& b, CStackEntry* pOut, CXError* pError) noexcept;
int bStackEntriesSubtract(CExecContext* pContext, CStackEntry& a, CStackEntry& b, CStackEntry* pOut,
                          CXError* pError) noexcept;
int bStackEntriesMultiply(CExecContext* pContext, CStackEntry& a, CStackEntry& b, CStackEntry* pOut,
                          CXError* pError) noexcept;
