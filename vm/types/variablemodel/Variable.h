#pragma once
// CVariable: the plain variable object (kind 1) through which the
// interpreter, the built-in functions and the composite values reach one
// value of the language: a value type, the bytes that hold the value, a name
// and flags. A variable designates either its value (property index -1) or
// one property of it. Variables are made from value types (pAllocVariable),
// prepared, assigned from stack entries, read back into stack entries and
// released; their blocks come from the per-thread pools. Besides IVariable a
// variable offers IVariableValue and IElement, which act on the same count.
#include <atomic>
#include <cstdint>
#include <string>

#include "common/strings/CRefString.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/VariableObject.h"

class CBinaryStream;
class CExecContext;
class CInstance;
class IStorageBinding;
class ITypeCompanion;
class CTypedValue;
struct CObjectRef;
class CXError;
class IValueTypeContext;

// Flags of a variable.
enum : uint32_t {
  kVarStorageReady = 0x1,  // storage initialised for this object, or shared (clones)
  kVarNotOwned = 0x2,      // freeing the storage leaves the bytes alone
  kVarMarked = 0x10,       // answered by property 25
  kVarAdoptedType = 0x40,  // value type taken from the first value; reset when freed
  kVarDefined = 0x80,
  kVarStorageFreed = 0x100,
  kVarConstructed = 0x200,  // the class instance held by value has been constructed
  kVarOwnsBlock = 0x400,    // the storage is a heap block the variable frees when it goes
  kVarOwnerInstance = 0x800,  // m_pOwner is the instance whose data holds the storage
};

// Variant numbers of the variable classes (slot 98).
enum : int32_t {
  kVarKindSimple = 1,
  kVarKindFull = 2,
  kVarKindEmbeddedSimple = 3,
  kVarKindEmbeddedFull = 4,
  kVarKindReadOnly = 5,
};

// Options of pAllocVariable.
constexpr uint32_t kAllocReadOnly = 0x1;
constexpr uint32_t kAllocOwnCode = 0x2;  // a variant (code 31) answering its held value's code

// Pool of the variant variables that answer their held value's code.

class IVariableProxy;

// The object a variable is a member of (its owner), as far as variables use
// it: the full name, the two operations the variable forwards (slots 63 and
// 64) and the execution context the owner works in.
class IVariableParent {
 public:
  virtual void AppendFullName(std::u16string* pOut) noexcept = 0;
  virtual intptr_t nForwardFirst(void*, void*) noexcept { return 0; }
  virtual intptr_t nForwardSecond(void*, void*) noexcept { return 0; }
  // Null: the variable falls back to the current context.
  virtual CExecContext* pOwnerExecContext() noexcept { return nullptr; }

 protected:
  ~IVariableParent() = default;
};

// Whether the code holds a reference to an object whose owner registered
// storage services for it (61, 62, 111, 113, 4130, 4132, 4207).
bool bIsReferenceComposite(uint16_t nCode) noexcept;

// Whether the code (by its low byte) is handled by the full variable class.
bool bHasFullAccessor(uint16_t nCode) noexcept;

class CVariable : public CVariableObject, public IVariableValue, public CElementDefaults {
 public:
  CVariable(uint32_t nFlags, const CValueType& type, void* pStorage, void* pOwner) noexcept;

  // IVariable slots the variable family gives its own bodies.
  // Kind 1 for the variable family (whose nKind is the variant, 1-5);
  // classes built on the variable answer their own kind.
  int32_t nGetKind() noexcept override { return nKind() <= kVarKindReadOnly ? kVariableKindPlain : nKind(); }
  const CValueType* pGetValueTypeRecord() noexcept override { return &m_type; }
  uint32_t nGetFlags() noexcept override { return m_nFlags; }
  void AddRef() noexcept override { CVariableObject::AddRef(); }
  int32_t Release() noexcept override { return CVariableObject::Release(); }
  // Refused (error 1081 with the name) unless the variable is defined (0x80).
  bool bRefuseChange(CXError* pError) noexcept override;
  void GetValueType(CValueType* pOut, CExecContext* pContext) noexcept override;
  uint16_t nGetTypeCode(CExecContext* pContext) noexcept override;
  int32_t nGetSize(CExecContext* pContext) noexcept override;
  void* pGetData() noexcept override { return m_nProperty == -1 ? m_pStorage : nullptr; }
  int32_t nGetAccessKind() noexcept override { return 2; }
  bool DescribeForDebugger(void* pDescription, CExecContext* pContext, CXError* pError) noexcept override;
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                     uint32_t nOptions) noexcept override;
  bool bSetByReference(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept override;
  // Only a variant variable (code 31) takes a value this way.
  bool bSetFromVariant(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept override;
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nOptions) noexcept override;
  bool bIncrement(CExecContext* pContext, CXError* pError) noexcept override;
  bool bDecrement(CExecContext* pContext, CXError* pError) noexcept override;
  bool bAddAssign(const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept override;
  bool bSubtractAssign(const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept override;
  // An element of a dynamic array or named-type object the variable holds
  // (1081 when it holds none), of a fixed array by one index per dimension,
  // of an associative array by its key, or, for property objects and
  // collections (53-55, 58, 64, 82), the element one index names; a member by name
  // of a data source a text names (20, 134), of a structure, a class
  // instance or a named-type object (VariableMembers.cpp).
  // A stack, queue or list (113) has no element by index: error 1151, or
  // 1081 when it holds none; setting, reading and calling an element go the
  // same way. A variant (31) gives the member of its tree (VariantAccess.h).
  IVariable* pGetSubElement(const CStackEntry& member, CExecContext* pContext, CXError* pError) noexcept override;
  IVariable* pFindMember(const char16_t* pszName, CExecContext* pContext, CXError* pError) noexcept override;
  // The property a compiled member descriptor names (pResolveMemberDescriptor).
  IVariable* pGetMemberByDescriptor(const void* pDescriptor, CExecContext* pContext, CXError* pError) noexcept override;
  // A variant's property 38: the collection of its tree's members (an empty
  // variant becomes a tree; another value error 2250); others as any object.
  IVariable* pGetProperty(int32_t nProperty, CXError* pError) noexcept override;
  // Binds the variable to a property of its value; error 1096 when bound.
  bool bBindProperty(int32_t nProperty, CXError* pError) noexcept override;
  IVariable* UnbindProperty() noexcept override;
  bool bIsVariableRef() noexcept override;
  // The objects of code 4130 (the array; code 34: its description), 62 and
  // 113 values; null for other codes and property variables.
  void* pGetArrayObject() noexcept override;
  void* pGetAssocArrayObject() noexcept override;
  void* pGetSequenceObject() noexcept override;
  // The data of strings and buffers held by reference (the empty text for
  // none) and of a variant's typed value.
  bool bGetDataAddress(void** ppOut) noexcept override;
  const char16_t* pszGetName() noexcept override { return m_name.pszGet(); }
  bool bIsProperty() noexcept override { return m_nProperty != -1; }
  // A clone over the same storage that keeps this variable while it lives.
  CVariable* pDuplicate() noexcept override;
  // The null test of the stored value; a property variable reads it first.
  bool bIsNull(bool* pOut, CExecContext* pContext, CXError* pError) noexcept override;
  bool bFlag4() noexcept override { return (m_nFlags & 0x4) != 0; }
  CExecContext* pGetExecutionContextOf() noexcept override;
  bool bHasFlags() noexcept override { return m_nFlags != 0; }
  bool bFreeValue(CExecContext* pContext, CXError* pError) noexcept override;
  IVariable* SetFlag10() noexcept override;
  bool bHasFlag10() noexcept override { return (m_nFlags & kVarMarked) != 0; }
  IVariable* AppendFullName(CRefString* pOut, void* pArgument) noexcept override;
  // Handed to the owner; 0 without one.
  intptr_t nParentOperationA(void* pA, void* pB) noexcept override;
  intptr_t nParentOperationB(void* pA, void* pB) noexcept override;
  // Gives the stored value its type's default again.
  bool bReset(uint32_t nMode, CExecContext* pContext, CXError* pError) noexcept override;
  bool bWriteValue(CRefString* pBuffer, uint32_t nFlags, CExecContext* pContext, CXError* pError,
                   int32_t* pnForm) noexcept override;
  bool bReadValue(const CRefString& buffer, uint32_t nFlags, CExecContext* pContext, CXError* pError,
                  int32_t* pnForm) noexcept override;
  bool bSetBytes(const void* pBytes, uint32_t nLength, const char16_t* pszFormat, CXError* pError) noexcept override;
  bool bGetBytes(const void** ppBytes, uint32_t* pnLength, const char16_t* pszFormat, CXError* pError) noexcept override;
  bool bSetBufferEx(const void* pBytes, uint32_t nLength, CXError* pError) noexcept override;
  bool bGetBufferEx(const void** ppBytes, uint32_t* pnLength, CXError* pError) noexcept override;
  // A plain variable of code 111 exactly: its class instance, no reference added.
  CInstance* pGetObject() noexcept override;
  // A plain variable of code 37: the referenced instance and its state (2
  // none, 5 destroyed, 4 placeholder, 3 usable); others null and 0.
  int32_t nGetObjectState(void** ppObject, CExecContext* pContext) noexcept override;
  // A plain variable of code 111 exactly: its instance with one more reference.
  void* pGetObjectRef(CExecContext* pContext, void* pArgument) noexcept override;
  // Structures and class instances become the current object through their
  // call target (bGetCallTarget); other values through what they hold.
  bool bToCurrentObject(SObjectHolder* pOut, CExecContext* pContext, CXError* pError) noexcept override;
  IElement* pGetElement() noexcept override;
  int32_t nQueryTypeRegistry() noexcept override;
  // Held objects go to the visitor's own slots (VariableVisit.cpp).
  bool bVisit(IVariableVisitor* pVisitor, void* pArgument) noexcept override;
  // A plain variable of code 138 (an element reference): the word its
  // object keeps (slot 49; 0 when the object is not usable), the check of
  // that object with the word (slot 50: 1 and the word, 2 not usable with
  // error 1198, 0 for other variables), and the object's own slot 80 once
  // it is usable; other variables answer 0 and the defaults.
  uint32_t nReferencedWord() noexcept override;
  int32_t nCheckReferenced(uint32_t* pOut, void* pUnused, CXError* pError) noexcept override;
  bool bQuery80(void* pArgument, uintptr_t* pOut, CXError* pError) noexcept override;
  // Slot 53: the native object of code 32 or 4128 (pGetCode32Object).
  void* pGetHeldObject() noexcept override { return pGetCode32Object(); }
  // A plain variable: the member path of the name key on values of its
  // type (pTypeMemberPath); a property variable null.
  void* pQuery89(void* pKey, void* pB, CXError* pError) noexcept override;
  // A plain variable: what the target (an IVariableTarget) makes of it; a
  // property variable answers itself.
  void* pQuery95(void* pTarget) noexcept override;
  // A plain variable's automation interface, with a reference; the proxy
  // behind it is made on first use and kept. Null without a bridge.
  void* pGetAutomationProxy() noexcept override;
  // A variable's record has no room to keep an interface (frames lay
  // variables out in fixed blocks): each call makes a new one that holds
  // the variable until the caller drops it.
  IElementExternal* pGetExternal(CExecContext* pContext) noexcept override;
  // Destroys the variable; with bFree the block goes back to its pool.
  void DeleteThis(bool bFree) noexcept override = 0;

  // Slot 98: the variant number of the variable's table.
  virtual int32_t nGetVariant() noexcept { return nKind(); }
  // Slot 99: writes the value's value block (BinaryValueBlock.h) into a
  // sized block that starts with an empty sized block. Null on success, else
  // a new error object that the caller releases.
  virtual CXError* pWriteValueToStream(CBinaryStream& stream, IValueTypeContext* pContext) noexcept;
  // A variable of the same class sharing this one's storage (flag 0x1).
  virtual CVariable* pClone() noexcept = 0;
  // The variant number for the variable family; classes built on the
  // variable for another purpose answer their own number.
  virtual int32_t nKind() const noexcept = 0;

  // IVariableValue and IElement (declared after the table's own slots, so
  // that their entries come after slot 98).
  IElement* pGetValueElement() noexcept override;
  int32_t nValueQuery3() noexcept override { return 1; }
  IVariableValue* pValueSelf4() noexcept override { return this; }
  IVariableValue* pValueSelf5() noexcept override { return this; }
  int32_t nValueQuery6() noexcept override { return 1; }
  // The proxy itself (made on first use, kept, no reference added).
  IVariableProxy* pGetValueProxy() noexcept override;
  int32_t nGetElementKind() noexcept override { return kElementKindVariable; }
  IVariable* piGetVariable() noexcept override;

  // The assignment forms under the names the frames use.
  bool bAssignCopy(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept {
    return bSetFromVariant(source, pContext, pError);
  }
  bool bAssignReference(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept {
    return bSetByReference(source, pContext, pError);
  }

  // Preparing and freeing the storage. bInitVariable: 1 done, 2 already
  // prepared, 0 failed (error set).
  int bInitVariable(uint32_t nOptions, const CStackEntry* pSource, CXError* pError) noexcept;
  // Builds the storage's initial content for the value type
  // (InitStorageForType); the context defaults to the storage context.
  bool bInitStorage(uint32_t nOptions, CExecContext* pContext, CXError* pError) noexcept;
  // Releases what the value holds, in order: the attached object is told
  // and released, an automation value written back and freed, the result
  // slot filled with the value, a bound object stopped and released, then
  // the storage freed by its type (unless not owned or freed already) and
  // an adopted value type reset. The context reaches the destructors of
  // what the storage holds (the storage context when none is given).
  void FreeVariableStorage(CExecContext* pContext = nullptr) noexcept;

  // What a variable keeps beside its value, each released when the
  // storage is freed (the attached object also when the variable goes).
  void SetAttachedObject(ITypeCompanion* pAttached) noexcept;
  void SetBoundObject(IStorageBinding* pBound) noexcept;
  void SetAutomationValue(void* pValue) noexcept { m_pAutomationValue = pValue; }
  void SetResultSlot(CStackEntry* pSlot) noexcept { m_pResultSlot = pSlot; }
  void SetStorageContext(CExecContext* pContext) noexcept { m_pStorageContext = pContext; }
  // The heap block of the storage becomes the variable's: what it holds and
  // the block itself are freed when the last reference goes.
  void TakeStorageBlock() noexcept { m_nFlags |= kVarOwnsBlock; }
  // Frees the value of a local whose frame ends. A reference the code
  // handed out (a result, an element view, a queued call) may still read or
  // write the variable later: it is then set up afresh (unless it keeps its
  // last value) and takes its storage block, so that what the holder writes
  // is freed with its last reference. True when it took the block: the
  // frame must not free it.
  bool bHandOverLocalStorage(bool bKeepValue) noexcept;
  CExecContext* pStorageContext() const noexcept { return m_pStorageContext; }
  ITypeCompanion* pAttachedObject() const noexcept { return m_pAttached; }
  IStorageBinding* pBoundObject() const noexcept { return m_pBound; }
  // Whether a value proxy was handed out for the variable.
  bool bHasProxy() const noexcept { return m_pProxy.load(std::memory_order_acquire) != nullptr; }
  // Gives a dynamic array variable a new array of the dimensions; other
  // codes are refused (ReportCodeTooRecent, reason 145).
  bool bRedimension(const int32_t* pSizes, uint32_t nCount, CExecContext* pContext, CXError* pError) noexcept;
  // The object a method is called on (bFillCallTarget over the storage).
  bool bGetCallTarget(CObjectRef* pRef, CExecContext* pContext, CXError* pError) noexcept;
  // The native object a variable of code 32 or 4128 holds, with one more
  // reference; null for others, properties and none held.
  void* pGetCode32Object() noexcept;

  // Reading accessors.
  const void* pGetRawPointer() noexcept;
  bool bGetBytes(CRefString* pBuffer) noexcept;
  // Byte access to 8-bit strings (19) and buffers (28); bEx selects the
  // errors of the extended forms (2608 instead of 2607).
  bool bSetBuffer(const void* pBytes, uint32_t nLength, const char16_t* pszParameter, CXError* pError,
                  bool bEx) noexcept;
  bool bGetBuffer(const void** ppBytes, uint32_t* pnLength, const char16_t* pszParameter, CXError* pError,
                  bool bEx) noexcept;
  // "+=" of a number on integer and real variables; error 1163 otherwise.
  bool bAddInteger(int32_t nValue, CXError* pError) noexcept;
  bool bAddReal(double dValue, CXError* pError) noexcept;
  void GetFullName(std::u16string* pOut) noexcept;
  // The value as a typed value. Answers a conversion result: above 99 is a
  // failure, with the error set.
  int nConvertToTypedValue(CTypedValue* pOut, CExecContext* pContext, CXError* pError) noexcept;
  // The value's text as a heap string: the display name of the value type
  // for the variable itself; a property leaves *ppOut as it is.
  void GetValueText(char16_t** ppOut) noexcept;

  // The saved form of the value: a packed stream (chunk header, the code, a
  // sized block holding the value as a typed value record) copied into
  // *pOut; *pnKind is -1 for that typed-value form.
  bool bSaveValue(CRefString* pOut, uint32_t nOptions, CExecContext* pContext, CXError* pError,
                  int32_t* pnKind) noexcept;
  // Loads a saved form: 1 loaded, 2 not a saved form this runtime reads, 3
  // saved from a variable of another code, 0 failed (error set).
  int nLoadValue(const CRefString& saved, uint32_t nOptions, CExecContext* pContext, CXError* pError,
                 int32_t* pnKind) noexcept;

  // Properties of the designated value (property number 0 and above).
  bool bSetProperty(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept;
  bool bGetProperty(CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept;
  // The name held by a variable of code 20 or 134 (134: from code page 1252).
  bool bGetHeldSourceName(CRefString* pOut) const noexcept;
  // Converts the source into the storage (fixed forms kept to their size;
  // the context decides whether a text cut to a fixed room is reported);
  // false with the conversion failure reported.
  bool bConvertSource(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept;

  // Fields, public for the interpreter and the composite values.
  int32_t m_nProperty = -1;   // -1: the variable itself; else a property of its value
  int32_t m_nElement = -1;    // current element of a collection variable
  CRefString m_name;          // used in messages
  CValueType m_type;
  void* m_pStorage;
  void* m_pOwner;
  uint32_t m_nFlags;
  IVariableParent* m_pParent = nullptr;

 protected:
  // A copy sharing the other's storage, for clones (flag 0x1 added).
  CVariable(const CVariable& other, int) noexcept;
  virtual ~CVariable();

  bool bAssignValue(const CStackEntry& source, CExecContext* pContext, CXError* pError, uint32_t nOptions) noexcept;
  bool bReadValue(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nOptions) noexcept;
  // Increment (+1) and decrement (-1): in place where the code allows it,
  // else through the value.
  bool bStepValue(int32_t nSign, CExecContext* pContext, CXError* pError) noexcept;
  bool bStepNumeric(int32_t nSign, CXError* pError) noexcept;
  // Reference composites (bIsReferenceComposite).
  bool bReadComposite(CStackEntry* pOut) noexcept;
  uint16_t nBaseCode() const noexcept { return m_type.nCode() & 0xfeff; }

 private:
  // The variable object a plain code-138 value designates, or null; its
  // check answers 3 usable, else 4 with error 1198 (the variable's name).
  IVariable* pElementTarget() noexcept;
  int32_t nCheckElementTarget(CXError* pError) noexcept;
  // A clone whose element index is the index given; other entries (several
  // indices) go to the base operation.
  IVariable* pElementOfIndex(const CStackEntry& index, CExecContext* pContext, CXError* pError) noexcept;
  // The element (indices from 1, one per dimension) of a fixed array, over
  // the array's own bytes; errors 2303 (another index count) and 2304.
  IVariable* pFixedArrayElement(const CStackEntry& index, CExecContext* pContext, CXError* pError) noexcept;
  // The reference of the element of the key in the associative array held;
  // error 1081 without one.
  IVariable* pAssociativeElement(const CStackEntry& key, CExecContext* pContext, CXError* pError) noexcept;
  // Properties routed to a data source or to the object the variable holds.
  bool bSetSourceProperty(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept;
  bool bGetSourceProperty(CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept;
  bool bFindSourceObject(void** ppObject, CXError* pError) noexcept;
  // A member of the data source a variable of code 20 or 134 names, from
  // the data-source service; error 1066 when it gives none.
  IVariable* pGetSourceMember(const char16_t* pszMember, CExecContext* pContext, CXError* pError) noexcept;
  bool bGetVariantProperty(CStackEntry* pOut) noexcept;
  IVariableProxy* pProxy() noexcept;

  std::atomic<IVariableProxy*> m_pProxy{nullptr};
  ITypeCompanion* m_pAttached = nullptr;      // one reference
  IStorageBinding* m_pBound = nullptr;        // one reference
  void* m_pAutomationValue = nullptr;         // the automation bridge's value
  CStackEntry* m_pResultSlot = nullptr;       // not owned
  CExecContext* m_pStorageContext = nullptr;  // not owned
};

// What slot 95 hands a plain variable to.
class IVariableTarget {
 public:
  virtual void* pTake(CVariable& variable) noexcept = 0;

 protected:
  ~IVariableTarget() = default;
};

// The member path node of a name key (a CNameKey) on values of the type: the
// class's member path for class instance types, else null.
void* pTypeMemberPath(const CValueType& type, void* pKey, CXError* pError) noexcept;

// Simple variables: codes without a full accessor, read and written directly.
class CSimpleVariable : public CVariable {
 public:
  using CVariable::CVariable;
  CSimpleVariable(const CSimpleVariable& other, int) noexcept : CVariable(other, 0) {}
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                     uint32_t nOptions) noexcept override;
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nOptions) noexcept override;
  CVariable* pClone() noexcept override;
  void DeleteThis(bool bFree) noexcept override;
  int32_t nKind() const noexcept override { return kVarKindSimple; }
};

// Full variables: every code, with the rules of each.
class CFullVariable : public CVariable {
 public:
  using CVariable::CVariable;
  CFullVariable(const CFullVariable& other, int) noexcept : CVariable(other, 0) {}
  int32_t nGetAccessKind() noexcept override;
  // The simple form wrapped in a second block of the same shape.
  CXError* pWriteValueToStream(CBinaryStream& stream, IValueTypeContext* pContext) noexcept override;
  CVariable* pClone() noexcept override;
  void DeleteThis(bool bFree) noexcept override;
  int32_t nKind() const noexcept override { return kVarKindFull; }
};

// A full variable that refuses every assignment with error 1149.
class CReadOnlyVariable final : public CFullVariable {
 public:
  using CFullVariable::CFullVariable;
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                     uint32_t nOptions) noexcept override;
  bool bSetByReference(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept override;
  bool bSetFromVariant(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept override;
  bool bSetTypedValue(const CTypedValue& value, CExecContext* pContext, CXError* pError) noexcept override;
  CVariable* pClone() noexcept override;
  void DeleteThis(bool bFree) noexcept override;
  int32_t nKind() const noexcept override { return kVarKindReadOnly; }
};

// A variant variable (code 31) of kind 31: it answers the code of the value
// it holds and steps that value in place; reading and writing are those of
// the full class for code 31. Its duplicate is a full variable over the
// same storage.
class COwnCodeVariable final : public CFullVariable {
 public:
  using CFullVariable::CFullVariable;
  int32_t nGetKind() noexcept override { return kVariableKindOwnCode; }
  // The held value's code; 31 while it holds nothing.
  uint16_t nGetTypeCode(CExecContext* pContext) noexcept override;
  bool bIncrement(CExecContext* pContext, CXError* pError) noexcept override;
  bool bDecrement(CExecContext* pContext, CXError* pError) noexcept override;
  void DeleteThis(bool bFree) noexcept override;

 private:
  bool bStepHeld(bool bUp, CExecContext* pContext, CXError* pError) noexcept;
};

// Variables built in place inside another object (a stack frame, a
// structure): never freed by themselves.
template <class Base, int32_t Kind>
class CEmbeddedVariable final : public Base {
 public:
  using Base::Base;
  void DeleteThis(bool) noexcept override { this->~CEmbeddedVariable(); }
  int32_t nKind() const noexcept override { return Kind; }
};
using CEmbeddedSimpleVariable = CEmbeddedVariable<CSimpleVariable, kVarKindEmbeddedSimple>;
using CEmbeddedFullVariable = CEmbeddedVariable<CFullVariable, kVarKindEmbeddedFull>;

// A new variable with flag 0x80 (defined): read-only with kAllocReadOnly,
// the kind-31 variant with kAllocOwnCode for code 31, else full or simple by
// the code. Null when no block can be had.
CVariable* pAllocVariable(const CValueType& type, void* pStorage, void* pOwner, uint32_t nOptions) noexcept;

// Makes the variable keep the object whose data holds its storage (a class
// instance, a counted structure or element object: one count, given back
// with the variable's bound object); other references hold nothing to keep.
// False without memory.
bool bKeepStorageOwner(CVariable& variable, const CObjectRef& owner) noexcept;
// The object the variable keeps by bKeepStorageOwner, while it holds a
// count of it; null otherwise.
const CObjectRef* pKeptStorageOwner(const CVariable& variable) noexcept;
// A reference member (the holder, bound to a member of an instance or counted
// structure) takes a variable bound to a member of that same object: the
// taken one keeps only the object's storage from then on, so that the
// object's own member does not keep it alive. Nothing for any other pair.
void LoosenSelfReference(const CVariable& holder, const IVariable* pTaken) noexcept;
// A variable bound to a member of an instance or counted structure that has
// been destroyed (a copy kept elsewhere after its object went): writing is
// refused, the member not being freed again with the bytes. True with the
// object's error set (3302, 2402 for a structure); false for any other.
bool bRefuseDestroyedOwner(const CVariable& variable, CXError* pError) noexcept;
// The instance whose data holds the variable's storage, as its owner link:
// instances stored into the variable are recorded as owned by it (the
// composition and association of their slot). Null: no such owner.
void SetOwnerInstance(CVariable& variable, CInstance* pInstance) noexcept;
CInstance* pOwnerInstance(const CVariable& variable) noexcept;

// Bare storage of a value type, through a full variable built in place when
// the code needs one.
bool bAssignToStorage(const CStackEntry& source, void* pStorage, const CValueType& type, void* pOwner,
                      CExecContext* pContext, CXError* pError) noexcept;
bool bReadFromStorage(CStackEntry* pOut, void* pStorage, const CValueType& type, void* pOwner,
                      CExecContext* pContext, CXError* pError) noexcept;

// The type registry whose companions variables ask for (service 9),
// installed with the registry; null: none.
class ITypeRegistry;
void SetVariableTypeRegistry(ITypeRegistry* pRegistry) noexcept;

// Puts the variable (or a variable object of another kind), with a new
// reference, into an evaluation-stack slot of code 109 (the variable) or
// 138 (a reference to it). Clearing the slot drops the reference;
// resolving it reads the variable's value.
void SetVariableSlot(CStackEntry* pEntry, IVariable* pVariable, uint16_t nSlotCode) noexcept;

// The caller's variable an argument slot designates: the object of a
// variable reference (138), or a value object (0xfe00) of the plain
// variable family, as a global of the code is reached, or a member of an
// object a slot holds (a structure's member); null for any other slot.
IVariable* pDesignatedVariable(const CStackEntry& slot) noexcept;

// The name of the data source a variable of code 20 or 134 designates,
// copied into *pOut; false for any other variable.
bool bGetDataSourceName(const CVariable& variable, CRefString* pOut) noexcept;
