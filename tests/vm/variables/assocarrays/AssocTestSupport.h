#pragma once
// Arrays, keys and stack entries for the associative array tests.
#include <string>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/assocarrays/AssociativeArray.h"
#include "vm/types/values/BindOwnValueOperations.h"

// A usable array (one reference) made the way compiled code does: a
// description, then a clone that is initialised.
inline CAssociativeArray* pMakeArray(uint16_t nElement, uint16_t nKey, uint32_t nOptions = 0, uint32_t nHint = 0) {
  BindOwnValueOperations();
  auto* pDescription = new CAssociativeArray(CValueType(nElement, 0), nKey, nOptions, nHint);
  pDescription->AddRef();
  CAssociativeArray* pArray = pDescription->pClone(-1);
  pDescription->Release();
  if (pArray && !pArray->bInitialise(nullptr)) {
    pArray->Release();
    return nullptr;
  }
  return pArray;
}

inline CTypedValue IntKey(int32_t n) {
  CTypedValue v;
  v.SetInt32(n);
  return v;
}

inline CTypedValue TextKey(const char16_t* p) {
  CTypedValue v;
  v.SetString(p);
  return v;
}

inline CStackEntry IntEntry(int32_t n) {
  CStackEntry e;
  e.SetInt32(n);
  return e;
}

inline CStackEntry TextEntry(const char16_t* p) {
  CRefString s;
  s.nAssignWideZ(p);
  CStackEntry e;
  e.SetString(s);
  return e;
}

// A stack list of items (not owned).
inline CStackEntry ListEntry(CStackEntry* pItems, uint32_t nCount) {
  CStackEntry e;
  e.SetEmpty();
  e.m_type.SetCode(kSlotList);
  e.Put(pItems);
  e.Put(nCount, 4);
  e.m_nOwns = 0;
  return e;
}

// Adds or overwrites key -> value, keys as given (normalised here); the
// value entry is cleared afterwards.
inline bool bPut(CAssociativeArray& array, const CTypedValue& key, CStackEntry value, CExecContext* pContext) {
  CTypedValue normalised(key);
  const bool bDone =
      array.bNormaliseKey(&normalised, nullptr) && array.bSetPair(normalised, key, value, pContext, nullptr);
  value.Clear(pContext);
  return bDone;
}

// The value of a key as a 32-bit integer (-999 when it cannot be read).
inline int32_t nGetInt(CAssociativeArray& array, const CTypedValue& key, CExecContext* pContext) {
  CTypedValue normalised(key);
  CStackEntry out;
  if (!array.bNormaliseKey(&normalised, nullptr) || !array.bGetValue(&out, normalised, pContext, nullptr)) return -999;
  const int32_t n = out.Get<int32_t>();
  out.Clear(pContext);
  return n;
}

// Keys as given, in insertion order.
inline std::u16string KeysInOrder(CAssociativeArray& array) {
  std::u16string keys;
  for (int32_t i = array.nFirst(); i >= 0; i = int32_t(array.pEntry(i)->nOrderNext) - 1) {
    CRefString text;
    array.pEntry(i)->pGivenKey()->nGetRefString(&text);
    if (!keys.empty()) keys += u",";
    keys += text.pszGet();
  }
  return keys;
}
