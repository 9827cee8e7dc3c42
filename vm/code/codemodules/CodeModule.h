#pragma once
// CCodeModule: one block of compiled code (a procedure, an event or an
// initialisation block) loaded in place. Loading checks the block, patches
// its string references into text addresses, reads the procedure descriptor
// and the variable tables, and locates the tables the interpreter reads by
// index; names and lines are read on first use.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/strings/CRefString.h"
#include "vm/code/codemodules/TextRanges.h"
#include "vm/code/codestore/KeptAddresses.h"
#include "vm/types/valuetypes/ValueType.h"

class CAttributeList;
class CBlockCursor;
class CCodeEntry;
class CCodeInstance;
class CNameCache;
class CXError;
class IModuleTypeLoad;
class IValueTypeContext;

// Character mode (1 and 2: 8-bit texts, 3: UTF-16) and attribute word.
struct SStringMode {
  uint32_t nCharacterMode = 3;
  uint32_t nAttributes = 0;
};

// One entry of the local or global variable table.
struct SCodeVariable {
  const char16_t* pszName = u"";
  // The name as a shared text, given to every variable bound from the
  // declaration (null when not made: the variable copies pszName).
  CRefString name;
  const char16_t* pszFoldedSlot = nullptr;  // the second name slot's text
  std::u16string ownFolded;  // below version 521 the folded name is made here
  const char16_t* pszFoldedName() const noexcept { return pszFoldedSlot ? pszFoldedSlot : ownFolded.c_str(); }
  uint32_t nPosition = 0;
  uint16_t nParameter = 0xFFFF;
  uint16_t nTypeCode = 0;  // bit 0x0100 masked off
  uint32_t nStorageSize = 0;  // raised to a multiple of 4
  CValueType type;
  uint8_t nDeclarationFlags = 0;
  uint32_t nFlags = 0;  // bits 0-1 declaration, 30 storage object, 31 reference-holding
  uint32_t nFrameOffset = 0;  // only for entries whose bits 0-1 are clear
  CAttributeList* pAttributes = nullptr;
};

// A byte of the code replaced by the breakpoint opcode.
struct SCodePatch {
  uint32_t nOffset = 0;
  uint8_t nSavedOpcode = 0;
  uint32_t nValue = 0;
  uint32_t nRequestedFlags = 0;
  uint32_t nHitFlags = 0;
  uint32_t nStepFlags = 0;
};

struct SLinePair {
  uint32_t nLine = 0;
  uint32_t nOffset = 0;
};

// Load kinds of bLoad.
enum : uint32_t {
  kLoadNew = 0,          // the block stays the caller's
  kLoadReplace = 1,      // a new block; the variable tables are read again
  kLoadSameProcedure = 2,  // a new block of the same procedure; tables kept
};

// Procedure flags that mark a method (whole values, not flag bits).
constexpr bool bMethodProcedureFlags(uint8_t flags) { return flags == 43 || flags == 139; }

// A yes-or-no answer about a module's code, kept with the byte code it was
// found for (a module's replaced bytes stay retired while it lives, so an
// address is never reused): 1, 0, or -1 for code it was not found for. A
// "no" set for the code stands over a "yes" set before it.
class CKeptAnswer {
 public:
  int nFor(const uint8_t* pCode) const noexcept {
    if (!pCode || m_apCode[0].load(std::memory_order_acquire) == pCode) return 0;
    return m_apCode[1].load(std::memory_order_acquire) == pCode ? 1 : -1;
  }
  void Set(const uint8_t* pCode, bool bYes) noexcept { m_apCode[bYes].store(pCode, std::memory_order_release); }

 private:
  std::atomic<const uint8_t*> m_apCode[2] = {nullptr, nullptr};  // no, yes
};

class CCodeModule {
 public:
  CCodeModule(uint32_t nObjectIdLow, uint32_t nObjectIdHigh, uint32_t nCodeId) noexcept;
  CCodeModule(const CCodeModule&) = delete;
  CCodeModule& operator=(const CCodeModule&) = delete;

  void AddRef() noexcept { m_nRefCount.fetch_add(1, std::memory_order_relaxed); }
  // Drops one reference; the module is destroyed at 0.
  void Release() noexcept;
  int32_t nRefCount() const noexcept { return m_nRefCount.load(std::memory_order_acquire); }
  // References of instances parked between calls (CCodeInstance::bPark):
  // they keep the module alive but leave its code free to be closed or
  // replaced, as the next call then resolves it again.
  void AddParkedRef() noexcept { m_nParkedRefs.fetch_add(1, std::memory_order_relaxed); }
  void ReleaseParkedRef() noexcept { m_nParkedRefs.fetch_sub(1, std::memory_order_relaxed); }
  // Whether code holds the module besides its owner and parked instances.
  bool bHeldBeyondOwner() const noexcept {
    return nRefCount() - m_nParkedRefs.load(std::memory_order_acquire) != 1;
  }
  // The answer of the interpreter's call plan (whether the code may run as
  // a light call): 1 plain, 0 not, -1 not asked for the module's present
  // code. Threads that ask at once find the same answer.
  int nCallPlan() const noexcept { return m_callPlan.nFor(m_pByteCode.get()); }
  // pCode: the byte code the answer was found for, which a reload may have
  // replaced since.
  void SetCallPlan(const uint8_t* pCode, bool bPlain) noexcept { m_callPlan.Set(pCode, bPlain); }
  // The same for the flat run (FlatCalls.cpp): 1 the code may run flat, 0
  // not (worked out so, or a flat run of it gave up), -1 not asked.
  int nFlatPlan() const noexcept { return m_flatPlan.nFor(m_pByteCode.get()); }
  void SetFlatPlan(const uint8_t* pCode, bool bFlat) noexcept { m_flatPlan.Set(pCode, bFlat); }
  // The code store's entry the module was made for; null for code made at
  // run time.
  CCodeEntry* pOwnerEntry() const noexcept { return m_pOwnerEntry; }
  void SetOwnerEntry(CCodeEntry* pEntry) noexcept { m_pOwnerEntry = pEntry; }
  // The code instance last made for the module while it lives; the
  // debugger's code replacement moves it onto the new code. Threads that
  // run the module's procedures at once each set it.
  CCodeInstance* pRunningInstance() const noexcept { return m_pRunningInstance.load(std::memory_order_relaxed); }
  void SetRunningInstance(CCodeInstance* pInstance) noexcept {
    m_pRunningInstance.store(pInstance, std::memory_order_relaxed);
  }
  // Forgets the instance when it is still the one last made.
  void ForgetRunningInstance(CCodeInstance* pInstance) noexcept {
    m_pRunningInstance.compare_exchange_strong(pInstance, nullptr, std::memory_order_relaxed);
  }
  // The names its code resolved by text, made on first use (null when out
  // of memory); gone with the module.
  CNameCache* pResolvedNames() noexcept;

  // Loads the block of nSize bytes (which must stay alive and writable while
  // the module lives; kinds 1 and 2 hand over a malloc'd block). False with the error filled; the module then keeps
  // what was read and must be destroyed by its creator.
  bool bLoad(uint8_t* pBlock, uint32_t nSize, uint32_t nKind, SStringMode mode, CXError* pError) noexcept;
  // The code store's check of a block before a module is made for it.
  static bool bCheckHeader(const uint8_t* pBlock, uint32_t nSize, uint32_t nObjectIdLow, uint32_t nObjectIdHigh,
                           uint32_t nCodeId, CXError* pError) noexcept;

  // Names and lines, read once.
  void LoadNames() noexcept;
  int32_t nLineToOffset(uint32_t nLine) noexcept;
  // The line of the last pair whose offset is at most nOffset + 1.
  uint32_t nOffsetToLine(uint32_t nOffset) noexcept;
  int32_t nSetBreakpoint(uint32_t nFlags, uint32_t nLine, uint32_t nValue) noexcept;
  int32_t nSetStopPoint(uint32_t nFlags, uint32_t nLine) noexcept;
  SCodePatch* pFindPatch(uint32_t nOffset) noexcept;
  // Takes nFlags from the patch at the line's offset and writes the saved
  // opcode back once no requested flag is left. *pbHasCode tells whether
  // the line has code; null when it has no patch.
  SCodePatch* pClearPatch(uint32_t nFlags, uint32_t nLine, bool* pbHasCode) noexcept;
  // Code that meets the breakpoint opcode at nOffset: *pCopy is the patch
  // there as it was (false: none), and the one-shot (step) flags of nMask
  // have left it, the saved opcode going back once no requested flag is
  // left. Called under the code lock.
  bool bHitPatch(uint32_t nOffset, uint32_t nMask, SCodePatch* pCopy) noexcept;
  // True (error filled) when n arguments do not fit the parameters.
  bool bCheckArgCount(uint32_t n, bool bExtraAllowed, bool bMethodHint, CXError* pError) noexcept;

  // The nested module of an index, loaded on first use with this module's
  // string mode; null (error filled) when it cannot be loaded.
  CCodeModule* pNestedModule(uint32_t nIndex, CXError* pError) noexcept;

  uint16_t nVersion() const noexcept { return m_nVersion; }
  SStringMode StringMode() const noexcept { return m_mode; }
  const uint8_t* pByteCode() const noexcept { return m_pByteCode.get(); }
  uint32_t nCodeLength() const noexcept { return m_nCodeLength; }
  const uint8_t* pOpaqueSection() const noexcept { return m_pOpaque; }
  const uint8_t* pElementRefs() const noexcept { return m_pElementRefs; }
  uint32_t nElementRefCount() const noexcept { return m_nElementRefCount; }
  const uint8_t* pCallTargets() const noexcept { return m_pCallTargets; }
  uint32_t nCallTargetCount() const noexcept { return m_nCallTargetCount; }
  // The procedure that a resolving call through call entry n kept (null
  // when none, or when a code entry has been destroyed since: the kept one
  // may be gone). The module's bytes stay as loaded: other threads read
  // them. Both are used under the code lock.
  CCodeEntry* pKeptCallTarget(uint32_t nEntry) const noexcept;
  // False when there is no room to keep it (the next run resolves again).
  bool bKeepCallTarget(uint32_t nEntry, CCodeEntry* pProcedure) noexcept;
  // The procedures that calls wrote into the module's bytes (its call
  // table's words and its rewritten calls).
  CKeptAddresses& KeptAddresses() noexcept { return m_keptAddresses; }
  uint32_t nNestedCount() const noexcept { return uint32_t(m_nested.size()); }
  // The module whose internal procedures the calls of this one reach: its
  // own when it has any, else those of the module it is nested in, so
  // that an internal procedure calls itself and its siblings.
  CCodeModule& InternalProcedureOwner() noexcept {
    return m_nested.empty() && m_pDeclaring ? m_pDeclaring->InternalProcedureOwner() : *this;
  }
  uint32_t nExitOffset() const noexcept { return m_nExitOffset; }
  uint32_t nInterpreterWord(uint32_t i) const noexcept { return m_anInterpreterWords[i & 1]; }
  uint64_t nHeaderValue() const noexcept { return m_nHeaderValue; }
  uint32_t nValueListSlots() const noexcept { return m_nValueListSlots; }
  // The UTF-16 text that loading patched into the byte code's string slot
  // at the offset; null when no string reached that slot or it holds an
  // 8-bit text.
  const char16_t* pszCodeText(uint32_t nCodeOffset) const noexcept;
  // Where the texts that loading patched into the code lie: the string
  // section of the block and the texts converted from it.
  CTextRanges TextRanges() const noexcept;

  uint32_t nLocalCount() const noexcept { return m_nLocalCount; }
  uint32_t nLocalsSize() const noexcept { return m_nLocalsSize; }
  uint32_t nFrameLocalsSize() const noexcept { return m_nFrameLocalsSize; }
  uint32_t nGlobalCountStored() const noexcept { return m_nGlobalCountStored; }
  uint32_t nGlobalsSize() const noexcept { return m_nGlobalsSize; }
  uint32_t nFrameGlobalsSize() const noexcept { return m_nFrameGlobalsSize; }
  uint8_t nMandatory() const noexcept { return m_nMandatory; }
  uint8_t nDeclared() const noexcept { return m_nDeclared; }
  uint8_t nOptional() const noexcept { return uint8_t(m_nDeclared - m_nMandatory); }
  uint8_t nProcedureFlags() const noexcept { return m_nProcedureFlags; }
  bool bHasOptional() const noexcept { return m_bHasOptional; }
  bool bNeedsFrame() const noexcept { return m_bNeedsFrame; }
  // Whether a local is a parameter passed by reference.
  bool bHasByReference() const noexcept { return m_bHasByReference; }
  // Whether a parameter is untyped.
  bool bHasUntypedParameter() const noexcept { return m_bHasUntypedParameter; }
  bool bHasGlobals() const noexcept { return !m_globals.empty(); }
  const std::vector<SCodeVariable>& Locals() const noexcept { return m_locals; }
  const std::vector<SCodeVariable>& Globals() const noexcept { return m_globals; }
  // The local of a parameter number, or null.
  const SCodeVariable* pParameter(uint32_t n) const noexcept;
  const CValueType& ReturnType() const noexcept {
    static const CValueType kNone;
    return m_pReturnType ? m_pReturnType->Type() : kNone;
  }
  // The return type with the list of types that code 139 carries.
  // Null when the code has no return type section.
  CValueTypeWithList* pReturnTypeWithList() noexcept { return m_pReturnType.get(); }
  const CAttributeList* pReturnAttributes() const noexcept { return m_pReturnAttributes; }

  const std::vector<SLinePair>& Lines() noexcept;
  const std::u16string& ElementName() noexcept;
  const std::u16string& FullName() noexcept;
  const std::u16string& ShortFullName() noexcept;
  const std::u16string& HeaderName() const noexcept { return m_headerName; }
  const std::u16string& HeaderNameStem() const noexcept { return m_headerStem; }
  // As the names section gives them once read (read on first use, like
  // the names: another thread may be reading them).
  uint64_t nObjectId() noexcept;
  uint32_t nCodeId() noexcept;
  uint32_t nElementKind() noexcept;

 private:
  friend CCodeModule* pLoadCodeModule(uint32_t, uint32_t, uint32_t, const uint8_t*, uint32_t, SStringMode,
                                      CXError*, CCodeEntry*) noexcept;
  friend CCodeModule* pLoadCodeModuleInPlace(uint32_t, uint32_t, uint32_t, uint8_t*, uint32_t,
                                             std::shared_ptr<const void>, SStringMode, CXError*,
                                             CCodeEntry*) noexcept;
  ~CCodeModule();

  // Loading steps; false is a format error unless stated otherwise.
  // Load kind 0 into this module.
  bool bLoadBlock(uint8_t* pBlock, uint32_t nSize, uint32_t nKind, SStringMode mode, CXError* pError) noexcept;
  // Kinds 1 and 2: the block is checked before it replaces the current one.
  bool bLoadReplacement(uint8_t* pBlock, uint32_t nSize, uint32_t nKind, SStringMode mode, CXError* pError) noexcept;
  // Exchanges what the blocks of the two modules gave (with the variable
  // tables and the descriptor when bTables).
  void SwapBlockState(CCodeModule& other, bool bTables) noexcept;
  // The error's file names after a failed declaration: the element and
  // header names, else the owning entry's names.
  void NameDeclarationError(CXError* pError) noexcept;
  bool bReadHeader() noexcept;
  // The 64-bit value, the words of version 300 and the return type.
  bool bReadHeaderWords() noexcept;
  // The section whose offset is in the header field at nField: *pBehind the
  // offset behind its marker, 0 when there is none.
  bool bLocateSection(uint32_t nField, uint16_t nMarker, uint32_t* pBehind) noexcept;
  bool bFixStrings() noexcept;
  bool bPatchChain(uint32_t nHead, uintptr_t nAddress, uint8_t nText, std::vector<bool>& used) noexcept;
  // 0 read, 1 format error, 2 a declaration failed (error filled).
  int nReadBody(CXError* pError) noexcept;
  bool bCheckBody() noexcept;
  // The body, tables and header words of a block whose header is read.
  bool bReadLoadedBlock(uint32_t nKind, CXError* pError) noexcept;
  // The same answers as nReadBody; the cursor ends behind the table.
  int nReadTable(bool bGlobals, CBlockCursor& cursor, uint32_t nCount, CXError* pError) noexcept;
  bool bReadDeclaration(SCodeVariable& entry, uint32_t nAt, uint32_t nSize, CXError* pError) noexcept;
  bool bReadReturnType() noexcept;
  // The type context of the owning entry's project (the default one without
  // an entry), and its pending error, emptied for the next read (null when
  // the default context is used).
  IValueTypeContext* pReadContext() const noexcept;
  // The load the owning project's declared types give this read, over the
  // context above; null when the source keeps no declared types.
  std::unique_ptr<IModuleTypeLoad> pNewTypeLoad() const noexcept;
  // Whether a type read names declared types of its own kind (see
  // IModuleTypeLoad::bKindMatches); true without a load.
  bool bDeclaredKindMatches(const CValueType& type) const noexcept;
  CXError* pReadError() const noexcept;
  // A failed type read keeps its own error: the pending one is copied.
  static void TakeReadError(const CXError* pPending, CXError* pError) noexcept;
  // Element references, nested module table and call targets.
  bool bReadTables() noexcept;
  void FreeVariables() noexcept;
  void ReportFormatError(CXError* pError) noexcept;
  uint32_t nReadFlags() const noexcept;

  // The UTF-16 text a slot was patched with; null for a slot that no string
  // chain reached or that holds an 8-bit text used in place.
  const char16_t* pszSlotText(uint32_t nAt) const noexcept;
  uint32_t nFieldAt(uint32_t nOldPosition) const noexcept;
  int32_t nPlacePatch(uint32_t nFlags, uint32_t nLine, uint32_t nValue, bool bStopPoint) noexcept;
  // Takes the flags from the patch; the saved opcode goes back once no
  // requested flag is left.
  void TakeFlags(SCodePatch& patch, uint32_t nFlags) noexcept;

  std::atomic<int32_t> m_nRefCount{0};
  std::atomic<int32_t> m_nParkedRefs{0};
  CCodeEntry* m_pOwnerEntry = nullptr;
  // The load under way (see pNewTypeLoad); null between loads.
  IModuleTypeLoad* m_pTypeLoad = nullptr;
  std::atomic<CCodeInstance*> m_pRunningInstance{nullptr};
  std::atomic<CNameCache*> m_pResolvedNames{nullptr};
  uint16_t m_nVersion = 0;
  SStringMode m_mode;
  uint8_t* m_pBlock = nullptr;
  uint32_t m_nSize = 0;
  bool m_bOwnsBlock = false;
  // The memory of a block the module was loaded in place from.
  std::shared_ptr<const void> m_blockKeeper;
  // Texts of replaced blocks that the kept variable tables still name, and
  // the byte code that an instance may still run.
  struct SRetiredTexts {
    uint8_t* pBlock;  // owned, or null
    std::unique_ptr<char16_t[]> converted;
    std::unique_ptr<uint8_t[]> code;
  };
  std::vector<SRetiredTexts> m_retired;
  uint32_t m_nSlot = 4;
  uint32_t m_nEndAt = 0;
  uint32_t m_nStringsAt = 0;
  uint32_t m_nStringsEnd = 0;
  uint32_t m_nNamesAt = 0;
  uint32_t m_nCodeAt = 0;
  // The accepted copy of the block's byte code (AcceptedCode.h), which the
  // interpreter runs and the patches change.
  std::unique_ptr<uint8_t[]> m_pByteCode;
  const uint8_t* m_pOpaque = nullptr;
  const uint8_t* m_pElementRefs = nullptr;
  uint32_t m_nElementRefCount = 0;
  const uint8_t* m_pCallTargets = nullptr;
  uint32_t m_nCallTargetCount = 0;
  std::vector<CCodeEntry*> m_keptCallTargets;
  uint32_t m_nKeptWhenEntriesGone = 0;  // nCodeEntriesGone() when they were kept
  CKeptAddresses m_keptAddresses;
  uint32_t m_nNestedTableAt = 0;
  // What each slot start offset received: no text, a UTF-16 text, or an
  // 8-bit text used in place (string modes other than 1 and 2).
  enum : uint8_t { kSlotNoText, kSlotWideText, kSlotNarrowText };
  std::vector<uint8_t> m_slotTexts;
  std::unique_ptr<char16_t[]> m_converted;  // 8-bit texts converted to UTF-16
  uint32_t m_nConvertedUnits = 0;

  uint32_t m_nExitOffset = 0;
  uint32_t m_anInterpreterWords[2] = {0, 0};
  uint64_t m_nHeaderValue = ~uint64_t(0);
  uint32_t m_nValueListSlots = 0;

  uint32_t m_nLocalCount = 0;
  uint32_t m_nLocalsSize = 0;
  uint32_t m_nFrameLocalsSize = 0;
  uint32_t m_nGlobalCountStored = 0;
  uint32_t m_nGlobalsSize = 0;
  uint32_t m_nFrameGlobalsSize = 0;
  uint8_t m_nMandatory = 0;
  uint8_t m_nDeclared = 0;
  uint8_t m_nProcedureFlags = 0;
  bool m_bHasOptional = false;
  CKeptAnswer m_callPlan;
  CKeptAnswer m_flatPlan;
  bool m_bNeedsFrame = false;
  bool m_bHasByReference = false;
  bool m_bHasUntypedParameter = false;
  uint32_t m_nCodeLength = 0;
  std::vector<SCodeVariable> m_locals;
  std::vector<SCodeVariable> m_globals;
  std::vector<int32_t> m_parameters;  // index into m_locals per parameter number, -1 none
  std::unique_ptr<CValueTypeWithList> m_pReturnType;  // made when the section is read
  CAttributeList* m_pReturnAttributes = nullptr;

  bool m_bNamesLoaded = false;
  std::u16string m_elementName;
  std::u16string m_headerName;
  std::u16string m_headerStem;
  std::u16string m_fullName;
  std::u16string m_shortFullName;
  uint64_t m_nObjectId = 0;
  uint32_t m_nCodeId = 0;
  uint32_t m_nElementKind = 0;
  std::vector<SLinePair> m_lines;
  std::vector<SCodePatch> m_patches;
  std::vector<uint32_t> m_nestedOffsets;
  std::vector<CCodeModule*> m_nested;
  // The module this one is nested in (null: none); cleared when it goes.
  CCodeModule* m_pDeclaring = nullptr;
};

// Copies the block, loads a module from the copy and answers it with one
// reference; null (error filled) when the load fails. With an owning code
// entry the module reads its declarations in the entry's project and names
// the entry in its errors.
CCodeModule* pLoadCodeModule(uint32_t nObjectIdLow, uint32_t nObjectIdHigh, uint32_t nCodeId, const uint8_t* pData,
                             uint32_t nSize, SStringMode mode, CXError* pError, CCodeEntry* pOwner = nullptr) noexcept;

// As pLoadCodeModule, but the module is loaded from the block where it lies:
// its string slots are patched there and its texts are read in place. The
// keeper holds the block's memory for as long as the module lives; the
// block is loaded once.
CCodeModule* pLoadCodeModuleInPlace(uint32_t nObjectIdLow, uint32_t nObjectIdHigh, uint32_t nCodeId, uint8_t* pBlock,
                                    uint32_t nSize, std::shared_ptr<const void> keeper, SStringMode mode,
                                    CXError* pError, CCodeEntry* pOwner) noexcept;

// Options that the declarations of code are read with (with no module: by
// the default string mode alone).
uint32_t nValueTypeReadFlags(SStringMode defaultMode, const CCodeModule* pModule) noexcept;
