#pragma once
// CVariable: the counted object through which the interpreter, the built-in
// functions and the composite values reach one value of the language: a value
// type, the bytes that hold the value, a name and flags. Variables are made
// from value types (pAllocVariable), prepared, assigned from stack entries,
// read back into stack entries and released; their blocks come from the
// per-thread pools.
#include <atomic>
#include <cstdint>
#include <string>

#include "common/strings/CRefString.h"
#include "vm/Source/StackEntry.h"
#include "vm/valuetypes/ValueType.h"

class CBinaryStream;
class CExecContext;
class CTypedValue;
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
};

// Kind numbers of the variable classes.
enum : int32_t {
  kVarKindSimple = 1,
  kVarKindFull = 2,
  kVarKindEmbeddedSimple = 3,
  kVarKindEmbeddedFull = 4,
  kVarKindReadOnly = 5,
};

// Options of pAllocVariable.
constexpr uint32_t kAllocReadOnly = 0x1;

// The object a variable is a member of, as far as variables use it.
class IVariableParent {
 public:
  virtual void AppendFullName(std::u16string* pOut) noexcept = 0;

 protected:
  ~IVariableParent() = default;
};

// Whether the code (by its low byte) is handled by the full variable class.
bool bHasFullAccessor(uint16_t nCode) noexcept;

class CVariable {
 public:
  CVariable(uint32_t nFlags, const CValueType& type, void* pStorage, void* pOwner) noexcept;
  CVariable(const CVariable&) = delete;
  CVariable& operator=(const CVariable&) = delete;

  // Reference count (atomic: variables may be shared between threads).
  void AddRef() noexcept { m_nRefs.fetch_add(1, std::memory_order_relaxed); }
  // Drops one reference; at 0 the variable is destroyed and its block goes
  // back to its pool. Answers the remaining count.
  int32_t Release() noexcept;

  // Operations of every variable class.
  virtual bool bReportUndefined(CXError* pError) noexcept;
  virtual uint16_t nGetTypeCode(CExecContext* pContext) noexcept;
  virtual int32_t nGetSize() noexcept;
  virtual int32_t nGetAccessKind() noexcept { return 2; }
  virtual bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                             uint32_t nOptions) noexcept;
  virtual bool bAssignCopy(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept;
  virtual bool bAssignReference(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept;
  virtual bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nOptions) noexcept;
  virtual bool bIncrement(CExecContext* pContext, CXError* pError) noexcept;
  virtual bool bDecrement(CExecContext* pContext, CXError* pError) noexcept;
  virtual bool bAddAssign(const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept;
  virtual bool bSubtractAssign(const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept;
  virtual bool bReleaseValue(CExecContext* pContext, CXError* pError) noexcept;
  // Writes the value and its value type into a sized block that starts with
  // an empty sized block. Null on success, else a new error object that the
  // caller releases.
  virtual CXError* pWriteValueToStream(CBinaryStream& stream, IValueTypeContext* pContext) noexcept;
  // A variable of the same class sharing this one's storage (flag 0x1).
  virtual CVariable* pClone() noexcept = 0;
  // Destroys the variable; with bFree the block goes back to its pool.
  virtual void DeleteThis(bool bFree) noexcept = 0;
  virtual int32_t nKind() const noexcept = 0;

  // Preparing and freeing the storage. bInitVariable: 1 done, 2 already
  // prepared, 0 failed (error set).
  int bInitVariable(uint32_t nOptions, const CStackEntry* pSource, CXError* pError) noexcept;
  bool bInitStorage(uint32_t nOptions, CXError* pError) noexcept;
  void FreeVariableStorage() noexcept;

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

  // Fields, public for the interpreter and the composite values.
  std::atomic<int32_t> m_nRefs{1};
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

  bool bAssignValue(const CStackEntry& source, CXError* pError) noexcept;
  bool bReadValue(CStackEntry* pOut, CXError* pError) noexcept;
  bool bConvertSource(const CStackEntry& source, CXError* pError) noexcept;
  bool bStepValue(int32_t nSign, CXError* pError) noexcept;
  uint16_t nBaseCode() const noexcept { return m_type.nCode() & 0xfeff; }

 private:
  // Properties routed to a data source or to the object the variable holds.
  bool bSetSourceProperty(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept;
  bool bGetSourceProperty(CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept;
  bool bFindSourceObject(void** ppObject, CXError* pError) noexcept;
  bool bGetVariantProperty(CStackEntry* pOut) noexcept;
};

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
  bool bAssignCopy(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept override;
  bool bAssignReference(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept override;
  CVariable* pClone() noexcept override;
  void DeleteThis(bool bFree) noexcept override;
  int32_t nKind() const noexcept override { return kVarKindReadOnly; }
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
// else full or simple by the code. Null when no block can be had.
CVariable* pAllocVariable(const CValueType& type, void* pStorage, void* pOwner, uint32_t nOptions) noexcept;

// Bare storage of a value type, through a full variable built in place when
// the code needs one.
bool bAssignToStorage(const CStackEntry& source, void* pStorage, const CValueType& type, void* pOwner,
                      CExecContext* pContext, CXError* pError) noexcept;
bool bReadFromStorage(CStackEntry* pOut, void* pStorage, const CValueType& type, void* pOwner,
                      CExecContext* pContext, CXError* pError) noexcept;

// Puts the variable, with a new reference, into an evaluation-stack slot of
// code 109 (the variable) or 138 (a reference to it). Clearing the slot
// drops the reference; resolving it reads the variable's value.
void SetVariableSlot(CStackEntry* pEntry, CVariable* pVariable, uint16_t nSlotCode) noexcept;

// The name of the data source a variable of code 20 or 134 designates,
// copied into *pOut; false for any other variable.
bool bGetDataSourceName(const CVariable& variable, CRefString* pOut) noexcept;
