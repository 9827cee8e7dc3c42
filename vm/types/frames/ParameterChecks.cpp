// The type checks that decide how an argument is bound to a parameter: a
// value given to a parameter of a type, and a caller's variable bound by
// reference.
#include <atomic>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/frames/ArgumentInspection.h"
#include "vm/types/frames/ProcFrame.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/types/variablemodel/StorageValues.h"

namespace {

// Both checks mask type codes with 0xfeff, which clears this bit, so a code is treated the same
// with and without it.
constexpr uint16_t kNullBit = 0x0100;
// Option of bCheckArgumentType: a text argument names an enumeration or
// combination value.
constexpr uint32_t kCheckTextNamesValue = 0x4;
// Option: arrays of other element types are taken by value.
constexpr uint32_t kCheckByValueOnElementType = 0x100;

bool bIsTextCode(uint16_t n) { return (n >= 16 && n <= 23) || n == 81 || n == 110 || n == 134; }
// The narrow and wide sets do not overlap and together make up bIsTextCode. Binding by reference
// relies on the split, since it allows no change of character width.
bool bIsNarrowTextCode(uint16_t n) { return (n >= 17 && n <= 19) || (n >= 21 && n <= 23) || n == 134; }
bool bIsWideTextCode(uint16_t n) { return n == 16 || n == 20 || n == 81 || n == 110; }

bool bSameDescription(const CValueType& a, const CValueType& b) {
  IValueTypeDescription* pA = a.pDescription();
  IValueTypeDescription* pB = b.pDescription();
  // Two missing descriptions count as the same, one missing does not.
  return pA == pB || (pA && pB && pA->bEqual(pB));
}

// Class descriptions seen through the types and values of classes.
const CMemberScope* pClassOf(const CValueType& type) { return static_cast<CMemberScope*>(type.pDescription()); }
// The class of the instance actually held, which can be more derived than the declared one; null
// when the entry holds no instance.
const CMemberScope* pInstanceClass(const CStackEntry& argument) {
  CInstance* pInstance = pEntryInstance(argument);
  return pInstance ? pInstance->pDescription() : nullptr;
}
// Answers false when either class is missing. bOfClass tests for the same class separately.
bool bDerives(const CMemberScope* pClass, const CMemberScope* pBase) {
  return pClass && pBase && pClass->nInheritanceDepth(pBase) > 0;
}
// An instance of a class is one of each of its bases: the class a type
// names, or one derived from it.
bool bOfClass(const CMemberScope* pClass, const CValueType& type) {
  return pClass && (bSameDescriptionName(const_cast<CMemberScope*>(pClass), type.pDescription()) ||
                    bDerives(pClass, pClassOf(type)));
}

// The member-object description of 113 values: the same kind of container
// whose description accepts the other's.
bool bSameMemberObjects(const CValueType& type, const CValueType& other) {
  IValueTypeDescription* pMine = type.pDescription();
  IValueTypeDescription* pTheirs = other.pDescription();
  // A value without a description fits any declared type, while a declared type without one fits
  // just such values.
  if (!pTheirs) return true;
  return pMine && pMine->nKind() == pTheirs->nKind() && pMine->bEqual(pTheirs);
}

// Null until a table is installed. The release store pairs with the acquire loads, so a thread
// that sees the pointer also sees the filled table. Just the pointer is kept, so the table must
// outlive its use.
std::atomic<const SArgumentInspection*> gpInspection{nullptr};

bool bArrayFits(const CValueType& type, const void* pArray, uint32_t nOptions, bool* pbByValue, CXError* pError) {
  const SArgumentInspection* pInspection = gpInspection.load(std::memory_order_acquire);
  return !pInspection || pInspection->bArrayFits(type, pArray, nOptions & kCheckByValueOnElementType, pbByValue,
                                                 pError);
}

IValueTypeDescription* pReferencedStructure(const void* pReference) {
  const SArgumentInspection* pInspection = gpInspection.load(std::memory_order_acquire);
  return pInspection && pReference ? pInspection->pReferencedStructure(pReference) : nullptr;
}

// Whether a structure (code 36, of that description) or a structure
// reference (4132, designating pReference) is of the structure T names.
bool bStructureFits(const CValueType& type, uint16_t nCode, IValueTypeDescription* pDescription,
                    const void* pReference) {
  if (nCode == kVtStructure) return bSameDescriptionName(pDescription, type.pDescription());
  // A null reference designates no structure yet and fits any declared one.
  if (nCode == kVtDynamicStructure)
    return !pReference || bSameDescriptionName(pReferencedStructure(pReference), type.pDescription());
  return false;
}

// Without an installed table no text names a value, so the text is refused.
bool bNameToValue(const CValueType& type, CStackEntry* pArgument) {
  const SArgumentInspection* pInspection = gpInspection.load(std::memory_order_acquire);
  return pInspection && pInspection->bTextToValueSetValue(type, pArgument);
}

// Answers of the rules below beside pass and refuse: an error of their own.
enum class ECheck { kRefused, kPassed, kReported };
// Does not yield kReported, so a failed rule ends in the general conversion error of
// bCheckArgumentType.
ECheck Check(bool b) { return b ? ECheck::kPassed : ECheck::kRefused; }

// Chooses the rule by the declared type and then looks at the argument's kind. *pbByValue is set
// to true in places but not reset here, and the class reference rule reads it, so the caller must
// give it a value first.
ECheck CheckArgument(const CValueType& type, CStackEntry* pArgument, uint32_t nOptions, bool* pbByValue,
                     CXError* pError) {
  const CStackEntry& a = *pArgument;
  const uint16_t nT = type.nCode() & 0xfeff;
  const uint16_t nA = a.nKind();
  switch (nT) {
    case kTypeVariant:
      return Check(bIsSimpleCode(nA));
    case kVtStructure: case kVtDynamicStructure:
      // Tests the full code, so 36 and 292 (36 with the null bit) take a value array, while the
      // dynamic structure 4132 goes on to the comparison below.
      if (nA == kTypeValueArray && (type.nCode() == kVtStructure || type.nCode() == (kVtStructure | kNullBit))) {
        *pbByValue = true;
        return ECheck::kPassed;
      }
      return Check(bStructureFits(type, nA, a.m_type.pDescription(), a.pPointer()));
    case kVtClassInstance:
      if (nA == kTypeValueArray || nA == kSlotList) {
        *pbByValue = true;
        return ECheck::kPassed;
      }
      // A parameter that names no class takes an instance of any; one
      // that names a class, an instance of it or of a class derived from it.
      return Check(nA == kVtClassInstance && (!type.pDescription() || bOfClass(pInstanceClass(a), type)));
    case kVtDynamicObject:
      return Check(nA == kVtDynamicObject || nA == 19 || nA == 16);
    case kVtArray:
      // No argument passes by this rule. A variable of the type can still be bound through
      // nCheckReferenceBinding.
      SetVmError(pError, kErrArrayParameter);
      return ECheck::kReported;
    case kTypeFont: case kSlotVariableRef:
      return Check(nA == nT);
    case kCodeNativeObjectRef:
      return Check(nA == kCodeNativeObject || nA == kCodeNativeObjectRef);
    case kVtAutomationVariant:
      return Check(nA == kVtAutomation);
    case kVtNamedObjectVariant:
      return Check(nA == kVtNamedObject);
    case kVtAnyClass:
      return Check(nA == kVtClassInstance);
    case kVtNamedType: case kVtNamedTypeVariant:
      return Check(nA == kVtNamedType && type.pObject() == a.m_type.pObject());
    case kVtMemberObject:
      // An entry that holds no object has nothing to compare and passes.
      return Check(nA == kVtMemberObject && (!a.pGetCopyOnWriteObject() || bSameMemberObjects(type, a.m_type)));
    case kTypeEnumeration: case kTypeCombination:
      if (nA == nT) return ECheck::kPassed;
      // An integer passes for a combination but not for an enumeration.
      if (nA == kTypeInt32 && nT == kTypeCombination) return ECheck::kPassed;
      // The call gets the argument itself and may replace the text by the value it names.
      if ((nOptions & kCheckTextNamesValue) && bIsTextCode(nA)) return Check(bNameToValue(type, pArgument));
      return ECheck::kRefused;
    case kVtDynamicArray:
      if (nA == kTypeValueArray || nA == kSlotList) {
        *pbByValue = true;
        return ECheck::kPassed;
      }
      if (nA != kVtDynamicArray) return ECheck::kRefused;
      // A null array has no element type or dimensions to compare.
      if (!a.pPointer()) return ECheck::kPassed;
      // A refusal counts as reported because bArrayFits sets its own error, which the general one
      // would overwrite.
      return bArrayFits(type, a.pPointer(), nOptions, pbByValue, pError) ? ECheck::kPassed : ECheck::kReported;
    case kVtClassReference:
      if (nA != kVtClassInstance) return ECheck::kRefused;
      // The declared class of the argument decides first, and an argument that declares none
      // passes.
      if (!a.m_type.pDescription() || bDerives(pClassOf(a.m_type), pClassOf(type))) return ECheck::kPassed;
      // The class of the held instance counts just when the caller came in with *pbByValue already
      // true.
      return Check(*pbByValue && bDerives(pInstanceClass(a), pClassOf(type)));
    default:
      // Other types need the same code. Simple types accept one another here, whether or not the
      // particular value can be converted.
      if (!bIsSimpleCode(nT)) return Check(nA == nT);
      return Check(bIsSimpleCode(nA) || nA == kTypeEnumeration || nA == kTypeCombination);
  }
}

}  // namespace

// By the code's low byte.
bool bIsSimpleCode(uint16_t nCode) noexcept {
  // The high byte is ignored: 0x0110 gives 16 and is simple, while 4132 (0x1024) gives 36 and is
  // not.
  const uint16_t n = nCode & 0xff;
  return (n >= 1 && n <= 31) || n == 73 || n == 81 || n == 110 || n == 128 || n == 129 || n == 134;
}

void SetArgumentInspection(const SArgumentInspection* pInspection) noexcept {
  // Storing null takes the table away again, and the checks go back to their answers without one.
  gpInspection.store(pInspection, std::memory_order_release);
}

const SArgumentInspection* pArgumentInspection() noexcept { return gpInspection.load(std::memory_order_acquire); }

bool bCheckArgumentType(const CValueType& type, CStackEntry* pArgument, uint32_t nOptions, bool* pbByValue,
                        CXError* pError) noexcept {
  switch (CheckArgument(type, pArgument, nOptions, pbByValue, pError)) {
    case ECheck::kPassed: return true;
    case ECheck::kReported: return false;
    // A plain refusal has set no error yet, so the general one is made here from the argument's
    // kind and the wanted code.
    default:
      ReportConversionFailure(pError, pArgument->nKind(), type.nCode() & 0xfeff);
      return false;
  }
}

// Answers 0 to bind the variable itself, 1 to refuse it and 2 when the parameter needs a copy
// instead. Cases that set bBind share the conversion error at the end; the others return their
// answer directly.
int nCheckReferenceBinding(const CValueType& type, CVariable& variable, CExecContext* pContext,
                           CXError* pError) noexcept {
  const uint16_t nT = type.nCode() & 0xfeff;
  const uint16_t nV = variable.nGetTypeCode(pContext) & 0xfeff;
  // Accepted before any rule on types is applied.
  if (variable.nKind() == 29) return 0;
  // Only class types hold a class description.
  const bool bClassType = nT == kVtClassInstance || nT == kVtClassReference;
  const CMemberScope* pDeclared = bClassType ? pClassOf(type) : nullptr;
  const CMemberScope* pHeldClass = nullptr;
  // The storage is read as an object slot just for types that use one. The held instance's class
  // goes before the variable's declared class, because a variable of a base class may hold a
  // derived instance.
  if (bIsObjectSlotType(variable.m_type)) {
    CInstance* pInstance = CObjectSlot(variable.m_pStorage).pInstance();
    pHeldClass = pInstance ? pInstance->pDescription() : pClassOf(variable.m_type);
  }
  bool bBind;
  switch (nT) {
    case 8: case 14:
      // These two codes bind to each other in both directions.
      bBind = nV == 8 || nV == 14;
      break;
    case kVtStructure: case kVtDynamicStructure:
      // The storage holds a reference pointer just for a dynamic structure; for other codes it
      // must not be read as one.
      bBind = bStructureFits(type, nV, variable.m_type.pDescription(),
                             nV == kVtDynamicStructure ? LoadStorage<const void*>(variable.m_pStorage) : nullptr);
      break;
    // A kVtAnyClass variable binds while no class is known for it, or when that class is the
    // declared description object itself; a derived class does not pass that way.
    case kVtClassInstance:
      // A parameter that names no class takes the instance of any.
      bBind = ((nV == kVtClassInstance || nV == kVtClassReference) && (!pDeclared || bOfClass(pHeldClass, type))) ||
              (nV == kVtAnyClass && (!pHeldClass || pHeldClass == pDeclared));
      break;
    case kVtDynamicObject:
      // A variable of another type is not an error here but calls for a copy.
      return nV == kVtDynamicObject ? 0 : 2;
    case kVtArray:
      // A variable without an element description fits any array parameter.
      if (nV == kVtArray && (!variable.m_type.pDescription() || bSameDescription(type, variable.m_type))) return 0;
      SetVmError(pError, kErrArrayElementTypes);
      return 1;
    case kVtMemberObject:
      if (nV == kVtMemberObject && bSameMemberObjects(type, variable.m_type)) return 0;
      SetVmError(pError, kErrArrayElementTypes);
      return 1;
    case kTypeAnsiDateText: case kTypeAnsiTimeText:
      if (nV == nT) return 0;
      // A wide date or time is copied into the 8-bit form the callee wants.
      if (nV == (nT == kTypeAnsiDateText ? kTypeDateText : kTypeTimeText)) return 2;
      // Other types, including the opposite one of date and time, end in the conversion error
      // below.
      bBind = false;
      break;
    case kSlotVariableRef:
      return variable.bIsVariableRef() ? 0 : 1;
    case kVtDynamicArray: {
      if (nV != kVtDynamicArray) return 1;
      const void* pArray = LoadStorage<const void*>(variable.m_pStorage);
      bool bByValue = false;
      // With no options a different element type is an error instead of a switch to by value, so
      // bByValue is not looked at afterwards.
      return !pArray || bArrayFits(type, pArray, 0, &bByValue, pError) ? 0 : 1;
    }
    case kVtClassReference:
      if (nV == kTypeVariant) {
        CTypedValue value;
        // A variant binds when it converts, with an answer below 100, to a value that is not
        // empty.
        return variable.nConvertToTypedValue(&value, pContext, nullptr) < 100 && !value.bIsEmpty() ? 0 : 1;
      }
      // Asks for derivation alone, without the test for the same class that bOfClass makes.
      // Without a declared class bDerives answers false.
      bBind = ((nV == kVtClassInstance || nV == kVtClassReference) && bDerives(pHeldClass, pDeclared)) ||
              (nV == kVtAnyClass && (!pHeldClass || bDerives(pHeldClass, pDeclared)));
      break;
    case kVtAutomationVariant:
      bBind = nV == kVtAutomation;
      break;
    case kVtNamedObjectVariant:
      bBind = nV == kVtNamedObject;
      break;
    case kVtAnyClass:
      bBind = nV == kVtClassInstance;
      break;
    case kVtNamedType: case kVtNamedTypeVariant:
      bBind = nV == kVtNamedType && type.pObject() == variable.m_type.pObject();
      break;
    default:
      // Stricter than the check by value, since the callee works on the caller's own storage:
      // among codes that get here, 16 and 20 bind to each other, but 16 and 19 do not.
      bBind = nV == nT || (bIsNarrowTextCode(nT) && bIsNarrowTextCode(nV)) ||
              (bIsWideTextCode(nT) && bIsWideTextCode(nV));
      break;
  }
  if (bBind) return 0;
  // The variable's code comes first and the wanted one second, in the same order as in
  // bCheckArgumentType.
  ReportConversionFailure(pError, nV, nT);
  return 1;
}
