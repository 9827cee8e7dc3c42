#include "controls/objectmodel/language/SharedOperations.h"

#include <string>
#include <string_view>

#include "common/component/NumberedOperation.h"
#include "common/text/TextCompare.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/language/ILanguageObject.h"
#include "controls/objectmodel/language/LanguageObject.h"
#include "controls/objectmodel/values/ValueArithmetic.h"

namespace {

const char16_t kEmpty[] = u"";

// Calculation kinds and the column kinds whose values count only when set.
constexpr uint32_t kCalculationCount = 1;
constexpr uint32_t kCalculationAverage = 2;
constexpr uint32_t kColumnKindNonZero = 5;
constexpr uint32_t kColumnKindPositive = 14;

bool bSameName(std::u16string_view a, std::u16string_view b) {
  return nCompareWideFlags(a.data(), int32_t(a.size()), b.data(), int32_t(b.size()), kCmpIgnoreCase) == 0;
}

bool bIsStringType(uint8_t type) {
  return (type >= kTypeString && type <= 23) || type == kTypeWideChar || type == kTypeOwnWideText || type == 134;
}

bool bIsIntegerType(uint8_t type) { return (type >= kTypeUInt8 && type <= kTypeInt64) || type == kTypeInt32Wide; }

}  // namespace

const char16_t* pwszGetValueUnicode(CTypedValue& value, CTypedValue& work, int32_t codePage) noexcept {
  const char16_t* text = nullptr;
  if (value.nGetTextW(&text) == 0 && text) return text;
  work.Assign(value);
  uint32_t format = uint32_t(codePage);
  if (work.nConvert(kTypeOwnWideText, 0, codePage == -1 ? nullptr : &format) != 0) return kEmpty;
  text = nullptr;
  return work.nGetTextW(&text) == 0 && text ? text : kEmpty;
}

uintptr_t bRunEventHandler(CLanguageObject* object, uint32_t event, uintptr_t fallback) noexcept {
  constexpr uint32_t kHandlerRuns = 271;
  void* handler = object->pGetEventHandler(event, fallback);
  if (!handler) return fallback;
  return CallNumberedOperation<uintptr_t>(handler, kHandlerRuns, object->nUniqueId(), object->nSecondIdentity(),
                                          event & 0xFFFFu, uintptr_t(object->Reserved27(0, 0)));
}

void* pGetOwnerCompanionInterface(ILanguageObject* object) noexcept {
  auto* owner = object ? static_cast<ILanguageObject*>(object->pGetOwnerField()) : nullptr;
  return owner ? owner->pGetCompanionInterface() : nullptr;
}

int32_t nGetValueStorageInt(const CTypedValue* value) noexcept {
  int32_t result = 0;
  if (value) value->nGetInt32(&result);
  return result;
}

std::u16string ElementNumberSuffix(int32_t index) {
  const std::string number = std::to_string(int64_t(index) + 1);
  return u"[" + std::u16string(number.begin(), number.end()) + u"]";
}

bool bNameInList(const char16_t* name, const char16_t* list) noexcept {
  std::u16string_view wanted(name ? name : kEmpty), items(list ? list : kEmpty);
  if (items.find(u',') == std::u16string_view::npos) return bSameName(wanted, items);
  for (size_t from = 0;;) {
    size_t comma = items.find(u',', from);
    if (bSameName(wanted, items.substr(from, comma - from))) return true;
    if (comma == std::u16string_view::npos) return false;
    from = comma + 1;
  }
}

char16_t** pszGetTypeNameText(ILanguageObject* object, char16_t** text) noexcept {
  if (object) object->GetTypeName(text);
  return text;
}

bool bColumnAllowsCalculation(const ColumnCalculation& calculation, uint32_t column) noexcept {
  ICalculationColumn* target = calculation.table ? calculation.table->pColumn(column) : nullptr;
  if (!target) return false;
  if (bIsStringType(target->nValueType()) && !target->bAcceptsCalculation() && calculation.kind != kCalculationCount)
    return false;
  return calculation.kind <= kCalculationAverage && (target->nCalculationMask() & (1u << calculation.kind));
}

bool bValueCounts(const CTypedValue& value, ICalculationColumn* column) noexcept {
  if (value.bIsEmpty() || (value.nType() & kTypeMarkerBits)) return false;
  if (!column) return true;
  int32_t number = 0;
  switch (column->nKind()) {
    case kColumnKindNonZero: return value.nGetInt32(&number) == 0 && number != 0;
    case kColumnKindPositive: return value.nGetInt32(&number) == 0 && number > 0;
    default: return true;
  }
}

int32_t nAccumulate(const CTypedValue& value, CTypedValue& total, CTypedValue& count) noexcept {
  if (!bValueCounts(value)) return kResultOk;
  CTypedValue addend(value);
  if (bIsStringType(value.nLowType()) && !total.bIsEmpty()) {
    int32_t code = addend.nConvert(total.nLowType(), 0, nullptr);
    if (code >= kResultFirstFailure) return code;
  }
  int32_t code = total.bIsEmpty() ? (total.Assign(addend), kResultOk) : nAdd(total, addend);
  if (code >= kResultFirstFailure) return code;
  int32_t counted = 0;
  count.nGetInt32(&counted);
  count.SetInt32(counted + 1);
  return code;
}

void Average(CTypedValue& total, const CTypedValue& count) noexcept {
  int32_t counted = 0;
  if (count.nGetInt32(&counted) != 0 || counted == 0) {
    total.SetType(kTypeEmpty);
    return;
  }
  bool nullOperand = total.bIsNull() || count.bIsNull();
  CTypedValue dividend(total);
  if (bIsIntegerType(dividend.nLowType())) dividend.nConvert(kTypeReal64, 0, nullptr);
  CTypedValue quotient;
  if (dividend.nDivide(count, &quotient) >= kResultFirstFailure) return;
  total.Assign(quotient);
  if (nullOperand) total.SetMarkerBits(kTypeNullBit);
}
