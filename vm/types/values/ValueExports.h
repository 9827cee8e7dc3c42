/*
 * Declares the entry points for converting, comparing, matching and calculating with values that
 * share no common class: an operand travels as an untyped pointer plus the code that says how to
 * read it. Status and answer are kept apart in the operations, whose return value is the status
 * while the answer goes to pResult. The type tests and the result-type queries take type codes
 * alone and return their answer directly. Many operations come in two forms, one with a flags word
 * and one without. Everything is noexcept, so a failure has to come back as a status: an escaping
 * exception would end the program.
 */
#pragma once
// The value operations that the virtual machine exports by name. Operands
// are (data pointer, type code) pairs; type codes are 32-bit integers of
// which the low 16 bits are the code. Results: 0, 1-99 warnings, 100+ errors.
#include <cstdint>

#include "common/Export.h"

// Parameter list shared by the comparison, text matching and two-operand logic exports. Editing it
// changes the signature of all of them at once, so definitions and callers have to be rebuilt
// together. The pointers carry no size, so a type code that does not match its data makes the
// operation read the wrong bytes.
#define KP_VALUE_BINARY_TEST_ARGS                                                                       \
  const void *pLeft, uint32_t nLeftType, const void *pRight, uint32_t nRightType, int32_t *pResult, \
      uint32_t nFlags, uint32_t *pReport
// Here pResult is untyped because the type of the result depends on the operands; its code comes
// back in the 16 bits of pResultType. No size is passed, so the caller must provide room for the
// widest result it can get.
#define KP_VALUE_ARITHMETIC_ARGS                                                                         \
  const void *pLeft, uint32_t nLeftType, const void *pRight, uint32_t nRightType, void *pResult, \
      uint16_t *pResultType, uint32_t nFlags, uint32_t *pReport

// Conversion.
KP_EXPORT int32_t nConversion(const void* pSource, uint32_t nSourceType, void* pDestination, uint32_t nDestinationType) noexcept;
// Same parameters as nConversion; the two longer forms below add a flags word, then a pointer to a
// code page as well.
KP_EXPORT int32_t nConversionDepassement(const void* pSource, uint32_t nSourceType, void* pDestination,
                                         uint32_t nDestinationType) noexcept;
KP_EXPORT int32_t nConversionDepassementEx(const void* pSource, uint32_t nSourceType, void* pDestination,
                                           uint32_t nDestinationType, uint32_t nFlags) noexcept;
KP_EXPORT int32_t nConversionDepassementExt(const void* pSource, uint32_t nSourceType, void* pDestination,
                                            uint32_t nDestinationType, uint32_t nFlags,
                                            const uint32_t* pCodePage) noexcept;
// Returns nothing, so the caller gets no status from it. The destination and its code come in the
// same order as in the conversions.
KP_EXPORT void FinConversion(void* pDestination, uint32_t nDestinationType) noexcept;

// Comparison and text matching (result word 1/0, or the three-way order).
KP_EXPORT int32_t nEgaliteEx(KP_VALUE_BINARY_TEST_ARGS) noexcept;
KP_EXPORT int32_t nSuperieurEx(KP_VALUE_BINARY_TEST_ARGS) noexcept;
KP_EXPORT int32_t nInferieurEx(KP_VALUE_BINARY_TEST_ARGS) noexcept;
// The order is written to pResult, not returned: a nonzero return value is still a warning or an
// error.
KP_EXPORT int32_t nComparaisonEx(KP_VALUE_BINARY_TEST_ARGS) noexcept;
KP_EXPORT int32_t nPresqueEgalEx(KP_VALUE_BINARY_TEST_ARGS) noexcept;
KP_EXPORT int32_t nSoupleEgalEx(KP_VALUE_BINARY_TEST_ARGS) noexcept;
KP_EXPORT int32_t nCommenceParEx(KP_VALUE_BINARY_TEST_ARGS) noexcept;
KP_EXPORT int32_t nCommenceParSoupleEx(KP_VALUE_BINARY_TEST_ARGS) noexcept;
KP_EXPORT int32_t nCommenceParTresSoupleEx(KP_VALUE_BINARY_TEST_ARGS) noexcept;
KP_EXPORT int32_t nContientEx(KP_VALUE_BINARY_TEST_ARGS) noexcept;
KP_EXPORT int32_t nContientSoupleEx(KP_VALUE_BINARY_TEST_ARGS) noexcept;
KP_EXPORT int32_t nContientTresSoupleEx(KP_VALUE_BINARY_TEST_ARGS) noexcept;
KP_EXPORT int32_t nTermineParEx(KP_VALUE_BINARY_TEST_ARGS) noexcept;
KP_EXPORT int32_t nTermineParSoupleEx(KP_VALUE_BINARY_TEST_ARGS) noexcept;
KP_EXPORT int32_t nTermineParTresSoupleEx(KP_VALUE_BINARY_TEST_ARGS) noexcept;

// The same list without nFlags. The contains and ends-with tests are declared only in the form
// with flags.
#define KP_VALUE_PLAIN_TEST_ARGS \
  const void *pLeft, uint32_t nLeftType, const void *pRight, uint32_t nRightType, int32_t *pResult, uint32_t *pReport
KP_EXPORT int32_t nEgalite(KP_VALUE_PLAIN_TEST_ARGS) noexcept;
KP_EXPORT int32_t nSuperieur(KP_VALUE_PLAIN_TEST_ARGS) noexcept;
KP_EXPORT int32_t nInferieur(KP_VALUE_PLAIN_TEST_ARGS) noexcept;
KP_EXPORT int32_t nComparaison(KP_VALUE_PLAIN_TEST_ARGS) noexcept;
KP_EXPORT int32_t nPresqueEgal(KP_VALUE_PLAIN_TEST_ARGS) noexcept;
KP_EXPORT int32_t nSoupleEgal(KP_VALUE_PLAIN_TEST_ARGS) noexcept;
KP_EXPORT int32_t nCommencePar(KP_VALUE_PLAIN_TEST_ARGS) noexcept;
KP_EXPORT int32_t nCommenceParSouple(KP_VALUE_PLAIN_TEST_ARGS) noexcept;
KP_EXPORT int32_t nCommenceParTresSouple(KP_VALUE_PLAIN_TEST_ARGS) noexcept;

// Type tests.
KP_EXPORT int32_t bCanCompareEx(uint32_t nLeftType, uint32_t nRightType, uint32_t nUnused) noexcept;
KP_EXPORT int32_t bCanCompare(uint32_t nLeftType, uint32_t nRightType) noexcept;
KP_EXPORT int32_t bIsBoolean(uint32_t nType) noexcept;
// Only a type code comes in, so the answer is about the type and cannot depend on the sign of a
// stored value.
KP_EXPORT int32_t bNegatif(uint32_t nType) noexcept;
KP_EXPORT int32_t bIsString(uint32_t nType) noexcept;
KP_EXPORT int32_t bIsStringAW(uint32_t nType) noexcept;

// Logic and negation.
KP_EXPORT int32_t nETLogiqueEx(KP_VALUE_BINARY_TEST_ARGS) noexcept;
KP_EXPORT int32_t nOULogiqueEx(KP_VALUE_BINARY_TEST_ARGS) noexcept;
KP_EXPORT int32_t nNONLogiqueEx(const void* pOperand, uint32_t nType, int32_t* pResult, uint32_t nFlags,
                                uint32_t* pReport) noexcept;
KP_EXPORT int32_t nETLogique(KP_VALUE_PLAIN_TEST_ARGS) noexcept;
KP_EXPORT int32_t nOULogique(KP_VALUE_PLAIN_TEST_ARGS) noexcept;
KP_EXPORT int32_t nNONLogique(const void* pOperand, uint32_t nType, int32_t* pResult, uint32_t* pReport) noexcept;
// Unlike nNONLogiqueEx, which answers with a 32-bit word, this gives a value whose type is
// reported in pResultType.
KP_EXPORT int32_t nNegationEx(const void* pOperand, uint32_t nType, void* pResult, uint16_t* pResultType,
                              uint32_t nFlags, uint32_t* pReport) noexcept;
KP_EXPORT int32_t nNegation(const void* pOperand, uint32_t nType, void* pResult, uint16_t* pResultType,
                            uint32_t* pReport) noexcept;

// Arithmetic.
#define KP_VALUE_PLAIN_ARITHMETIC_ARGS                                                                   \
  const void *pLeft, uint32_t nLeftType, const void *pRight, uint32_t nRightType, void *pResult, \
      uint16_t *pResultType, uint32_t *pReport
KP_EXPORT int32_t nAdditionEx(KP_VALUE_ARITHMETIC_ARGS) noexcept;
KP_EXPORT int32_t nSoustractionEx(KP_VALUE_ARITHMETIC_ARGS) noexcept;
KP_EXPORT int32_t nMultiplicationEx(KP_VALUE_ARITHMETIC_ARGS) noexcept;
KP_EXPORT int32_t nDivisionEx(KP_VALUE_ARITHMETIC_ARGS) noexcept;
KP_EXPORT int32_t nModuloEx(KP_VALUE_ARITHMETIC_ARGS) noexcept;
KP_EXPORT int32_t nAddition(KP_VALUE_PLAIN_ARITHMETIC_ARGS) noexcept;
KP_EXPORT int32_t nSoustraction(KP_VALUE_PLAIN_ARITHMETIC_ARGS) noexcept;
KP_EXPORT int32_t nMultiplication(KP_VALUE_PLAIN_ARITHMETIC_ARGS) noexcept;
KP_EXPORT int32_t nDivision(KP_VALUE_PLAIN_ARITHMETIC_ARGS) noexcept;
KP_EXPORT int32_t nModulo(KP_VALUE_PLAIN_ARITHMETIC_ARGS) noexcept;

// Result types (0 when the pair is not accepted).
KP_EXPORT uint16_t wAjouteEx(uint32_t nLeftType, uint32_t nRightType, uint32_t nFlags) noexcept;
// The type codes go in the order of the matching arithmetic call, left before right. Test the
// answer for 0 before using it as a type code.
KP_EXPORT uint16_t wSoustraitEx(uint32_t nLeftType, uint32_t nRightType, uint32_t nFlags) noexcept;
KP_EXPORT uint16_t wMultiplieEx(uint32_t nLeftType, uint32_t nRightType, uint32_t nFlags) noexcept;
KP_EXPORT uint16_t wDiviseEx(uint32_t nLeftType, uint32_t nRightType, uint32_t nFlags) noexcept;
KP_EXPORT uint16_t wModuloEx(uint32_t nLeftType, uint32_t nRightType, uint32_t nFlags) noexcept;
KP_EXPORT uint16_t wAjoute(uint32_t nLeftType, uint32_t nRightType) noexcept;
KP_EXPORT uint16_t wSoustrait(uint32_t nLeftType, uint32_t nRightType) noexcept;
KP_EXPORT uint16_t wMultiplie(uint32_t nLeftType, uint32_t nRightType) noexcept;
KP_EXPORT uint16_t wDivise(uint32_t nLeftType, uint32_t nRightType) noexcept;
KP_EXPORT uint16_t wModulo(uint32_t nLeftType, uint32_t nRightType) noexcept;
