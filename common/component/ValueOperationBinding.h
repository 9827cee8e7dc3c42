#pragma once
#include <cstdint>

#include "common/values/ValueOperationLink.h"
#include "platform/Modules.h"

// The virtual machine's value operations, bound by name into every component
// library so that components convert, compare and compute exactly as the
// virtual machine does. Operands are (data, type code) pairs.

using ConversionFn = PFN_nConversion;
using EndConversionFn = PFN_FinConversion;
using CanCompareFn = int32_t (*)(uint32_t leftType, uint32_t rightType, uint32_t unused);
using ResultTypeFn = uint16_t (*)(uint32_t leftType, uint32_t rightType, uint32_t flags);
// Comparisons, text matching and logical and/or.
using BinaryTestFn = int32_t (*)(const void* left, uint32_t leftType, const void* right, uint32_t rightType,
                                 int32_t* result, uint32_t flags, uint32_t* report);
using UnaryTestFn = int32_t (*)(const void* operand, uint32_t type, int32_t* result, uint32_t flags,
                                uint32_t* report);
using NegationFn = int32_t (*)(const void* operand, uint32_t type, void* result, uint16_t* resultType,
                               uint32_t flags, uint32_t* report);
using ArithmeticFn = PFN_nDivision;

// The bound calculation entries, in the order they are looked up.
enum CalcEntry : uint32_t {
  kCalcCanCompare,  // bCanCompareEx
  kCalcAddType, kCalcSubtractType, kCalcMultiplyType, kCalcDivideType, kCalcModuloType,
  kCalcCompare, kCalcEqual, kCalcGreater, kCalcLess, kCalcAlmostEqual, kCalcLooseEqual,
  kCalcStartsWith, kCalcStartsWithLoose, kCalcStartsWithVeryLoose,
  kCalcContains, kCalcContainsLoose, kCalcContainsVeryLoose,
  kCalcEndsWith, kCalcEndsWithLoose, kCalcEndsWithVeryLoose,
  kCalcAnd, kCalcOr, kCalcNot, kCalcNegate,
  kCalcAdd, kCalcSubtract, kCalcMultiply, kCalcDivide, kCalcModulo,
  kCalcEntryCount
};
static_assert(kCalcEntryCount == 30);

// The exported name of each calculation entry.
extern const char* const kCalcEntryNames[kCalcEntryCount];

struct ConversionBinding {
  ConversionFn convert = nullptr;   // nConversionDepassementExt
  EndConversionFn end = nullptr;    // FinConversion
  platform::ModuleHandle vmModule = nullptr;
  uint32_t level = 0, subLevel = 0;
  void* conversionObject = nullptr;  // the VM's pQueryProxy(102)
};

struct CalcBinding {
  void* entries[kCalcEntryCount] = {};
  platform::ModuleHandle vmModule = nullptr;
  uint32_t level = 0, subLevel = 0;
};

// This library's bindings; empty until bound.
const ConversionBinding& BoundConversion() noexcept;
const CalcBinding& BoundCalc() noexcept;

// Bind the value operations of the virtual machine module; the typed values
// of this library then convert and divide through them. Levels below 2 and
// sub-levels above 2 are refused without any lookup. A missing export fails the
// whole binding and leaves it empty, so a library is never half bound.
bool BindConversionFromVm(platform::ModuleHandle vmModule, uint32_t level, uint32_t subLevel) noexcept;
bool BindCalcFromVm(platform::ModuleHandle vmModule, uint32_t level, uint32_t subLevel) noexcept;

// Typed access to a bound calculation entry (null when unbound).
inline CanCompareFn BoundCanCompare() noexcept {
  return reinterpret_cast<CanCompareFn>(BoundCalc().entries[kCalcCanCompare]);
}
inline ResultTypeFn BoundResultType(CalcEntry entry) noexcept {
  return entry >= kCalcAddType && entry <= kCalcModuloType ? reinterpret_cast<ResultTypeFn>(BoundCalc().entries[entry])
                                                           : nullptr;
}
inline BinaryTestFn BoundBinaryTest(CalcEntry entry) noexcept {
  return (entry >= kCalcCompare && entry <= kCalcOr) ? reinterpret_cast<BinaryTestFn>(BoundCalc().entries[entry])
                                                     : nullptr;
}
inline UnaryTestFn BoundNot() noexcept { return reinterpret_cast<UnaryTestFn>(BoundCalc().entries[kCalcNot]); }
inline NegationFn BoundNegate() noexcept { return reinterpret_cast<NegationFn>(BoundCalc().entries[kCalcNegate]); }
inline ArithmeticFn BoundArithmetic(CalcEntry entry) noexcept {
  return entry >= kCalcAdd && entry <= kCalcModulo ? reinterpret_cast<ArithmeticFn>(BoundCalc().entries[entry])
                                                   : nullptr;
}
