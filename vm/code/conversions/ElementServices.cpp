/*
 * Gives access to the element services and supplies their default behaviour, used while none are
 * installed. The defaults find no elements and treat the handles they are given as IVariable
 * objects, counted and read through that interface. Static initialization also registers how stack
 * slots holding such handles add and drop references. Those slot functions ask ElementServices()
 * at each call, so they follow whichever services are installed at that moment.
 */
#include "vm/code/conversions/ElementServices.h"

#include <atomic>

#include "vm/types/state/StackEntry.h"
#include "vm/code/conversions/OperandConversions.h"
#include "vm/variables/model/StringObject.h"
#include "vm/types/variablemodel/IVariable.h"

namespace {

// The defaults: no elements; the handles that exist (objects of
// value-object slots, objects of holders) are the machine's variables.
class CDefaultElementServices final : public IElementServices {};
CDefaultElementServices gDefaults;
// Null stands for gDefaults.
std::atomic<IElementServices*> gpServices{nullptr};

// The cast from void* is right only for a pointer that was an IVariable* when it became void*.
// pNewTextObject converts to that base first for this reason.
IVariable* pVariableOf(void* pObject) { return static_cast<IVariable*>(pObject); }

// The slots of one kind of handle, counted through the services' pair.
template <void (IElementServices::*pfnAddRef)(void*) noexcept, void (IElementServices::*pfnRelease)(void*) noexcept>
struct SHandleSlots {
  static void Release(CStackEntry* pEntry, CExecContext*) noexcept {
    // The handle is set to null afterwards, so releasing the same slot again does nothing.
    if (void* p = pEntry->pPointer()) (ElementServices().*pfnRelease)(p);
    pEntry->Put<void*>(nullptr);
  }
  static void AddRef(CStackEntry* pEntry) noexcept {
    if (void* p = pEntry->pPointer()) (ElementServices().*pfnAddRef)(p);
  }
  static constexpr SStackObjectKind kKind = {Release, AddRef, nullptr};
};
using SElementSlots = SHandleSlots<&IElementServices::AddRef, &IElementServices::Release>;
using SObjectSlots = SHandleSlots<&IElementServices::AddRefObject, &IElementServices::ReleaseObject>;
using SMemberSlots = SHandleSlots<&IElementServices::AddRefMember, &IElementServices::ReleaseMember>;

// Ties each slot code to its counting pair: two codes for elements, three for objects and one for
// members. A slot code that holds a handle and is missing here would not be counted by these
// functions.
bool bRegisterElementSlots() {
  for (uint16_t nCode : {kSlotElement, kSlotElementValue}) RegisterStackObjectKind(nCode, &SElementSlots::kKind);
  for (uint16_t nCode : {kSlotValueObjectOf, kSlotValueObjectOfToo, kSlotOwnedValue})
    RegisterStackObjectKind(nCode, &SObjectSlots::kKind);
  RegisterStackObjectKind(kSlotElementMember, &SMemberSlots::kKind);
  return true;
}
// Exists for the call in its initializer, which runs with the static initialization of this unit.
// RegisterStackObjectKind therefore has to work that early.
[[maybe_unused]] const bool gbElementSlotsRegistered = bRegisterElementSlots();

}  // namespace

void IElementServices::AddRef(void* pElement) noexcept {
  if (pElement) pVariableOf(pElement)->AddRef();
}
void IElementServices::Release(void* pElement) noexcept {
  if (pElement) pVariableOf(pElement)->Release();
}
// Objects and members are variables here too, so their pairs forward to the element pair and
// accept null as it does.
void IElementServices::AddRefObject(void* pObject) noexcept { AddRef(pObject); }
void IElementServices::ReleaseObject(void* pObject) noexcept { Release(pObject); }
void IElementServices::AddRefMember(void* pMember) noexcept { AddRef(pMember); }
void IElementServices::ReleaseMember(void* pMember) noexcept { Release(pMember); }
// With these defaults the lookups answer null, so nResolveElementName ends in kNameNotFound for
// any name that is not blank.
void* IElementServices::pFindChild(void*, std::u16string_view) noexcept { return nullptr; }
bool IElementServices::bIsSubElement(void*) noexcept { return false; }
// Kind 0 is none of the kinds bIsTopLevelElement accepts.
int32_t IElementServices::nElementKind(void*) noexcept { return 0; }
void* IElementServices::pFindOpenWindow(CExecContext*, std::u16string_view) noexcept { return nullptr; }
void* IElementServices::pFindFromWindow(CExecContext*, void*, std::u16string_view) noexcept { return nullptr; }
void* IElementServices::pCachedElement(CExecContext*, std::u16string_view) noexcept { return nullptr; }
// Dropping the element is consistent with pCachedElement, which never reports a hit.
void IElementServices::CacheElement(CExecContext*, std::u16string_view, void*) noexcept {}
void* IElementServices::pElementOfValue(const CStackEntry&) noexcept { return nullptr; }
void* IElementServices::pValueObject(void*) noexcept { return nullptr; }
void* IElementServices::pFirstValueObject(void*) noexcept { return nullptr; }
bool IElementServices::bElementText(void*, CRefString*) noexcept { return false; }
void* IElementServices::pElementValue66(void*) noexcept { return nullptr; }
const char16_t* IElementServices::pszElementName(void*) noexcept { return u""; }
void* IElementServices::pElementMember(void*, uint32_t) noexcept { return nullptr; }
void* IElementServices::pElementOfNumber(CExecContext*, int32_t) noexcept { return nullptr; }
uintptr_t IElementServices::nValueOperation(void*) noexcept { return 0; }
void* IElementServices::pDefaultMember(void*, bool*) noexcept { return nullptr; }
int32_t IElementServices::nObjectKind(void* pObject) noexcept {
  return pObject ? pVariableOf(pObject)->nGetKind() : 0;
}
bool IElementServices::bObjectValue(void* pObject, uint16_t, CStackEntry* pOut, CExecContext* pContext,
                                    CXError* pError) noexcept {
  // Emptied first, so a null object leaves an empty entry along with the false answer. The
  // requested code is ignored here.
  pOut->SetEmpty();
  return pObject && pVariableOf(pObject)->bGetPropriete(pOut, pContext, pError, 0);
}
void* IElementServices::pNewOwnedValue(void*) noexcept { return nullptr; }
// Works in two steps: the object's value is read into a local entry, then converted to nType in
// pOut. The local entry is cleared whether or not the conversion succeeded.
bool IElementServices::bConvertObject(void* pObject, uint16_t nType, CStackEntry* pOut, CExecContext* pContext,
                                      CXError* pError) noexcept {
  CStackEntry value{};
  if (!bObjectValue(pObject, kSlotValueObject, &value, pContext, pError)) return false;
  const bool bDone = bConvertSlotToCode(value, pOut, nType, 0, nullptr, pContext, pError);
  value.Clear(pContext);
  return bDone;
}
bool IElementServices::bObjectInterface(void*, const CValueType&, CStackEntry*) noexcept { return false; }
void* IElementServices::pNewTextObject(const CRefString& text, uint16_t nCode) noexcept {
  // The cast to IVariable* comes before the change to void*, because pVariableOf turns the handle
  // back into exactly that type. Another base or the derived type could sit at a different
  // address.
  return static_cast<IVariable*>(CTextValueObject::pCopyOf(text, nCode));
}
void* IElementServices::pInstanceMember(CInstance*, CNamedItemEntry*) noexcept { return nullptr; }
bool IElementServices::bAutomationToInteger(const CStackEntry&, int32_t*) noexcept { return false; }
bool IElementServices::bResolveAutomation(const CStackEntry&, CStackEntry*, CExecContext*, CXError*) noexcept {
  return false;
}
// The handle is lent: no reference is added, so the caller must not release it. A slot of another
// kind, or one holding null, gives null and false.
bool IElementServices::bHolderObject(const CStackEntry& holder, void** ppObject) noexcept {
  *ppObject = holder.nKind() == kSlotVariableRef ? holder.pPointer() : nullptr;
  return *ppObject != nullptr;
}
void* IElementServices::pHolderMember(const CStackEntry&, uint32_t) noexcept { return nullptr; }
void* IElementServices::pProcedureObject(const CStackEntry&) noexcept { return nullptr; }

// The pointer is not owned, so the object must live as long as it is installed; null brings the
// defaults back. Handles still in slots at a switch are released through the new services. The
// release store pairs with the acquire load in ElementServices(), so a thread that sees the
// pointer also sees the object fully built.
void SetElementServices(IElementServices* pServices) noexcept {
  gpServices.store(pServices, std::memory_order_release);
}

IElementServices& ElementServices() noexcept {
  IElementServices* p = gpServices.load(std::memory_order_acquire);
  return p ? *p : gDefaults;
}

// Stores the pointer itself, hence the address and size of the parameter. No AddRef is called
// here: the caller's reference passes to the slot, as in nAdaptToMember, which clears the slot
// beforehand and does not release the member afterwards.
void SetElementSlot(CStackEntry* pSlot, uint16_t nCode, void* pElement) noexcept {
  pSlot->SetRaw(nCode, &pElement, sizeof pElement, 1);
}
