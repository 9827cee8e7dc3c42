/*
 * Gives a concrete variable class a ready answer for the slots of IVariable, so that it writes
 * just those where it differs. The inline defaults return fixed answers, while the others do their
 * work through further virtual slots of the same object, so overriding a primitive also changes
 * the operations built on it. The state added here is one reference count. A second base class
 * does the same for IElement, adds no state and leaves lifetime to the class that derives from it.
 */
#pragma once
// CVariableObject: the common header of every variable object (the IVariable
// table and the reference count, 1 at construction) and the shared default
// bodies. The defaults build every operation on the two primitives, slot 18
// (bSetPropriete) and slot 27 (bGetPropriete): member operations go through
// the sub-element of slot 40, read-modify-write operations read into a
// temporary stack entry and write it back, conversions read and convert.
// A class derives from it, overrides what its kind does differently and
// always gives nGetKind and DeleteThis.
#include <atomic>
#include <cstdint>

#include "vm/types/variablemodel/IVariable.h"

class CVariableObject : public IVariable {
 public:
  // The reference count belongs to one object at one address and must not be copied. Declaring
  // these also suppresses the implicit moves, so a second variable has to come from pDuplicate or
  // a constructor of the concrete class.
  CVariableObject(const CVariableObject&) = delete;
  CVariableObject& operator=(const CVariableObject&) = delete;

  // The overrides stand in slot order with nGetType at 1, so a slot number can be found by
  // counting: 18 is bSetPropriete, 40 pGetSubElement, 77 bReset. The real table layout follows
  // IVariable, not this order.
  uint16_t nGetType() noexcept override;
  const CValueType* pGetValueTypeRecord() noexcept override { return nullptr; }
  uint32_t nGetFlags() noexcept override { return 0; }
  int32_t nReserved4() noexcept override { return 0; }
  bool bSetProprieteItf(const CStackEntry& source, CExecContext* pContext) noexcept override;
  bool bGetProprieteItf(CStackEntry* pOut, CExecContext* pContext) noexcept override;
  int32_t nReserved7() noexcept override { return 1; }
  int32_t nReserved8() noexcept override { return 0; }
  void AddRef() noexcept override;
  int32_t Release() noexcept override;
  bool bRefuseChange(CXError*) noexcept override { return false; }
  void GetValueType(CValueType* pOut, CExecContext* pContext) noexcept override;
  uint16_t nGetTypeCode(CExecContext*) noexcept override { return 0; }
  bool GetText(CRefString* pOut, CExecContext* pContext, CXError* pError) noexcept override;
  int32_t nGetSize(CExecContext* pContext) noexcept override;
  void* pGetData() noexcept override { return nullptr; }
  int32_t nGetAccessKind() noexcept override { return 0; }
  // Inherited operations reach the value through this method and bGetPropriete. The two must
  // agree: a value that was read, altered and written back has to be one that this method accepts.
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                     uint32_t nFlags) noexcept override;
  bool bSetMember(const CStackEntry& value, const CStackEntry& member, CExecContext* pContext,
                  CXError* pError) noexcept override;
  bool bSetTypedValue(const CTypedValue& value, CExecContext* pContext, CXError* pError) noexcept override;
  bool bSetTypedValueNoContext(const CTypedValue& value) noexcept override;
  bool bCombine(const CStackEntry& operand, CExecContext* pContext, CXError* pError) noexcept override;
  bool bGetTypedValue(CTypedValue* pOut, uint32_t nFlags, CExecContext* pContext, CXError* pError) noexcept override;
  bool bGetTypedValueNoContext(CTypedValue* pOut, CXError* pError) noexcept override;
  bool bSetByReference(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept override;
  bool bSetFromVariant(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept override;
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override;
  bool bGetMember(CStackEntry* pOut, const CStackEntry& member, CExecContext* pContext,
                  CXError* pError) noexcept override;
  bool bGetReal8(double* pOut) noexcept override;
  bool bGetString(CRefString* pOut) noexcept override;
  // The default steps share bStepThroughTypedValue, where bUp gives the direction. Errors 1149
  // (read-only) and 1150 (read refused) are replaced there by one refusal id, so the user learns
  // that the step was refused, not which half of it.
  bool bIncrement(CExecContext* pContext, CXError* pError) noexcept override;
  bool bDecrement(CExecContext* pContext, CXError* pError) noexcept override;
  bool bAddAssign(const CStackEntry& operand, CExecContext* pContext, CXError* pError) noexcept override;
  bool bSubtractAssign(const CStackEntry& operand, CExecContext* pContext, CXError* pError) noexcept override;
  IVariable* pGetProperty(int32_t nProperty, CXError* pError) noexcept override;
  IVariable* pGetMemberByDescriptor(const void* pDescriptor, CExecContext* pContext, CXError* pError) noexcept override;
  bool bBindProperty(int32_t nProperty, CXError* pError) noexcept override;
  // Hands back the same object with no AddRef, so the caller gains no reference to release.
  // SetFlag10 and AppendFullName do likewise.
  IVariable* UnbindProperty() noexcept override { return this; }
  IVariable* pGetMemberBy(const void* pDesignation, int32_t nKind, void* pA, void* pB) noexcept override;
  // The default bSetMember and bGetMember go through here, so overriding this one method redirects
  // both.
  IVariable* pGetSubElement(const CStackEntry& member, CExecContext* pContext, CXError* pError) noexcept override;
  IVariable* pFindMember(const char16_t* pszName, CExecContext* pContext, CXError* pError) noexcept override;
  int32_t nQuery42() noexcept override { return 0; }
  bool bIsVariableRef() noexcept override { return false; }
  void* pGetArrayObject() noexcept override { return nullptr; }
  void* pGetAssocArrayObject() noexcept override { return nullptr; }
  void* pGetSequenceObject() noexcept override { return nullptr; }
  // The output pointer is left as it was, unlike in bGetElementObject, so the caller must check
  // the result before using it.
  bool bGetDataAddress(void**) noexcept override { return false; }
  const char16_t* pszGetName() noexcept override { return u""; }
  uint32_t nReferencedWord() noexcept override { return 0; }
  int32_t nCheckReferenced(uint32_t*, void*, CXError*) noexcept override { return 0; }
  bool bIsProperty() noexcept override { return false; }
  IVariable* pDuplicate() noexcept override;
  void* pGetHeldObject() noexcept override { return nullptr; }
  bool bIsNull(bool* pOut, CExecContext* pContext, CXError* pError) noexcept override;
  bool bFlag4() noexcept override { return false; }
  CExecContext* pGetExecutionContextOf() noexcept override { return nullptr; }
  bool bHasFlags() noexcept override { return true; }
  bool bGetTyped28(CRefString* pOut) noexcept override;
  bool bFreeValue(CExecContext*, CXError*) noexcept override { return true; }
  // Stores nothing, so bHasFlag10 still answers false afterwards; a class that keeps the flag must
  // override both.
  IVariable* SetFlag10() noexcept override { return this; }
  bool bHasFlag10() noexcept override { return false; }
  IVariable* AppendFullName(CRefString*, void*) noexcept override { return this; }
  intptr_t nParentOperationA(void*, void*) noexcept override { return 0; }
  intptr_t nParentOperationB(void*, void*) noexcept override { return 0; }
  // This and bReadValue fail without setting an error or touching the outputs, so false is all the
  // caller gets.
  bool bWriteValue(CRefString*, uint32_t, CExecContext*, CXError*, int32_t*) noexcept override { return false; }
  bool bReadValue(const CRefString&, uint32_t, CExecContext*, CXError*, int32_t*) noexcept override { return false; }
  bool bSetBytes(const void* pBytes, uint32_t nLength, const char16_t* pszFormat, CXError* pError) noexcept override;
  bool bGetBytes(const void** ppBytes, uint32_t* pnLength, const char16_t* pszFormat, CXError* pError) noexcept override;
  bool bSetBufferEx(const void* pBytes, uint32_t nLength, CXError* pError) noexcept override;
  bool bGetBufferEx(const void** ppBytes, uint32_t* pnLength, CXError* pError) noexcept override;
  int32_t nGetObjectState(void** ppObject, CExecContext* pContext) noexcept override;
  CInstance* pGetObject() noexcept override { return nullptr; }
  int32_t nAssignList(const CStackEntry&, CExecContext*, CXError*) noexcept override { return 0; }
  void* pGetObjectRef(CExecContext*, void*) noexcept override { return nullptr; }
  const char16_t* pszGetName2() noexcept override { return u""; }
  int32_t nQuery76() noexcept override { return 0; }
  bool bReset(uint32_t nMode, CExecContext* pContext, CXError* pError) noexcept override;
  bool bArrayOperation(void*, CRefString*, CExecContext*, CXError*) noexcept override { return false; }
  // Clears the output even though it fails, so the caller is left with null and not a stale
  // pointer. ppObject itself must not be null.
  bool bGetElementObject(void** ppObject) noexcept override {
    *ppObject = nullptr;
    return false;
  }
  bool bQuery80(void* pArgument, uintptr_t* pOut, CXError* pError) noexcept override;
  void* pCreateForEachIterator(const void*, CExecContext*, CXError*) noexcept override { return nullptr; }
  void* pGetObjectInterface(CExecContext*, void*) noexcept override { return nullptr; }
  bool bVisit(IVariableVisitor* pVisitor, void* pArgument) noexcept override;
  bool bToCurrentObject(SObjectHolder* pOut, CExecContext* pContext, CXError* pError) noexcept override;
  bool bIndexToCurrentObject(SObjectHolder* pOut, const CStackEntry& indexes, CExecContext* pContext,
                             CXError* pError) noexcept override;
  // Deriving from CElementDefaults as well does not make the element reachable from here: the
  // class must also override this to return its IElement side. The way back is piGetVariable, null
  // by default too.
  IElement* pGetElement() noexcept override { return nullptr; }
  void* pGetAutomationProxy() noexcept override { return nullptr; }
  int32_t nQueryTypeRegistry() noexcept override { return 0; }
  void* pQuery89(void*, void*, CXError*) noexcept override { return nullptr; }
  int32_t nReserved90() noexcept override { return -1; }
  // Classes that keep an external interface give 91 (CExternalSlot).
  IElementExternal* pGetExternal(CExecContext*) noexcept override { return nullptr; }
  IElementExternal* pNewExternal(CExecContext* pContext) noexcept override;
  bool DescribeForDebugger(void*, CExecContext*, CXError*) noexcept override { return false; }
  bool bSetFromText(const CRefString& text, uint32_t nFlags, CExecContext* pContext, CXError* pError) noexcept override;
  // The void pointer carries the address of the CVariableObject part. In a class with several
  // bases this can differ from the address of the whole object, so cast it back to
  // CVariableObject* before any other conversion.
  void* pQuery95(void*) noexcept override { return this; }
  void DescribeNextChild(int32_t* pnIndex, void*) noexcept override;

  // The relaxed load orders no other memory, and the count may change right after it, so the
  // number must not decide whether to destroy or reuse the object.
  int32_t nRefCount() const noexcept { return m_nRefs.load(std::memory_order_relaxed); }

 protected:
  CVariableObject() noexcept = default;
  // Protected, so outside code cannot delete through a CVariableObject pointer. Destruction
  // belongs to the concrete class's DeleteThis, which knows the full type and its members.
  ~CVariableObject() = default;

  // The read-modify-write step of slots 22, 33 and 34: read, apply, write back.
  using StackBinaryOp = int (*)(CExecContext*, CStackEntry&, CStackEntry&, CStackEntry*, CXError*) noexcept;
  // Slots 22, 33 and 34 are bCombine, bAddAssign and bSubtractAssign. With 5 stored and an operand
  // of 3, an addition reads 5 into the temporary entry, computes 8 and writes 8 back.
  bool bReadApplyWrite(StackBinaryOp pfnOperation, const CStackEntry& operand, CExecContext* pContext,
                       CXError* pError) noexcept;
  // The default increment and decrement: through a typed value, with 1149
  // and 1150 reported as nRefusal (parameter 768).
  bool bStepThroughTypedValue(bool bUp, uint32_t nRefusal, CExecContext* pContext, CXError* pError) noexcept;

  // Starts at 1 because the creator already holds a reference and owes one Release without a prior
  // AddRef. A second holder's AddRef makes it 2, so two Releases are then due. Being atomic
  // protects the count alone, not the variable's value.
  std::atomic<int32_t> m_nRefs{1};
};

// The default refusal of slot 77 (which resets the value where a class
// offers it): error 1162 with the value's text.
void ReportResetRefused(IVariable& value, CExecContext* pContext, CXError* pError) noexcept;

// Default bodies of IElement for classes that offer it; the class gives the
// whole object's AddRef, Release, value element and element kind.
class CElementDefaults : public IElement {
 public:
  int32_t nElementQuery3() noexcept override { return 1; }
  // Returns the IElement side of the object with no AddRef, so the pointer is good only while
  // someone holds a reference.
  IElement* pElementSelf4() noexcept override { return this; }
  IElement* pElementSelf5() noexcept override { return this; }
  // Null is the default for the untyped queries down to pQuery58; a class overrides those it can
  // answer, and callers must test the pointer.
  void* pQuery7() noexcept override { return nullptr; }
  void* pQuery8() noexcept override { return nullptr; }
  void* pQuery9() noexcept override { return nullptr; }
  void* pQuery10() noexcept override { return nullptr; }
  void* pQuery11() noexcept override { return nullptr; }
  void* pQuery12() noexcept override { return nullptr; }
  void* pQuery13() noexcept override { return nullptr; }
  void* pQuery14() noexcept override { return nullptr; }
  void* pQuery15() noexcept override { return nullptr; }
  void* pQuery16() noexcept override { return nullptr; }
  void* pQuery17() noexcept override { return nullptr; }
  void* pQuery18() noexcept override { return nullptr; }
  void* pQuery19() noexcept override { return nullptr; }
  void* pQuery20() noexcept override { return nullptr; }
  IVariable* piGetVariable() noexcept override { return nullptr; }
  void* pQuery22() noexcept override { return nullptr; }
  void* pQuery23() noexcept override { return nullptr; }
  void* pQuery24() noexcept override { return nullptr; }
  int32_t nQuery25() noexcept override { return 24; }
  // Answers false without looking at the argument, even when it is this same element, so a class
  // whose elements are compared must override it.
  bool bIsSame(IElement*) noexcept override { return false; }
  void* pQuery27() noexcept override { return nullptr; }
  void* pQuery28() noexcept override { return nullptr; }
  void* pQuery29() noexcept override { return nullptr; }
  void* pQuery30() noexcept override { return nullptr; }
  void* pQuery31() noexcept override { return nullptr; }
  void* pQuery32() noexcept override { return nullptr; }
  void* pQuery33() noexcept override { return nullptr; }
  void* pQuery34() noexcept override { return nullptr; }
  void* pQuery35() noexcept override { return nullptr; }
  void* pQuery36() noexcept override { return nullptr; }
  void* pQuery37() noexcept override { return nullptr; }
  void* pQuery38() noexcept override { return nullptr; }
  void* pQuery39() noexcept override { return nullptr; }
  void* pQuery40() noexcept override { return nullptr; }
  void* pQuery41() noexcept override { return nullptr; }
  void* pQuery42() noexcept override { return nullptr; }
  void* pQuery43() noexcept override { return nullptr; }
  void* pQuery44() noexcept override { return nullptr; }
  void* pQuery45() noexcept override { return nullptr; }
  void* pQuery46() noexcept override { return nullptr; }
  void* pQuery47() noexcept override { return nullptr; }
  void* pQuery48() noexcept override { return nullptr; }
  void* pQuery49() noexcept override { return nullptr; }
  void* pQuery50() noexcept override { return nullptr; }
  void* pQuery51() noexcept override { return nullptr; }
  void* pQuery52() noexcept override { return nullptr; }
  void* pQuery53() noexcept override { return nullptr; }
  void* pQuery54() noexcept override { return nullptr; }
  void* pQuery55() noexcept override { return nullptr; }
  void* pQuery56() noexcept override { return nullptr; }
  void* pQuery57() noexcept override { return nullptr; }
  void* pQuery58() noexcept override { return nullptr; }

 protected:
  // Protected like that of CVariableObject: lifetime is run by the AddRef and Release of the
  // concrete class. Where an object offers both interfaces, they must move one shared count, or
  // one side could destroy the object while the other is still held.
  ~CElementDefaults() = default;
};
