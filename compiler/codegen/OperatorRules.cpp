/*
 * Finds the operator row that typing works from, given either the plain token or a typed form.
 * Four constant tables, one per family, are searched front to back through one shared template,
 * and a kind found in no row gives null. The rows are static data, so a returned pointer stays
 * valid and is not to be freed.
 */
#include "compiler/codegen/OperatorRules.h"

#include <cstddef>

#include "compiler/codegen/OperatorKinds.h"

namespace {

// A zero marks a form the operator lacks: only plus has a text form, and modulo has neither a real
// nor a text form.
const ArithmeticOperator kArithmetic[] = {
    {TK_PLUS, 4108, 4119, 4129, wAjouteEx, nAdditionEx},
    {TK_MINUS, 4109, 4120, 0, wSoustraitEx, nSoustractionEx},
    {TK_STAR, 4110, 4121, 0, wMultiplieEx, nMultiplicationEx},
    {TK_SLASH, 4111, 4122, 0, wDiviseEx, nDivisionEx},
    {KW_MODULO, 4112, 0, 0, wModuloEx, nModuloEx},
};

// Opposite operators share one test, and negated flips its answer. For 5 <= 5 the row names the
// test of >, which is false, so the result is true.
const ComparisonOperator kComparisons[] = {
    {TK_EQUAL, 4113, 4123, 4130, nEgaliteEx, false, false},
    {TK_NOT_EQUAL, 4114, 4124, 4131, nEgaliteEx, true, false},
    {TK_LESS, 4115, 4125, 4132, nInferieurEx, false, true},
    {TK_LESS_EQUAL, 4116, 4126, 4133, nSuperieurEx, true, true},
    {TK_GREATER, 4117, 4127, 4134, nSuperieurEx, false, true},
    {TK_GREATER_EQUAL, 4118, 4128, 4135, nInferieurEx, true, true},
};

const TextPredicate kTextPredicates[] = {
    {TK_TILDE_ASSIGN, 4136, nPresqueEgalEx, true},
    {TK_DOUBLE_TILDE, 4137, nSoupleEgalEx, true},
    {TK_LBRACKET_EQUAL, 4138, nCommenceParEx, false},
    {TK_LBRACKET_TILDE, 4139, nCommenceParSoupleEx, false},
    {TK_LBRACKET_DOUBLE_TILDE, 4140, nCommenceParTresSoupleEx, false},
    {TK_LBRACKET_EQUAL_RBRACKET, 4148, nContientEx, false},
    {TK_LBRACKET_TILDE_RBRACKET, 4149, nContientSoupleEx, false},
    {TK_LBRACKET_DOUBLE_TILDE_RBRACKET, 4150, nContientTresSoupleEx, false},
    {TK_EQUAL_RBRACKET, 4151, nTermineParEx, false},
    {TK_TILDE_RBRACKET, 4152, nTermineParSoupleEx, false},
    {TK_DOUBLE_TILDE_RBRACKET, 4153, nTermineParTresSoupleEx, false},
};

// The short and the plain variant share a fold, so only the typed form tells them apart.
const LogicalOperator kLogical[] = {
    {KW_AND, kTypedAndBool, nETLogiqueEx},
    {KW_SHORT_AND, kTypedShortAndBool, nETLogiqueEx},
    {KW_OR, kTypedOrBool, nOULogiqueEx},
    {KW_SHORT_OR, kTypedShortOrBool, nOULogiqueEx},
};

// The first match wins, so a code must belong to a single row of its table. Kind 4120, for
// example, reaches the TK_MINUS row through its real form.
template <class Row, size_t N, class Match>
const Row* pFindRow(const Row (&rows)[N], Match match) noexcept {
  for (const Row& row : rows)
    if (match(row)) return &row;
  return nullptr;
}

}  // namespace

const ArithmeticOperator* pArithmeticOperator(int32_t kind) noexcept {
  return pFindRow(kArithmetic, [&](const ArithmeticOperator& r) {
    return r.token == kind || r.integerForm == kind || r.realForm == kind || (r.textForm && r.textForm == kind);
  });
}

const ComparisonOperator* pComparisonOperator(int32_t kind) noexcept {
  return pFindRow(kComparisons, [&](const ComparisonOperator& r) {
    return r.token == kind || r.integerForm == kind || r.realForm == kind || r.textForm == kind;
  });
}

const TextPredicate* pTextPredicate(int32_t kind) noexcept {
  return pFindRow(kTextPredicates, [&](const TextPredicate& r) { return r.token == kind || r.textForm == kind; });
}

const LogicalOperator* pLogicalOperator(int32_t kind) noexcept {
  return pFindRow(kLogical, [&](const LogicalOperator& r) { return r.token == kind || r.typedForm == kind; });
}
