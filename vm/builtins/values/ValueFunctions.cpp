#include "vm/builtins/values/ValueFunctions.h"

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/RowComparison.h"
#include "vm/types/valuetypes/LanguageTypeCodes.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

enum : uint16_t { kTypeNumber = 7, kValueType = 13, kValueSize = 8, kValueConvertible = 67 };

// The first argument as its plain value (a variable gives its value, a
// list of values its first one); null when it cannot be read.
CStackEntry* pPlainFirst(const SBuiltinCall& call, CComponentBase* library) noexcept {
  if (!nFurtherArgumentCount(call, 0)) return nullptr;
  CStackEntry& first = FurtherArgument(call, 0, 0);
  return first.nDereference(0, call.pContext, pCallError(library)) ? &first : nullptr;
}

// The array a dynamic-array value designates (no reference taken).
CArray* pArrayOf(const CStackEntry& value) noexcept {
  return (value.nCode() & ~0x0100) == kVtDynamicArray ? static_cast<CArray*>(value.pPointer()) : nullptr;
}

// The type as the program sees it; 0 without a value.
void ValueType(SBuiltinCall* call, CComponentBase* library, void**) {
  if (!nFurtherArgumentCount(*call, 0)) return SetIntResult(*call, 0);
  const CStackEntry* value = pPlainFirst(*call, library);
  if (!value) return;
  SetIntResult(*call, nLanguageTypeCode(value->nCode() & 0xff, call->pContext));
}

// The number the language gives the type of a value of an internal code;
// 0 for codes it has no number for.
int32_t nTypeNumberOf(uint8_t code) noexcept {
  struct SRow {
    uint8_t first, last;
    int32_t number;
  };
  static constexpr SRow kRows[] = {
      {1, 2, 17},   {3, 3, 2},     {4, 4, 4},     {7, 7, 1},     {8, 8, 3},     {10, 10, 18},  {11, 11, 6},
      {12, 12, 8},  {15, 15, 3},   {17, 25, 12},  {35, 35, 13},  {36, 37, 20},  {81, 81, 12},  {128, 129, 12},
      {134, 134, 12}, {151, 151, 3}, {152, 152, 2}, {153, 153, 1},
  };
  for (const SRow& row : kRows) {
    if (code >= row.first && code <= row.last) return row.number;
  }
  return 0;
}

void TypeNumber(SBuiltinCall* call, CComponentBase* library, void**) {
  if (!nFurtherArgumentCount(*call, 0)) return SetIntResult(*call, 0);
  const CStackEntry* value = pPlainFirst(*call, library);
  if (!value) return;
  SetIntResult(*call, nTypeNumberOf(uint8_t(value->nCode() & 0xff)));
}

int32_t nSizeOf(const CStackEntry& value) noexcept {
  const uint16_t code = value.nCode() & ~0x0100;
  if (code == kSlotInstanceReference || code == kVtClassInstance) return value.pPointer() ? 4 : 0;
  if (code == kVtDynamicArray) {
    const CArray* array = pArrayOf(value);
    return array ? int32_t(array->nElementCount()) : 0;
  }
  return int32_t(value.m_type.nStorageSize());
}

// One argument: the size of the value; two: the size of a dynamic array
// along the 1-based dimension.
void ValueSize(SBuiltinCall* call, CComponentBase* library, void**) {
  CStackEntry* value = pPlainFirst(*call, library);
  if (!value) return;
  if (nFurtherArgumentCount(*call, 0) < 2) {
    SetIntResult(*call, nSizeOf(*value));
    return;
  }
  const uint16_t code = value->nCode() & ~0x0100;
  if (code != kVtDynamicArray) {
    SetVmError(pCallError(library), code == kVtDynamicObject ? kErrSizeNotArray : kErrSizeNotDynamic);
    return;
  }
  const CArray* array = pArrayOf(*value);
  CStackEntry& dimension = FurtherArgument(*call, 0, 1);
  const int32_t n = dimension.nKind() == 8 ? dimension.Get<int32_t>() : 0;
  SetIntResult(*call, array && n >= 1 && uint32_t(n) <= array->nDimensions() ? array->nSize(uint32_t(n - 1)) : 0);
}

// Whether a value object holds a value that converts to the type (the
// second argument); any other value answers true.
void ValueConvertible(SBuiltinCall* call, CComponentBase* library, void**) {
  if (nFurtherArgumentCount(*call, 0) < 2 || !FurtherArgument(*call, 0, 0).pValueObjectOrNull())
    return SetTruthResult(*call, true);
  CStackEntry& type = FurtherArgument(*call, 0, 1);
  if (!type.nDereference(0, call->pContext, pCallError(library))) return;
  CStackEntry held;
  held.Duplicate(FurtherArgument(*call, 0, 0));
  CTypedValue value;
  const bool read = held.bToTypedValue(&value, 0, call->pContext, nullptr);
  held.Clear(call->pContext);
  const int32_t code = type.nKind() == 8 ? type.Get<int32_t>() : -1;
  SetTruthResult(*call, read && code >= 0 && code <= 0xffff && !IsFailure(value.nConvert(uint16_t(code), 0, nullptr)));
}

const SBuiltinNameRow kNames[] = {
    {kTypeNumber, u"NuméroType", u"TypeNumber"},
    {kValueSize, u"TailleValeur", u"ValueSize"},
    {kValueType, u"TypeValeur", u"ValueType"},
    {kValueConvertible, u"ValeurConvertible", u"ValueConvertible"},
};

const SBuiltinSyntaxRow kSyntaxes[] = {
    {kTypeNumber, "i:*", &TypeNumber},
    {kValueSize, "i:*", &ValueSize},
    {kValueType, "i:*", &ValueType},
    {kValueConvertible, "b:*", &ValueConvertible},
};

}  // namespace

SBuiltinFamily ValueFamily() noexcept { return {kNames, kSyntaxes}; }
