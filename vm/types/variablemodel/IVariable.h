#pragma once
// The interfaces every variable object of the virtual machine begins with.
// IVariable is the operation table through which the interpreter, the
// built-in functions, the components and the serialisers read, assign,
// convert, name and destroy any run-time value object without knowing its
// class. Functions are declared in table order and there is no virtual
// destructor (slot 97 is the deleting destructor), so the vtable order is
// the slot order. Every operation is noexcept.
//
// Value operations answer true on success; on failure they fill the error
// object when one is given (null: failures are silent).
#include <cstdint>

class CExecContext;
class CInstance;
class CRefString;
class CTypedValue;
class CValueType;
class CXError;
class IElement;
class IElementExternal;
class IVariable;
class IVariableProxy;
struct CStackEntry;
struct SObjectHolder;

// Kind numbers (slot 0) of the classes of this library that others test for.
enum : int32_t {
  kVariableKindPlain = 1,         // the plain variable family
  kVariableKindSequence = 15,     // associative arrays, queues, stacks, lists
  kVariableKindArray = 20,
  kVariableKindRange = 21,
  kVariableKindMemberRef = 22,    // collection member reference
  kVariableKindStructRef = 24,
  kVariableKindOwnCode = 31,      // the variable family's variant with its own type code
  kVariableKindSlotMember = 34,   // a member of the object a stack slot holds
};

// Element kinds (IElement slot 6).
enum : int32_t {
  kElementKindInstance = 5,  // class instances and variant member nodes
  kElementKindVariable = 6,
  kElementKindStructRef = 8,
  kElementKindMemberRef = 12,
};

class CArray;
class CClassDescription;
class CCollectionMemberRef;
class CVariantMember;

// Answers of the visitor's slots 1-14.
enum : int32_t {
  kVisitorFailed = 0,      // stop with failure (the error is set)
  kVisitorDone = 1,        // handled (a serializer: the root is stored)
  kVisitorNotHandled = 2,  // the caller falls back: a node's children are visited, a value is told to slot 0
  kVisitorStop = 3,        // stop (a serializer: error)
};

// What IVariable::bVisit (slot 83) and the walks of variant member trees
// hand a value to (the serialisers' type visitor). Each kind of value goes
// to its own slot; slot 0 takes any value with its name, and every other
// slot answers "not handled" unless the visitor takes that kind itself, so
// a visitor that only reads values implements slot 0 alone.
class IVariableVisitor {
 public:
  virtual bool bVisitValue(const char16_t* pszName, IVariable* pValue, void* pArgument) noexcept = 0;  // 0
  // 1: an object node of a variant member tree; 2 asks for its children.
  virtual int32_t nEnterNode(CVariantMember&) noexcept { return kVisitorNotHandled; }
  // 2: 0 stop with failure, 1 skip the child, 2 visit it, other stop.
  virtual int32_t nFilterChild(CVariantMember&) noexcept { return kVisitorNotHandled; }
  virtual int32_t nVisitArray(CArray&, void*) noexcept { return kVisitorNotHandled; }                    // 3
  // 4: a database record element held in a variant member tree.
  virtual int32_t nVisitRecord(IElement&) noexcept { return kVisitorNotHandled; }
  virtual int32_t nVisitMemberRef(CCollectionMemberRef&, void*) noexcept { return kVisitorNotHandled; }  // 5
  virtual int32_t nVisitQueue(IVariable&, void*) noexcept { return kVisitorNotHandled; }                 // 6
  virtual int32_t nVisitStack(IVariable&, void*) noexcept { return kVisitorNotHandled; }                 // 7
  // 8: another object that carries its own serialisable form (a list).
  virtual int32_t nVisitOwnForm(IVariable&, void*) noexcept { return kVisitorNotHandled; }
  virtual int32_t nReserved9() noexcept { return kVisitorNotHandled; }
  virtual int32_t nReserved10() noexcept { return kVisitorNotHandled; }
  // 11: the instance of a class reference (code 37).
  virtual int32_t nVisitClassInstance(CInstance&, CClassDescription&, void*) noexcept { return kVisitorNotHandled; }
  // 12: a usable instance of any class but the value-wrapping one.
  virtual int32_t nVisitInstance(CInstance&, CClassDescription&, void*) noexcept { return kVisitorNotHandled; }
  // 13: an instance of the value-wrapping class: 1 done, 2 visit the
  // wrapped value as a plain value, 3 skip.
  virtual int32_t nVisitWrapped(CInstance&, CClassDescription&, void*) noexcept { return kVisitorNotHandled; }
  // 14: a structure reference (code 4132).
  virtual int32_t nVisitStructRef(IVariable&, void*) noexcept { return kVisitorNotHandled; }

 protected:
  ~IVariableVisitor() = default;
};

class IVariable {
 public:
  virtual int32_t nGetKind() noexcept = 0;                                                     // 0
  virtual uint16_t nGetType() noexcept = 0;                                                    // 1
  virtual const CValueType* pGetValueTypeRecord() noexcept = 0;                                // 2
  virtual uint32_t nGetFlags() noexcept = 0;                                                   // 3
  virtual int32_t nReserved4() noexcept = 0;                                                   // 4
  virtual bool bSetProprieteItf(const CStackEntry& source, CExecContext* pContext) noexcept = 0;  // 5
  virtual bool bGetProprieteItf(CStackEntry* pOut, CExecContext* pContext) noexcept = 0;       // 6
  virtual int32_t nReserved7() noexcept = 0;                                                   // 7
  virtual int32_t nReserved8() noexcept = 0;                                                   // 8
  virtual void AddRef() noexcept = 0;                                                          // 9
  // Answers the remaining count; at 0 the object is destroyed (slot 97).
  virtual int32_t Release() noexcept = 0;                                                      // 10
  // True (error filled) when the object may not be changed.
  virtual bool bRefuseChange(CXError* pError) noexcept = 0;                                    // 11
  virtual void GetValueType(CValueType* pOut, CExecContext* pContext) noexcept = 0;            // 12
  virtual uint16_t nGetTypeCode(CExecContext* pContext) noexcept = 0;                          // 13
  virtual bool GetText(CRefString* pOut, CExecContext* pContext, CXError* pError) noexcept = 0;  // 14
  virtual int32_t nGetSize(CExecContext* pContext) noexcept = 0;                               // 15
  virtual void* pGetData() noexcept = 0;                                                       // 16
  // Where the object's properties go: 1 to the data source or object it
  // holds, 2 to its value; other families answer their own number.
  virtual int32_t nGetAccessKind() noexcept = 0;                                               // 17
  virtual bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                             uint32_t nFlags) noexcept = 0;                                    // 18
  virtual bool bSetMember(const CStackEntry& value, const CStackEntry& member, CExecContext* pContext,
                          CXError* pError) noexcept = 0;                                       // 19
  virtual bool bSetTypedValue(const CTypedValue& value, CExecContext* pContext, CXError* pError) noexcept = 0;  // 20
  virtual bool bSetTypedValueNoContext(const CTypedValue& value) noexcept = 0;                 // 21
  virtual bool bCombine(const CStackEntry& operand, CExecContext* pContext, CXError* pError) noexcept = 0;  // 22
  virtual bool bGetTypedValue(CTypedValue* pOut, uint32_t nFlags, CExecContext* pContext,
                              CXError* pError) noexcept = 0;                                   // 23
  virtual bool bGetTypedValueNoContext(CTypedValue* pOut, CXError* pError) noexcept = 0;       // 24
  virtual bool bSetByReference(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept = 0;  // 25
  virtual bool bSetFromVariant(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept = 0;  // 26
  virtual bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError,
                             uint32_t nFlags) noexcept = 0;                                    // 27
  virtual bool bGetMember(CStackEntry* pOut, const CStackEntry& member, CExecContext* pContext,
                          CXError* pError) noexcept = 0;                                       // 28
  virtual bool bGetReal8(double* pOut) noexcept = 0;                                           // 29
  virtual bool bGetString(CRefString* pOut) noexcept = 0;                                      // 30
  virtual bool bIncrement(CExecContext* pContext, CXError* pError) noexcept = 0;               // 31
  virtual bool bDecrement(CExecContext* pContext, CXError* pError) noexcept = 0;               // 32
  virtual bool bAddAssign(const CStackEntry& operand, CExecContext* pContext, CXError* pError) noexcept = 0;  // 33
  virtual bool bSubtractAssign(const CStackEntry& operand, CExecContext* pContext, CXError* pError) noexcept = 0;  // 34
  // A new object (count 1) designating a property of this one; null on failure.
  virtual IVariable* pGetProperty(int32_t nProperty, CXError* pError) noexcept = 0;            // 35
  virtual IVariable* pGetMemberByDescriptor(const void* pDescriptor, CExecContext* pContext,
                                            CXError* pError) noexcept = 0;                     // 36
  virtual bool bBindProperty(int32_t nProperty, CXError* pError) noexcept = 0;                 // 37
  virtual IVariable* UnbindProperty() noexcept = 0;                                            // 38
  // Kind 2: by descriptor (slot 36); 4: by name (a is the name); other
  // kinds: slot 41.
  virtual IVariable* pGetMemberBy(const void* pDesignation, int32_t nKind, void* pA, void* pB) noexcept = 0;  // 39
  virtual IVariable* pGetSubElement(const CStackEntry& member, CExecContext* pContext, CXError* pError) noexcept = 0;  // 40
  virtual IVariable* pFindMember(const char16_t* pszName, CExecContext* pContext, CXError* pError) noexcept = 0;  // 41
  virtual int32_t nQuery42() noexcept = 0;                                                     // 42
  virtual bool bIsVariableRef() noexcept = 0;                                                  // 43
  virtual void* pGetArrayObject() noexcept = 0;                                                // 44
  virtual void* pGetAssocArrayObject() noexcept = 0;                                           // 45
  virtual void* pGetSequenceObject() noexcept = 0;                                             // 46
  virtual bool bGetDataAddress(void** ppOut) noexcept = 0;                                     // 47
  // Never null: the empty string when the object has no name.
  virtual const char16_t* pszGetName() noexcept = 0;                                           // 48
  virtual uint32_t nReferencedWord() noexcept = 0;                                             // 49
  virtual int32_t nCheckReferenced(uint32_t* pOut, void* pUnused, CXError* pError) noexcept = 0;  // 50
  virtual bool bIsProperty() noexcept = 0;                                                     // 51
  virtual IVariable* pDuplicate() noexcept = 0;                                                // 52
  virtual void* pGetHeldObject() noexcept = 0;                                                 // 53
  virtual bool bIsNull(bool* pOut, CExecContext* pContext, CXError* pError) noexcept = 0;      // 54
  virtual bool bFlag4() noexcept = 0;                                                          // 55
  // The context the object works in: its owner's, else the current one.
  virtual CExecContext* pGetExecutionContextOf() noexcept = 0;                                 // 56
  virtual bool bHasFlags() noexcept = 0;                                                       // 57
  virtual bool bGetTyped28(CRefString* pOut) noexcept = 0;                                     // 58
  virtual bool bFreeValue(CExecContext* pContext, CXError* pError) noexcept = 0;               // 59
  virtual IVariable* SetFlag10() noexcept = 0;                                                 // 60
  virtual bool bHasFlag10() noexcept = 0;                                                      // 61
  virtual IVariable* AppendFullName(CRefString* pOut, void* pArgument) noexcept = 0;           // 62
  // Two operations handed on to the owner; 0 without one.
  virtual intptr_t nParentOperationA(void* pA, void* pB) noexcept = 0;                         // 63
  virtual intptr_t nParentOperationB(void* pA, void* pB) noexcept = 0;                         // 64
  // The value in its saved byte form; *pnForm 1 for the binary
  // serialisation form, -1 for a typed value record.
  virtual bool bWriteValue(CRefString* pBuffer, uint32_t nFlags, CExecContext* pContext, CXError* pError,
                           int32_t* pnForm) noexcept = 0;                                      // 65
  virtual bool bReadValue(const CRefString& buffer, uint32_t nFlags, CExecContext* pContext, CXError* pError,
                          int32_t* pnForm) noexcept = 0;                                       // 66
  virtual bool bSetBytes(const void* pBytes, uint32_t nLength, const char16_t* pszFormat,
                         CXError* pError) noexcept = 0;                                        // 67
  virtual bool bGetBytes(const void** ppBytes, uint32_t* pnLength, const char16_t* pszFormat,
                         CXError* pError) noexcept = 0;                                        // 68
  // Byte access without a parameter name (errors 2608, marked 2604).
  virtual bool bSetBufferEx(const void* pBytes, uint32_t nLength, CXError* pError) noexcept = 0;  // 69
  virtual bool bGetBufferEx(const void** ppBytes, uint32_t* pnLength, CXError* pError) noexcept = 0;  // 70
  virtual int32_t nGetObjectState(void** ppObject, CExecContext* pContext) noexcept = 0;       // 71
  virtual CInstance* pGetObject() noexcept = 0;                                                // 72
  // Takes a list (or any value) as its whole content: 1 done, 0 not done
  // (the error set when the object says why).
  virtual int32_t nAssignList(const CStackEntry& list, CExecContext* pContext, CXError* pError) noexcept = 0;  // 73
  virtual void* pGetObjectRef(CExecContext* pContext, void* pArgument) noexcept = 0;           // 74
  virtual const char16_t* pszGetName2() noexcept = 0;                                          // 75
  virtual int32_t nQuery76() noexcept = 0;                                                     // 76
  virtual bool bReset(uint32_t nMode, CExecContext* pContext, CXError* pError) noexcept = 0;   // 77
  virtual bool bArrayOperation(void* pArgument, CRefString* pOut, CExecContext* pContext,
                               CXError* pError) noexcept = 0;                                  // 78
  // The element object the value stands for, with one reference for the
  // caller; false (*ppObject null) when it stands for none.
  virtual bool bGetElementObject(void** ppObject) noexcept = 0;                                // 79
  virtual bool bQuery80(void* pArgument, uintptr_t* pOut, CXError* pError) noexcept = 0;       // 80
  virtual void* pCreateForEachIterator(const void* pRequest, CExecContext* pContext, CXError* pError) noexcept = 0;  // 81
  virtual void* pGetObjectInterface(CExecContext* pContext, void* pArgument) noexcept = 0;     // 82
  virtual bool bVisit(IVariableVisitor* pVisitor, void* pArgument) noexcept = 0;               // 83
  // Fills the object holder with the object the value designates (the
  // holder takes one reference); false with the error set.
  virtual bool bToCurrentObject(SObjectHolder* pOut, CExecContext* pContext, CXError* pError) noexcept = 0;  // 84
  // Fills the object holder with the object of the element at the indexes
  // (one index slot as itself, several as a list over them, as the element
  // operations take them); false with the error set.
  virtual bool bIndexToCurrentObject(SObjectHolder* pOut, const CStackEntry& indexes, CExecContext* pContext,
                                     CXError* pError) noexcept = 0;                            // 85
  // The interface through which the value is handed to code outside the
  // object (also reached through the second table), with a reference for
  // the caller; null when none.
  virtual IElement* pGetElement() noexcept = 0;                                                // 86
  // The value the type registry's companion of the variable answers (the
  // companion asked once and kept as the attached object); 0 without one.
  virtual int32_t nQueryTypeRegistry() noexcept = 0;                                           // 87
  virtual void* pGetAutomationProxy() noexcept = 0;                                            // 88
  // The converter (member-path node) of a name key on values of the
  // object's type; null when there is none.
  virtual void* pQuery89(void* pA, void* pB, CXError* pError) noexcept = 0;                    // 89
  virtual int32_t nReserved90() noexcept = 0;                                                  // 90
  // 91: the element's cached external interface, made on first use; each
  // call hands the caller one reference on it, which also holds the element
  // until the caller drops it. 92: a new interface that does not hold the
  // element. Both answer null when the class gives none or memory is short.
  virtual IElementExternal* pGetExternal(CExecContext* pContext) noexcept = 0;                 // 91
  virtual IElementExternal* pNewExternal(CExecContext* pContext) noexcept = 0;                 // 92
  virtual bool DescribeForDebugger(void* pDescription, CExecContext* pContext, CXError* pError) noexcept = 0;  // 93
  virtual bool bSetFromText(const CRefString& text, uint32_t nFlags, CExecContext* pContext,
                            CXError* pError) noexcept = 0;                                     // 94
  virtual void* pQuery95(void* pTarget) noexcept = 0;                                          // 95
  // Sets *pnIndex to the next child's index, -1 at the end.
  virtual void DescribeNextChild(int32_t* pnIndex, void* pRequest) noexcept = 0;               // 96
  // Destroys the object; with bFree its block is handed back.
  virtual void DeleteThis(bool bFree) noexcept = 0;                                            // 97

 protected:
  ~IVariable() = default;
};

// Second interface of the plain variable family.
class IVariableValue {
 public:
  virtual void AddRef() noexcept = 0;                    // 0, of the whole object
  virtual int32_t Release() noexcept = 0;                // 1
  virtual IElement* pGetValueElement() noexcept = 0;     // 2
  virtual int32_t nValueQuery3() noexcept = 0;           // 3: 1
  virtual IVariableValue* pValueSelf4() noexcept = 0;    // 4
  virtual IVariableValue* pValueSelf5() noexcept = 0;    // 5
  virtual int32_t nValueQuery6() noexcept = 0;           // 6: 1
  virtual IVariableProxy* pGetValueProxy() noexcept = 0;  // 7: the automation proxy
  virtual void DeleteThis(bool bFree) noexcept = 0;      // 8

 protected:
  ~IVariableValue() = default;
};

// The form in which an element is handed to code that only holds and
// queries it. Queries 7-58 answer an interface of one family or null.
class IElement {
 public:
  virtual void AddRef() noexcept = 0;                    // 0, of the whole object
  virtual int32_t Release() noexcept = 0;                // 1
  virtual IElement* pGetValueElement() noexcept = 0;     // 2, with a reference
  virtual int32_t nElementQuery3() noexcept = 0;         // 3: 1
  virtual IElement* pElementSelf4() noexcept = 0;        // 4
  virtual IElement* pElementSelf5() noexcept = 0;        // 5
  virtual int32_t nGetElementKind() noexcept = 0;        // 6
  virtual void* pQuery7() noexcept = 0;
  virtual void* pQuery8() noexcept = 0;
  virtual void* pQuery9() noexcept = 0;
  virtual void* pQuery10() noexcept = 0;
  virtual void* pQuery11() noexcept = 0;                 // class instances: their IObjectBase
  virtual void* pQuery12() noexcept = 0;
  virtual void* pQuery13() noexcept = 0;
  virtual void* pQuery14() noexcept = 0;
  virtual void* pQuery15() noexcept = 0;
  virtual void* pQuery16() noexcept = 0;
  virtual void* pQuery17() noexcept = 0;
  virtual void* pQuery18() noexcept = 0;
  virtual void* pQuery19() noexcept = 0;
  virtual void* pQuery20() noexcept = 0;
  virtual IVariable* piGetVariable() noexcept = 0;       // 21, with a reference
  virtual void* pQuery22() noexcept = 0;
  virtual void* pQuery23() noexcept = 0;
  virtual void* pQuery24() noexcept = 0;
  virtual int32_t nQuery25() noexcept = 0;               // 25: 24 in every class
  virtual bool bIsSame(IElement* pOther) noexcept = 0;   // 26
  virtual void* pQuery27() noexcept = 0;
  virtual void* pQuery28() noexcept = 0;
  virtual void* pQuery29() noexcept = 0;
  virtual void* pQuery30() noexcept = 0;
  virtual void* pQuery31() noexcept = 0;
  virtual void* pQuery32() noexcept = 0;
  virtual void* pQuery33() noexcept = 0;
  virtual void* pQuery34() noexcept = 0;
  virtual void* pQuery35() noexcept = 0;
  virtual void* pQuery36() noexcept = 0;
  virtual void* pQuery37() noexcept = 0;
  virtual void* pQuery38() noexcept = 0;
  virtual void* pQuery39() noexcept = 0;
  virtual void* pQuery40() noexcept = 0;
  virtual void* pQuery41() noexcept = 0;
  virtual void* pQuery42() noexcept = 0;
  virtual void* pQuery43() noexcept = 0;
  virtual void* pQuery44() noexcept = 0;
  virtual void* pQuery45() noexcept = 0;
  virtual void* pQuery46() noexcept = 0;
  virtual void* pQuery47() noexcept = 0;
  virtual void* pQuery48() noexcept = 0;
  virtual void* pQuery49() noexcept = 0;
  virtual void* pQuery50() noexcept = 0;
  virtual void* pQuery51() noexcept = 0;
  virtual void* pQuery52() noexcept = 0;
  virtual void* pQuery53() noexcept = 0;
  virtual void* pQuery54() noexcept = 0;
  virtual void* pQuery55() noexcept = 0;
  virtual void* pQuery56() noexcept = 0;
  virtual void* pQuery57() noexcept = 0;
  virtual void* pQuery58() noexcept = 0;

 protected:
  ~IElement() = default;
};

// The interface of class instances and variant member nodes through which
// the automation bridge reaches them.
class IObjectBase {
 public:
  virtual void AddRef() noexcept = 0;                              // 0
  virtual int32_t Release() noexcept = 0;                          // 1
  virtual IElement* pGetElementRef() noexcept = 0;                 // 2, with a reference
  virtual int32_t nObjectQuery3() noexcept = 0;                    // 3: 1
  virtual IObjectBase* pObjectSelf4() noexcept = 0;                // 4
  virtual IObjectBase* pObjectSelf5() noexcept = 0;                // 5
  virtual int32_t nObjectQuery6() noexcept = 0;                    // 6: 12
  virtual void* pGetOwnerObject() noexcept = 0;                    // 7
  virtual const void* pGetStaticTypeInfo() noexcept = 0;           // 8
  virtual void* pGetOuter() noexcept = 0;                          // 9
  virtual void SetOuter(void* pOuter) noexcept = 0;                // 10
  virtual IObjectBase* pObjectQuery11() noexcept = 0;              // 11
  virtual IObjectBase* pObjectSelf12() noexcept = 0;               // 12
  virtual void* pOuterQuery13(const void* pRequest) noexcept = 0;  // 13-16
  virtual void* pOuterQuery14(const void* pRequest) noexcept = 0;
  virtual void* pOuterQuery15(const void* pRequest) noexcept = 0;
  virtual void* pOuterQuery16(const void* pRequest) noexcept = 0;
  virtual void* pObjectQuery17() noexcept = 0;
  virtual void* pObjectQuery18() noexcept = 0;
  virtual void* pObjectQuery19() noexcept = 0;
  virtual void* pObjectQuery20() noexcept = 0;
  virtual uint32_t nNotImplemented21() noexcept = 0;               // 21: 0x80000003
  virtual IObjectBase* pObjectSelf22() noexcept = 0;               // 22
  virtual void* pObjectQuery23() noexcept = 0;
  virtual void* pObjectQuery24() noexcept = 0;
  virtual bool bCopyContent(IObjectBase* pOther) noexcept = 0;     // 25
  virtual void* pGetAutomationObject() noexcept = 0;               // 26
  virtual void* pGetAutomationObject2() noexcept = 0;              // 27
  virtual void* pObjectQuery28() noexcept = 0;
  virtual int32_t nCallOwnSlot1() noexcept = 0;                    // 29

 protected:
  ~IObjectBase() = default;
};
