/*
 * Reads, sets and moves one part of a date, time, date-time or duration held in a stack entry, and
 * finds an item property's number by its name. A value should pass through bToPartForm first,
 * because the other routines choose their work by the entry's kind. The two halves of a date-time
 * take a separate path, since they are texts of a date or a time and not integers. The routines
 * change the entry alone; storing it back in the item is left to the caller.
 */
#include "vm/builtins/propertynodes/ItemParts.h"

#include <cstring>
#include <string>

#include "common/component/DatabaseItemFace.h"
#include "common/datetime/DateTime.h"
#include "common/values/TypeCodes.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/dictionary/FoldedName.h"
#include "vm/types/values/Conversion.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/types/values/ValueErrorReports.h"
#include "vm/types/valuetypes/DateParts.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/dateunits/DateUnits.h"

namespace {

// The part's index among the parts (year 0 ... time part 8).
int32_t nPartIndex(int32_t nProperty) noexcept { return nProperty - kItemPartYear; }

bool bIsHalf(int32_t nProperty) noexcept { return nProperty == kItemPartDate || nProperty == kItemPartTime; }

// The date and time parts exist only in date-times.
bool bHalfAvailable(int32_t nProperty, const CStackEntry& value, CXError* pError) noexcept {
  // The halves are reported by index like the other parts: property 80 is part 7 and property 81
  // is part 8.
  if (value.nKind() == kTypeDateTime) return true;
  ReportMemberValueTypeError(pError, nPartIndex(nProperty), CValueType(value.nKind(), 0));
  return false;
}

auto* pStorage(CStackEntry& value) noexcept { return static_cast<uint8_t*>(value.pValue()); }

// The value's storage moved through a local of its form.
template <class T, class Move>
int nMoveAs(CStackEntry& value, Move move) noexcept {
  T local;
  std::memcpy(&local, value.pValue(), sizeof local);
  const int nCode = move(&local);
  // A code of 100 or more skips the copy back, so the entry keeps its old value even if the move
  // had already altered the local. Copying by bytes also asks no alignment of the entry's storage.
  if (nCode < 100) std::memcpy(value.pValue(), &local, sizeof local);
  return nCode;
}

constexpr size_t kLongestName = 32;

struct SItemPropertyName {
  int32_t nProperty;
  const char16_t* pszFrench;
  const char16_t* pszEnglish;
};

// French and English names are both accepted at any time, whatever language the program uses.
constexpr SItemPropertyName kNames[] = {
    {73, u"Année", u"Year"},          {74, u"Mois", u"Month"},          {75, u"Jour", u"Day"},
    {76, u"Heure", u"Hour"},          {77, u"Minute", u"Minute"},       {78, u"Seconde", u"Second"},
    {79, u"Milliseconde", u"Millisecond"}, {80, u"PartieDate", u"DatePart"}, {81, u"PartieHeure", u"TimePart"},
    {kItemPropertyNull, u"Nul", u"Null"},
};

}  // namespace

// The value converted to the code, into `converted`; a failure is reported.
bool bConvertedTo(const CStackEntry& value, uint16_t nCode, CStackEntry* converted, CXError* pError) noexcept {
  // The conversion receives only the address of the bytes, so the target code has to be kept by
  // the caller; bToPartForm attaches it with SetRaw.
  converted->SetEmpty();
  if (!IsFailure(nConvertBetweenTypes(value.pValue(), value.nKind(), converted->pValue(), nCode, 0, nullptr)))
    return true;
  ReportConversionFailure(pError, value.nCode(), nCode);
  return false;
}

bool bToPartForm(CStackEntry& value, uint32_t nStorageKind, CExecContext* pContext, CXError* pError) noexcept {
  uint16_t nCode = 0;
  switch (nStorageKind) {
    case kItemStorageTime: nCode = kTypeTimeText; break;
    case kItemStorageDate: nCode = kTypeDateText; break;
    case kItemStorageDateTime: nCode = kTypeDateTime; break;
    case kItemStorageDuration: nCode = kTypeDuration; break;
    default: return true;
  }
  if (value.nKind() == nCode) return true;
  CStackEntry converted;
  if (!bConvertedTo(value, nCode, &converted, pError)) return false;
  // The old value is cleared only after the conversion has succeeded, so a failure leaves the
  // entry intact.
  value.Clear(pContext);
  // Copies the entry's full storage, which covers each of the four forms whatever its own size.
  value.SetRaw(nCode, converted.pValue(), sizeof converted.m_abValue, 0);
  return true;
}

uint16_t nItemPartCode(int32_t nProperty) noexcept {
  return nProperty == kItemPartDate ? kTypeDateText : nProperty == kItemPartTime ? kTypeTimeText : kTypeInt32;
}

bool bReadItemPart(int32_t nProperty, const CStackEntry& value, CStackEntry* pOut, CXError* pError) noexcept {
  const auto* pBytes = static_cast<const uint8_t*>(value.pValue());
  // The seven integer parts are addressed by index, so the hour, property 76, is asked for as part
  // 3.
  if (!bIsHalf(nProperty))
    return bGetValuePart(nPartIndex(nProperty), CValueType(value.nKind(), 0), pBytes, pOut, pError);
  if (!bHalfAvailable(nProperty, value, pError)) return false;
  GetDateTimeHalf(nProperty == kItemPartDate, pBytes, pOut);
  return true;
}

bool bAssignItemPart(int32_t nProperty, CStackEntry& value, const CStackEntry& source, CXError* pError) noexcept {
  // Checked before the source is converted, so that a half asked of a plain date is reported as
  // such and not as a conversion problem.
  if (bIsHalf(nProperty) && !bHalfAvailable(nProperty, value, pError)) return false;
  const uint16_t nCode = nItemPartCode(nProperty);
  CStackEntry converted;
  if (!bConvertedTo(source, nCode, &converted, pError)) return false;
  if (!bIsHalf(nProperty))
    return bSetValuePart(nPartIndex(nProperty), CValueType(value.nKind(), 0), pStorage(value), converted.Get<int32_t>(),
                         pError);
  // This call has no error parameter, so its refusal is reported here, as a failed conversion of
  // the source to the half's code.
  if (bSetDateTimeHalf(nProperty == kItemPartDate, pStorage(value), converted)) return true;
  ReportConversionFailure(pError, source.nCode(), nCode);
  return false;
}

bool bMoveItemPart(int32_t nProperty, CStackEntry& value, const CTypedValue* pAmount, int64_t nFactor, int* pnCode,
                   CXError* pError) noexcept {
  CStackEntry part;
  part.SetEmpty();
  // The part that is read is not used. The read serves as the check that the value's code has this
  // part, and it sets the error when it does not.
  if (!bReadItemPart(nProperty, value, &part, pError)) return false;
  const int32_t nUnit = nPartIndex(nProperty);
  // The halves are turned into kind 0 and so reach the default branch: moving property 80 or 81 of
  // a date-time gives kUnitNotAccepted. The function still answers true there, so the caller has
  // to look at the code too.
  switch (bIsHalf(nProperty) ? 0 : value.nKind()) {
    case kTypeDateText:
      *pnCode = nMoveAs<char16_t[10]>(value, [&](char16_t (*p)[10]) { return nDateTextAddUnit(*p, nUnit, pAmount, nFactor); });
      break;
    case kTypeTimeText:
      *pnCode = nMoveAs<char16_t[10]>(value, [&](char16_t (*p)[10]) { return nTimeTextAddUnit(*p, nUnit, pAmount, nFactor); });
      break;
    case kTypeDateTime:
      *pnCode = nMoveAs<SDateTime>(value, [&](SDateTime* p) { return nDateTimeAddUnit(p, nUnit, pAmount, nFactor); });
      break;
    case kTypeDuration:
      *pnCode = nMoveAs<int64_t>(value, [&](int64_t* p) { return nDurationAddUnit(p, nUnit, pAmount, nFactor); });
      break;
    default:
      *pnCode = kUnitNotAccepted;
      break;
  }
  return true;
}

int32_t nItemPropertyOfName(const char16_t* pszName) noexcept {
  // No property has a long name; the folding then needs no memory.
  if (!pszName || std::char_traits<char16_t>::length(pszName) > kLongestName) return -1;
  // The first row whose French or English name matches gives the number; the names are compared in
  // folded form.
  for (const SItemPropertyName& name : kNames)
    if (bSameFoldedName(pszName, name.pszFrench) || bSameFoldedName(pszName, name.pszEnglish)) return name.nProperty;
  return -1;
}
