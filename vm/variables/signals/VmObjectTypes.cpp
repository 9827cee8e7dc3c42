/*
 * Ties the machine's built-in types to their descriptor, index, creator and static record through
 * one table. Registration enters the descriptors in the dictionary; the queries take a value type,
 * get its component type and search the same table by key, so index, creator and type check come
 * from one row. A value type that matches no row gives -1, null or false.
 */
#include "vm/variables/signals/VmObjectTypes.h"

#include "vm/types/componenttypes/ComponentObjects.h"
#include "vm/types/dictionary/LanguageDictionary.h"
#include "vm/variables/instancevalues/VariantMember.h"
#include "vm/variables/nativefunctions/NativeFunction.h"
#include "vm/variables/signals/Signal.h"
#include "vm/variables/signals/VmComObject.h"
#include "vm/variables/signals/VmFrameSettings.h"
#include "vm/variables/signals/VmGuid.h"

namespace {

// The conversion to the base keeps null as null, so a failed creation passes straight through to
// the caller.
IObjectBase* pHandOut(CVmTypeInstance* pInstance) noexcept { return pInstance; }

IObjectBase* pCreateApi(const int32_t*) noexcept { return pHandOut(CApiDescription::pCreate()); }
IObjectBase* pCreateApiParameter(const int32_t*) noexcept { return pHandOut(CApiParameter::pCreate()); }
IObjectBase* pCreateComObjectInstance(const int32_t*) noexcept { return pHandOut(CComObjectInstance::pCreate()); }
IObjectBase* pCreateFrameSettings(const int32_t*) noexcept { return pHandOut(CFrameSettings::pCreate()); }
IObjectBase* pCreateGuid(const int32_t*) noexcept { return pHandOut(CGuidInstance::pCreate()); }

// An empty member: an unnamed node without value or children.
IObjectBase* pCreateVariantMember(const int32_t*) noexcept {
  CVariantMember* pNode = CVariantMember::pNewRoot();
  return pNode ? pNode->pObject() : nullptr;
}

// A signal created without an argument starts closed.
bool bClosed(const int32_t* pnArgument) noexcept { return !pnArgument || *pnArgument != 0; }

// Through bClosed, a missing argument or 5 gives a closed signal, and an argument of 0 one whose
// event starts signalled.
IObjectBase* pCreateAutomaticSignal(const int32_t* pnArgument) noexcept {
  return pHandOut(CSignalInstance::pCreateAutomatic(bClosed(pnArgument)));
}

IObjectBase* pCreateManualSignal(const int32_t* pnArgument) noexcept {
  return pHandOut(CSignalInstance::pCreateManual(bClosed(pnArgument)));
}

struct SVmObjectType {
  const char16_t* pszDescriptor;
  int32_t nTypeIndex;  // in component 0, the virtual machine
  PFN_CreateVmObject pfnCreate;
  const void* pStaticType;  // of its objects; null for the tree nodes
};

// The index stands twice in a row and both must agree: registration passes only the descriptor,
// while lookups build their key from nTypeIndex. The indexes have gaps (4 is followed by 9), so a
// row's position is not its type index.
constexpr SVmObjectType kTypes[] = {
    {u"+:000:0:VM:Cadre", 0, pCreateFrameSettings, &kFrameSettingsType},
    {u"+:000:1:VM:COMObjet", 1, pCreateComObjectInstance, &kComObjectType},
    {u"+:000:2:VM:GUID", 2, pCreateGuid, &kGuidType},
    {u"+:000:3:VM:API", 3, pCreateApi, &kApiDescriptionType},
    {u"+:000:4:VM:APIParamètre", 4, pCreateApiParameter, &kApiParameterType},
    {u"+:000:9:VM:MembreVariant", 9, pCreateVariantMember, nullptr},
    {u"+:000:11:VM:SignalAutomatique", 11, pCreateAutomaticSignal, &kAutomaticSignalType},
    {u"+:000:12:VM:SignalManuel", 12, pCreateManualSignal, &kManualSignalType},
};

}  // namespace

bool bRegisterVmObjectTypes(CLanguageDictionary& dictionary) noexcept {
  // Stops at the first failure; types entered before it stay in the dictionary.
  for (const SVmObjectType& type : kTypes)
    if (!dictionary.pFindOrCreateType(type.pszDescriptor)) return false;
  return true;
}

namespace {

// By key: a type first met by its key alone has no component number.
const SVmObjectType* pKnownType(const CValueType& type) noexcept {
  const CComponentType* pType = pComponentTypeOf(type);
  if (!pType) return nullptr;
  for (const SVmObjectType& known : kTypes)
    if (pType->key == TypeKey(0, known.nTypeIndex)) return &known;
  return nullptr;
}

}  // namespace

int32_t nVmObjectTypeIndex(const CValueType& type) noexcept {
  const SVmObjectType* pKnown = pKnownType(type);
  return pKnown ? pKnown->nTypeIndex : -1;
}

PFN_CreateVmObject pVmObjectCreator(const CValueType& type) noexcept {
  const SVmObjectType* pKnown = pKnownType(type);
  return pKnown ? pKnown->pfnCreate : nullptr;
}

bool bIsVmObjectOfType(const CValueType& type, IObjectBase* pObject) noexcept {
  const SVmObjectType* pKnown = pObject ? pKnownType(type) : nullptr;
  // Records are compared by address, so another record with the same name does not match. The
  // MembreVariant row has no record, so that type answers false for every object.
  return pKnown && pKnown->pStaticType && pObject->pGetStaticTypeInfo() == pKnown->pStaticType;
}

IObjectBase* pCreateVmObject(const CValueType& type, const int32_t* pnArgument) noexcept {
  PFN_CreateVmObject pfnCreate = pVmObjectCreator(type);
  // Only the two signal creators look at pnArgument; the others ignore it.
  return pfnCreate ? pfnCreate(pnArgument) : nullptr;
}
