#pragma once
// CProcFrame: the frame of one call of a procedure of compiled code: one
// block holding the value storage of its parameters and locals, the
// variables built in place that present them, and their names. Arguments
// are bound by reference to the caller's variable or by copy.
#include <cstdint>

#include "vm/Source/StackEntry.h"
#include "vm/valuetypes/ValueType.h"

class CExecContext;
class CFrameAllocator;
class CVariable;
class CXError;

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
  kErrFrameNoMemory = 1063,
  kErrArrayElementTypes = 2337,
  kErrArrayParameter = 3211,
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
};

// Bytes of one in-place variable block.
constexpr uint32_t kFrameVariableBlock = 76;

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
  // Binds argument pArgument (null when none was passed) to local j.
  bool bBindParameter(const SParameterDescriptor& descriptor, uint32_t j, CStackEntry* pArgument,
                      CExecContext* pContext, uint32_t nOptions, CXError* pError) noexcept;
  // Creates local j on first use and assigns the value.
  bool bSetLocal(uint32_t j, const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept;
  // Local j when it can be prepared, else null.
  CVariable* pGetCheckedLocal(uint32_t j, CXError* pError) noexcept;
  // The local of that lookup name with one more reference, or null.
  CVariable* pFindLocal(const char16_t* pszName) noexcept;
  // Frees the locals' storage and variables and gives the block back.
  void Release(CFrameAllocator& allocator) noexcept;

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
                          CXError* pError) noexcept;
  CVariable* pNewParameterCopy(const SParameterDescriptor& descriptor, bool bByValue, const CStackEntry& argument,
                               CExecContext* pContext, CXError* pError) noexcept;
  CVariable* pNewValueCopy(const SParameterDescriptor& descriptor, const CStackEntry& argument,
                           CExecContext* pContext, CXError* pError) noexcept;
  bool bCopyBinding(const SParameterDescriptor& descriptor, bool bByValue, CVariable* pCaller,
                    CStackEntry* pArgument, CExecContext* pContext, CXError* pError, CVariable** ppLocal) noexcept;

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
};

// Whether a value argument may be given to a parameter of type T; may set
// *pbByValue. False with the error set.
bool bCheckArgumentType(const CValueType& type, const CStackEntry& argument, uint32_t nOptions, bool* pbByValue,
                        CXError* pError) noexcept;
// Whether a caller's variable may be bound by reference to a parameter of
// type T: 0 bind, 1 refused (error set), 2 copy instead.
int nCheckReferenceBinding(const CValueType& type, CVariable& variable, CExecContext* pContext,
                           CXError* pError) noexcept;
