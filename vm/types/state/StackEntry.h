#pragma once
// CStackEntry: one 32-byte slot of the evaluation stack: the value (or a
// pointer to it), its value type and a word telling whether the slot owns
// something that Clear must release.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/values/TypeCodes.h"
#include "vm/types/valuetypes/ValueType.h"

class CExecContext;
class CInstance;
class ISlotVisitor;
class CRefString;
class IVariable;
struct CObjectRef;
class CTypedValue;
class CXError;
struct CStackEntry;
struct SItemSetRequest;

// Kinds of slots whose objects belong to other parts of the machine
// (variables, instances, value objects, ...): the owning part registers how
// such an object is released, shared and turned into its plain value.
struct SStackObjectKind {
  void (*Release)(CStackEntry* pEntry, CExecContext* pContext) noexcept;
  void (*AddRef)(CStackEntry* pEntry) noexcept;
  // Replaces the slot by the object's value: 1 already plain, 2 changed, 0
  // failed (error filled). Null for kinds that stand for no value.
  int (*nDereference)(CStackEntry* pEntry, uint32_t nFlags, CExecContext* pContext, CXError* pError) noexcept;
};
// Installs (or, with null, removes) the operations of a slot code.
void RegisterStackObjectKind(uint16_t nCode, const SStackObjectKind* pKind) noexcept;
const SStackObjectKind* pStackObjectKind(uint16_t nCode) noexcept;

// Slot codes besides the type codes.
enum : uint16_t {
  kSlotIndirection = 74,  // designates another slot (word 0), owns nothing
  kSlotVariable = 109,
  kSlotInstanceReference = 111,  // a class instance seen as an object
  kSlotVariableRef = 138,
  kSlotList = 139,
  kSlotMultipleValues = 140,
  kSlotNamedArguments = 146,
  kSlotValueObject = 0xfe00,
  kSlotNullInt32 = 0x0108,  // the null integer: a value that is no value
};

// Flag of nDereference: leave multiple values (140) as they are.
constexpr uint32_t kDerefKeepMultiple = 0x1;
// Option of bToTypedValue: a list of slots (139) goes into the typed value
// as a list object that takes its slots over.
constexpr uint32_t kToTypedValueTakesLists = 0x8;

struct CStackEntry {
  alignas(4) uint8_t m_abValue[20];
  CValueType m_type;
  int32_t m_nOwns;

  uint16_t nCode() const noexcept { return m_type.nCode(); }
  // The kind without the Null bit.
  uint16_t nKind() const noexcept { return m_type.nCode() & 0xfeff; }
  bool bIsNull() const noexcept { return (m_type.nCode() & 0x0100) != 0; }
  void* pValue() noexcept { return m_abValue; }
  const void* pValue() const noexcept { return m_abValue; }

  template <class T>
  T Get(size_t nOffset = 0) const noexcept {
    T value;
    std::memcpy(&value, m_abValue + nOffset, sizeof value);
    return value;
  }
  template <class T>
  void Put(T value, size_t nOffset = 0) noexcept {
    std::memcpy(m_abValue + nOffset, &value, sizeof value);
  }
  // Stores the slot's 32- or 64-bit integer into storage of code nCode when
  // that code is a 32- or 64-bit integer holding the value exactly (as a
  // call's number arguments are stored); false for any other slot or code,
  // or a value out of range.
  bool bIntegerInto(void* pStorage, uint16_t nCode) const noexcept {
    int64_t n;
    if (this->nCode() == kTypeInt32)
      n = Get<int32_t>();
    else if (this->nCode() == kTypeInt64)
      n = Get<int64_t>();
    else
      return false;
    if (nCode == kTypeInt64) {
      std::memcpy(pStorage, &n, sizeof n);
      return true;
    }
    if (nCode != kTypeInt32 || n < INT32_MIN || n > INT32_MAX) return false;
    const int32_t n32 = int32_t(n);
    std::memcpy(pStorage, &n32, sizeof n32);
    return true;
  }
  // The pointer in the first word.
  void* pPointer() const noexcept { return Get<void*>(); }
  // The variable of a value-object slot (code 0xfe00), else null.
  IVariable* pValueObjectOrNull() const noexcept {
    return nCode() == kSlotValueObject ? static_cast<IVariable*>(pPointer()) : nullptr;
  }

  // The object a variable reference (kind 138) designates, else null: a
  // plain variable or a variable object of another kind.
  IVariable* pReferencedObjectOrNull() const noexcept {
    return nKind() == kSlotVariableRef ? static_cast<IVariable*>(pPointer()) : nullptr;
  }

  // The slot an indirection (code 74) designates, else null.
  CStackEntry* pDesignatedSlot() const noexcept {
    return nKind() == kSlotIndirection ? static_cast<CStackEntry*>(pPointer()) : nullptr;
  }

  // Builders: each sets the value, the value type and the ownership word
  // over whatever the slot held (without clearing it).
  void SetEmpty() noexcept;
  // An indirection (code 74) that designates the slot.
  void SetIndirection(CStackEntry* pDesignated) noexcept {
    SetRaw(kSlotIndirection, &pDesignated, sizeof pDesignated, 0);
  }
  void SetInt32(int32_t n) noexcept;
  void SetBoolean(int32_t b) noexcept;
  void SetInt64(int64_t n) noexcept;
  // The null integer (code 264, value 0).
  void SetNullInt32() noexcept { SetRaw(kSlotNullInt32, "\0\0\0", 4, 0); }
  // Codes 16 and 19: a new reference to the string.
  void SetString(const CRefString& text, uint16_t nCode = 16) noexcept;
  // A plain or owned raw value of a code (the slot owns what pData holds).
  void SetRaw(uint16_t nCode, const void* pData, size_t nBytes, int32_t nOwns) noexcept;
  // A typed value: a typed value without a type gives the null integer, a
  // list of typed values a block of copies (code 83), every other value
  // goes through the slot loader of its code (null bit carried over). False
  // with the slot empty when the code has no loader (pError says why when
  // the loader does).
  bool bFromTypedValue(const CTypedValue& value, CXError* pError = nullptr) noexcept;

  // Releases what the slot holds; the slot is dead until written again.
  void Clear(CExecContext* pContext) noexcept;
  // Copies value, value type (with its reference) and ownership word; no
  // reference on the value itself.
  void Assign(const CStackEntry& source) noexcept;
  // Copies and takes a new reference on the value.
  void Duplicate(const CStackEntry& source) noexcept;
  // Copies the 32 bytes and leaves the source empty.
  void Move(CStackEntry& source) noexcept;

  // Turns object references, variable references, value objects and (unless
  // kDerefKeepMultiple) multiple values into their plain value, repeatedly:
  // 1 already plain, 2 changed, 0 failed (error filled).
  int nDereference(uint32_t nFlags, CExecContext* pContext, CXError* pError) noexcept;
  // The value as a typed value: a multiple value narrowed to its first
  // value and a value object read first, then dereferenced; false (error
  // 1053 when nothing else was reported) when the slot's kind has no typed
  // value.
  bool bToTypedValue(CTypedValue* pOut, uint32_t nFlags, CExecContext* pContext, CXError* pError) noexcept;
  // The value of the object the slot stands for, as a typed value
  // (StackTypedValueInto.cpp): an inline structure (36) as a copy of its
  // own, a class instance (37, 111) as the instance's value (a copy; an
  // empty object reference without one), an
  // associative array (62), a dynamic array (4130) or a structure by
  // reference (4132) shared while nothing else holds it, else copied; a
  // missing object as the null value; a value object read first; any
  // other slot as bToTypedValue.
  bool bGetValueInto(CTypedValue* pOut, uint32_t nFlags, CExecContext* pContext, CXError* pError) noexcept;
  // The value as a wide string: shared for 16, converted from code page
  // 1252 for 19, else converted with the flags. 0 on success.
  int nToRefString(CRefString* pOut, uint32_t nFlags) const noexcept;

  // Objects in the byte code: the plain value the slot stands for, as
  // nDereference (option bit 0 keeps multiple values).
  int nResolveValue(uint32_t nOptions, CExecContext* pContext, CXError* pError) noexcept {
    return nDereference(nOptions & kDerefKeepMultiple, pContext, pError);
  }

  // --- Objects and dynamic arrays (StackObjectSetters.cpp), over whatever
  // the slot held (without clearing it).
  // A class instance seen as an object (code 111) with one more count of
  // it; null gives a slot that owns nothing.
  void SetObject(CInstance* pInstance) noexcept;
  // The dynamic array whose data the pointer designates (code 4130) with one
  // more reference; null stays null.
  void SetDynamicArray(void* pData) noexcept;
  // --- Object slots: what a slot standing for an object gives, by its code.
  // A value object (0xfe00) answers these four itself, through its
  // IVariable slots 72, 46, 79 and 84.
  // The instance of a 111 slot or of a value object (no count taken); null
  // for other slots.
  CInstance* pGetInstance() const noexcept;
  // The object of a 113 slot, with or without the null bit, or of a value
  // object (no count taken); null for other slots.
  void* pGetCopyOnWriteObject() const noexcept;
  // An element reference (138) gives its element's object with one more
  // reference (false when the reference designates none), and a value
  // object the one it stands for; a slot with the null bit gives null and
  // true; other slots false.
  bool bGetElementObject(void** ppObject) const noexcept;
  // The record a method is called on (empty on entry; the caller releases
  // it): 36 the structure's data, 37 and 111 the instance, 72 a new
  // automation handle, 4132 the structure, a value object the object it
  // makes current. False with the error set (2401, 2402, 2403, 2451).
  bool bGetInstanceRecord(CObjectRef* pRecord, CXError* pError) const noexcept;
  // A list (or any value) assigned as the whole content of the slot's
  // dynamic array (its list assignment) or value object (its own
  // operation, IVariable slot 73): 1 done. 0 not done: error 1163 with "="
  // and the name of the slot's type (a value object's own code), also put
  // into *pTypeName when given, unless the assignment set an error of its
  // own; every other kind is refused so.
  int nAssignList(const CStackEntry& value, CRefString* pTypeName, CExecContext* pContext,
                  CXError* pError) noexcept;
  // Whether the slot fits a declared value type.
  bool bMatchesType(const CValueType& declared) const noexcept;
  // The element (one reference) at 1-based indexes of a dynamic array, of
  // a fixed array (over the slot's storage), what the indexed access of an
  // associative array or a class instance gives, or what a value object's
  // element access (IVariable::pGetSubElement) answers; a slot without its
  // array or object gives null without error; other kinds, automation
  // objects among them, error 1151.
  IVariable* pGetArrayElement(uint32_t nIndexes, const int32_t* pIndexes, CExecContext* pContext,
                              CXError* pError) const noexcept;
  // The value assigned to the element at the indexes (a value object
  // stores it itself, IVariable::bSetMember); false with the error set.
  bool bSetArrayElement(const CStackEntry& value, uint32_t nIndexes, const int32_t* pIndexes,
                        CExecContext* pContext, CXError* pError) noexcept;
  // The slot replaced by the value of its element at the indexes (a value
  // object reads it into an empty slot itself, IVariable::bGetMember, and
  // is released); false with the error set and the slot unchanged.
  bool bReadArrayElement(uint32_t nIndexes, const int32_t* pIndexes, CExecContext* pContext,
                         CXError* pError) noexcept;
  // The same three with the index slots themselves (nIndexes slots from
  // pIndexes, the first index first; the slots are left as they are): a
  // text key reaches an associative array, any index an object with
  // indexed access, and a dynamic array converts each to an integer. The
  // kinds refused are the integer forms' (1151); an index an object does
  // not take gives that object's error.
  IVariable* pGetArrayElement(uint32_t nIndexes, const CStackEntry* pIndexes, CExecContext* pContext,
                              CXError* pError) const noexcept;
  bool bSetArrayElement(const CStackEntry& value, uint32_t nIndexes, const CStackEntry* pIndexes,
                        CExecContext* pContext, CXError* pError) noexcept;
  bool bReadArrayElement(uint32_t nIndexes, const CStackEntry* pIndexes, CExecContext* pContext,
                         CXError* pError) noexcept;
  // The accessor (one reference, in *ppAccessor) of the member of that
  // name of the slot's object (StackMemberAccessors.cpp): 1 found; 2 the
  // kind has no members and nOption is 0 (no error); 0 failed (error set:
  // 1068 for a kind without members).
  int nGetMemberAccessor(const char16_t* pszName, uint32_t nOption, IVariable** ppAccessor, CExecContext* pContext,
                         CXError* pError) const noexcept;
  // The accessor (one reference) of the element at the index (a slot, a
  // list for several dimensions) of the slot's object
  // (StackIndexedAccessors.cpp): a fixed array's element (the accessor
  // borrows its storage), a dynamic array's, a class instance's indexed
  // member, or what a value object or a copy-on-write sequence (113)
  // answers (null without error when the array or the object is missing);
  // other kinds error 1132.
  IVariable* pGetIndexedAccessor(const CStackEntry& index, CExecContext* pContext, CXError* pError) const noexcept;
  // Hands the slot's object to the visitor's operation for its kind
  // (StackVisitors.cpp): 36 a structure, 37 and 111 a usable class
  // instance, 62 and 113 an object, 109 a variable, 4130 an array, 4132 a
  // dynamic structure, a value object its value's visit. The visitor's
  // answer, else one of kSlotVisitNotOffered (other kinds), kSlotVisitAbsent
  // or kSlotVisitFailed (the error in the visitor's error object).
  int32_t nAcceptVisitor(ISlotVisitor& visitor, CExecContext* pContext) const noexcept;
  // A request on the item set the slot stands for (ItemSetRequests.cpp):
  // an item set (136) is changed, the slot then owning the set it leaves;
  // a value object answers through nApplyRequest. Other kinds, and
  // requests other than kinds 1 and 2, are a conversion failure: 0.
  int nApplyToCounted(const SItemSetRequest& request, CExecContext* pContext, CXError* pError) noexcept;
  // The slot's value as a value object, one reference for the caller
  // (StackValueObjects.cpp): a value object's own object, else a new
  // object holding a copy of the value; null when no memory is left.
  IVariable* pGetValueObject() const noexcept;
};
static_assert(sizeof(CStackEntry) == 32);
static_assert(offsetof(CStackEntry, m_type) == 20 && offsetof(CStackEntry, m_nOwns) == 28);

// Whether a slot converted in place to a code owns a resource (codes 0-149).
bool bCodeOwnsResource(uint16_t nCode) noexcept;

// Makes the slot a list of the type (139 or 146) owning its block of count
// slots.
inline void SetList(CStackEntry& slot, uint16_t nListType, CStackEntry* pBlock, uint32_t nCount) noexcept {
  slot.SetEmpty();
  slot.Put(pBlock, 0);
  slot.Put(nCount, 4);
  slot.m_type.SetCode(nListType);
  slot.m_nOwns = 1;
}
