// The objects a slot stands for: the instance of an instance reference,
// the object of a copy-on-write value, the object of an element reference
// (a value object answers each itself), and whether a slot fits a declared
// type.
#include "vm/types/state/StackEntry.h"

#include "vm/code/conversions/ElementServices.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/IVariable.h"

namespace {

constexpr uint16_t kNullBit = 0x0100;

// Declared codes that a slot holding the null value also fits.
bool bNullFits(uint16_t nDeclared) noexcept {
  switch (nDeclared) {
    case kVtClassInstance: case kVtAutomation: case kVtNamedType: case kVtNamedObject: case kVtDynamicArray:
      return true;
    default:
      return false;
  }
}

}  // namespace

CInstance* CStackEntry::pGetInstance() const noexcept {
  if (IVariable* pObject = pValueObjectOrNull()) return pObject->pGetObject();
  return nKind() == kSlotInstanceReference ? Get<CInstance*>() : nullptr;
}

void* CStackEntry::pGetCopyOnWriteObject() const noexcept {
  if (IVariable* pObject = pValueObjectOrNull()) return pObject->pGetSequenceObject();
  const uint16_t nCode = this->nCode();
  return nCode == kVtMemberObject || nCode == (kVtMemberObject | kNullBit) ? pPointer() : nullptr;
}

bool CStackEntry::bGetElementObject(void** ppObject) const noexcept {
  *ppObject = nullptr;
  if (IVariable* pObject = pValueObjectOrNull()) return pObject->bGetElementObject(ppObject);
  if (nKind() == kSlotVariableRef) {
    IElementServices& services = ElementServices();
    void* pObject = nullptr;
    if (!services.bHolderObject(*this, &pObject) || !pObject) return false;
    services.AddRef(pObject);
    *ppObject = pObject;
    return true;
  }
  return bIsNull();
}

bool CStackEntry::bMatchesType(const CValueType& declared) const noexcept {
  const uint16_t nDeclared = declared.nCode() & 0xfeff;
  if (nKind() != nDeclared) return bIsNull() && bNullFits(nDeclared);
  // Plain copies of the types, both without the null bit (no reference).
  CValueType mine = m_type;
  CValueType theirs = declared;
  mine.SetCode(nDeclared);
  theirs.SetCode(nDeclared);
  if (nDeclared == kVtDynamicStructure) return theirs.bCompatible(mine);
  return mine.bEqual(theirs);
}
