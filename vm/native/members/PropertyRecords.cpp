/*
 * Calls property accessors through a record that remembers the last accessor found and the class
 * part it belongs to. The getter and setter entries share bCallByRecord, which takes the current
 * object, looks the accessor up if needed, runs it and releases the object. Each direction has its
 * own remembered part, so a getter found for one class can sit beside a setter found for another.
 */
#include "vm/native/members/PropertyRecords.h"

#include "common/text/NameKey.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/interpreter/service/ServiceClassOperations.h"
#include "vm/types/classes/Instance.h"

namespace {

// The class part an accessor is looked up in: the holder's class view,
// else its instance's class.
const void* pLookupPart(const SObjectHolder& holder) noexcept {
  if (holder.pClassView) return holder.pClassView;
  CInstance* pInstance = pHeldInstance(holder);
  return pInstance ? pInstance->pDescription() : nullptr;
}

bool bFindAccessor(CExecContext* p, const SObjectHolder& holder, const char16_t* pszName, uint32_t nKind,
                   SPropertyMember* pMember, const void** ppFoundFor) noexcept {
  const void* pPart = pLookupPart(holder);
  // The null test matters: a fresh record also has a null part, and without the test an object
  // without a part would match it and run an accessor that was not looked up. Only the last part
  // is kept, so calls on parts A, B, A look up three times.
  if (pPart && pPart == *ppFoundFor) return true;
  CNameKey key;
  key.source = pszName ? pszName : u"";
  // Building the key may throw, and an exception leaving this noexcept function would end the
  // process.
  try {
    UpdateNameKey(key);
  } catch (...) {
    return false;
  }
  // The part is recorded only after a successful lookup, so a failed one is tried again on the
  // next call.
  if (!pFindPropertyMember(holder, key, nKind, 0, pMember, &p->m_clError)) return false;
  *ppFoundFor = pPart;
  return true;
}

using AccessorCall = bool (*)(CExecContext*, const char16_t*, SObjectHolder*, uint32_t, const SPropertyMember&,
                              uint32_t) noexcept;

// nOperands: the slots of the call on top (the setter's value), popped
// when no accessor is found, as the call pops them when it fails.
bool bCallByRecord(CExecContext* p, const char16_t* pszName, uint32_t nKind, SPropertyMember* pMember,
                   const void** ppFoundFor, AccessorCall call, uint32_t nFlags, uint32_t nOperands) noexcept {
  SObjectHolder holder = TakeObjectHolder(p->m_CurrentObject);
  bool bDone = bFindAccessor(p, holder, pszName, nKind, pMember, ppFoundFor);
  if (bDone)
    bDone = call(p, pszName, &holder, 0, *pMember, nFlags);
  else
    p->PopN(nOperands < p->nStackDepth() ? nOperands : p->nStackDepth());
  // Reached whether or not an accessor was found, since the holder was taken out of the context
  // above.
  ReleaseObjectHolder(holder, p);
  return bDone;
}

}  // namespace

bool CallPropertyGetterByRecord(CExecContext* pContext, SPropertyAccessRecord* pRecord, uint32_t nFlags) noexcept {
  return bCallByRecord(pContext, pRecord->pszName, kPropertyReadKind, &pRecord->getter, &pRecord->pGetterFoundFor,
                       bCallPropertyRead, nFlags, 0);
}

// The 1 is the value to assign: if the lookup fails with 5 slots on the stack, 4 remain, as after
// a call.
bool CallPropertySetterByRecord(CExecContext* pContext, SPropertyAccessRecord* pRecord, uint32_t nFlags) noexcept {
  return bCallByRecord(pContext, pRecord->pszName, kPropertyWriteKind, &pRecord->setter, &pRecord->pSetterFoundFor,
                       bCallPropertyWrite, nFlags, 1);
}
