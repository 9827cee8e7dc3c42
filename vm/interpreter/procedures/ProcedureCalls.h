#pragma once
// The running state of one procedure call, kept in the context's run
// records while the callee runs: the view of the callee's compiled block,
// the running code over its code instance's frame, and the caller's call
// state.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/procedures/RunRecords.h"
#include "vm/interpreter/loop/RunningCode.h"

class CCodeModule;
class CKeptAddresses;
class ICodeInstanceHost;

// Error numbers of procedure calls.
enum : uint32_t {
  kErrProcedureNotFound = 1027,
  kErrNoResult = 1005,
  kErrCodeCannotRun = 1185,
  kErrCallProcedureNotFound = 1134,
};

struct SProcedureRun {
  SProcedureRun() = default;
  ~SProcedureRun();
  SProcedureRun(const SProcedureRun&) = delete;
  SProcedureRun& operator=(const SProcedureRun&) = delete;

  SCodeBlock block;
  CRunningCode code{&block};  // over the block while the call runs, cleared after
  CCodeInstance* pInstance = nullptr;  // deleted when the call is left, unless parked
  // Set between calls while the record keeps its instance open, the frame
  // bound and the code's locals set, for the next call of the same module
  // (see ParkedCalls.cpp).
  bool bParked = false;
  SCallSave save{nullptr, nullptr, nullptr};
  // The caller's own object and its code, given back at the end.
  SObjectHolder callerSelf{};
  CRunningCode* pCallerSelfCode = nullptr;
};

// The run record of one call, taken from the context's records for the
// call's length (a record of its own when they cannot grow).
class CTakenRun {
 public:
  explicit CTakenRun(CRunRecords& records) noexcept : m_records(records), m_pRun(records.pTake()) {
    if (!m_pRun) m_pRun = &m_own.emplace();
  }
  ~CTakenRun() {
    if (!m_own) m_records.GiveBack();
  }
  CTakenRun(const CTakenRun&) = delete;
  CTakenRun& operator=(const CTakenRun&) = delete;
  SProcedureRun& operator*() const noexcept { return *m_pRun; }

 private:
  CRunRecords& m_records;
  SProcedureRun* m_pRun;
  std::optional<SProcedureRun> m_own;
};

// Parked calls (ParkedCalls.cpp). The instance of the record the next call
// takes, resumed for the host, when it is parked for the module; a record
// parked for another module is given back first. Null when there is none.
CCodeInstance* pResumeParked(CRunRecords& records, CCodeModule* pModule, ICodeInstanceHost* pHost) noexcept;
// At a call's end: whether the record keeps its instance open (the code's
// locals still the frame's variables, and the frame only plain numbers).
bool bParkCall(SProcedureRun& run) noexcept;
// The same for a light call, whose call plan makes the keep checks needless.
bool bParkPlainCall(SProcedureRun& run) noexcept;
// Gives back what a parked record holds.
void DropParked(SProcedureRun& run) noexcept;
// The same for every parked record of the context.
void DropParkedCalls(CRunRecords& records) noexcept;

// A call's entry: the caller's state and own object saved in the record,
// which takes the callee's instance; then the callee's code made current
// and running (bInRun: a stop asked meanwhile stays). Inline: every call
// runs them (always: the compiler leaves StartCallee's state change out
// of line otherwise).
inline void SaveCaller(CExecContext& context, SProcedureRun& run, const SObjectHolder* pSelf,
                       CCodeInstance* pInstance) noexcept {
  context.SaveCallState(run.save);
  run.callerSelf = context.m_SelfValue;
  run.pCallerSelfCode = context.m_pSelfCode;
  context.m_SelfValue = pSelf ? *pSelf : SObjectHolder{};
  context.m_pSelfCode = nullptr;
  run.pInstance = pInstance;
}
[[gnu::always_inline]] inline void StartCallee(CExecContext& context, SProcedureRun& run, bool bInRun) noexcept {
  CRunningCode& code = run.code;
  code.m_pInstance = run.pInstance;
  code.m_pContext = &context;
  code.Prepare(context.m_pProjectLink);
  context.m_pCodeInstance = &code;
  context.m_pSelfCode = &code;
  // Within a run a stop or an end asked meanwhile (by another thread too)
  // stays; a call from outside any run starts afresh.
  if (bInRun)
    context.EnterRunning();
  else
    context.ResetState();
  context.m_pArgBase = nullptr;
}

// Answers of the code store's instance request as call statuses.
int32_t nCallStatusOfModule(int nModuleAnswer) noexcept;

// The arguments of a call made ready: lists among the n arguments below
// the count slot on top (a frame the caller checked to fit the stack) are
// laid out (n and the count slot follow), and with bPrepare, or when a list
// was laid out, the procedure's overload that fits them is chosen. The
// procedure to call; null with the error set.
CCodeEntry* pArrangeArguments(CExecContext* p, CCodeEntry* pProcedure, bool bPrepare, uint32_t* pn) noexcept;
// The code of the procedure's element and name that fits best the n
// arguments below the count slot on top; null with the error set when none fits.
CCodeEntry* pChooseProcedureCode(CExecContext* p, CCodeStore& store, CCodeEntry& procedure, uint32_t n) noexcept;
// Whether some code of the procedure's element takes the n arguments below
// the count slot on top (their count and declared types).
bool bSomeCodeAccepts(CExecContext* p, CCodeStore& store, CCodeEntry& procedure, uint32_t n) noexcept;
// The same choice among the given codes (the overloads of a method).
CCodeEntry* pChooseAmongCodes(CExecContext* p, CCodeStore& store, std::vector<CCodeEntry*>& codes,
                              const char16_t* pszName, uint32_t n) noexcept;

// A call whose one argument is an argument record with named arguments:
// the record's values are laid out on the procedure's parameters in its
// place, with their count on top (*pn). True when the call may go on (a
// procedure without code takes the record as it is); false with the error
// set, the record replaced by an empty argument.
bool bLayOutArgumentRecord(CExecContext* p, CCodeStore& store, CCodeEntry& procedure, uint32_t* pn) noexcept;

// Makes the interpreter the runner of class instances' constructors and
// destructors (library start).
void InstallInstanceProcedures() noexcept;

// Whether a procedure that runs nothing fails for want of a result: a
// result is wanted, the context's run flag bit 1 does not keep an empty
// one and the call flags do not excuse it.
inline bool bEmptyResultRefused(const CExecContext* p, bool bWithResult, uint32_t nCallFlags) noexcept {
  return bWithResult && !(p->m_nRunFlags & 2) && !(nCallFlags & kCallEmptyNeedsNoResult);
}

// Self-rewriting call instructions. Code addresses in the byte code are
// 32-bit words.
static_assert(sizeof(CCodeEntry*) == sizeof(uint32_t));
inline CCodeEntry* pCodeAddressAt(const uint8_t* p) noexcept {
  uint32_t nAddress;
  std::memcpy(&nAddress, p, sizeof nAddress);
  return reinterpret_cast<CCodeEntry*>(uintptr_t(nAddress));
}
// The opcode byte of an instruction another thread may rewrite.
inline uint8_t nOpcodeOf(const uint8_t* pInstruction) noexcept {
  return std::atomic_ref<uint8_t>(*const_cast<uint8_t*>(pInstruction)).load(std::memory_order_acquire);
}
// Rewrites the instruction at pInstruction into nOpcode followed by the
// procedure's address and, when given, one more word: they are written
// before the opcode byte, so that a thread that sees the new opcode finds
// them.
inline void RewriteAsCall(const uint8_t* pInstruction, uint8_t nOpcode, CCodeEntry* pProcedure,
                          const uint32_t* pExtraWord = nullptr) noexcept {
  auto* pBytes = const_cast<uint8_t*>(pInstruction);
  const uint32_t nAddress = uint32_t(reinterpret_cast<uintptr_t>(pProcedure));
  std::memcpy(pBytes + 1, &nAddress, sizeof nAddress);
  if (pExtraWord) std::memcpy(pBytes + 1 + sizeof nAddress, pExtraWord, sizeof *pExtraWord);
  std::atomic_ref<uint8_t>(pBytes[0]).store(nOpcode, std::memory_order_release);
}

// The procedure an unresolved call instruction names, found in the store
// and written into the instruction (unless the code's kept addresses,
// null for none, refuse the rewrite), or the one another thread wrote
// meanwhile; null when the store has none. Whether the call prepares it.
struct SCallResolution {
  CCodeEntry* pProcedure = nullptr;
  bool bPrepare = false;
};
SCallResolution ResolveCallAt(CExecContext* p, const uint8_t* pInstruction, CKeptAddresses* pKept) noexcept;

// The argument count a call's frame ends with (a 32-bit integer on top of
// the stack); 0 when the top holds none.
inline uint32_t nCountOnTop(const CExecContext* p) noexcept {
  if (p->nStackDepth() == 0) return 0;
  const CStackEntry& top = p->m_pStackTop[-1];
  return top.nKind() == kTypeInt32 ? uint32_t(top.Get<int32_t>()) : 0;
}
// Whether the stack holds a call's frame of n arguments: the result slot,
// the arguments and the count slot. A damaged count, which would reach
// below the run's floor, is refused before any slot is read: error 1001.
bool bCallFitsStack(CExecContext* p, uint32_t n) noexcept;
