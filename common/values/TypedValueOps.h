#pragma once
#include <cstring>

#include "common/values/CTypedValue.h"

// Shared helpers of the operation tables (not for use outside this folder).
namespace typedvalue {

template <class T>
T Get(const CTypedValue* v) {
  T t;
  std::memcpy(&t, v->m_data, sizeof t);
  return t;
}

template <class T>
void Put(CTypedValue* v, T t) {
  std::memcpy(v->m_data, &t, sizeof t);
}

inline CRefString& Str(CTypedValue* v) { return *reinterpret_cast<CRefString*>(v->m_data); }
inline const CRefString& Str(const CTypedValue* v) { return *reinterpret_cast<const CRefString*>(v->m_data); }

// The operation table installed for a type code (the empty table for codes
// the typed value does not know) and whether the code is kept as it is.
const STypedValueOps* pOpsForCode(uint8_t nLow) noexcept;
extern const STypedValueOps kEmptyOps;

// Resets the storage to the empty kind.
inline void Reset(CTypedValue* v) {
  v->m_pOps = &kEmptyOps;
  v->m_nType = kTypeEmpty;
  std::memset(v->m_data, 0, sizeof v->m_data);
}

// The marker bits of one value carried onto another.
inline void CarryMarkers(const CTypedValue* from, CTypedValue* to) {
  to->m_nType = uint16_t((to->m_nType & ~kTypeMarkerBits) | (from->m_nType & kTypeMarkerBits));
}

}  // namespace typedvalue
