// Assignment of stack entries to variables: the full class's rules by code
// (bSetPropriete), the copy assignment (bAssignCopy) and the reference
// assignment (bAssignReference), and assignment into bare storage.
#include <new>

#include "common/errors/CXError.h"
#include "common/strings/TextOrEmpty.h"
#include "common/values/CTypedValue.h"
#include "vm/variables/storage/FixedStores.h"
#include "vm/variables/storage/StorageTypedValue.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/types/values/Conversion.h"
#include "vm/variables/model/AssignmentRules.h"
#include "vm/variables/model/DataSourceProperties.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/instancevalues/InstanceAssign.h"
#include "vm/variables/instancevalues/InstanceTypedValue.h"
#include "vm/variables/model/ComponentTypeHooks.h"
#include "vm/variables/model/HeldObjects.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// A new object of a component's type holding the value of pSource, one
// count; null when pSource is no component's object, or with the error set.
CInstance* pComponentObjectCopy(CInstance* pSource, const CStackEntry& source, CExecContext* pContext,
                                CXError* pError, bool* pbComponent) noexcept {
  // Without both hooks no object counts as a component's. The flag is needed because null is also
  // the answer when a copy fails: the caller goes on to the ordinary path just when the flag is
  // false.
  const SComponentTypeHooks& hooks = ComponentTypeHooks();
  *pbComponent = hooks.pObjectOf && hooks.pNewInstance && hooks.pObjectOf(pSource);
  if (!*pbComponent) return nullptr;
  CInstance* pCopy = hooks.pNewInstance(pSource->pDescription(), pError);
  // The copy is made from the source's description and then filled by assignment. If that fails,
  // the half-filled object is released here, so the caller has nothing to give back.
  if (pCopy && !bAssignToInstance(pCopy, nullptr, nullptr, source, pContext, pError, 0)) {
    CInstance::Release(pCopy, 0, nullptr, pContext);
    return nullptr;
  }
  return pCopy;
}

// A copy of the instance as a typed value (code 111).
bool bInstanceCopyToValue(CInstance* pInstance, const CStackEntry& source, CTypedValue* pValue,
                          CExecContext* pContext, CXError* pError) noexcept {
  bool bComponent = false;
  CInstance* pCopy = pComponentObjectCopy(pInstance, source, pContext, pError, &bComponent);
  if (!bComponent) return pInstanceToValue(pInstance, pValue, nullptr, pContext, pError);
  // A failed copy makes the whole operation fail. The count from pNewInstance is given back below
  // whether or not the value took the object.
  const bool bDone = pCopy && bStoreInstanceInValue(pCopy, pValue);
  if (pCopy) CInstance::Release(pCopy, 0, nullptr, pContext);
  return bDone;
}

// The variant storage (code 31) holds a whole typed value, possibly at an
// unaligned address: it is worked on in an aligned copy. An object of a
// named type goes in as a copy of its own, as the value of a variable.
bool bAssignVariant(void* pStorage, const CStackEntry& source, CExecContext* pContext, CXError* pError) {
  CHeldTypedValue held(pStorage);
  CTypedValue* pValue = held.pEdit();
  // The old content is dropped first, so a null source needs no case of its own: the value simply
  // stays empty and the assignment succeeds.
  pValue->SetType(kTypeEmpty);
  bool bDone = true;
  // A named type entry without an instance yields null here and is handled below like other
  // sources.
  CInstance* pInstance = source.nKind() == kVtNamedType ? pEntryInstance(source) : nullptr;
  if (pInstance) {
    bDone = bInstanceCopyToValue(pInstance, source, pValue, pContext, pError);
  } else if (!source.bIsNull()) {
    CStackEntry copy;
    copy.Assign(source);  // bToTypedValue copies the value, so no reference is needed
    bDone = copy.bToTypedValue(pValue, 0, nullptr, pError);
    if (!bDone) ReportConversionFailure(pError, source.nCode(), kTypeVariant);
  }
  // Written back after a failure too, since the old value was already dropped in the copy and the
  // storage must not keep stale bytes of it.
  held.StoreTo(pStorage);
  return bDone;
}

// Code 65: the held description takes a copy of every field of the source's.
bool bAssignFont(void* pStorage, const CStackEntry& source, CXError* pError) {
  // Both descriptions must exist, as the fields are copied from one into the other. The pointer in
  // the storage stays the same, so source and target do not share a description.
  auto* pTarget = LoadStorage<CFontDesc*>(pStorage);
  auto* pSource = static_cast<CFontDesc*>(source.pPointer());
  if (source.nKind() != kTypeFont || !pSource || !pTarget) {
    SetVmError(pError, kErrNotAssignableType);
    return false;
  }
  pTarget->CopyFrom(*pSource);
  return true;
}

// Copy and reference assignment refuse what they have no rule for.
bool bRefuseForm(CXError* pError) noexcept {
  SetVmError(pError, kErrReadOnly);
  return false;
}

}  // namespace

// An entry of kind 0 counts as null along with one that reports itself null.
bool bIsNullSource(const CStackEntry& source) noexcept { return source.bIsNull() || source.nKind() == 0; }

// General path for codes without a rule of their own: the source is converted straight into the
// variable's storage.
bool CVariable::bConvertSource(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept {
  // The option is set for a date-time target alone; other targets are converted with 0.
  uint32_t nOptions = nBaseCode() == kTypeDateTime ? kConvKeepDateTime : 0;
  // Types with a fixed store receive pError inside the request, so a failure there gets no
  // conversion error from this function, unlike the path below.
  if (bHasFixedStore(m_type))
    return !IsFailure(nStoreFixedForm({source.pValue(), source.nCode(), nOptions, pContext, pError}, m_pStorage, m_type));
  int r = nConvertIntoStorage(source.pValue(), source.nCode(), m_pStorage, m_type, nOptions);
  if (!IsFailure(r)) return true;
  ReportConversionFailure(pError, source.nCode(), m_type.nCode());
  return false;
}

// The rules of the full class by code; every other code is converted.
bool CVariable::bAssignValue(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                             uint32_t nOptions) noexcept {
  // Bundles what a rule needs, so the rule functions share one signature. It refers to this
  // variable and lives for the length of the call.
  const SAssignment a{*this, source, pContext, pError, nOptions};
  switch (nBaseCode()) {
    case 20: case 134: return bAssignDataSource(a);
    case kTypeDateText: case kTypeTimeText: case kTypeDateTime: case kTypeAnsiDateText: case kTypeAnsiTimeText:
      return bAssignFromAutomationDate(a);
    case kTypeVariant: return bAssignVariant(m_pStorage, source, pContext, pError);
    case kCodeNativeObject: return false;  // refused without an error
    case kVtFixedArray: return bAssignFixedArray(a);
    case kVtObjectDescription: return bAssignObjectDescription(a);
    case kVtStructure: return bAssignStructure(a);
    case kVtClassInstance: return bAssignClassInstance(a);
    case kCodePropertyObjectFirst: case 54: case kCodePropertyObjectLast: case kCodeDataSourceObject:
    case kCodeNativeObjectRef:
      return bAssignHeldObject(a);
    case kCodeCollection: case kCodeCollectionPosition: case kCodeCollectionElement:
      return bAssignCollectionElement(a);
    case kVtDynamicObject: return bAssignProcedureValue(a);
    case kVtArray: return bAssignAssociativeArray(a);
    case kTypeFont: return bAssignFont(m_pStorage, source, pError);
    case kVtAutomation: case kVtAutomationVariant: return bAssignAutomationObject(a, false);
    case kVtNamedType: return bAssignNamedType(a);
    case kVtMemberObject: return bAssignSequence(a);
    case kTypeEnumeration: case kTypeCombination: return bAssignValueSetValue(a);
    case kSlotVariableRef: return bAssignReferencedVariable(a);
    // Plain and reference assignment pass false here; bSetFromVariant passes true to ask for a
    // copy of the array.
    case kVtDynamicArray: return bAssignDynamicArray(a, false);
    case kVtDynamicStructure: return bAssignStructureReference(a);
    case kVtClassReference: return bAssignObjectSlot(a, true);
    case kVtNamedTypeVariant: return bAssignNamedTypeReference(a);
    case kVtAnyClass: return bAssignObjectSlot(a, false);
    default: return bConvertSource(source, pContext, pError);
  }
}

bool CVariable::bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                              uint32_t nOptions) noexcept {
  // The owner is checked before anything else, so neither a property nor the storage is touched
  // once it has been destroyed.
  if (bRefuseDestroyedOwner(*this, pError)) return false;
  // A bound property takes the value instead of the variable. Without this branch, assigning to a
  // property would replace the whole value.
  if (m_nProperty != -1) return bSetProperty(source, pContext, pError);
  return bAssignValue(source, pContext, pError, nOptions);
}

// Makes the same two checks as the full class, then converts directly: the rules by code in
// bAssignValue do not apply here, and the options are ignored.
bool CSimpleVariable::bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                                    uint32_t) noexcept {
  if (bRefuseDestroyedOwner(*this, pError)) return false;
  if (m_nProperty != -1) return bSetProperty(source, pContext, pError);
  return bConvertSource(source, pContext, pError);
}

// Copy assignment: the value is copied where the plain assignment would
// share it; the codes without a copy rule are refused with 1149.
bool CVariable::bSetFromVariant(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept {
  if (bRefuseDestroyedOwner(*this, pError)) return false;
  if (m_nProperty != -1) return bRefuseForm(pError);
  // Several rules are the same functions that plain assignment calls, such as bAssignStructure;
  // kAssignByCopy in the options is what tells them to copy.
  const SAssignment a{*this, source, pContext, pError, kAssignByCopy};
  switch (nBaseCode()) {
    case 20: case 134: {
      CRefString name;
      // The result is not tested; a missing name is passed on as empty text by pszOrEmpty below.
      bGetHeldSourceName(&name);
      IDataSourceService* pService = pDataSourceService();
      if (pService && pService->bAssignToSource(pszOrEmpty(name.pszGet()), source, true, pContext, pError))
        return true;
      // Set just when the service left no error, so a more precise message from it is kept.
      // Without a service this is the error the caller sees.
      if (pError && !pError->bIsError()) SetVmError(pError, kErrNoDescription, name.pszGet());
      return false;
    }
    case kTypeVariant: return bAssignVariant(m_pStorage, source, pContext, pError);
    case kVtStructure: return bAssignStructure(a);
    // References and any-class slots use the rule for instances held by value here, while plain
    // assignment sends them to bAssignObjectSlot.
    case kVtClassInstance: case kVtClassReference: case kVtAnyClass: return bAssignClassInstance(a);
    case kVtArray: return bAssignAssociativeArray(a);
    // Both named type codes are copied alike; in plain assignment the variant form goes to
    // bAssignNamedTypeReference instead.
    case kVtNamedType: case kVtNamedTypeVariant: return bAssignNamedType(a);
    case kVtMemberObject: return bAssignSequence(a);
    case kVtDynamicArray: return bAssignDynamicArray(a, true);
    case kVtDynamicStructure: return bAssignHeldStructure(a);
    default: return bRefuseForm(pError);
  }
}

// Reference assignment: the variable shares the source's object where the
// code allows it (the reference check of the interpreter has passed).
bool CVariable::bSetByReference(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept {
  if (bRefuseDestroyedOwner(*this, pError)) return false;
  if (m_nProperty != -1) return bRefuseForm(pError);
  // The rules shared with plain assignment learn from kAssignTakeOver that the object is to be
  // taken over.
  const SAssignment a{*this, source, pContext, pError, kAssignTakeOver};
  switch (nBaseCode()) {
    case kTypeVariant: return bAssignVariant(m_pStorage, source, pContext, pError);
    // An instance held by value goes through the slot rule too, where plain assignment would use
    // bAssignClassInstance.
    case kVtClassInstance: case kVtClassReference: return bAssignObjectSlot(a, true);
    case kVtAnyClass: return bAssignObjectSlot(a, false);
    case kVtDynamicObject:
      // A procedure value can be shared only with another procedure value; there is no conversion,
      // because both variables end up with the same held object.
      if (source.nKind() != kVtDynamicObject) return bRefuseForm(pError);
      return bShareHeld(a);
    case kVtArray: return bShareAssociativeArray(a);
    case kVtAutomation: case kVtAutomationVariant: return bAssignAutomationObject(a, true);
    case kVtNamedType: case kVtNamedTypeVariant: return bAssignNamedTypeReference(a);
    case kVtMemberObject:
      // Both variables will hold one object, so their descriptions must be equal. The null tests
      // come first because the kind and the comparison are read through these pointers.
      if (source.nKind() != kVtMemberObject || !source.m_type.pDescription() || !m_type.pDescription() ||
          source.m_type.pDescription()->nKind() != m_type.pDescription()->nKind() ||
          !m_type.pDescription()->bEqual(source.m_type.pDescription()))
        return bRefuseForm(pError);
      return bShareHeld(a);
    case kSlotVariableRef: return bAssignReferencedVariable(a);
    case kVtDynamicArray: return bAssignDynamicArray(a, false);
    // Codes without a case here, plain numbers and texts among them, have no object to share and
    // are refused.
    default: return bRefuseForm(pError);
  }
}

// The single place where a stack entry is refused; the copy and reference forms below forward to
// it, so the three answer the same error.
bool CReadOnlyVariable::bSetPropriete(const CStackEntry&, CExecContext*, CXError* pError, uint32_t) noexcept {
  SetVmError(pError, kErrReadOnly);
  return false;
}

bool CReadOnlyVariable::bSetFromVariant(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept {
  return bSetPropriete(source, pContext, pError, 0);
}

bool CReadOnlyVariable::bSetByReference(const CStackEntry& source, CExecContext* pContext,
                                        CXError* pError) noexcept {
  return bSetPropriete(source, pContext, pError, 0);
}

// Sets the error itself, since a typed value is no stack entry that could be passed to
// bSetPropriete.
bool CReadOnlyVariable::bSetTypedValue(const CTypedValue&, CExecContext*, CXError* pError) noexcept {
  SetVmError(pError, kErrReadOnly);
  return false;
}

// Lets bare storage follow the same rules as a variable: a full variable is built over it in a
// local block and assigned to. The storage must already hold a valid value of the type, because
// rules such as the one for fonts read what is there before they write.
bool bAssignToStorage(const CStackEntry& source, void* pStorage, const CValueType& type, void* pOwner,
                      CExecContext* pContext, CXError* pError) noexcept {
  alignas(CEmbeddedFullVariable) uint8_t block[sizeof(CEmbeddedFullVariable)];
  // kVarNotOwned leaves the value with the storage, so it outlives the temporary variable.
  auto* pVariable = new (block) CEmbeddedFullVariable(kVarDefined | kVarNotOwned, type, pStorage, pOwner);
  bool bDone = pVariable->bSetPropriete(source, pContext, pError, 0);
  // Ends the variable without freeing its block, which is local to this function; it runs after a
  // failed assignment as well.
  pVariable->DeleteThis(false);
  return bDone;
}
