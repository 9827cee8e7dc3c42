/*
 * Binds each part number to a function of its own, so that property access can call a part without
 * passing the number. Every function hands its fixed number to one of two helpers, which check the
 * pointers and pass the variable's type and raw storage on to the part code. That code picks the
 * storage form from the type, checks ranges and reports refusals; nothing is converted or cached
 * here.
 */
#include "vm/types/valuetypes/DatePartAccessors.h"

#include "vm/types/valuetypes/DateParts.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

// A null variable or output entry gives false with no error reported.
bool bGetPart(int32_t nProperty, CVariable* pVariable, CStackEntry* pOut, CXError* pError) noexcept {
  if (!pVariable || !pOut) return false;
  return bGetValuePart(nProperty, pVariable->m_type, static_cast<const uint8_t*>(pVariable->m_pStorage), pOut,
                       pError);
}

// The new part comes by pointer and is read only after the null check. The storage is changed in
// place, so the variable holds the new value at once.
bool bSetPart(int32_t nProperty, CVariable* pVariable, const int32_t* pnValue, CXError* pError) noexcept {
  if (!pVariable || !pnValue) return false;
  return bSetValuePart(nProperty, pVariable->m_type, static_cast<uint8_t*>(pVariable->m_pStorage), *pnValue, pError);
}

}  // namespace

bool bGetDatePartYear(CVariable* v, CStackEntry* out, CXError* e) noexcept { return bGetPart(kPartYear, v, out, e); }
bool bGetDatePartMonth(CVariable* v, CStackEntry* out, CXError* e) noexcept { return bGetPart(kPartMonth, v, out, e); }
bool bGetDatePartDay(CVariable* v, CStackEntry* out, CXError* e) noexcept { return bGetPart(kPartDay, v, out, e); }
bool bGetTimePartHour(CVariable* v, CStackEntry* out, CXError* e) noexcept { return bGetPart(kPartHour, v, out, e); }
bool bGetTimePartMinute(CVariable* v, CStackEntry* out, CXError* e) noexcept {
  return bGetPart(kPartMinute, v, out, e);
}
bool bGetTimePartSecond(CVariable* v, CStackEntry* out, CXError* e) noexcept {
  return bGetPart(kPartSecond, v, out, e);
}
bool bGetTimePartMillisecond(CVariable* v, CStackEntry* out, CXError* e) noexcept {
  return bGetPart(kPartMillisecond, v, out, e);
}

bool bSetDatePartYear(CVariable* v, const int32_t* n, CXError* e) noexcept { return bSetPart(kPartYear, v, n, e); }
bool bSetDatePartMonth(CVariable* v, const int32_t* n, CXError* e) noexcept { return bSetPart(kPartMonth, v, n, e); }
bool bSetDatePartDay(CVariable* v, const int32_t* n, CXError* e) noexcept { return bSetPart(kPartDay, v, n, e); }
bool bSetTimePartHour(CVariable* v, const int32_t* n, CXError* e) noexcept { return bSetPart(kPartHour, v, n, e); }
bool bSetTimePartMinute(CVariable* v, const int32_t* n, CXError* e) noexcept { return bSetPart(kPartMinute, v, n, e); }
bool bSetTimePartSecond(CVariable* v, const int32_t* n, CXError* e) noexcept { return bSetPart(kPartSecond, v, n, e); }
bool bSetTimePartMillisecond(CVariable* v, const int32_t* n, CXError* e) noexcept {
  return bSetPart(kPartMillisecond, v, n, e);
}
