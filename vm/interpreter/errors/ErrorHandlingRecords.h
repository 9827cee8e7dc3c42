#pragma once
// The application's decisions of what happens when an error or an exception
// occurs in a piece of code: per running code, two lists of handling records
// (errors, exceptions) whose newest record is in force, the local exception
// blocks the byte code opens and closes, and the record of one handler
// search.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/values/CTypedValue.h"

class CCodeEntry;
class CCodeStore;
class CExecContext;
class CRunningCode;
class CXError;

// Handling actions (low 16 bits of a record's action word).
enum : uint32_t {
  kActionNone = 2,
  kActionCaller = 83,
  kActionGotoLabel = 257,
  kActionLeave = 273,
  kActionLeaveValue = 274,
  kActionLeaveMessage = 277,
  kActionLeaveValueMessage = 278,
  kActionCallProcedure = 513,
  kActionStopContext = 514,
  kActionEndProgram = 515,
  kActionEndRestart = 516,
  kActionShowError = 517,
  kActionRetry = 32769,
  // Only the exception search answers these.
  kActionPassOn = 33026,
  kActionLocalBlock = 33027,
  kActionTestHook = 33028,
  kActionInstanceHook = 33030,
  // What an error window closed with ESC answers for kind 1: no step acts on it.
  kActionWindowDismissed = 33280,
};
// Bit 31 of an action word: show the error window as well.
constexpr uint32_t kActionShowWindowBit = 0x80000000u;
// Actions with this bit set are active: they decide.
constexpr uint32_t kActionActiveBit = 0x100;
inline uint32_t nActionCode(uint32_t nAction) noexcept { return nAction & 0xffffu; }
inline bool bIsActiveAction(uint32_t nAction) noexcept { return (nAction & kActionActiveBit) != 0; }
// The run mode in which functions that need the user interface are refused.
constexpr uint32_t kRunModeNoInterface = 30;

// How a code instance leaves after a handler search unwound it.
enum : int32_t {
  kResumeNormal = 0,
  kResumeErrorUnwind = 1,
  kResumeExceptionUnwind = 2,
  kResumeErrorValue = 3,
  kResumeExceptionValue = 4,
};

// One handling record, made with new; its list owns it.
struct CHandlingRecord {
  CCodeEntry* m_pProcedure = nullptr;  // resolved handler procedure
  CCodeStore* m_pScope = nullptr;      // where it was found (null: the project)
  CExecContext* m_pCreator = nullptr;
  uint32_t m_nAction = kActionNone;
  CTypedValue m_Value;         // value of the leave-with-value actions (type 0: none)
  char16_t* m_pszMessage = nullptr;  // heap wide string
  CHandlingRecord* m_pNext = nullptr;

  CHandlingRecord() noexcept = default;
  ~CHandlingRecord();
  CHandlingRecord(const CHandlingRecord&) = delete;
  CHandlingRecord& operator=(const CHandlingRecord&) = delete;
  bool bHasValue() const noexcept { return m_Value.nType() != 0; }
};

// The saved state of a local exception block: the stack depth (slots above
// the base), the switch-value pointer and the number of the code's open
// loops at its start, with its handler position and flag.
struct SExceptionBlock {
  uint32_t nHandler = 0;  // offset of the handler code from the code start; 0 none
  uint32_t nFlag = 0;
  uint32_t nStackDepth = 0;
  void* pSwitchValue = nullptr;
  size_t nOpenLoops = 0;
};

// The handling state of one running code.
struct SCodeHandling {
  CHandlingRecord* pErrorRecords = nullptr;
  CHandlingRecord* pExceptionRecords = nullptr;
  int32_t nResumeKind = kResumeNormal;
  // The innermost open local exception block and the enclosing ones.
  SExceptionBlock block;
  std::vector<SExceptionBlock> savedBlocks;
  // Labels the byte code set (offsets from the code start, 0 none) and
  // their flags.
  uint32_t nLocalLabel = 0;
  uint32_t nLocalLabelFlag = 0;
  uint32_t nWideLabel = 0;
  uint32_t nWideLabelFlag = 0;

  SCodeHandling() noexcept = default;
  ~SCodeHandling();
  SCodeHandling(const SCodeHandling&) = delete;
  SCodeHandling& operator=(const SCodeHandling&) = delete;
  // Pushes a record (the list takes it) as the one in force.
  static void Push(CHandlingRecord** ppHead, CHandlingRecord* pRecord) noexcept;
  static void FreeList(CHandlingRecord** ppHead) noexcept;
};

// One search for a handler.
struct CHandlerSearch {
  uint32_t nAction = kActionNone;
  CHandlingRecord* pRecord = nullptr;
  CExecContext* pOrigin = nullptr;
  CExecContext* pFound = nullptr;
  CXError* pError = nullptr;
  void* pHook = nullptr;
};

// Local exception blocks of a code instance: opened by the byte code with
// the handler's offset and flag at the current stack depth, closed with the
// enclosing block (handler included) put back in force.
void EnterExceptionBlock(CExecContext* pContext, CRunningCode* pCode, uint32_t nHandler, uint32_t nFlag) noexcept;
void LeaveExceptionBlock(CRunningCode* pCode) noexcept;
// Asks the innermost open block of the code whether it takes an exception:
// kActionPassOn (flag 0: the handler unwinds the stack to the block's
// depth), kActionLocalBlock (flag 1) with the position moved to the
// handler, or kActionNone without an open block.
uint32_t nAskLocalBlocks(CRunningCode* pCode) noexcept;

// The code position the instance leaves at: its closing sequence, or the
// last byte of the code when it has none.
uint32_t nExitPosition(const CRunningCode& code) noexcept;
// The code's error label and exception label (0: none); a local label the
// byte code set stands in for the exception label of the block.
uint32_t nErrorLabel(const CRunningCode& code) noexcept;
uint32_t nExceptionLabel(const CRunningCode& code) noexcept;

// The action stored for a constant of the language's error-handling
// function (bit 31 set on the mapped ones; others unchanged).
uint32_t nErrorFunctionAction(uint32_t nConstant) noexcept;

// Puts a text and a line break in front of the error's message (the text
// alone when there is no message yet).
void PrependMessage(CXError* pError, const char16_t* pszText) noexcept;
