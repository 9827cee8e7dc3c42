// The shared default bodies of the variable objects.
#include "vm/types/variablemodel/VariableObject.h"

#include <cstring>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/variables/model/CurrentObject.h"
#include "vm/variables/model/ElementExternal.h"
#include "vm/variables/model/TempEntry.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/operators/StackOperators.h"
#include "vm/types/state/SingleThreadMode.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/model/ValuePropertyNode.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Slot 28 after slot 40 hands out a new object: applies fn and releases it.
template <class Fn>
bool bOnSubElement(IVariable* pMember, Fn fn) {
  if (!pMember) return false;
  bool bDone = fn(pMember);
  // The result is saved before Release because that call may end the member fn worked on. The
  // count is given back whether fn succeeded or failed, so no caller of this helper releases the
  // member itself.
  pMember->Release();
  return bDone;
}

}  // namespace

uint16_t CVariableObject::nGetType() noexcept { return nGetTypeCode(nullptr); }

// The forms for outside callers pass no error object and no options: such a caller learns only
// that the write succeeded or failed, never why.
bool CVariableObject::bSetProprieteItf(const CStackEntry& source, CExecContext* pContext) noexcept {
  return bSetPropriete(source, pContext, nullptr, 0);
}

bool CVariableObject::bGetProprieteItf(CStackEntry* pOut, CExecContext* pContext) noexcept {
  return bGetPropriete(pOut, pContext, nullptr, 0);
}

void CVariableObject::AddRef() noexcept { nChangeCount(m_nRefs, 1); }

// The decision rests on the value nChangeCount returns, not on a second read of m_nRefs. With a
// count of 2 the first call returns 1 and leaves the object alone; the next gets 0 and ends it.
// The return uses the local nLeft, since no member may be touched after DeleteThis.
int32_t CVariableObject::Release() noexcept {
  int32_t nLeft = nChangeCount(m_nRefs, -1);
  if (nLeft == 0) DeleteThis(true);
  return nLeft;
}

void CVariableObject::GetValueType(CValueType* pOut, CExecContext* pContext) noexcept {
  // What pOut holds is released before it is overwritten, so the caller must pass a constructed
  // type and not raw memory.
  pOut->Release();
  *pOut = CValueType(nGetTypeCode(pContext), 0);
}

// The error object serves the read only: when the value reads but does not convert to text, the
// result is false and pError is left as it was.
bool CVariableObject::GetText(CRefString* pOut, CExecContext* pContext, CXError* pError) noexcept {
  CTempEntry value(pContext);
  if (!bGetPropriete(&value.entry, pContext, pError, 0)) return false;
  return value.entry.nToRefString(pOut, 0) == 0;
}

// The size comes from whatever GetValueType answers, so a class that reports another type there
// changes its size as well. The type filled in belongs to this method, which releases it after
// taking the number.
int32_t CVariableObject::nGetSize(CExecContext* pContext) noexcept {
  CValueType type;
  GetValueType(&type, pContext);
  int32_t nSize = int32_t(type.nStorageSize());
  type.Release();
  return nSize;
}

// Refuses every write. The typed, text and read-modify-write paths of this class all end in
// bSetPropriete, so a class that accepts values gains them together by replacing this one method.
bool CVariableObject::bSetPropriete(const CStackEntry&, CExecContext*, CXError* pError, uint32_t) noexcept {
  SetVmError(pError, kErrReadOnly);
  return false;
}

bool CVariableObject::bSetMember(const CStackEntry& value, const CStackEntry& member, CExecContext* pContext,
                                 CXError* pError) noexcept {
  return bOnSubElement(pGetSubElement(member, pContext, pError),
                       [&](IVariable* p) { return p->bSetPropriete(value, pContext, pError, 0); });
}

// The value is turned into a stack entry and then written as any other. An error left by
// bSetPropriete is kept, since it says more than a conversion failure. That test looks at pError
// as it stands, so an error already there on entry would hide the conversion report.
bool CVariableObject::bSetTypedValue(const CTypedValue& value, CExecContext* pContext, CXError* pError) noexcept {
  CTempEntry entry(pContext);
  if (entry.entry.bFromTypedValue(value) && bSetPropriete(entry.entry, pContext, pError, 0)) return true;
  // A failure that left no error of its own is a conversion failure.
  if (pError && !pError->bIsError()) ReportConversionFailure(pError, value.nLowType(), nGetType());
  return false;
}

// Context and error are both null here, so a bSetPropriete reached this way has to cope with the
// absence of each.
bool CVariableObject::bSetTypedValueNoContext(const CTypedValue& value) noexcept {
  return bSetTypedValue(value, nullptr, nullptr);
}

// Reads the value, applies the operation with the value on the left and the operand on the right,
// then writes the result. With 5 held and an operand of 3, a subtraction gets (5, 3) in that
// order. Nothing is written until the operation has succeeded, so a failed read or operation
// leaves the variable with its old value.
bool CVariableObject::bReadApplyWrite(StackBinaryOp pfnOperation, const CStackEntry& operand,
                                      CExecContext* pContext, CXError* pError) noexcept {
  CTempEntry value(pContext);
  if (!bGetPropriete(&value.entry, pContext, pError, 0)) return false;
  CStackEntry right;
  right.Assign(operand);
  CTempEntry result(pContext);
  if (!pfnOperation(pContext, value.entry, right, &result.entry, pError)) return false;
  return bSetPropriete(result.entry, pContext, pError, 0);
}

bool CVariableObject::bCombine(const CStackEntry& operand, CExecContext* pContext, CXError* pError) noexcept {
  return bReadApplyWrite(bStackEntriesAdd, operand, pContext, pError);
}

// The flags steer only the conversion to a typed value; the read before it is made with options 0.
bool CVariableObject::bGetTypedValue(CTypedValue* pOut, uint32_t nFlags, CExecContext* pContext,
                                     CXError* pError) noexcept {
  CTempEntry value(pContext);
  if (!bGetPropriete(&value.entry, pContext, pError, 0)) return false;
  return value.entry.bToTypedValue(pOut, nFlags, pContext, pError);
}

bool CVariableObject::bGetTypedValueNoContext(CTypedValue* pOut, CXError* pError) noexcept {
  return bGetTypedValue(pOut, 0, nullptr, pError);
}

bool CVariableObject::bSetByReference(const CStackEntry&, CExecContext*, CXError* pError) noexcept {
  SetVmError(pError, kErrReadOnly);
  return false;
}

bool CVariableObject::bSetFromVariant(const CStackEntry&, CExecContext*, CXError* pError) noexcept {
  SetVmError(pError, kErrReadOnly);
  return false;
}

bool CVariableObject::bGetPropriete(CStackEntry*, CExecContext*, CXError* pError, uint32_t) noexcept {
  SetVmError(pError, kErrReadRefused);
  return false;
}

// The member is released before the caller sees pOut, so the entry must not rely on the member
// object itself staying alive.
bool CVariableObject::bGetMember(CStackEntry* pOut, const CStackEntry& member, CExecContext* pContext,
                                 CXError* pError) noexcept {
  return bOnSubElement(pGetSubElement(member, pContext, pError),
                       [&](IVariable* p) { return p->bGetPropriete(pOut, pContext, pError, 0); });
}

bool CVariableObject::bGetReal8(double* pOut) noexcept {
  CTypedValue value;
  if (!bGetTypedValue(&value, 0, nullptr, nullptr) || IsFailure(value.nConvert(kTypeReal64, 0, nullptr)))
    return false;
  // The eight bytes are copied rather than read through a double pointer, which asks nothing of
  // the alignment of pData. On failure pOut is not written.
  std::memcpy(pOut, value.pData(), sizeof *pOut);
  return true;
}

bool CVariableObject::bGetString(CRefString* pOut) noexcept {
  CTypedValue value;
  if (!bGetTypedValue(&value, 0, nullptr, nullptr) || IsFailure(value.nConvert(kTypeString, 0, nullptr)))
    return false;
  return !IsFailure(value.nGetRefString(pOut));
}

bool CVariableObject::bGetTyped28(CRefString* pOut) noexcept {
  CTypedValue value;
  if (!bGetTypedValue(&value, 0, nullptr, nullptr) || IsFailure(value.nConvert(kTypeBuffer, 0, nullptr)))
    return false;
  return !IsFailure(value.nGetRefString(pOut));
}

// Steps a typed copy and writes it back, so the variable changes only when both the step and the
// write succeed. nRefusal is the error of the operator the program used, and it replaces the
// general errors of the read and write paths.
bool CVariableObject::bStepThroughTypedValue(bool bUp, uint32_t nRefusal, CExecContext* pContext,
                                             CXError* pError) noexcept {
  CTypedValue value;
  bool bDone = bGetTypedValue(&value, 0, pContext, pError);
  if (bDone) {
    int r = bUp ? value.pOps()->nIncrement(&value) : value.pOps()->nDecrement(&value);
    // A type that cannot be stepped, or a step that fails, ends here before the write, and the
    // variable keeps its value.
    if (IsFailure(r)) {
      SetVmError(pError, nRefusal, 768u);
      return false;
    }
    bDone = bSetTypedValue(value, pContext, pError);
  }
  // Only the two general refusals are renamed. Incrementing a read-only variable fails in
  // bSetTypedValue with kErrReadOnly, and the program sees kErrCompoundAdd; a conversion failure
  // reported there stays as it is.
  if (!bDone && pError && (uint32_t(pError->nCode) == kErrReadOnly || uint32_t(pError->nCode) == kErrReadRefused))
    SetVmError(pError, nRefusal, 768u);
  return bDone;
}

bool CVariableObject::bIncrement(CExecContext* pContext, CXError* pError) noexcept {
  return bStepThroughTypedValue(true, kErrCompoundAdd, pContext, pError);
}

bool CVariableObject::bDecrement(CExecContext* pContext, CXError* pError) noexcept {
  return bStepThroughTypedValue(false, kErrCompoundSubtract, pContext, pError);
}

bool CVariableObject::bAddAssign(const CStackEntry& operand, CExecContext* pContext, CXError* pError) noexcept {
  return bReadApplyWrite(bStackEntriesAdd, operand, pContext, pError);
}

bool CVariableObject::bSubtractAssign(const CStackEntry& operand, CExecContext* pContext, CXError* pError) noexcept {
  return bReadApplyWrite(bStackEntriesSubtract, operand, pContext, pError);
}

IVariable* CVariableObject::pGetProperty(int32_t nProperty, CXError* pError) noexcept {
  // An object designates one property at most: a property of a property is
  // reached through a node over this object.
  if (bIsProperty()) return CValuePropertyNode::pNew(this, nProperty);
  // The property number is bound to the duplicate, so this object goes on designating the value.
  // When binding fails, the Release gives back the reference pDuplicate returned and the error
  // from bBindProperty stays in pError.
  IVariable* pNew = pDuplicate();
  if (pNew && !pNew->bBindProperty(nProperty, pError)) {
    pNew->Release();
    return nullptr;
  }
  return pNew;
}

IVariable* CVariableObject::pGetMemberByDescriptor(const void*, CExecContext*, CXError* pError) noexcept {
  SetVmError(pError, kErrReadRefused);
  return nullptr;
}

bool CVariableObject::bBindProperty(int32_t, CXError* pError) noexcept {
  SetVmError(pError, kErrNoPropertyBinding);
  return false;
}

// The meaning of the untyped arguments depends on nKind. Kind 2 uses pDesignation and ignores pA;
// kind 4 wraps the wide text in pA in a stack entry and looks it up as a sub-element; other kinds
// pass pA on as a plain name. pB is the context in each case. Lookup errors are dropped, and null
// is the only sign of failure.
IVariable* CVariableObject::pGetMemberBy(const void* pDesignation, int32_t nKind, void* pA, void* pB) noexcept {
  auto* pContext = static_cast<CExecContext*>(pB);
  if (nKind == 2) return pGetMemberByDescriptor(pDesignation, pContext, nullptr);
  if (nKind == 4) {
    CStackEntry name;
    name.SetEmpty();
    CRefString text;
    if (text.nAssignWideZ(static_cast<const char16_t*>(pA)) != 0) return nullptr;
    name.SetString(text);
    IVariable* pMember = pGetSubElement(name, pContext, nullptr);
    // The entry is cleared only after the lookup, which still reads the name from it.
    name.Clear(pContext);
    return pMember;
  }
  return pFindMember(static_cast<const char16_t*>(pA), pContext, nullptr);
}

IVariable* CVariableObject::pGetSubElement(const CStackEntry&, CExecContext*, CXError* pError) noexcept {
  SetVmError(pError, kErrReadRefused);
  return nullptr;
}

IVariable* CVariableObject::pFindMember(const char16_t*, CExecContext*, CXError* pError) noexcept {
  SetVmError(pError, kErrReadRefused);
  return nullptr;
}

// Hands back the same object with one more reference, so a change made through the duplicate shows
// in the original. A class whose bBindProperty succeeds therefore needs a real copy here;
// otherwise pGetProperty would turn the original itself into a property.
IVariable* CVariableObject::pDuplicate() noexcept {
  AddRef();
  return this;
}

// The return value says that the question was answered, not that the value is null. A value that
// cannot be read counts as not null: the result is true with *pOut false, and the read error is
// dropped.
bool CVariableObject::bIsNull(bool* pOut, CExecContext* pContext, CXError*) noexcept {
  CTempEntry value(pContext);
  *pOut = bGetPropriete(&value.entry, pContext, nullptr, 0) && value.entry.bIsNull();
  return true;
}

bool CVariableObject::bSetBytes(const void*, uint32_t, const char16_t* pszFormat, CXError* pError) noexcept {
  ReportByteAccessRefused(pError, pszFormat);
  return false;
}

bool CVariableObject::bGetBytes(const void**, uint32_t*, const char16_t* pszFormat, CXError* pError) noexcept {
  ReportByteAccessRefused(pError, pszFormat);
  return false;
}

bool CVariableObject::bSetBufferEx(const void*, uint32_t, CXError* pError) noexcept {
  ReportByteAccessRefused(pError, nullptr);
  return false;
}

bool CVariableObject::bGetBufferEx(const void**, uint32_t*, CXError* pError) noexcept {
  ReportByteAccessRefused(pError, nullptr);
  return false;
}

int32_t CVariableObject::nGetObjectState(void** ppObject, CExecContext*) noexcept {
  *ppObject = nullptr;
  return 0;
}

// The text only illustrates the message, so a failure to obtain it is ignored and the refusal is
// reported all the same.
void ReportResetRefused(IVariable& value, CExecContext* pContext, CXError* pError) noexcept {
  CRefString text;
  value.GetText(&text, pContext, nullptr);
  SetVmError(pError, kErrResetRefused, text.pszGet());
}

bool CVariableObject::bReset(uint32_t, CExecContext* pContext, CXError* pError) noexcept {
  ReportResetRefused(*this, pContext, pError);
  return false;
}

// Succeeds with 0 as the answer, so a caller has to look at *pOut and not only at the result.
bool CVariableObject::bQuery80(void*, uintptr_t* pOut, CXError*) noexcept {
  *pOut = 0;
  return true;
}

bool CVariableObject::bVisit(IVariableVisitor* pVisitor, void* pArgument) noexcept {
  return pVisitor && pVisitor->bVisitValue(pszGetName(), this, pArgument);
}

namespace {

// The value itself, dereferenced to its plain form.
bool bReadPlainValue(IVariable* pVariable, CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept {
  if (!pVariable->bGetPropriete(pOut, pContext, pError, 0)) return false;
  // Here nonzero means success, unlike nToRefString in GetText, where 0 does.
  return pOut->nDereference(0, pContext, pError) != 0;
}

}  // namespace

// The entry is made empty before the read so that the ownership test after a failure sees a
// defined state, even if the read never touched it. Only that failure path clears the entry here.
bool CVariableObject::bToCurrentObject(SObjectHolder* pOut, CExecContext* pContext, CXError* pError) noexcept {
  CStackEntry value{};
  value.SetEmpty();
  if (!bReadPlainValue(this, &value, pContext, pError)) {
    if (value.m_nOwns) value.Clear(pContext);
    return false;
  }
  return bEntryToObjectHolder(value, pOut, pContext, pError);
}

// The element at the indexes fills the holder, then goes.
bool CVariableObject::bIndexToCurrentObject(SObjectHolder* pOut, const CStackEntry& indexes, CExecContext* pContext,
                                            CXError* pError) noexcept {
  return bOnSubElement(pGetSubElement(indexes, pContext, pError),
                       [&](IVariable* p) { return bVariableToObjectHolder(p, pOut, pContext, pError); });
}

// The text is written as a string entry, which leaves its conversion to the variable's type to
// bSetPropriete. The numeric argument is ignored.
bool CVariableObject::bSetFromText(const CRefString& text, uint32_t, CExecContext* pContext,
                                   CXError* pError) noexcept {
  CTempEntry entry(pContext);
  entry.entry.SetString(text);
  return bSetPropriete(entry.entry, pContext, pError, 0);
}

void CVariableObject::DescribeNextChild(int32_t* pnIndex, void*) noexcept { *pnIndex = -1; }

IElementExternal* CVariableObject::pNewExternal(CExecContext* pContext) noexcept {
  return IElementExternal::pCreate(this, pContext, false);
}
