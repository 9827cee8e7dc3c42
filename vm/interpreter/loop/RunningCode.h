#pragma once
// The running code as the interpreter sees it: the compiled block (byte
// code, code version, kind, names, line table), the instruction pointer,
// the variable table, the saved loop states of enclosing loops and the
// small per-run flags that the instructions read and write.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <deque>
#include <memory>
#include <vector>

#include "vm/interpreter/errors/ErrorHandlingRecords.h"
#include "vm/types/state/LoopState.h"
#include "vm/code/codemodules/TextRanges.h"
#include "vm/types/valuetypes/ValueType.h"

class CCodeEntry;
class CRunningCode;
class ICollectionCallback;
class IProcedureCollection;
class CCodeInstance;
class CCodeModule;
class CExecContext;
class CNamedValueLists;
class IVariable;
class CVariable;
struct CStackEntry;
struct SProjectLink;

// One line-table entry: the line that starts at a byte offset.
struct SLineEntry {
  uint32_t nOffset;
  uint16_t nLine;
};

// Code-block kinds whose fatal errors stop only their context.
inline bool bIsIsolatedCodeKind(uint16_t nKind) noexcept { return nKind >= 23 && nKind <= 26; }

struct SCodeBlock {
  const uint8_t* pCode = nullptr;
  uint32_t nSize = 0;
  uint32_t nCodeVersion = 600;
  uint16_t nKind = 0;
  std::u16string elementName;  // procedure, window or control name
  std::u16string codeName;     // the code's second name (the event)
  std::vector<SLineEntry> lines;  // ascending offsets
  CValueType returnType;       // code 0: the result is taken as it comes
  // The element types of a declared list (borrowed from the code's module; null: none).
  CValueTypeWithList* pReturnTypes = nullptr;
  // Taken around every run while the process runs several threads (none:
  // the block runs unlocked).
  std::recursive_mutex* pCriticalSection = nullptr;
  // Offsets from the code start: the closing sequence (0: the last byte),
  // the error label and the exception label (0: none); bit 3 of the
  // element-type word makes the code's active handling context-wide.
  uint32_t nExitOffset = 0;
  uint32_t nErrorLabel = 0;
  uint32_t nExceptionLabel = 0;
  uint32_t nElementType = 0;
  // The code module the block was read from (null for code made at run
  // time): its internal procedures, and its call table (entries written
  // in place once resolved).
  CCodeModule* pModule = nullptr;
  // Where the code's text constants lie (the module's, or those of the
  // code made without one); text operands elsewhere are refused.
  CTextRanges texts{};
  uint8_t* pCallTable = nullptr;
  uint32_t nCallTableSize = 0;  // bytes
  // The table of object references (3-word entries below version 400,
  // 5-word ones from 400) and its entry count.
  const uint8_t* pObjectRefs = nullptr;
  uint32_t nObjectRefCount = 0;
  // The block's procedure collection (borrowed; null: none was made for
  // the block, as no part of the machine makes one yet).
  IProcedureCollection* pCollection = nullptr;
};

// The block's code, version, module, call table and statements as the
// module holds them.
void FillBlockFromModule(SCodeBlock& block, CCodeModule& module) noexcept;

// The procedure whose code runs (null when none or not a procedure's).
CCodeEntry* pRunningProcedure(const CRunningCode* pCode) noexcept;

// Marks of an exception record's action word that end a taken exception
// with the code's loop (the rules that leave the code carry both).
enum : uint32_t {
  kExceptionRecordCaught = 0x10,
  kExceptionRecordHandled = 0x100,
};

// The line answered where the code has no line.
constexpr uint16_t kNoLine = 0xffff;

class CRunningCode {
 public:
  // Runs the block with nLocals empty local variables (filled by the caller).
  // The creator holds the first reference.
  explicit CRunningCode(const SCodeBlock* pBlock, uint32_t nLocals = 0) noexcept;
  ~CRunningCode();
  CRunningCode(const CRunningCode&) = delete;
  CRunningCode& operator=(const CRunningCode&) = delete;

  // Makes a record given back by Clear (as every call's end leaves it)
  // ready to run the block as a new one would; its containers keep their
  // room.
  void Reuse(const SCodeBlock* pBlock, uint32_t nLocals) noexcept;
  // The same for a record given back by ClearRun: one reference, every
  // flag and cursor at its start, and the locals it kept.
  void ReuseWithLocals(const SCodeBlock* pBlock) noexcept;
  // Gives back what the run holds: the objects it resolved, its locals,
  // handling records, named values, saved loops and flags.
  void Clear() noexcept;
  // The same but the locals, which stay set for the next run. Inline, as
  // every call's end runs it.
  void ClearRun() noexcept;

  // References: plain while the machine runs one thread. The last release
  // deletes code made with new; every other holder releases only what it
  // took.
  void AddRef() noexcept;
  void Release() noexcept;
  int32_t nRefCount() const noexcept { return m_nRefs.load(std::memory_order_relaxed); }

  // Prepares a run from the start of the block for the project link.
  void Prepare(SProjectLink* pLink) noexcept;

  // Local variable i; the table keeps one reference on each.
  void SetLocal(uint32_t i, CVariable* pVariable) noexcept;
  // Makes a variable created by the code local i (the table grows as
  // needed): the code keeps its only reference and frees its storage block
  // (malloc'ed) with it. False when out of memory (nothing kept).
  bool bAdoptLocal(uint32_t i, CVariable* pVariable, void* pStorage) noexcept;
  CVariable* pLocal(uint32_t i) const noexcept { return m_locals[i].pVariable; }
  // Local i, null when the code has no such local.
  CVariable* pLocalOrNull(uint32_t i) const noexcept { return i < m_nLocalCount ? m_locals[i].pVariable : nullptr; }
  // Local i when its class lets its storage be read and written directly
  // (bWritableClass); null otherwise or when the code has no such local.
  CVariable* pWritableLocalOrNull(uint32_t i) const noexcept {
    if (i >= m_nLocalCount) return nullptr;
    const SLocal& local = m_locals[i];
    return (local.nClass & kLocalWritable) ? local.pVariable : nullptr;
  }
  // Whether local i is one the code created (its storage is the code's).
  bool bOwnsLocal(uint32_t i) const noexcept { return i < m_ownedStorage.size() && m_ownedStorage[i]; }
  // Whether the code created no local since the run started.
  bool bOwnsNoLocal() const noexcept { return m_ownedStorage.empty(); }
  // Whether the local's class lets its storage be read and written
  // directly (any class but the read-only one).
  bool bWritableClass(uint32_t i) const noexcept { return (m_locals[i].nClass & kLocalWritable) != 0; }
  // Whether the local's class reads its value through CVariable::bReadValue.
  bool bReadsThroughValue(uint32_t i) const noexcept { return (m_locals[i].nClass & kLocalReadsValue) != 0; }
  uint32_t nLocalCount() const noexcept { return m_nLocalCount; }
  // Releases every local and frees the storage the code made for it; the
  // places stay, empty (FrameVariables.cpp).
  void ReleaseLocals() noexcept;

  uint32_t nPosition() const noexcept { return uint32_t(m_pIp - m_pBlock->pCode); }
  void SetPosition(uint32_t n) noexcept { m_pIp = m_pBlock->pCode + n; }
  // The line of the opcode just read; kNoLine past the end or before every entry.
  uint16_t nCurrentLine() const noexcept;
  // The line of the byte at an offset, as nCurrentLine.
  uint16_t nLineAt(uint32_t nOffset) const noexcept;
  bool bHasLines() const noexcept { return !m_pBlock->lines.empty(); }

  // Hands the request to the block's procedure collection with the
  // callback, the three words and the data, and answers what it answers;
  // without a collection, what the callback answers for (0, 0)
  // (CollectionCalls.cpp).
  uintptr_t nCallCollection(ICollectionCallback& callback, uint32_t a, uint32_t b, uint32_t c,
                            void* pData) const noexcept;

  // Saved loop states, most recent last.
  std::deque<SLoopState> m_savedLoops;  // most recent last; records never move

  const uint8_t* m_pIp;
  const SCodeBlock* m_pBlock;
  CCodeInstance* m_pInstance;  // the module's instance when there is one
  CExecContext* m_pContext;
  // The element whose code runs, and the project link of the run.
  void* m_pElement;
  SProjectLink* m_pProjectLink;
  // Set while the code's error-handling code runs.
  bool m_bInHandler;
  // Fatal errors are absorbed (the automated-test runner runs the code).
  bool m_bAbsorbErrors;
  bool m_bDebugging;
  // Raised above 1 by the debugger link: the loop leaves its level after
  // the code's next call and resumes.
  uint8_t m_nDebugMark;
  // The last line the debugger was told of, and the request to stop at the
  // next line once this code has run.
  uint16_t m_nLastLineReported;
  bool m_bStopAtNextLine;
  // Set once the code stored a return value into its call's result slot.
  bool m_bResultStored;
  // Value slot of the innermost switch block.
  CStackEntry* m_pSwitchValue;
  // Flag array tested by OP_JUMP_IF_FLAG_CLEAR, and its cursor.
  std::vector<uint32_t> m_flags;
  uint16_t m_nFlagCursor;
  // The countdown of the code's directives and the flag that lets it run.
  int32_t m_nCountdown;
  bool m_bCountdownDirective;
  // The code's named-value lists (made on first use).
  std::unique_ptr<CNamedValueLists> m_pNamedValues;
  // Handling records, resume kind and local exception blocks.
  SCodeHandling m_handling;
  // The objects of the block's reference table resolved so far (one
  // reference each, given back with the code), by entry.
  std::vector<IVariable*> m_objectRefs;

 private:
  // ClearRun's part for a run that held objects, handling records or saved
  // blocks, named values or saved loops: all given back.
  void ReleaseRunHolds() noexcept;
  // nLocals empty locals, none of them the code's.
  void EmptyLocals(uint32_t nLocals) noexcept;

  std::atomic<int32_t> m_nRefs;
  // What a local's variable class allows, kept when the local is set (a
  // class that allows anything has a variable).
  enum : uint8_t { kLocalWritable = 1, kLocalReadsValue = 2 };
  // A local's variable beside its class: one entry read for both.
  struct SLocal {
    CVariable* pVariable;
    uint8_t nClass;
  };
  std::vector<SLocal> m_locals;
  // The table's size, kept beside it: the bound that every local access
  // tests costs one compare.
  uint32_t m_nLocalCount = 0;
  std::vector<void*> m_ownedStorage;  // by local, for the variables the code created
};

inline void CRunningCode::ReuseWithLocals(const SCodeBlock* pBlock) noexcept {
  m_nRefs.store(1, std::memory_order_relaxed);
  m_pIp = pBlock->pCode;
  m_pBlock = pBlock;
  m_pInstance = nullptr;
  m_pContext = nullptr;
  m_pElement = nullptr;
  m_pProjectLink = nullptr;
  m_bInHandler = m_bAbsorbErrors = m_bDebugging = false;
  m_nDebugMark = 0;
  m_nLastLineReported = 0;
  m_bStopAtNextLine = m_bResultStored = false;
  m_pSwitchValue = nullptr;
  m_nFlagCursor = 0;
  m_nCountdown = 0;
  m_bCountdownDirective = true;
}

inline void CRunningCode::ClearRun() noexcept {
  // Most runs hold none of these: the handling's fields are then set back
  // in place.
  if (!m_objectRefs.empty() || m_handling.pErrorRecords || m_handling.pExceptionRecords ||
      !m_handling.savedBlocks.empty() || m_pNamedValues || !m_savedLoops.empty())
    ReleaseRunHolds();
  m_handling.nResumeKind = kResumeNormal;
  m_handling.block = SExceptionBlock{};
  m_handling.nLocalLabel = m_handling.nLocalLabelFlag = m_handling.nWideLabel = m_handling.nWideLabelFlag = 0;
  m_flags.clear();
}

inline void CRunningCode::Prepare(SProjectLink* pLink) noexcept {
  m_pIp = m_pBlock->pCode;
  m_pProjectLink = pLink;
  m_nFlagCursor = 0;
  m_pSwitchValue = nullptr;
  m_bResultStored = false;
}
