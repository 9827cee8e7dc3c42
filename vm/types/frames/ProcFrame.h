#pragma once
// CProcFrame: the frame of one call of a procedure of compiled code: one
// block holding the value storage of its parameters and locals, the
// variables built in place that present them, and their names. Arguments
// are bound by reference to the caller's variable or by copy.
#include <cstdint>
#include <vector>

#include "vm/types/state/StackEntry.h"
#include "vm/types/frames/FrameAssociations.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/values/OperatorErrors.h"

class CAttributeList;
class CBinaryStream;
class CExecContext;
class CFrameAllocator;
class IValueTypeContext;
class CVariable;
class CXError;
class IInstanceHolder;

// Kinds and flags of a parameter descriptor.
enum : uint16_t { kParamUntyped = 50 };
enum : uint32_t {
  kParamOptional = 0x1,
  kParamByReference = 0x2,       // a caller's variable may be bound directly
  kParamFullVariable = 0x40000000,
  kParamInitDefault = 0x80000000,
};
// Binding option: copy the caller's variable even where a reference would do.
constexpr uint32_t kBindForceCopy = 0x2;

enum : uint32_t {
  kErrArrayElementTypes = 2337,
  kErrArrayParameter = 3211,
  kErrAutomationArgumentType = 2209,
};

// One parameter or local of a procedure, from its compiled description.
struct SParameterDescriptor {
  const char16_t* pszDisplayName;
  const char16_t* pszLookupName;
  int32_t nArgument;
  uint16_t nKind;
  uint32_t nStorageSize;
  CValueType type;
  uint32_t nFlags;
  uint32_t nStorageOffset;  // for locals that are not parameters
  void* pOwnerData;
  // The declaration's attributes (association, 33, is read); may be null.
  const CAttributeList* pAttributes = nullptr;
};

// Bytes of one in-place variable block.
constexpr uint32_t kFrameVariableBlock = 76;

// An object told of each bound local (the debugger's view of a frame); it
// may also answer lookups by name. Released with the frame.
class IFrameObserver {
 public:
  virtual void Release() noexcept = 0;
  virtual void LocalBound(const char16_t* pszLookupName, CVariable* pVariable) noexcept = 0;
  // A variable with one more reference, or null.
  virtual CVariable* pFindLocal(const char16_t* pszName) noexcept = 0;

 protected:
  ~IFrameObserver() = default;
};

// Named variables of a block inside a procedure, with their own storage.
struct SFrameScope {
  uint8_t* pBlock;        // storage, then the variable blocks
  uint32_t nStorageSize;
  uint32_t nCursor;       // next free byte of storage
  uint32_t nCapacity;     // variables the scope can hold
  uint32_t nCount;
  char16_t** ppszNames;   // heap copies
  CVariable** ppVariables;
};

// The next non-empty name of a list of nCount names from *pnCursor on
// (the cursor moves past it); null at the end.
const char16_t* pszNextScopeName(const char16_t* const* ppszNames, uint32_t nCount, uint32_t* pnCursor) noexcept;

class CProcFrame {
 public:
  CProcFrame() = default;
  CProcFrame(const CProcFrame&) = delete;
  CProcFrame& operator=(const CProcFrame&) = delete;
  ~CProcFrame() = default;

  // Takes the block for n locals, s bytes of value storage and c extra
  // words; nothing when n and c are 0. The storage cursor starts at
  // nStartOffset. False with error 1063 when no block can be had.
  bool bAllocate(uint32_t nLocals, uint32_t nStorageSize, const void* pProcedure, uint32_t nExtraWords,
                 uint32_t nStartOffset, CFrameAllocator& allocator, CXError* pError) noexcept;
  // Binds argument pArgument (null when none was passed) to local j. A
  // caller's class instance bound by reference to a parameter with the
  // association attribute is associated with pHolder (the call's owner)
  // for the time of the call.
  bool bBindParameter(const SParameterDescriptor& descriptor, uint32_t j, CStackEntry* pArgument,
                      CExecContext* pContext, uint32_t nOptions, CXError* pError,
                      IInstanceHolder* pHolder = nullptr) noexcept;
  // Creates local j on first use and assigns the value.
  bool bSetLocal(uint32_t j, const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept;
  // Local j when it can be prepared, else null.
  CVariable* pGetCheckedLocal(uint32_t j, CXError* pError) noexcept;
  // The variable of that name with one more reference, or null: the scopes
  // from the last opened, the observer, then the locals by lookup name
  // (a local whose storage is no longer defined is skipped).
  CVariable* pFindLocal(const char16_t* pszName) noexcept;
  // Frees the locals' storage and variables and gives the block back.
  void Release(CFrameAllocator& allocator) noexcept;
  // A frame with the template's locals, storage size, local pointers and
  // names (no extra words); state 2. False with error 1063 without memory.
  bool bCopyLayout(const CProcFrame& from, CFrameAllocator& allocator, CXError* pError) noexcept;
  // The frame as nested sized blocks: the counts, then each variable block
  // taken (offset, kind, name and value type, value, identity), then each
  // local (identity, display name). Null, or the first write error.
  CXError* nWriteToStream(CBinaryStream& stream, IValueTypeContext* pTypes) noexcept;

  // The observer is released with the frame.
  void SetObserver(IFrameObserver* pObserver) noexcept;
  // A scope for nVariables variables with nStorageSize bytes of storage, at
  // the end of the frame's scopes; null without memory.
  SFrameScope* pOpenScope(uint32_t nVariables, uint32_t nStorageSize) noexcept;
  // Releases the last scope opened.
  void CloseScope() noexcept;
  // Appends to the scope a variable of the descriptor's type over its next
  // storage, named by a copy of the display name and set to the type's
  // default value. False when it does not fit or cannot be prepared.
  bool AddScopeVariable(SFrameScope* pScope, const SParameterDescriptor& descriptor, CXError* pError) noexcept;

  CVariable* pLocal(uint32_t j) const noexcept { return j < m_nLocals ? m_ppLocals[j] : nullptr; }
  uint32_t* pExtraWords() const noexcept { return m_pnExtraWords; }
  uint32_t* pSpareWords() const noexcept { return m_pnSpareWords; }
  int32_t nState() const noexcept { return m_nState; }
  uint32_t nBlockSize() const noexcept { return m_nBlockSize; }

 private:
  // A variable built in the next free variable block over the storage.
  CVariable* pNewLocalVariable(const CValueType& type, void* pStorage, void* pOwner, bool bFull) noexcept;
  // nBytes of value storage at the cursor, null when they do not fit.
  void* pTakeStorage(uint32_t nBytes) noexcept;
  CVariable* pNewAtCursor(const CValueType& type, uint32_t nBytes, void* pOwner, bool bFull, bool bInit,
                          CExecContext* pContext,
                          CXError* pError) noexcept;
  CVariable* pNewParameterCopy(const SParameterDescriptor& descriptor, bool bByValue, const CStackEntry& argument,
                               CExecContext* pContext, CXError* pError) noexcept;
  CVariable* pNewValueCopy(const SParameterDescriptor& descriptor, bool bByValue, const CStackEntry& argument,
                           CExecContext* pContext, CXError* pError) noexcept;
  bool bCopyBinding(const SParameterDescriptor& descriptor, bool bByValue, CVariable* pCaller,
                    CStackEntry* pArgument, CExecContext* pContext, CXError* pError, CVariable** ppLocal) noexcept;
  // Lays the tables out over a block of the size for n locals, s bytes and
  // c extra words.
  bool bTakeBlock(uint32_t nLocals, uint32_t nStorageSize, uint32_t nExtraWords, CFrameAllocator& allocator,
                  CXError* pError) noexcept;
  CVariable* pFindScopeVariable(const char16_t* pszName) const noexcept;
  static void ReleaseScope(SFrameScope* pScope) noexcept;
  CXError* pWriteVariableBlock(CBinaryStream& stream, CVariable* pVariable, IValueTypeContext* pTypes) noexcept;

  uint32_t m_nLocals = 0;
  uint32_t m_nStorageSize = 0;
  uint8_t* m_pBlock = nullptr;
  uint32_t m_nBlockSize = 0;
  CVariable** m_ppLocals = nullptr;
  uint32_t* m_pnLocalFlags = nullptr;
  uint32_t* m_pnExtraWords = nullptr;
  uint32_t* m_pnSpareWords = nullptr;
  const char16_t** m_ppszDisplayNames = nullptr;
  const char16_t** m_ppszLookupNames = nullptr;
  uint8_t* m_pVariableBlocks = nullptr;
  uint32_t m_nBlocksTaken = 0;
  uint32_t m_nCursor = 0;
  int32_t m_nState = 0;
  const void* m_pProcedure = nullptr;
  IFrameObserver* m_pObserver = nullptr;
  CFrameAssociations m_associations;
  std::vector<SFrameScope*> m_scopes;
};

// Whether a value argument may be given to a parameter of type T; may set
// *pbByValue, and with option 4 turns a text into the enumeration or
// combination value it names. False with the error set (2337-2339 for
// arrays that do not fit, 3211 for an associative array parameter, the
// conversion failure otherwise).
bool bCheckArgumentType(const CValueType& type, CStackEntry* pArgument, uint32_t nOptions, bool* pbByValue,
                        CXError* pError) noexcept;
// Whether a code is of a simple value (a number, a text, a date or time, a
// boolean, a variant...), which converts into the others.
bool bIsSimpleCode(uint16_t nCode) noexcept;
// The value type the local of an untyped parameter takes from the value
// given (a code-71 automation value of an unsupported type: error 2209).
bool bValueCopyType(const CStackEntry& argument, bool bByValue, CValueType* pType, CXError* pError) noexcept;

// Whether a caller's variable may be bound by reference to a parameter of
// type T: 0 bind, 1 refused (error set), 2 copy instead.
int nCheckReferenceBinding(const CValueType& type, CVariable& variable, CExecContext* pContext,
                           CXError* pError) noexcept;
