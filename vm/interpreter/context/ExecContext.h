#pragma once
// CExecContext: everything one chain of execution of compiled code needs:
// the evaluation stack, the running code and its opcode table, the error
// objects, the call depth, the run flag and the execution state, the state
// of the innermost loop and the links to the thread that runs it. The value
// operators and the variables use its evaluation options and its component
// elements.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/errors/CXError.h"
#include "vm/interpreter/context/ContextServices8.h"
#include "vm/interpreter/context/IExecContext.h"
#include "vm/types/state/LoopState.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/interpreter/procedures/ProcedureReferences.h"
#include "vm/interpreter/procedures/ProcedureSearch.h"
#include "vm/interpreter/procedures/RunRecords.h"
#include "vm/types/state/StackEntry.h"
#include "vm/code/codeinstances/CodeInstanceHost.h"
#include "vm/types/frames/CallOwner.h"
#include "vm/types/frames/CallSupport.h"

class CComponentBase;
class CCodeEntry;
class CCodeInstance;
class CCodeModule;
class CCodeStore;
class CComponentElementTable;
class CExecContext;
class CRefString;
class CTypedValue;
class IVariable;
struct CHandlerSearch;
struct CHandlingRecord;
class CRunningCode;
class CVariable;
class IActionHandler;
class ICollectionCallback;
class IDatabaseContextSource;
class IDeferredCall;
class IDynamicObject;
class IGlobalStore;
class IValueInterface;
class IAutomationGate;
struct CElementCallRecord;
struct SArgumentCopier;
struct SEventHook;
struct SNamedProcedure;
class CContextTimers;
class CDeferredCall;
class CInstance;
struct SCallbackProcedure;
void DeleteContextTimers(CContextTimers* pTimers) noexcept;
struct SElementCallRequest;
struct SElementRecord;
struct SKeyHandlerRecord;
struct SOverloadEntry;
struct SProcedureDescription;
struct SProcedureParameter;
struct SProcedureScore;
struct SMessageFrame;
struct SProjectLink;
struct SVariant;
struct SThreadRecord;
struct SAccessRecord;

// The virtual machine's lock around component-variable access while
// language threads run: false when it cannot be taken (the context's error
// is then set).
bool bLockComponentVariables(CExecContext* pContext) noexcept;
void UnlockComponentVariables(CExecContext* pContext) noexcept;
// Whether the calling thread still holds the lock it took: a stop asked
// during a wait inside a call leaves the lock to another thread.
bool bComponentVariablesStillHeld() noexcept;

// Handlers take the context in a register where the ABI passes arguments
// on the stack (32-bit x86): one load and one stack adjustment less per
// dispatched instruction.
#if defined(__i386__)
#define KP_OPCODE_CALL __attribute__((regparm(1)))
#else
#define KP_OPCODE_CALL
#endif

// One entry of an opcode table: the handler and a user word (always 0).
using OpcodeFn = void(KP_OPCODE_CALL*)(CExecContext* pContext) noexcept;
struct OpcodeHandler {
  OpcodeFn pfnHandler;
  uint32_t nUserWord;
};
#if UINTPTR_MAX == 0xffffffffu
static_assert(sizeof(OpcodeHandler) == 8);
#endif

// Execution states.
enum : int32_t {
  kStateEvaluating = 0,     // an expression evaluation runs
  kStateEvaluationFailed = 1,
  kStateRunning = 10,
  kStateReturn = 11,        // return from the current loop level
  kStateIsolatedStop = 12,  // fatal error in code of kinds 23-26
  kStateThreadEnding = 13,
  kStateStopped = 14,       // reported error, or end of the application
  kStateRestart = 15,
  kStateAncestorHandles = 16,
  kStatePendingError = 20,
  kStatePendingException = 21,
  kStateOutsideHandled = 22,
};

// The steps of a state request, of a save of the state and of its restore
// between which another thread may come. Test builds let a test run code
// at each (gpfnStateStepHook) to force the orders two threads may take.
enum class EStateStep : uint8_t { kRequestSet, kRequestCounted, kSaveMarked, kRestoreChosen };
#ifndef NDEBUG
inline void (*gpfnStateStepHook)(CExecContext& context, EStateStep nStep) noexcept = nullptr;
#endif

// Error levels acted on by raising.
enum : int32_t {
  kLevelNone = 1,
  kLevelNonFatal = 2,
  kLevelFatal = 3,
  kLevelEndProgram = 0x40000004,
  kLevelEndAndRestart = 0x40000008,
};

// A caller's state saved while a nested run executes in the same context.
// Procedure calls save the whole call part (the rest of the fields);
// nested runs of the loop only the first three.
struct SCallSave {
  SCallSave* pPrevious;
  CRunningCode* pCode;
  CStackEntry* pArgBase;
  CRunningCode* pForeignInstance = nullptr;
  uint32_t anCallCompare[2] = {0, 0};
  uint32_t nCodeVersion = 0;
  const OpcodeHandler* pOpcodeTable = nullptr;
  void* pCurrentElement = nullptr;
  void* pOwnerElement = nullptr;
  SObjectHolder currentObject{};
};

// Call statuses passed between the steps of a procedure call.
enum : int32_t {
  kCallDone = 0,
  kCallNothingRun = 1,
  kCallFailed = 2,        // the error is pending in the context that failed
  kCallStoreFailed = 3,   // the code store set the error
  kCallCannotRun = 4,     // the code store says the code cannot run
};

// Call flags handed along with a procedure call.
enum : uint32_t {
  kCallWithResultBit = 0x2,          // the instructions' with-result bit
  kCallNoNonFatalHandling = 0x4,
  kCallPrepareBit = 0x40,            // the resolved instructions' prepare bit
  kCallStoreInResultValue = 0x10,
  kCallBindObjectData = 0x4000000,
  kCallEmptyNeedsNoResult = 0x40000000,
};

// One call's running state on the caller's native stack: the block view of
// the callee's module and the running code over its code instance's frame.
struct SProcedureRun;

// Answers of the context's text classifier.
enum : int32_t {
  kTextPlain = 0,
  kTextFileName = 8,  // the text names a file
};

// The mark of a context in use, and of one stopped for good.
constexpr uint32_t kContextAlive = 0xfedcba98u;
constexpr uint32_t kContextStopped = 0xbaadbaadu;
constexpr uint32_t kSubContextSlots = 19;

// The key handler of a context {callback, user data, extra}.
struct SKeyHandler {
  void* pfnCallback;
  void* pUserData;
  void* pExtra;
};

// An embedding host's callback of a context {host record, callback, user
// data}, handed over by the virtual machine at creation: the host callback,
// or the compatibility callback (its value as the user data, the channel
// current when it was taken as the host record).
struct SHostCallback {
  void* pHostRecord;
  void* pfnCallback;
  void* pUserData;
};

// Bits of m_nKeyFlags.
enum : uint32_t { kKeyHandlerFromMachine = 0x1 };

// Bits of the call set-up's flags.
enum : uint32_t {
  kCallSetupWindowMode = 0x2,
  kCallSetupFromOutside = 0x4,
};

// Queues of deferred procedure calls of a context.
constexpr uint32_t kDeferredQueues = 3;
// Interface pointers a context owns.
constexpr uint32_t kOwnedInterfaces = 8;

// The argument block of a call of a language element with its arguments
// on the stack: their count, a reserved word, the slot that receives the
// result and a flag (the call is a nested run the caller asked for).
struct SElementArgs {
  uint32_t nCount;
  uint32_t nReserved;
  CStackEntry* pResult;
  uint32_t bFlag;
};

// A resource registered with the virtual machine by id (freed when the
// context stops when the id is above 0).
struct SRegisteredHandle {
  int32_t nId;
  int32_t nValue;
};

// Told of the project link, then of each context, then of its running code.
class IContextVisitor {
 public:
  virtual bool bVisitLink(SProjectLink* pLink) noexcept = 0;
  // Answers whether the context's code is to be visited too.
  virtual bool bVisitContext(CExecContext* pContext) noexcept = 0;
  virtual bool bVisitCode(CRunningCode* pCode) noexcept = 0;

 protected:
  ~IContextVisitor() = default;
};

class CExecContext final : public IExecContext, public IContextServices, public IContextPositionText,
                           public IContextLibraryAccess {
 public:
  // The project's main context (kind 0, no relatives, no link).
  CExecContext() noexcept;
  // A context of a kind made from a parent, a caller and an owner (each
  // may be null); it owns the project link. The creator holds the first
  // reference and reserves the stack.
  CExecContext(CExecContext* pParent, CExecContext* pCaller, CExecContext* pOwner, SThreadRecord* pThread,
               int32_t nKind, SProjectLink* pLink) noexcept;
  ~CExecContext();
  CExecContext(const CExecContext&) = delete;
  CExecContext& operator=(const CExecContext&) = delete;

  // Whether warnings of the value operations (odd byte count) are reported.
  bool m_bReportWarnings = false;
  // Assertions run in this context even where the machine's option word
  // keeps them to the contexts that force them.
  bool m_bForceAssertions = false;

  // The table of component elements, the element manager that loads them,
  // and the error object the value operations report into.
  CComponentElementTable* m_pElementTable = nullptr;
  void* m_pElementManager = nullptr;
  CXError* m_pError = nullptr;
  // The lock pair taken around component variables while language threads
  // run; the virtual machine's unless the context is given another.
  bool (*m_pfnLockComponentVariables)(CExecContext* pContext) noexcept = bLockComponentVariables;
  void (*m_pfnUnlockComponentVariables)(CExecContext* pContext) noexcept = UnlockComponentVariables;

  // --- Running code.
  CRunningCode* m_pCodeInstance = nullptr;
  CRunningCode* m_pForeignInstance = nullptr;
  // The code instance whose names an expression evaluation searches first
  // (set while EvaluateInstance runs).
  CRunningCode* m_pEvalInstance = nullptr;
  uint32_t m_nCodeVersion = 0;
  const OpcodeHandler* m_pOpcodeTable;
  CStackEntry* m_pArgBase = nullptr;  // the current call's result slot
  SCallSave* m_pCallSave = nullptr;
  CRunRecords m_runRecords;  // the records of the calls running in the context
  CExecContext* m_pOwnerContext = nullptr;
  SThreadRecord* m_pThread = nullptr;
  IGlobalStore* m_pGlobalStore = nullptr;
  class ITestRun* m_pTestRun = nullptr;  // the automated test run watching the context
  // Comparison settings {string order mode, comparison flags}.
  uint32_t m_CallCompare[2] = {0, 0};
  uint32_t m_ContextCompare[2] = {0, 0};

  // --- Procedures: the code store calls find them in, the host of their
  // code instances (both null: the context calls no procedure), and the
  // store the next call resolves in (consumed by that call).
  CCodeStore* m_pCodeStore = nullptr;
  ICodeInstanceHost* m_pCodeHost = nullptr;
  CCodeStore* m_pResolveScope = nullptr;
  // The typed value the current call's result goes to when it has no
  // result slot (consumed by the first store).
  CTypedValue* m_pResultValue = nullptr;

  // --- Evaluation stack (reserved once; it never moves).
  CStackEntry* m_pStackBase = nullptr;
  CStackEntry* m_pStackTop = nullptr;
  CStackEntry* m_pStackEnd = nullptr;
  uint32_t m_nStackPagesLeft = 0;
  // The stack top where the running loop began, above its call frame (the
  // result slot, the arguments, the count): the slots below belong to the
  // callers. Null outside a run (CRunFloor sets it).
  CStackEntry* m_pRunFloor = nullptr;

  // --- Errors.
  CXError m_clError;   // the pending error
  CXError m_clError2;  // copy of the last non-fatal error
  CXError m_clError3;
  bool m_bErrorWarning = false;
  bool m_bHalted = false;
  bool m_bChainGuard = false;
  // The application's exception handling (none: every fatal error goes on
  // to the report); true when it took the error.
  bool (*m_pfnHandleException)(CExecContext* pContext, CXError* pError) noexcept = nullptr;

  // --- Execution state.
  // Runs nested deeper than this raise error 1058.
  static constexpr int32_t kMaxCallDepth = 600;
  int32_t m_nCallDepth = 0;
  // While a call that a flat run gave up runs again (FlatCalls.h).
  bool m_bFlatRoadShut = false;
  // The module the last flat run of this run of code held itself, no
  // record being parked for it (FlatCalls.h); compared, never used.
  const CCodeModule* m_pFlatHeldLast = nullptr;
  uint32_t m_nOptions = 1;
  uint32_t m_nRunFlags = 0;  // bit 0 nested/embedded run, bit 1 kept, bit 2 show errors
  // The run flag and the state: another thread or the end of the
  // application may stop a run by writing them.
  std::atomic<bool> m_bRun{true};
  std::atomic<int32_t> m_nState{kStateRunning};
  // The states asked from outside the run (a stop, an end, a restart, a
  // resume; maybe by another thread): the count of the requests and the
  // state last asked, written between two writes of the state. Code that
  // saves the state around a nested run, or absorbs its own errors, tells
  // a stop asked meanwhile from the run's own states by it.
  std::atomic<uint32_t> m_nStateRequests{0};
  bool m_bResume = false;
  bool m_bLineCheck = true;
  void* m_pCurrentElement = nullptr;
  void* m_pOwnerElement = nullptr;
  void* m_pWindowElement = nullptr;
  // The window attached to the context (nAttachWindow), with one reference
  // held until it is detached or the context goes.
  void* m_pWindow = nullptr;
  // The scope words a component exchanges through SwapScope:
  // two object records whose members are found by name, and the iteration
  // object.
  void* m_pObjectRecord = nullptr;
  void* m_pObjectRecord2 = nullptr;
  void* m_pIteration = nullptr;
  // Told when a run with the pending run state ends (not owned).
  IRunNotify* m_pRunNotify = nullptr;

  // The call set-up that a caller fills before an entry point runs: flags
  // (bit 1 window-open mode, bit 2 filled from outside), the element and the
  // event element the run is for.
  struct SCallSetup {
    uint32_t nFlags = 0;
    void* pElement = nullptr;
    void* pEventElement = nullptr;
  } m_clCallSetup;
  // The three set-up operations offered to components.
  void SetCallSetupFromOutside() noexcept { m_clCallSetup.nFlags |= kCallSetupFromOutside; }
  void SetCallSetupElement(void* pElement) noexcept;
  void SetCallSetupEventElement(void* pElement) noexcept { m_clCallSetup.pEventElement = pElement; }

  // --- Innermost loop.
  SLoopState m_clLoopState{};
  // The element variable of the innermost FOR EACH loop; null for counted
  // loops and outside loops.
  const IVariable* pLoopElementVariable() const noexcept;
  // Where the running code stands: the offset reached in its byte code and
  // its line (-1 when the code has no line there); 0 and -1 without
  // running code.
  void RunningPosition(int32_t* pnOffset, int32_t* pnLine) const noexcept;

  // --- Context tree and life.
  int32_t m_nKind = 0;
  std::atomic<uint32_t> m_nAliveMark{kContextAlive};
  std::atomic<int32_t> m_nRefCount{1};
  CExecContext* m_pParent = nullptr;  // each holds a reference
  CExecContext* m_pCaller = nullptr;
  bool m_bChildScope = false;
  CExecContext* m_apSubContexts[kSubContextSlots] = {};
  SProjectLink* m_pProjectLink = nullptr;  // owned
  void* m_pProjectExtra = nullptr;
  int32_t m_nPendingAction = 0;
  void* m_pPendingActionData = nullptr;
  // The object on which the next method call applies.
  SObjectHolder m_CurrentObject{};
  // The code instance of the context's own globals (state 2 once they are
  // all created), its users, and the holder the globals instructions use
  // (another context's while a call runs in that context's name).
  CGlobalsOwner m_clDefaultInstance;
  std::atomic<int32_t> m_nDefaultUsers{1};
  CGlobalsOwner* m_pDefaultInstance = &m_clDefaultInstance;
  SKeyHandler m_KeyHandler{};
  // The counted key-handler record taken from the virtual machine (bit 0 of
  // m_nKeyFlags then set), a key reported and not handled yet and its name
  // (owned).
  SKeyHandlerRecord* m_pKeyHandlers = nullptr;
  uint32_t m_nKeyFlags = 0;
  bool m_bKeyPending = false;
  // The user's own key is still to be reported (by the first window
  // message).
  bool m_bUserKeyPending = true;
  char16_t* m_pszKeyName = nullptr;
  SHostCallback m_HostCallback{};
  // The compatibility callback that the context's host notices go to.
  SHostCallback m_CompatCallback{};
  // The context's text buffer: the last translated text an embedding host
  // or a component asked to be kept in the context.
  std::u16string m_sHostText;
  std::vector<SRegisteredHandle> m_aHandles;
  // Language threads started from this context, waited for when its use
  // ends (when the virtual machine asks for it).
  std::vector<uint32_t> m_aChildThreads;
  // Released with the context: the head of the action-handler chain in
  // front of the context (null: the context is the whole chain), the host
  // record of an attached window or object, the owned interfaces and the
  // deferred calls not made yet.
  IActionHandler* m_pActionHandlers = nullptr;
  IValueInterface* m_pHost = nullptr;
  IValueInterface* m_apInterfaces[kOwnedInterfaces] = {};
  std::vector<IDeferredCall*> m_aDeferredCalls[kDeferredQueues];
  // Code held by the context, one reference each: the exception handler
  // installed for it, the pending exception and error handlers (and the
  // contexts whose handlers run next) and the code set aside by the
  // language-element call.
  CRunningCode* m_pHeldInstance = nullptr;
  CExecContext* m_pChild = nullptr;
  CRunningCode* m_pPendingException = nullptr;
  CRunningCode* m_pSavedInstance = nullptr;
  CExecContext* m_pErrorContext = nullptr;
  CRunningCode* m_pPendingErrorHandler = nullptr;
  // Stacked message frames (newest first) and their count, and the
  // thread's previous current context while a frame is stacked.
  SMessageFrame* m_pMessageFrames = nullptr;
  int32_t m_nMessageDepth = 0;
  CExecContext* m_pPrevThreadContext = nullptr;
  CValueType m_ExtraType;  // released at destruction
  bool m_bInErrorHandler = false;
  bool m_bInException = false;
  bool m_bErrorReported = false;
  // The context's sorted set of names, made at set-up.
  std::unique_ptr<CNameSet> m_pNameSet;
  // The owner of the context's calls, made with the context: the holder the
  // association of class instances asks (kind 4097 for the project's main
  // context).
  CCallOwner m_callOwner;
  // The objects the debugger link handed to this context (each holds one
  // reference, released with the context).
  SDebugObjectPair m_DebugObjects{};

  void AddRef() noexcept;
  // Drops a reference; the last one destroys the context.
  void Release() noexcept;
  // A child context of a kind for the project link (a new link for the
  // virtual machine's current project when null): its stack reserved, one
  // reference for the caller; null on failure.
  CExecContext* pNewChildContext(CExecContext* pThreadGiver, int32_t nKind) noexcept;
  CExecContext* pNewChildContextFor(CExecContext* pThreadGiver, int32_t nKind, SProjectLink* pLink) noexcept;
  // Sets the state on every descendant (those of the thread record only,
  // when one is given); the context itself is left as it is.
  void SetTreeState(int32_t nState, SThreadRecord* pThread) noexcept;
  // Undoes the stop of RestartWithWindow: the project's main context and
  // its contexts of the main context's thread run again.
  void ResumeAfterRestart() noexcept;
  bool bIsUsable() const noexcept;
  // Ends the use of the context when its window, report or field detaches.
  void ResetAfterRun() noexcept;
  // Keeps the code as the context's exception handler (one more reference;
  // the one kept before is released) and forgets the pending child.
  void SetHeldCodeInstance(CRunningCode* pCode) noexcept;
  // Visits the link, the context, its code and every child; the visitor's
  // last answer.
  bool VisitInstances(IContextVisitor& visitor) noexcept;
  // Registers a resource with the virtual machine; false when out of memory.
  bool bRegisterHandle(int32_t nId, int32_t nValue) noexcept;
  // The context's text classifier: kTextFileName for a text that names a
  // file (a path whose last part has an extension), else kTextPlain.
  int32_t nClassifyText(std::u16string_view text) const noexcept;
  // The kind the context was made with (a window's context: its opening mode).
  int32_t nKind() const noexcept { return m_nKind; }
  // The children, oldest first.
  CExecContext* pFirstChild() const noexcept { return m_pFirstChild; }
  CExecContext* pNextSibling() const noexcept { return m_pNextSibling; }
  // The live contexts of the process, newest first.
  static CExecContext* pFirstLiveContext() noexcept;
  CExecContext* pNextLiveContext() const noexcept { return m_pNextContext; }
  // Calls visit(context, argument) for each live context, newest first,
  // with the list locked so that no context joins or leaves meanwhile.
  static void ForEachLiveContext(void (*visit)(CExecContext& context, void* argument) noexcept,
                                 void* argument) noexcept;

  // Reserves the evaluation stack; true on success. Called once by the
  // creator after construction.
  bool bReserveStack() noexcept;
  // Commits n more pages: 0 on success, 1 when refused (nothing changes).
  int nGrowStack(uint32_t n) noexcept;
  // 0 when n more slots fit before the end, else 1 with error 1058 set.
  int nEnsureStackRoom(uint32_t n) noexcept;
  // After a push: false (error 1058 in pError when given) when the top
  // reached the end and the stack cannot grow.
  bool bCheckStackEnd(CXError* pError) noexcept {
    return m_pStackTop < m_pStackEnd || bGrowForPush(pError);
  }

  // Push operations (the end check follows every push).
  bool bPushInt32(int32_t n, CXError* pError) noexcept;
  bool bPushBoolean(int32_t b, CXError* pError) noexcept;
  bool bPushEmpty(CXError* pError) noexcept;
  bool bPushString(const char16_t* pszText, CXError* pError) noexcept;
  bool bPushAnsiString(const char* pszText, CXError* pError) noexcept;
  bool bPushSharedString(const CRefString& text, CXError* pError) noexcept;
  bool bPushTypedValue(const CTypedValue& value, CXError* pError) noexcept;
  // A heap copy of an automation VARIANT (code 71); without automation
  // support or when the copy fails the error is raised and false answered.
  // No end check.
  bool bPushVariant(const SVariant& variant) noexcept;
  // A raw value at an address with its type word; false when the type has
  // no loader or the stack is exhausted (1058 then in m_clError).
  bool bPushRawChecked(const void* pStorage, uint16_t nTypeWord) noexcept;
  // The same with the end check's error in pError; nothing is pushed when
  // the type has no loader.
  bool bPushRaw(const void* pStorage, uint16_t nTypeWord, CXError* pError) noexcept;
  // A string pushed right after the context was prepared: no end check.
  bool bPushStringUnchecked(const char16_t* pszText) noexcept;
  // The element reference of a dynamic object (code 138; no object: the
  // null integer), as SetDynamicObject.
  bool bPushDynamicObject(IDynamicObject* pObject, CXError* pError) noexcept;
  // An 8-bit string handle shared (code 19).
  bool bPushSharedAnsiString(const CRefString& text, CXError* pError) noexcept;
  // The dynamic array whose data the pointer designates (code 4130, one
  // more reference; null stays null).
  bool bPushArrayData(void* pData, CXError* pError) noexcept;
  // A new empty dynamic array (one reference) of a kind (1 or 2 set its
  // option bits 2 or 4): its data pointer, null when memory runs out.
  void* pNewArrayData(int32_t nKind) noexcept;
  // Pops the top into a typed value, converted to the expected type first
  // when one is given and differs; false when the stack is empty or the
  // conversion fails (the top is popped in every other case).
  bool bPopToTypedValue(CTypedValue* pOut, const CValueType* pExpected) noexcept;
  // Pops n slots, clearing the owning ones.
  void PopN(uint32_t n) noexcept {
    while (n-- && m_pStackTop > m_pStackBase) Pop();
  }
  void Pop() noexcept {
    --m_pStackTop;
    if (m_pStackTop->m_nOwns) m_pStackTop->Clear(this);
  }
  // Pops the top as a condition: 0 true, 1 false, 2 null, 3 not convertible.
  int nPopCondition() noexcept;
  // The slot n below the top as a 32-bit integer, without popping.
  bool bGetInt32At(uint32_t n, int32_t* pnOut) noexcept;
  uint32_t nStackDepth() const noexcept { return uint32_t(m_pStackTop - m_pStackBase); }
  // The slots the running code may take (those above the run's floor; the
  // whole stack outside a run), and whether it may take n of them.
  const CStackEntry* pRunFloor() const noexcept { return m_pRunFloor ? m_pRunFloor : m_pStackBase; }
  uint32_t nRunSlots() const noexcept {
    const CStackEntry* pFloor = pRunFloor();
    return m_pStackTop > pFloor ? uint32_t(m_pStackTop - pFloor) : 0;
  }
  bool bRunHolds(uint64_t n) const noexcept { return n <= nRunSlots(); }

  // Raising (RaiseError.cpp): 1 the code goes on, 0 it must stop.
  int RaiseError(CXError* pError) noexcept;
  // Promotes a non-fatal pending error and raises it.
  int RaiseFatal() noexcept;
  void ReportErrorOutsideExecution(CXError* pError) noexcept;
  int ShowFatalError(CXError* pError, bool bNotice, bool bAllowRestart, bool bIsolated) noexcept;
  void PropagateException(const char16_t* pszMessage) noexcept;
  // Records the current position in an error: call stack, the project's
  // description and the local date and time.
  void AddPositionInfo(CXError* pError) noexcept;
  // Keeps a non-fatal error as the last one (m_clError2) with the current
  // position (the opcode read) and clears m_bErrorWarning.
  void KeepNonFatalError(const CXError* pError) noexcept;
  // The call context, then, unless the error already names a position, the
  // running code's name, element and line: of the opcode just read
  // (bLineRead) or of the next one. Table place 282 writes the line read.
  void AddErrorPosition(CXError* pError, bool bLineRead) noexcept;
  // A warning or another special level (0x10001-0x10006, 0x20001) left in
  // an error: reported at the current position to the project's listener
  // when it listens for that level; never raised. The error is reset.
  void HandleSpecialLevel(CXError* pError) noexcept;
  // Whether the project listens for the bit and the current position has
  // not reported the error of that number yet (warnings reported once per
  // position).
  bool bListensAtPosition(uint32_t nListenerBit, uint32_t nCode) noexcept;
  // Stops in the debugger when the project's link is active.
  void BreakToDebugger(int32_t nReason) noexcept;
  // Runs the request through the procedure collection of the running code,
  // then of each caller in the chain of saved calls, with the kind and the
  // search flag, until a collection answers non-zero: true. False when
  // none does, what the searches reported then copied into pError (may be
  // null), or when no code runs (CollectionCalls.cpp).
  bool bFindInCallChain(ICollectionCallback& request, uint32_t nKind, CXError* pError) noexcept;

  // State operations. Another thread may raise the state at any time (a
  // stop, an end): the changes below that a run makes on its own are each
  // one compare-exchange, so that a higher state raised meanwhile stays.
  void RaiseState(int32_t nState) noexcept {
    int32_t nNow = m_nState.load();
    while (nState > nNow)
      if (m_nState.compare_exchange_weak(nNow, nState)) return SetRunFlagFor(nState);
  }
  void ResetState() noexcept {
    m_nState = kStateRunning;
    m_bRun = true;
  }
  // The state set, unless a stop or an end is asked (12-16), which stays:
  // false then.
  bool bChangeUnlessStopped(int32_t nState) noexcept {
    int32_t nNow = m_nState.load();
    do {
      if (nNow >= kStateIsolatedStop && nNow <= kStateAncestorHandles) {
        SetRunFlagFor(nNow);
        return false;
      }
    } while (!m_nState.compare_exchange_weak(nNow, nState));
    SetRunFlagFor(nState);
    return true;
  }
  // A call's entry: running, unless a stop or an end is asked, which stays
  // (the call's code then does not run).
  void EnterRunning() noexcept { bChangeUnlessStopped(kStateRunning); }
  // The state changed from nFrom to nTo, unless it changed meanwhile:
  // false then.
  bool bChangeFrom(int32_t nFrom, int32_t nTo) noexcept {
    if (!m_nState.compare_exchange_strong(nFrom, nTo)) return false;
    SetRunFlagFor(nTo);
    return true;
  }
  // Running again from the state the run left (a return, a handled or
  // isolated stop), unless the state changed meanwhile: false then.
  bool bResetFrom(int32_t nState) noexcept { return bChangeFrom(nState, kStateRunning); }
  // The end of a return: running again, unless the state was raised meanwhile.
  void EndReturn() noexcept { bResetFrom(kStateReturn); }
  // A state asked from outside the run, with the run flag: set, counted,
  // then set again, so that a save or a restore that came between the
  // state and its count keeps it; the state of a request counted after it
  // in turn, when one came meanwhile.
  void AskState(int32_t nState) noexcept { AskStateBy(nState, &CExecContext::SetStateAndFlag); }
  // The same for a stop of the thread the run is on: raised, so that a
  // higher state stays.
  void AskThreadStop() noexcept { AskStateBy(kStateStopped, &CExecContext::RaiseState); }
  // The mark a save of the state takes with it.
  uint32_t nStateRequestMark() const noexcept { return m_nStateRequests.load(); }
  // Whether the last request since the mark asked a stop, an end or a
  // restart.
  bool bStopAskedSince(uint32_t nMark) const noexcept { return bStopAskedIn(m_nStateRequests.load(), nMark); }
  // The state with the mark of the requests. The mark comes first: a
  // request whose state lands after the state is read is then counted
  // after the mark.
  struct SSavedState {
    int32_t nState;
    uint32_t nMark;
  };
  SSavedState SaveState() noexcept {
    const uint32_t nMark = nStateRequestMark();
    PassStateStep(EStateStep::kSaveMarked);
    return {m_nState.load(), nMark};
  }
  // The saved state written back, unless a stop was asked since its mark:
  // the state asked then stays, and the code that runs stops. Written
  // again when a request came meanwhile.
  void RestoreState(const SSavedState& saved) noexcept {
    uint32_t nWord = m_nStateRequests.load();
    for (;;) {
      const int32_t nState = bStopAskedIn(nWord, saved.nMark) ? nAskedState(nWord) : saved.nState;
      PassStateStep(EStateStep::kRestoreChosen);
      SetStateAndFlag(nState);
      const uint32_t nNow = m_nStateRequests.load();
      if (nNow == nWord) return;
      nWord = nNow;
    }
  }
  // The run flag for a state just set: up for running states, else down.
  // Raised, it is lowered again when a stop came in before it was written,
  // and raised back when a running state replaced that stop meanwhile.
  void SetRunFlagFor(int32_t nState) noexcept {
    m_bRun = nState <= kStateRunning;
    if (nState > kStateRunning) return;
    while (m_nState.load() > kStateRunning) {
      m_bRun = false;
      if (m_nState.load() > kStateRunning) return;
      m_bRun = true;
    }
  }

  // The execution loop (ExecutionLoop.cpp).
  void Execute(void* pElement, void* pOwnerElement, void* pAnalysis) noexcept;
  // Whether the project analyses this context's runs: its analysis is told
  // of each run's start and end.
  bool bRunAnalysed() const noexcept;
  // Execute's run of the current code without the block lock and the
  // project's analysis: the call depth is left raised, for the caller to
  // put back. bNoDebugger: the caller has just found no debugger attached,
  // so the loop's first pass looks for none unless the entry's safe point
  // ran (a thread may wait there).
  void RunCurrentCode(CRunningCode* pCode, void* pElement, void* pOwnerElement, bool bNoDebugger) noexcept;
  // Takes the code version of the code and the opcode table for it.
  void UseOpcodesOf(const CRunningCode& code) noexcept;
  // Runs code as a call of its own: a nested loop whose result slot is
  // pushed first; true when it ran to its end, with the result duplicated
  // into *pResult when given.
  bool bRunInstance(CRunningCode* pCode, void* pElement, CStackEntry* pResult, bool bFlag) noexcept;
  // Runs code to its end as an expression evaluation in the scope of an
  // evaluation instance (InstanceEvaluation.cpp). The value the code leaves
  // on top goes into *pResult (and, when ppValueObject is given, is handed
  // out as a value object with one reference); with bResultTarget the value
  // object the code leaves on top takes *pResult instead. False when the
  // run failed (the error in m_clError).
  bool EvaluateInstance(CRunningCode* pCode, CRunningCode* pEvalInstance, CTypedValue* pResult, bool bResultTarget,
                        IVariable** ppValueObject) noexcept;
  // Runs code in a nested loop at the current call level (the result slot,
  // when given, receives OP_RETURN_VALUE's value).
  void ExecuteNested(CRunningCode* pCode, CStackEntry* pArgBase) noexcept;
  // Calls a language element with the n arguments already pushed; its
  // result is duplicated into the block's result slot. False when fewer
  // than n slots are on the stack or the call fails.
  bool bCallElementWithArgs(uint32_t nComponent, uint32_t nElement, uint32_t nSyntax, SElementArgs* pArgs) noexcept;
  // Releases the class instances held by the code's local variables.
  int ReleaseLocalObjects(CRunningCode* pCode) noexcept;
  // The key reported during a nested run goes to the key handler.
  void HandlePendingKey() noexcept;
  // Message frames: the per-call state put aside while code enters the
  // context from outside; false with error 1058 once 400 are stacked.
  bool bPushMessageFrame(int32_t nKind, const void* pObject) noexcept;
  void PopMessageFrame() noexcept;
  void SaveLoopState() noexcept;
  // Ends the innermost loop: normally (bNormal) or abandoned by a return
  // or an error.
  bool bEndLoop(bool bNormal) noexcept;
  // Brings the enclosing loop's saved state back (none: clears the state).
  void RestoreLoopState() noexcept;

  // Stores the top as the current call's result (OP_RETURN_VALUE); a call
  // without a result slot stores it elsewhere.
  bool bStoreReturnValue(CStackEntry& value) noexcept;
  // Converts a result into a dead destination unless it already fits the
  // declared type (null: none); a source moved is left empty.
  bool bConvertResult(CStackEntry& source, CStackEntry* pOut, const CValueType* pType) noexcept;
  // A call without a result slot: the value goes into m_pResultValue
  // (converted to the declared type first), which is then cleared, so a
  // second return writes nothing. The value stays on the stack.
  bool bStoreResultElsewhere(CStackEntry& value, const CValueType* pType) noexcept;
  // Converts the slot into m_pResultValue, which is then cleared.
  void ApplyResultTarget(CStackEntry& slot) noexcept;

  // --- Calls of language elements (ElementCalls.cpp).
  // The call record of the element handler that runs now (null between
  // calls), and the chain's flags (bit 1: the analysis filter is in place).
  CElementCallRecord* m_pCurrentElementCall = nullptr;
  // The component whose type's property getter runs now (-1 otherwise):
  // the objects it hands back are of that component's types.
  int32_t m_nPropertyComponent = -1;
  uint32_t m_nActionFlags = 0;
  // The first handler of the action chain (the context's own when no
  // filter is in front of it), once the timing filter is put in place when
  // the project asks for it: every sender takes the chain from here.
  IActionHandler* pFirstActionHandler() noexcept;
  void EnsureActionFilter() noexcept;
  // Calls element (component, index) with the syntax (255: chosen by the
  // arguments) and the *pnArgCount arguments on top of the stack, whose
  // result slot lies below them; *pnArgCount receives the slots to pop. 1
  // on success, 0 with the error in m_clError (copied into pError too).
  int CallElement(uint32_t nComponent, uint32_t nElement, uint32_t nSyntax, int32_t* pnArgCount, uint32_t nFlags,
                  CXError* pError) noexcept;
  int SendElementCall(uint32_t nComponent, uint32_t nElement, uint32_t nSyntax, int32_t* pnArgCount,
                      uint32_t nFlags) noexcept;
  // Asks the automated test run (m_pTestRun) about the call of a function
  // whose nArgCount arguments are on top, the result slot below them: 0
  // call it, 1 the run answered in its place, 2 failed (error set).
  int nTestStubCall(uint32_t nComponent, uint32_t nElement, uint32_t nArgCount, bool bResultWanted) noexcept;
  // Operation 4 of the context's handler: runs the handler of the request.
  uint32_t ExecuteElementCall(SElementCallRequest& request) noexcept;
  // Converts the arguments from the first slot for the syntax's parameters
  // from nFirstParameter on and fills the argument block; 1 or 0.
  int PrepareElementArguments(CStackEntry* pFirstSlot, const SOverloadEntry& syntax, uint32_t nComponent,
                              void** ppArguments, uint32_t nFirstParameter) noexcept;
  // The address a handler receives for a prepared argument slot asking for
  // a parameter kind (the translated descriptor without its by-reference
  // and conversion bits): the slot itself, its second word (76, 89, 141,
  // 0x20084, 0x30084, where 76 and 89 first put a text's characters; 110,
  // 122, 127, 131 for a procedure value), a new typed value made from the
  // slot and kept among the call's temporaries (31, 73; null with the error
  // in m_clError when the slot cannot be read), or a shared empty value when
  // an 8-bit (18) or wide (110, 122, 127, 131) text parameter gets no text.
  void* pArgumentAs(uint32_t nKindCode, CStackEntry* pSlot) noexcept;
  // The code instance of the nearest object the code runs for (one
  // reference, released through the reference services): the host's, else
  // for a context with its own element and no current object its caller's,
  // else its owner context's (a context the thread is already searching is
  // not searched again); else null with error 1010 in pError.
  void* pFindSelfInstance(CXError* pError) noexcept;
  void ReleaseCallTemporaries() noexcept;
  int CheckElementSyntax(uint32_t nComponent, const SElementRecord& element, uint32_t nSyntax) noexcept;
  // What to do after the handler left its error object at a level other
  // than none (kCallStatus*).
  int HandleElementCallStatus(CXError& callError, uint32_t nComponent, const SElementRecord& element,
                              uint32_t nSyntax, int32_t nArgCount, uint32_t nFlags) noexcept;
  void MapMissingComponentError(uint32_t nComponent) noexcept;
  int SuppressActionFlags(int32_t nFlag) noexcept;
  // A stop or an end of the application that a callee asked for through
  // its error level is carried out: true when the level was one.
  bool bApplyStopRequest(int32_t nLevel) noexcept;

  // --- Overload choice (OverloadResolution.cpp, ProcedureOverloads.cpp).
  int nMatchBuiltinParameter(uint32_t nWord, uint32_t nComponent, const CStackEntry& argument) noexcept;
  int nMatchSpecialParameter(uint16_t nDeclared, uint32_t nWord, const CValueType& declaredType,
                             const CStackEntry& argument) noexcept;
  int nMatchProcedureParameter(const SProcedureParameter& parameter, const CStackEntry& argument,
                               uint32_t* pnDistance) noexcept;
  void ScoreProcedureCandidate(const SProcedureDescription& description, uint32_t nArgCount,
                               SProcedureScore* pScore) noexcept;

  // Call saves: the call part of the state goes into the block, which the
  // restore (CallFrames.cpp) gives back; the current object and the
  // foreign instance start empty. The save is inline: every call makes it.
  void SaveCallState(SCallSave& save) noexcept {
    save.pPrevious = m_pCallSave;
    save.pCode = m_pCodeInstance;
    save.pArgBase = m_pArgBase;
    save.pForeignInstance = m_pForeignInstance;
    save.anCallCompare[0] = m_CallCompare[0];
    save.anCallCompare[1] = m_CallCompare[1];
    save.nCodeVersion = m_nCodeVersion;
    save.pOpcodeTable = m_pOpcodeTable;
    save.pCurrentElement = m_pCurrentElement;
    save.pOwnerElement = m_pOwnerElement;
    save.currentObject = TakeObjectHolder(m_CurrentObject);
    m_pForeignInstance = nullptr;
    m_pCallSave = &save;
  }
  void RestoreCallState() noexcept;
  // Makes the code instance current in a call with n arguments below the
  // count slot (binding them into its frame); LeaveCall undoes it and runs
  // after every entry, also a failed one.
  bool bEnterCall(const SObjectHolder* pSelf, CCodeInstance* pInstance, uint32_t n, uint32_t nFlags,
                  SProcedureRun& run) noexcept;
  // With bPlainFrame (a light call with no debugger come meanwhile), a
  // call that ended as it should parks its record without the keep checks.
  void LeaveCall(SProcedureRun& run, bool bPlainFrame = false) noexcept;
  // After the callee's run, or a failed entry (nStatus kCallFailed): the
  // debugger told of the return, the arguments popped, the result checked
  // or popped, and the call left. The call's status.
  int32_t nEndCall(int32_t nStatus, SProcedureRun& run, CStackEntry* pResultSlot, CCodeEntry* pProcedure,
                   uint32_t n, bool bWithResult, uint32_t nCallFlags, bool bPlainFrame) noexcept;
  // The light call of a resolved call instruction (LightCalls.cpp): the
  // procedure's parked record is taken up again and the arguments stored
  // straight into its variables when its call plan, the call and the
  // context allow it. False when the general road must run: nothing it
  // reads was changed (stored arguments it sets again).
  bool bCallLight(CCodeEntry* pProcedure, uint32_t nCallFlags) noexcept;
  // Opens k empty slots below the top count slots.
  bool InsertSlots(uint32_t nCount, uint32_t k) noexcept;

  // Procedure calls (ProcedureCalls.cpp). The frame is on the stack:
  // result slot, n arguments, count slot. 0 or 1 success, 2 failure with
  // the error pending in m_clError.
  int32_t CallProcedure(SObjectHolder* pPending, CCodeEntry* pProcedure, uint32_t n, bool bWithResult,
                        uint32_t nCallFlags) noexcept;
  // CallProcedure once the caller checked that the frame fits the stack
  // (bCallFitsStack).
  int32_t CallProcedureOfFrame(SObjectHolder* pPending, CCodeEntry* pProcedure, uint32_t n, bool bWithResult,
                               uint32_t nCallFlags) noexcept;
  // The count is the top slot's value; bPrepare expands a list argument.
  // 1 success, 0 failure.
  int32_t CallProcedureFromStack(SObjectHolder* pPending, CCodeEntry* pProcedure, bool bPrepare, bool bWithResult,
                                 uint32_t nCallFlags) noexcept;
  // CallProcedureFromStack once the caller checked the frame
  // (bCallFrameOnStack).
  int32_t CallProcedureOfStackFrame(SObjectHolder* pPending, CCodeEntry* pProcedure, bool bPrepare,
                                    bool bWithResult, uint32_t nCallFlags) noexcept;
  int32_t StartProcedure(SObjectHolder* pPending, CCodeEntry* pProcedure, uint32_t n, bool bWithResult,
                         uint32_t nCallFlags) noexcept;
  // Binds the data source of the class of the object a call runs on
  // (call flags kCallBindObjectData) in the context's database context:
  // false (error set) when the binding fails; true when it is made or the
  // object's class has none.
  bool bBindObjectData(const SObjectHolder* pSelf) noexcept;
  int32_t RunProcedureInstance(int32_t nStatus, SObjectHolder* pPending, CCodeInstance* pInstance,
                               CCodeEntry* pProcedure, uint32_t n, bool bWithResult, uint32_t nCallFlags) noexcept;
  // Whether the call left the result it must give: 1 yes, 0 (1005) no.
  int32_t bCheckProcedureResult(const CRunningCode& code, const CCodeEntry* pProcedure, bool bRequired) noexcept;
  // Finds the procedure by name and calls it with the n arguments.
  int32_t CallProcedureByName(const std::u16string& name, uint32_t n, bool bWithResult) noexcept;
  // The internal procedure of the index of the running code block (its
  // code module's nested block, loaded and kept by the module at its first
  // call) with the n arguments, on the running code's own object; the
  // result is wanted with call flags bit 1. 1 success, 0 failure.
  int32_t CallInternalProcedure(uint32_t nIndex, uint32_t n, uint32_t nCallFlags) noexcept;
  // The object of entry i of the running code block's reference table
  // (CodeObjectReferences.cpp), in its 3-word and 5-word forms: resolved
  // at first use and kept by the running code (the answer is borrowed from
  // it); null with the error in m_clError.
  class IVariable* pObjectRefOld(uint32_t i) noexcept;
  class IVariable* pObjectRefNew(uint32_t i) noexcept;
  // Methods of class instances (MethodCalls.cpp). The constructor of the
  // class part of base index nBaseIndex (-1 the object's own class) with
  // the arguments on the stack; constructor number -1 is chosen at run
  // time. 1 success, 0 failure (1027 when the class has no constructor).
  int32_t CallMethodByNumber(SObjectHolder* pPending, int32_t nBaseIndex, int32_t nConstructor) noexcept;
  // The method of the name (in the object's class or its bases) with the
  // count on top, on the class part that declares it; 1 or 0 (1027 when
  // the class has no such method).
  int32_t CallMethodByName(SObjectHolder* pPending, const char16_t* pszName, bool bWithResult,
                           uint32_t nCallFlags) noexcept;
  // The method of the name on the class instance a value designates, with
  // the n arguments on top and the result three slots below the first;
  // false with the error in *pError (1027 when the value is no class
  // instance or its class has no such method). A machine type's method is
  // found as CallMethodByName finds it.
  bool bCallMethodOfValue(class IVariable* pValue, const char16_t* pszMethod, uint32_t n, CXError* pError) noexcept;
  // The procedure of the name of a window or control object, in the
  // object's context; of another object, its method by name. 1 or 0 (1131
  // when the element has no context).
  int32_t CallObjectProcedure(class IVariable* pObject, const char16_t* pszName, bool bWithResult,
                              uint32_t nCallFlags) noexcept;
  // Runs the destructor of each class part of the object, the derived part
  // first; 1 also when nothing runs (the context halted or ending), 0 at
  // the first failure with the error in m_clError.
  int32_t bRunDestructors(SObjectHolder* pPending) noexcept;

  // Calls in another context (ContextCalls.cpp). The caller's frame stays
  // on its stack: the target runs the procedure on copies of the n
  // arguments and writes the result into the caller's result slot. The
  // caller pops its frame (the result slot too when none is wanted);
  // a failure's error is copied into the caller. Statuses as CallProcedure.
  int32_t CallInContext(CExecContext* pTarget, SObjectHolder* pPending, CCodeEntry* pProcedure, uint32_t n,
                        void* pOwnerElement, bool bWithResult, uint32_t nCallFlags) noexcept;
  // The target's side; pLastArgument is the caller's last argument slot.
  int32_t RunInContext(SObjectHolder* pPending, CExecContext* pCaller, CCodeEntry* pProcedure, uint32_t n,
                       void* pOwnerElement, bool bWithResult, uint32_t nCallFlags,
                       CStackEntry* pLastArgument) noexcept;
  int32_t RunCopiedCall(SObjectHolder* pPending, CExecContext* pCaller, CCodeEntry* pProcedure, uint32_t n,
                        void* pOwnerElement, bool bWithResult, uint32_t nCallFlags,
                        CStackEntry* pResultSlot) noexcept;
  // A procedure of a window or object in the window's context (the count
  // on top); 1 success, 0 failure (1060 no context, 1141 a context of
  // another thread and project).
  int32_t CallInWindowContext(void* pWindow, CCodeEntry* pProcedure, bool bPrepare, bool bWithResult,
                              uint32_t nCallFlags) noexcept;
  // The context of a window with one reference; null with 1060.
  CExecContext* pContextOfWindow(void* pWindow) noexcept;

  // Language elements with their slots handed over (StackElementCalls.cpp):
  // the element runs with the nArgs arguments on top (its result slot
  // below them), then the arguments and nFurther slots more are popped;
  // answers the element call's answer.
  struct SElementCallSlots {
    uint32_t nArgs;
    uint32_t nFurther;
    CXError* pError;  // also receives a failure's error (may be null)
  };
  int nCallElement(uint32_t nComponent, uint32_t nElement, uint32_t nSyntax, const SElementCallSlots& slots) noexcept;
  // Runs the database engine's analysis opening with the text (and the
  // second one, when given); true when it answers a non-zero value, else
  // the error stays in the context. The stack is as before.
  bool bAskDatabase(const char16_t* pszText, const char16_t* pszSecond) noexcept;

  // Procedure lookup (ProcedureLookup.cpp), in m_pResolveScope or the
  // context's code store: by the three numbers of the call instructions
  // (number 3 of ~0u: the element's first code), and by name (plain, or
  // Owner.Name with the owner a dotted path). 1 found (*ppFound set), 0
  // none; the name form then sets 1027.
  int32_t nCodeByNumber(uint32_t n1, uint32_t n2, uint32_t n3, CCodeEntry** ppFound) noexcept;
  bool bFindProcedure(const std::u16string& name, const std::u16string& owner, CCodeEntry** ppFound) noexcept;

  // Lookups of the reference instructions (ContextReferences.cpp,
  // DesignatedInstances.cpp, ElementLookups.cpp). Each answers failure with
  // the error in m_clError.
  // Global i of a window, or with a name the global of that name, with one
  // reference (1060 no context for the window, 1004 no such global).
  CVariable* pWindowGlobalOf(void* pWindow, uint32_t nIndex, const char16_t* pszName) noexcept;
  // The object a designated kind names, put into *pOut (a value-object
  // slot, or an instance reference for the current object): pOut, or null
  // with the kind's error.
  CStackEntry* pGetDesignatedInstance(uint8_t nKind, CStackEntry* pOut) noexcept;
  // Pops the two operands of an indirection and answers its object.
  bool bResolveIndirection(CStackEntry* pOut) noexcept;
  // 0 with a reference to the variable of the name in pOut, 2 failed with
  // the error set, any other answer when no variable has that name.
  int nVariableRefByName(const CRefString& name, CStackEntry* pOut) noexcept;
  // Pushes a reference to the element of the name (modes 1 and 2), or to
  // the window that holds the context's window element (mode 3), as a
  // value object; none: 1170 inside a component call, else 1017.
  bool bPushElementRef(const char16_t* pszName, uint8_t nMode) noexcept;

  // Result setters of the language functions (StackValueSetters.cpp). The
  // value at pValue, of the result type code, goes into the result entry
  // just below the nArgCount arguments (SetStackValue) or into the slot an
  // access record names (SetAccessValue); texts (16, 19, 28) take a new
  // reference, a typed value (31) is copied. False, with nothing stored,
  // for a code that has no stored form (0 and the codes a handler stores
  // itself); false with the error in m_clError for an object (111) that
  // cannot be held.
  bool SetStackValue(uint32_t nArgCount, const void* pValue, uint32_t nTypeCode) noexcept;
  bool SetAccessValue(SAccessRecord* pAccess, const void* pValue, uint32_t nTypeCode) noexcept;

  // --- Services for built-in functions (Context*.cpp). Argument i of n is
  // the slot n - i places below the top; an operation given i = 0 or i > n
  // resets the caller's error object (when it holds an error) and fails.
  int32_t nArgType(uint32_t i, uint32_t n) noexcept;
  bool bArgumentFlagged(uint32_t i, uint32_t n) noexcept;
  bool bArgIsString(uint32_t i, uint32_t n) noexcept;
  // Converted in its slot: the address of the value, null with the error.
  void* pGetArgAs(uint32_t i, uint32_t n, uint16_t nTypeCode, CXError* pError) noexcept;
  bool bGetArgTyped(uint32_t i, uint32_t n, uint16_t nKind, CTypedValue* pOut, CXError* pError) noexcept;
  bool bGetArgValue(uint32_t i, uint32_t n, CTypedValue* pOut, CXError* pError) noexcept;
  bool bGetArgValueResolved(uint32_t i, uint32_t n, CTypedValue* pOut, CXError* pError) noexcept;
  bool bGetArgAsTypedValue(uint32_t i, uint32_t n, CTypedValue* pOut, CXError* pError) noexcept;
  bool bResolveArg(uint32_t i, uint32_t n, CXError* pError) noexcept;
  // The two words of a value-array argument (83), else two zero words.
  bool bGetArgPair(uint32_t i, uint32_t n, uint32_t* pnFirst, uint32_t* pnSecond) noexcept;
  // The data of a dynamic-array argument, else null.
  void* pGetArgRecord(uint32_t i, uint32_t n) noexcept;
  // The text address of a string argument (an empty text for a null
  // string); 0 for other arguments.
  uintptr_t nGetArgHandle(uint32_t i, uint32_t n) noexcept;
  // Texts converted in place (16 or 19): an empty text for a null string,
  // null on failure.
  const char16_t* pszGetArgW(uint32_t i, uint32_t n, CXError* pError) noexcept;
  const char* pszGetArgA(uint32_t i, uint32_t n, CXError* pError) noexcept;
  // Into a native buffer of a type code; true when the conversion answered
  // below 100.
  bool bGetArgNativeW(uint32_t i, uint32_t n, uint16_t nTypeCode, void* pOut, CXError* pError) noexcept;
  bool bGetArgNativeA(uint32_t i, uint32_t n, uint16_t nTypeCode, void* pOut, CXError* pError) noexcept;
  // Arguments i..n as one list value: none an empty value, one a copy,
  // several a slot list.
  bool bGetArgsAsList(uint32_t i, uint32_t n, CTypedValue* pOut, CXError* pError) noexcept;
  // Appends arguments i..n to the text, each after the separator when the
  // text is not empty.
  bool bJoinArgsW(uint32_t i, uint32_t n, const char16_t* pszSeparator, CRefString* pText, CXError* pError) noexcept;
  bool bJoinArgsA(uint32_t i, uint32_t n, const char* pszSeparator, CRefString* pText, CXError* pError) noexcept;
  // Pushes a duplicate of argument i (or of i..n) on the other context's
  // stack; the second form answers the count copied (-1 on failure).
  bool bCopyArgTo(uint32_t i, uint32_t n, CExecContext* pTarget, CXError* pError) noexcept;
  int32_t nCopyArgsTo(uint32_t i, uint32_t n, CExecContext* pTarget, CXError* pError) noexcept;
  // Formats arguments i+1..n into the format text of argument i: "%k"
  // (also the full-width form in wide texts) stands for argument i + k.
  bool bFormatArgsW(uint32_t i, uint32_t n, CRefString* pText, CXError* pError) noexcept;
  bool bFormatArgsA(uint32_t i, uint32_t n, CRefString* pText, CXError* pError) noexcept;
  // Calls a language element with the text as its one argument; the first
  // word of its result goes to *pnOut. The option is not used by the call.
  bool bCallElementWithText(const char16_t* pszText, uint32_t* pnOut, uint32_t nFamily, uint32_t nElement,
                            uint32_t nOption) noexcept;
  // Converts the slot i places below the top (1: the top slot) in place
  // into the element it designates (code 57) and answers the element's
  // value operation. -1 when i is outside the stack (1001) or the
  // conversion fails fatally (1190 with i in front of its error, in
  // pError); a non-fatal failure becomes the context's last non-fatal
  // error, with the position, and answers 0 (ContextObjectOperations.cpp).
  intptr_t nCallObjectOperation(uint32_t i, CXError* pError) noexcept;
  // The mean of the n topmost slots (numbers or durations, not mixed).
  bool bAverageArgs(uint32_t n, CTypedValue* pOut, CXError* pError) noexcept;
  // Results: the value of a type code into a slot; texts into slot i of a
  // slot array; a list slot (140 or 139) owning count new slots.
  bool SetSlotValue(CStackEntry* pSlot, const void* pValue, uint32_t nTypeCode) noexcept;
  bool SetSlotString(CStackEntry* pSlots, uint32_t i, const void* pText, uint32_t nKind) noexcept;
  CStackEntry* pMakeListSlot140(uint32_t k, uint32_t nCount) noexcept;
  CStackEntry* pMakeListSlot139(uint32_t k, uint32_t nCount) noexcept;
  // The component lock (nothing while a single thread runs) and the lock of
  // the context's lock holder record.
  void EnterLock() noexcept;
  void LeaveLock() noexcept;
  int32_t bEnterLock() noexcept;
  using SLockHolder = ::SLockHolder;
  SLockHolder* m_pLockHolder = nullptr;
  void EnterObjectLock(SLockHolder* pObject) noexcept;
  void LeaveObjectLock(SLockHolder* pObject) noexcept;
  // Forwards to the project and the machine.
  uint32_t nGetLanguage() noexcept;
  void SetInterfaceSlot(uint32_t nIndex, IValueInterface* pInterface, bool bGlobal) noexcept;
  IValueInterface* pGetInterfaceSlot(uint32_t nIndex, bool bGlobal) noexcept;
  void* pGetVM() noexcept;
  void* pGetThreadsObject() noexcept;
  bool bOnMainThread() noexcept;
  void* pGetThreadData() noexcept;
  void* pGetCurrentElement() noexcept;
  int32_t nVMRequestZero() noexcept;
  void* pVMHelperObject(uintptr_t nUnused) noexcept;
  // The second interface.
  CStackEntry* pNewSlot() noexcept override;
  void FreeSlot(CStackEntry* pSlot) noexcept override;
  void* pNewArrayValue(uint16_t nTypeCode, uint32_t nCount, const void* pData) noexcept override;
  uint32_t nArrayValueCount(const void* pArray) noexcept override;
  void* pArrayValueElement(void* pArray, uint32_t nIndex, CStackEntry* pOut, CXError* pError) noexcept override;
  bool bConvertSlot(CStackEntry* pSlot, uint16_t nTypeCode) noexcept override;
  void* pGetSlotPool() noexcept override;
  int nResolveSlot(CStackEntry* pSlot) noexcept override;

 private:
  // The request word: the count of requests in the bits above the low
  // byte, the state last asked in it.
  static constexpr uint32_t kAskedStateMask = 0xff;
  static constexpr uint32_t nNextRequestWord(uint32_t nWord, int32_t nState) noexcept {
    return ((nWord | kAskedStateMask) + 1) | (uint32_t(nState) & kAskedStateMask);
  }
  static constexpr int32_t nAskedState(uint32_t nWord) noexcept { return int32_t(nWord & kAskedStateMask); }
  static constexpr bool bStopAskedIn(uint32_t nWord, uint32_t nMark) noexcept {
    return nWord != nMark && nAskedState(nWord) > kStateRunning;
  }
  // Counts a request for the state; the word with it.
  uint32_t nNoteStateRequest(int32_t nState) noexcept {
    uint32_t nNow = m_nStateRequests.load();
    while (!m_nStateRequests.compare_exchange_weak(nNow, nNextRequestWord(nNow, nState))) {
    }
    return nNextRequestWord(nNow, nState);
  }
  void AskStateBy(int32_t nState, void (CExecContext::*pfnSet)(int32_t) noexcept) noexcept {
    (this->*pfnSet)(nState);
    PassStateStep(EStateStep::kRequestSet);
    const uint32_t nWord = nNoteStateRequest(nState);
    PassStateStep(EStateStep::kRequestCounted);
    (this->*pfnSet)(nState);
    SettleAskedState(nWord);
  }
  void SetStateAndFlag(int32_t nState) noexcept {
    m_nState = nState;
    SetRunFlagFor(nState);
  }
  // After a request set its state: while other requests were counted
  // since its word, the state the last one asked is set, so that the state
  // and the word's last asked state agree.
  void SettleAskedState(uint32_t nWord) noexcept {
    for (uint32_t nNow = m_nStateRequests.load(); nNow != nWord; nNow = m_nStateRequests.load()) {
      nWord = nNow;
      SetStateAndFlag(nAskedState(nWord));
    }
  }
  void PassStateStep([[maybe_unused]] EStateStep nStep) noexcept {
#ifndef NDEBUG
    if (gpfnStateStepHook) gpfnStateStepHook(*this, nStep);
#endif
  }
  void TakeHostServices(CExecContext* pParent) noexcept;
  void WaitForChildThreads() noexcept;
  void ReleaseHeldCode() noexcept;
  // Lets go of whatever the context keeps of the code (a call's running
  // code, whose record the next call at its depth takes over).
  void ForgetHeldCode(const CRunningCode* pCode) noexcept;
  void ReleaseOwnedObjects() noexcept;
  void ClearHandledThreadError(const CRunningCode* pCode) noexcept;
  void LinkIntoTree() noexcept;
  void AdoptRelatives(CExecContext* pParent, CExecContext* pCaller, CExecContext* pOwner) noexcept;
  void TakeOverLink(CExecContext* pParent, CExecContext* pOwner) noexcept;
  void UnlinkFromTree() noexcept;
  void UnlinkFromParent() noexcept;
  void FreeHandles() noexcept;
  void ReleaseRelatives() noexcept;
  CExecContext* m_pFirstChild = nullptr;
  CExecContext* m_pLastChild = nullptr;
  CExecContext* m_pPrevSibling = nullptr;
  CExecContext* m_pNextSibling = nullptr;
  CExecContext* m_pNextContext = nullptr;
  CExecContext* m_pPrevContext = nullptr;
  bool m_bLinkedToParent = false;
  bool bGrowForPush(CXError* pError) noexcept;
  void ReleaseStack() noexcept;
  uint32_t m_nStackPages = 0;

 public:
  // --- Error and exception handling records, the handler search, the
  // built-in error windows and the diagnostic information function.
  // Set while an owner context's chain is searched (owner links may loop).
  bool m_bSearchGuard = false;
  // Fills a record made by the language's parameter functions; false with
  // the error in pError (a procedure that cannot be found, or an action
  // that needs the user interface in the run mode without one).
  bool bSetHandlingRecord(CHandlingRecord* pRecord, uint32_t nAction, const CTypedValue* pValue,
                          const char16_t* pszMessage, CXError* pError) noexcept;
  // The current code becomes the holder of the context-wide error records.
  void HoldErrorHandlerInstance() noexcept;
  // Searches the handlers of a fatal error and acts on the one found; true
  // when it took the error (ppFound, may be null: the context it was in).
  bool bHandleException(CXError* pError, bool bKeepError, CExecContext** ppFound) noexcept;
  // The handling of the non-fatal error in m_clError2: true only when the
  // failed function is to run again.
  bool bHandleNonFatalError() noexcept;
  void FindErrorHandler(CHandlerSearch& search) noexcept;
  void FindExceptionHandler(CHandlerSearch& search) noexcept;
  // Calls a handler procedure with the code of *pnAction; its answer picks
  // the next action. False when the call failed or the context stopped.
  bool bCallHandlerProcedure(CCodeEntry* pProcedure, CCodeStore* pScope, uint32_t* pnAction) noexcept;
  // Shows the error window of a kind (1 to 5) and answers the next action.
  uint32_t nShowErrorWindow(int32_t nKind, CXError* pError) noexcept;
  // The language's diagnostic function: 1, and 0 for kind 4097.
  int32_t bDebugInfo(uint32_t nKind, CTypedValue* pResult, const CTypedValue* pParameter) noexcept;

 private:
  void FindErrorHandlerInChain(CHandlerSearch& search) noexcept;
  void FindExceptionHandlerInChain(CHandlerSearch& search) noexcept;
  void FindContextWideExceptionHandler(CHandlerSearch& search) noexcept;
  void FindOwnerExceptionHandler(CHandlerSearch& search) noexcept;

 public:
  // --- Calls by name, event procedures, run-time names and callbacks
  // (CallsByNameContext.cpp, NameResolution.cpp, CallbackProcedures.cpp).
  // A process named by a text: kinds 8, 9 and 10 call a procedure, the
  // others run that event of the element of the name.
  bool ExecuteProcess(const std::u16string& name, int32_t nKind, CStackEntry* pFirstArgument, uint32_t n,
                      CStackEntry* pResult, uint32_t nCallFlags) noexcept;
  bool bRunElementEvent(void* pElement, int32_t nEventKind, CStackEntry* pFirstArgument, uint32_t n,
                        CStackEntry* pResult, uint32_t nCallFlags) noexcept;
  // "Prefix..Suffix" or "Prefix.Suffix" with the n arguments on top and the
  // result slot two below the first; the Into form is given both.
  bool CallByQualifiedName(const std::u16string& text, uint32_t n) noexcept;
  bool bCallByQualifiedNameInto(const std::u16string& text, CStackEntry* pFirst, uint32_t n,
                                CStackEntry* pResult) noexcept;
  bool bRunEventByCode(void* pElement, const std::u16string& code, uint32_t n) noexcept;
  bool bRunEventCodeInto(void* pElement, const std::u16string& code, CStackEntry* pFirst, uint32_t n,
                         CStackEntry* pResult) noexcept;
  // kNameCall* answers (CallsByNameContext.h).
  int32_t nFindProcedureContext(const std::u16string& name, int32_t nLookupKind, SNamedProcedure* pRecord,
                                CExecContext** ppContext) noexcept;
  int32_t nCallByName(const std::u16string& name, int32_t nLookupKind, CStackEntry* pFirstArgument, uint32_t n,
                      CStackEntry* pResult, uint32_t nCallFlags) noexcept;
  int32_t nCallProcedureFor(CCodeEntry* pProcedure, const SArgumentCopier& copier, CStackEntry* pResult,
                            SObjectHolder* pPending, void* pElement, uint32_t nCallFlags,
                            CExecContext* pTarget) noexcept;
  int32_t nRunEventProcedure(CCodeEntry* pProcedure, const SEventHook* pHook, const SArgumentCopier& copier,
                             CStackEntry* pResult, SObjectHolder* pPending, void* pElement, uint32_t nCallFlags,
                             void* pSource, CExecContext* pCaller) noexcept;
  bool bRunWithHooks(CCodeEntry* pProcedure, const SEventHook* pHook, uint32_t n, CStackEntry* pResult,
                     SObjectHolder* pPending, void* pElement, uint32_t nCallFlags, void* pSource) noexcept;
  // The execution context of the element of the name (one reference),
  // with its full name when asked; null when there is none.
  CExecContext* pElementContext(const std::u16string& name, std::u16string* pFullName) noexcept;

  // Calls of procedures of the special kinds (SpecialCalls.cpp), with the
  // call's frame on the stack: 0 failure (the error in m_clError), 1 done
  // (the frame is gone but for the result slot when one is asked), 2 the
  // call is to be made normally.
  int32_t nCallSpecial(SObjectHolder* pPending, CCodeEntry* pProcedure, uint32_t n, bool bWithResult,
                       CExecContext* pCaller) noexcept;
  // The call of CallProcedure once the procedure's kind is served.
  int32_t CallProcedureNow(SObjectHolder* pPending, CCodeEntry* pProcedure, uint32_t n, bool bWithResult,
                           uint32_t nCallFlags) noexcept;
  // A queued call when it runs: a timer procedure starts its timer, a
  // thread procedure its thread, any other is started (the calls it queues
  // wait for the next completed call). Statuses as CallProcedure.
  int32_t nCallQueued(SObjectHolder* pPending, CCodeEntry* pProcedure, uint32_t n) noexcept;
  // Runs the procedure on the main thread (MainThreadCalls.cpp) while this
  // thread waits, then pops the frame (but for the result slot when one is
  // asked); false with the error in m_clError.
  bool bCallOnMainThread(SObjectHolder* pPending, CCodeEntry* pProcedure, uint32_t n, bool bWithResult) noexcept;
  // Calls the procedure of the reference in the reference's context from
  // any thread (CallsFromAnyThread.cpp) with the n given argument slots and
  // the result slot: on the context's own thread under a frame of its own,
  // from another thread in a context of the calling thread (the thread's
  // current one, or one made for the call) that shares the target's
  // project. The procedure sees each argument slot itself: a parameter
  // passed by reference gives its final value back to it. True also when
  // the context is gone or unusable (nothing is called, the slots stay as
  // they are); false with the error in *pError.
  static bool bCallFromAnyThread(const struct SProcedureReference& record, CStackEntry* pArguments, uint32_t n,
                                 CStackEntry* pResult, uint32_t nCallFlags, SThreadRecord* pThread,
                                 CXError* pError) noexcept;
  // Deferred and timer calls (DeferredCalls.cpp). The call's frame (result
  // slot, n arguments, count) is on the stack; its values go to the record.
  void DeferCall(SObjectHolder* pPending, CCodeEntry* pProcedure, uint32_t n, uint32_t nQueue, bool bPop,
                 CExecContext* pCaller) noexcept;
  // The list a call queued in queue nQueue (below kDeferredQueues) goes
  // to: queue 0 is the running code instance's own list while one runs.
  std::vector<IDeferredCall*>& DeferredQueue(uint32_t nQueue) noexcept;
  // Appends the calls a leaving code instance queued to queue 0, in the
  // order they were queued.
  void TakeDeferredCalls(CCodeInstance& instance) noexcept;
  // Runs the calls of queues 0 to nLastQueue queued until now, in order;
  // false at the first failure (the rest are dropped).
  bool bRunDeferredCalls(uint32_t nLastQueue) noexcept;
  // After a procedure call ended well: the calls queued in queue 0 run, an
  // error of theirs raised.
  void RunDeferredAfterCall() noexcept {
    if (!m_aDeferredCalls[0].empty() && !bRunDeferredCalls(0)) RaiseError(&m_clError);
  }
  bool bRunDeferredCall(CDeferredCall* pRecord) noexcept;
  // Drops the queued calls and stops the timers of the procedure of the
  // name; false when there is no such procedure.
  bool bStopProcedure(const std::u16string& name, CXError* pError) noexcept;
  // 1 when a timer of the period (hundredths of a second) now calls the
  // procedure with the arguments, 0 on failure, 2 (nothing done) when the
  // procedure runs one timer at a time and has one.
  int32_t nStartTimerProcedure(SObjectHolder* pPending, CCodeEntry* pProcedure, int32_t nCountdown, uint32_t n,
                               int32_t nPeriod, CExecContext* pCaller) noexcept;
  // Callbacks answering an integer (CallbackProcedures.cpp): the frame
  // (result slot, n arguments) is on the stack; the count is pushed here
  // and the whole frame popped. False (2319 when the answer is not an
  // integer) with the error in m_clError.
  bool bCallIntProcedure(SObjectHolder* pPending, CCodeEntry* pProcedure, uint32_t n, int32_t* pnOut) noexcept;
  // Calls the record's procedure with the two instances.
  bool bCallCompareProcedure(const SCallbackProcedure* pRecord, CInstance* pFirst, CInstance* pSecond,
                             int32_t* pnOut) noexcept;

  // The timers this context started (made at the first); stopped with it.
  std::unique_ptr<CContextTimers, void (*)(CContextTimers*) noexcept> m_pTimers{nullptr, DeleteContextTimers};

  // --- The operation table and the smaller interfaces (ContextTable*.cpp;
  // operations whose services are not built yet: ContextTablePending.cpp).
 public:
  uint32_t nInterfaceVersion() noexcept override;
  uint32_t nOldestCompatibleVersion() noexcept override;
  uint32_t Reserved2() noexcept override;
  void Reserved3() noexcept override;
  void Reserved4() noexcept override;
  void Reserved5() noexcept override;
  void* pProjectElement(const char16_t* pszName) noexcept override;
  void* pOpenLibraryElement(const char16_t* pszName, const SLibraryOpenBlock* pBlock) noexcept override;
  uintptr_t nVMRequest(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d, uintptr_t e) noexcept override;
  uintptr_t nVMRequestEx(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d, uintptr_t e,
                         uintptr_t f) noexcept override;
  const char16_t* pszElementNameAlias(uint32_t a, uint32_t b) noexcept override;
  void* pOpenLibraryRequest(const SLibraryRequest* pRequest) noexcept override;
  uintptr_t nVMOperation12() noexcept override;
  uintptr_t nUserFlags(uint32_t nCode, uintptr_t nValue) noexcept override;
  uintptr_t nVMOperation14(uintptr_t a, uintptr_t b) noexcept override;
  uintptr_t nVMOperation15(uintptr_t a, uintptr_t b) noexcept override;
  uintptr_t nProjectElementRequest(void* pRecord, CXError* pError) noexcept override;
  void* pMakeScopeObject() noexcept override;
  uintptr_t nVMOperation20(uintptr_t a, uintptr_t b) noexcept override;
  uintptr_t nVMOperation21(uintptr_t a, uintptr_t b) noexcept override;
  uintptr_t nVMOperation22(uintptr_t a, uintptr_t b) noexcept override;
  uintptr_t nMachineOperation23() noexcept override;
  IContextLibraryAccess* pCallbackInterface(IExecContext* pContext) noexcept override;
  uintptr_t nAttachComponentLibrary(const void* pModule, uint32_t nResource, const uint8_t* pData, uint32_t nSize,
                                    CXError* pError) noexcept override;
  uintptr_t nRegionalInputMasks(SRegionalInputMasks* pOut) noexcept override;
  void Reserved27() noexcept override;
  void Reserved28() noexcept override;
  void Reserved29() noexcept override;
  void Reserved30() noexcept override;
  void Reserved31() noexcept override;
  void Reserved32() noexcept override;
  void Reserved33() noexcept override;
  void Reserved34() noexcept override;
  void Reserved35() noexcept override;
  void Reserved36() noexcept override;
  void Reserved37() noexcept override;
  void Reserved38() noexcept override;
  void Reserved39() noexcept override;
  void Reserved40() noexcept override;
  void Reserved41() noexcept override;
  void Reserved42() noexcept override;
  void Reserved43() noexcept override;
  void Reserved44() noexcept override;
  void Reserved45() noexcept override;
  void Reserved46() noexcept override;
  void Reserved47() noexcept override;
  void Reserved48() noexcept override;
  void Reserved49() noexcept override;
  void Reserved50() noexcept override;
  void Reserved51() noexcept override;
  uintptr_t nStackOperation56() noexcept override;
  uintptr_t nStackOperation57() noexcept override;
  void SetSetupResultValue(CTypedValue* pValue) noexcept override;
  bool bRunEventSimple(void* pElement, uint32_t nCode, uint32_t nEvent, CXError* pError, uint32_t nCount,
                       bool* pbHandled) noexcept override;
  uint32_t Reserved60() noexcept override;
  bool bRunQueuedEvent(void* pEvent, CXError* pError, uint32_t nCount, bool* pbHandled) noexcept override;
  void RestartWithWindow(const char16_t* pszWindow) noexcept override;
  void EndApplication(uint32_t nCode, const char16_t* pszText) noexcept override;
  int32_t nAttachWindowQuiet(void* pWindow) noexcept override;
  void SetSetupResultVariant(SVariant* pVariant) noexcept override;
  void* pComponentObject(uint32_t nComponent) noexcept override;
  int32_t nAttachReport(void* pReport) noexcept override;
  bool bRunCloseEvent() noexcept override;
  void HostNotifyText(const char16_t* pszText) noexcept override;
  int32_t nCallElementSettings3(uint32_t nComponent, uint32_t nElement, uint32_t nSyntax, uint32_t nArgCount,
                                CXError* pError) noexcept override;
  int32_t nOpenWindowPlain(const char16_t* pszName, void* pOwner, uint32_t nFlag, uint32_t nCount,
                           CXError* pError) noexcept override;
  int32_t nOpenWindowMode(const char16_t* pszName, void* pOwner, uint32_t nFlag, uintptr_t nParameter,
                          uint32_t nCount, CXError* pError) noexcept override;
  int32_t nGetState() noexcept override;
  bool bRunSetupProcedure(void* pProcedure, CXError* pError, uint32_t nCount, uint32_t nFlags) noexcept override;
  void DropCallSetup(uint32_t nCount) noexcept override;
  void Reserved79() noexcept override;
  uintptr_t nThreadRecordOperation2(uintptr_t a, uintptr_t b) noexcept override;
  void* pElementByName(const char16_t* pszName) noexcept override;
  int32_t nAttachContainerField(void* pField, uint32_t nFlag) noexcept override;
  uintptr_t nMachineOperation83() noexcept override;
  bool bCodeExistsSimple(uint32_t a, uint32_t b, uint32_t c) noexcept override;
  IExecContext* pGetElementContext(uint32_t nIndex, const char16_t* pszName, void** ppOut,
                                   CXError* pError) noexcept override;
  uintptr_t nArgServiceOperation89() noexcept override;
  uintptr_t nArgServiceOperation90() noexcept override;
  uintptr_t nArgServiceOperation91() noexcept override;
  void Reserved92() noexcept override;
  uint32_t Reserved93() noexcept override;
  void ClearNamedObjects() noexcept override;
  void HostNotify(uint32_t nFirst, const char16_t* pszText, uint32_t nSecond) noexcept override;
  bool bProcedureRefFromCode(const char16_t* pszName, const uint8_t* pCode, void** ppReference,
                             CXError* pError) noexcept override;
  void SetCallSetupObject(void* pObject, uintptr_t a) noexcept override;
  void Reserved98() noexcept override;
  void Reserved99() noexcept override;
  SProjectLink* pGetProjectLink() noexcept override;
  SProjectLink* pNewProjectLinkCopy() noexcept override;
  int32_t nProjectLinkNumber() noexcept override;
  bool bSameProject(IExecContext* pOther) noexcept override;
  bool bIsProjectLinkNumber(int32_t a, uintptr_t b) noexcept override;
  int32_t nElementOperation(const char16_t* pszName, uint32_t nNumber, uintptr_t nArgument,
                            CXError* pError) noexcept override;
  void OnWindowMessage(void* pWindowHandle) noexcept override;
  bool bVMKeyOptions(uint32_t a) noexcept override;
  uint32_t Reserved109() noexcept override;
  uint32_t Reserved110() noexcept override;
  uintptr_t nLibraryOperation(const char16_t* pszName) noexcept override;
  uint32_t Reserved114() noexcept override;
  uint32_t Reserved115() noexcept override;
  uint32_t Reserved116() noexcept override;
  void Reserved117() noexcept override;
  uint32_t Reserved118() noexcept override;
  uint32_t Reserved119() noexcept override;
  void* piGetVariable(const char16_t* pszName, bool bFlag, CXError* pError) noexcept override;
  // Place 121: with the flag clear, the source's database context goes with
  // the word to the control library's gate (its operation 27) and is given
  // back; the gate's answer, 0 with the flag set, without a database
  // context or without the library (DatabaseContextSources.cpp).
  uintptr_t nHandSourceDatabase(IDatabaseContextSource* pSource, uintptr_t a, uint32_t nFlag) noexcept override;
  void SetUserFlags(uint32_t nValue) noexcept override;
  uintptr_t nProjectLanguageQuery(uintptr_t a, uintptr_t b) noexcept override;
  void* nDatabaseServiceWithError() noexcept override;
  void OnWindowEvent(uintptr_t nEvent) noexcept override;
  uint32_t Reserved129() noexcept override;
  void* pFindScopeItem(uintptr_t a, uintptr_t b) noexcept override;
  bool bRunProcedureForThread(void* pProcedure, uint32_t nCount, CXError* pError, uint32_t nFlags) noexcept override;
  void RunCrossThreadRequest(uint32_t nCode, void* pRequest) noexcept override;
  uint32_t Reserved136() noexcept override;
  uintptr_t nElementItemObjectQuery(uintptr_t a, uintptr_t b) noexcept override;
  uintptr_t nElementItemQuery(uintptr_t a, uintptr_t b) noexcept override;
  bool bGetArgObject(uint32_t i, uint32_t n, void** ppObject) noexcept override;
  uint32_t Reserved147() noexcept override;
  uint32_t Reserved150() noexcept override;
  void EndOfInitialisation() noexcept override;
  const char16_t* pszElementName(uint32_t a, uint32_t b) noexcept override;
  uint32_t nElementInfoA(uint32_t a, uint32_t b) noexcept override;
  uint32_t nElementInfoB(uint32_t a, uint32_t b) noexcept override;
  bool bProjectElementEx(const char16_t* pszName, void** ppOut, CXError* pError) noexcept override;
  bool bGetArgVariable(uint32_t i, uint32_t n, void** ppVariable) noexcept override;
  uint32_t nForward270(uintptr_t a, uintptr_t b) noexcept override;
  uint32_t Reserved162() noexcept override;
  uint32_t Reserved163() noexcept override;
  uint32_t nForward272(uintptr_t a, uintptr_t b) noexcept override;
  int32_t RunWithPendingState(uint32_t nElement, uint32_t nCodeNumber, uint32_t nEvent, CXError* pError, uint32_t nCount, uint32_t nFlags) noexcept override;
  void* pCodeAddress(uint32_t a, uint32_t b, uint32_t c) noexcept override;
  CHandlerObject* pNewHandlerObject(const SHandlerOperations* pOperations) noexcept override;
  CHandlerObject* pNewHandlerObject171(const SHandlerOperations* pOperations) noexcept override;
  CValueBox* pNewValueBox(uint32_t nValue) noexcept override;
  uintptr_t SetGlobalHooks(uintptr_t nFirst, void* pFirstHook, void* pSecondHook) noexcept override;
  const char16_t* pszProjectText(uint32_t nNumber) noexcept override;
  IExecContext* SwapScope(void** ppRecord) noexcept override;
  uint32_t Reserved177() noexcept override;
  uint32_t Reserved178() noexcept override;
  uintptr_t bGetArgObjectValue(uint32_t i, uint32_t n) noexcept override;
  bool PushEmpty() noexcept override;
  int32_t bPushTypedValueOrReference(const CTypedValue& value, int32_t bByReference, uint32_t* pnOut) noexcept override;
  uint32_t ClearPendingRunState() noexcept override;
  void Reserved184() noexcept override;
  CXError* pErrorObject() noexcept override;
  void Reserved186() noexcept override;
  bool bGetArgObjectNew(uint32_t i, uint32_t n, void** ppObject) noexcept override;
  int32_t bPushVariableObject(IVariable* pVariable, const CTypedValue* pSource) noexcept override;
  bool bCallElementVariadic(uint32_t nComponent, uint32_t nElement, uint32_t nSyntax, SElementArgs* pArgs) noexcept override;
  void* GetDatabaseContext(CXError* pError, const void* pIgnored = nullptr) noexcept override;
  uintptr_t nContextServiceOperation192() noexcept override;
  bool bKeyHandlerFromVM() noexcept override;
  uintptr_t nProjectScopeQuery(uintptr_t a, uintptr_t b) noexcept override;
  void* pNewArrayDataPlain() noexcept override;
  void* pCodeInfo(uint32_t a, uint32_t b, uint32_t c, CXError* pError) noexcept override;
  int32_t CallByPath(const char16_t* pszPath) noexcept override;
  uint32_t ReleaseFrameVariables(CRunningCode* pFrame) noexcept override;
  uint32_t ReleaseFrameVariables203(CRunningCode* pFrame) noexcept override;
  bool bQueryValueInterface(void** ppOut, const CTypedValue* pValue, uintptr_t a, uintptr_t b,
                            uint32_t nOption) noexcept override;
  bool bQueryInstanceInterface(void** ppOut, void* pInstance, uintptr_t a, uintptr_t b,
                               uint32_t nOption) noexcept override;
  bool bQueryInterfaceOf(void** ppOut, void* pInterface, uintptr_t a, uintptr_t b,
                         uint32_t nOption) noexcept override;
  bool bQueryArgInterface(void** ppOut, uint32_t i, uint32_t n, uintptr_t a, uint32_t nOption,
                          CXError* pError) noexcept override;
  int32_t nAttachWindow(void* pWindow, uint32_t nFlag, CXError* pError) noexcept override;
  int32_t nOpenWindowModeDb(const char16_t* pszName, void* pOwner, uint32_t nFlag, uintptr_t nParameter,
                            uint32_t nCount, CXError* pError, void* pDatabaseContext) noexcept override;
  void* pFindProjectItem(uintptr_t a, uintptr_t b) noexcept override;
  void* pProjectPart(uint32_t a, uint32_t b) noexcept override;
  IRunNotify* SetNotifyInterface(IRunNotify* pNotify) noexcept override;
  IContextPositionText* pPositionInterface(IExecContext* pContext) noexcept override;
  void Reserved215() noexcept override;
  bool bListens(uint32_t nBit, uint32_t nCode) noexcept override;
  uintptr_t nContextServiceOperation218() noexcept override;
  uintptr_t nContextServiceOperation219() noexcept override;
  uintptr_t nContextServiceOperation220() noexcept override;
  void* pNewCodePosition() noexcept override;
  bool bReportSpecialLevel(CXError* pError, void* pPosition) noexcept override;
  bool bAssignComposite(const CTypedValue* pDestination, const CTypedValue* pSource, CXError* pError) noexcept override;
  bool bCreateVariableOfNamedType(const SNamedTypeDeclaration* pDeclaration, CXError* pError) noexcept override;
  IVariable* pWindowOfObjectInterface(IVariable* pObject, CXError* pError) noexcept override;
  void Reserved228() noexcept override;
  uint32_t nQueryObjectInterface(uintptr_t nFirst, const CTypedValue* pReference, CTypedValue* pOut,
                                 uintptr_t nLast) noexcept override;
  uint32_t Reserved230() noexcept override;
  IVariable* pWindowOfObjectByName(const char16_t* pszName, CXError* pError) noexcept override;
  uint32_t nStringOrderMode() noexcept override;
  bool bBinaryStringOrder() noexcept override;
  uint32_t nComparisonFlags() noexcept override;
  void GetComparisonPair(uint32_t* pPair) noexcept override;
  void SetContextComparison(const uint32_t* pPair) noexcept override;
  int32_t nCallElementSettings(uint32_t nComponent, uint32_t nElement, uint32_t nSyntax, uint32_t nSettings,
                               uint32_t nArgCount, CXError* pError) noexcept override;
  int32_t nCallElementForComponent(uint32_t nComponent, uint32_t nElement, uint32_t nSyntax,
                                   const SComponentCall* pCall) noexcept override;
  uint32_t nTouchComparison() noexcept override;
  uint32_t Reserved247() noexcept override;
  uintptr_t nStackOperation251() noexcept override;
  uintptr_t nStackOperation252() noexcept override;
  uintptr_t nStackOperation253() noexcept override;
  uintptr_t nStackOperation254() noexcept override;
  uintptr_t nStackOperation255() noexcept override;
  uintptr_t nStackOperation256() noexcept override;
  uintptr_t nStackOperation257() noexcept override;
  uintptr_t nStackOperation258() noexcept override;
  uintptr_t nCodeOperation261() noexcept override;
  int32_t nForEachElementByName(IElementNameVisitor* pVisitor, const char16_t* pszName,
                                uint32_t nFlags) noexcept override;
  void* SetIndexError(CXError* pError, int32_t nIndex, int32_t nMaximum) noexcept override;
  void* SetError1059(CXError* pError, const char16_t* pszValue) noexcept override;
  void* SetError1151(CXError* pError) noexcept override;
  IValueInterface* pNewObjectHolder(uintptr_t nValue, void* pBlock) noexcept override;
  bool bRunEventFromList(void* pElement, uint32_t nCode, uint32_t nEvent, void* pHandlers, CXError* pError,
                         uint32_t nCount, bool* pbHandled) noexcept override;
  uint32_t Reserved270() noexcept override;
  bool bCodeExists(uint32_t a, uint32_t b, uint32_t c, uint32_t nFlag) noexcept override;
  uint32_t Reserved272() noexcept override;
  uintptr_t nSelfInstanceOperation() noexcept override;
  uint32_t nGetLanguage277() noexcept override;
  uintptr_t nArgServiceOperation278() noexcept override;
  void* pMakeScopeObject279() noexcept override;
  void* pOpenLibraryRequest280(const SLibraryRequest* pRequest) noexcept override;
  void Reserved281() noexcept override;
  void AddCodePositionToError(CXError* pError) noexcept override;
  void SetPendingError(CExecContext* pTarget, const CXError* pError) noexcept override;
  uint32_t Reserved284() noexcept override;
  void Reserved285() noexcept override;
  uintptr_t nContextServiceOperation286(uint32_t nCode) noexcept override;
  uintptr_t nContextServiceOperation287(uint32_t nCode) noexcept override;
  bool bCheckProjectItem(CXError* pError, uintptr_t a) noexcept override;
  uintptr_t nCodeOperation290() noexcept override;
  uintptr_t nCodeOperation291() noexcept override;
  void* pNewTextPosition(const char16_t* pszName, uintptr_t a, uintptr_t b) noexcept override;
  CInstanceLock* pNewObjectLock(CInstance* pFirst, CInstance* pSecond) noexcept override;
  int32_t nAnswer255(uint32_t* pnOut) noexcept override;
  bool pCallElementService(const char16_t* pszText, const char16_t* pszSecond) noexcept override;
  void Reserved299() noexcept override;
  bool bEnsureDatabaseContext(bool bFlag) noexcept override;
  uintptr_t nNativeOperation301() noexcept override;
  int32_t nCodeInstanceOfElement(void** ppInstance, const char16_t* pszName, uint32_t nFlag) noexcept override;
  bool bArgVariableValue(uint32_t i, uint32_t n, CTypedValue* pValue, bool bWrite, CXError* pError) noexcept override;
  bool SetCallResult(SAccessRecord* pAccess, const void* pValue, uint32_t nTypeCode) noexcept override;
  void WritePosition(char16_t** ppText) noexcept override;
  uint32_t nLibraryAccessVersion() noexcept override;
  uint32_t LibraryAccessReserved1() noexcept override;
  uintptr_t nOpenLibraryByName(const char16_t* pszName, uint32_t nNumber, void** ppOut,
                               CXError* pError) noexcept override;
  // Flags set and cleared through the table, bit 0 of the event flags while
  // an event of the families 23 to 26 runs, and the call set-up's result
  // value and result target (taken over by the entry point that runs).
  uint32_t m_nUserFlags = 0;
  uint32_t m_nEventFlags = 0;
  CTypedValue* m_pSetupResultValue = nullptr;
  SVariant* m_pSetupResultTarget = nullptr;

 public:
  // --- Procedure search, procedure references and the call's own object
  // (ProcedureSearch.cpp, ProcedureReferences.cpp, CallFrames.cpp).
  // The object the running call applies to (borrowed from its caller) and
  // the running code it belongs to: code that runs nested in the call
  // (an event, an evaluation) has none.
  SObjectHolder m_SelfValue{};
  CRunningCode* m_pSelfCode = nullptr;
  // The running code's own object; null when it has none.
  const SObjectHolder* pRunningSelf() const noexcept {
    return m_pCodeInstance == m_pSelfCode && m_SelfValue.pObject ? &m_SelfValue : nullptr;
  }
  // Names resolved by text (the running code element's cache is asked
  // first), methods found before, and the procedure references the context
  // shares.
  CNameCache m_ResolvedNames;
  CProcedureNameCache m_NameCache;
  CProcedureReferenceStore m_ProcedureRefs;
  // The search of a name in every form the language writes; false with the
  // error in pError when given (1027, or the method errors 2404-2416).
  bool bFindProcedure(SProcedureLookup& lookup, CXError* pError) noexcept;
  // The method part: in the self value's class, else in the owner class.
  bool bFindClassMember(SProcedureLookup& lookup, CXError* pError) noexcept;
  // The cache of names of the code element the context runs; null when it
  // runs none.
  CNameCache* pCodeElementNames() noexcept;
  // A plain name under the record's owner, through the name cache.
  bool bFindWithCache(SProcedureLookup& lookup, CXError* pError) noexcept;
  CCodeEntry* pFindInScope(SProcedureLookup& lookup) noexcept;
  CCodeStore* pScopeFor(int32_t nScopeKind) noexcept;
  // A procedure reference (flags kRef*); null with the error in pError.
  SProcedureReference* pProcedureRef(const SProcedureRefRequest& request, uint32_t nFlags, CXError* pError) noexcept;
  // The shared reference of the name with its code number (the code
  // identifier); false with the error set.
  bool bProcedureRefByName(const char16_t* pszName, const char16_t* pszOwner, SProcedureReference** ppReference,
                           CXError* pError, uint32_t* pnCodeNumber) noexcept;
  // New references owned by the caller (FreeProcedureReference).
  SProcedureReference* pNewProcedureRef(const char16_t* pszName, const char16_t* pszOwner, CXError* pError) noexcept;
  SProcedureReference* pNewProcedureRefFor(const SProcedureRefRequest& request, CXError* pError) noexcept;
  // The three numbers of the code of a name, its event number (the code
  // identifier) and whether it has code; false with the error set.
  bool bProcedureNumbers(const char16_t* pszName, const char16_t* pszOwner, uint32_t* pnNumbers, uint32_t* pnEvent,
                         CXError* pError, bool* pbHasCode) noexcept;

 private:
  bool bFindColonName(SProcedureLookup& lookup, size_t nColon, CXError* pError) noexcept;
  bool bFindUnderRunningOwners(SProcedureLookup& lookup, CXError* pError);

 public:
  // --- Automation: the automation component's gate, taken on first use
  // (vm/native/automation).
  IAutomationGate* m_pAutomationGate = nullptr;

  // --- The service instruction's class operations (ServiceClassOperations.cpp).
  // Sets up every local variable of the running code not set up yet; false
  // at the first refusal with the error in the context's error object.
  bool bInitLocals() noexcept;

  // --- Globals by index (ServiceContainers.cpp): variable nIndex of the
  // running code's globals holder (the project's globals for code without
  // globals of its own), prepared with the mode for the value given (the
  // type of an untyped global is taken from it); null with the error in
  // m_clError.
  CVariable* pGetGlobalVariable(uint32_t nIndex, uint32_t nMode = 0, const CStackEntry* pValue = nullptr) noexcept;

  // --- Array services of the language functions (ArrayServices.cpp,
  // ArraySearchServices.cpp, ArrayCallbacks.cpp).
  // A property of the array (kArrayProp*) into *pOut: the integer 0 without
  // an array, nothing for a property without an answer.
  void GetArrayProperty(class CArray* pArray, uint32_t nProperty, int32_t nIndex, CTypedValue* pOut) noexcept;
  // One element at the 0-based *pnIndex (-1: at the end) given the value,
  // or every element of an array value; *pnIndex becomes the element
  // count. The new element (the storage for an added array), null on error
  // (rows whose values could not be stored are taken back out).
  uint8_t* pAddArrayElements(class CArray* pArray, int32_t* pnIndex, const CStackEntry* pValue,
                             CXError* pError) noexcept;
  // A row inserted at the 0-based index (-1: at the end) with the values;
  // the size of the first dimension, 0 on error (the row taken back out).
  int32_t nInsertArrayRow(class CArray* pArray, int32_t nIndex, const CStackEntry* pValues, uint32_t nCount,
                          CXError* pError) noexcept;
  // The values stored into the row from the element on, at most a row long.
  bool bStoreRow(class CArray* pArray, uint8_t* pElement, const CStackEntry* pValues, uint32_t nCount,
                 CXError* pError) noexcept;
  // Searches by type (kArraySearch*) with the operands (key description,
  // values, optional 1-based start); *pnIndex the 0-based row or -1.
  // *pnState is the array's search state (CArray::pSearchState).
  bool bSearchArray(class CArray* pArray, int32_t nType, CStackEntry* pOperands, uint32_t nOperands,
                    int32_t* pnState, int32_t* pnIndex, CXError* pError) noexcept;
  // Keys of the member names of a name list (MemberNameList); with values,
  // each converted to its member's type (its address into ppValues).
  bool bPrepareMemberKeys(const CValueType& elementType, uint32_t nBase, const char16_t* pszNames,
                          struct SSortCriterion* pKeys, CStackEntry* pValues, const CStackEntry** ppValues,
                          CXError* pError) noexcept;
  // One value per name and an optional 1-based start (*pnStart 0-based, -1
  // without one).
  bool bCheckSearchOperands(CStackEntry* pOperands, uint32_t nOperands, uint32_t nNames, int32_t* pnStart,
                            CXError* pError) noexcept;
  // Keys of a sort text over the element type (kSortKeys*).
  int32_t nPrepareSortKeys(const CValueType& elementType, const char16_t* pszKeyText,
                           std::vector<struct SSortCriterion>* pKeys, CXError* pError) noexcept;
  // Calls the procedure with the element as a variable and copies of the
  // extra slots; it must answer an integer.
  bool bCallElementProcedure(const SCallbackProcedure* pRecord, uint8_t* pElement, const CValueType& elementType,
                             const CStackEntry* pExtra, uint32_t nCount, int32_t* pnOut) noexcept;
  // An empty result slot and one variable per view (all popped again on a
  // failure), for bCallIntProcedure.
  bool bPushVariableViews(uint32_t nCount, const struct SVariableView* pViews) noexcept;
  // Dimensions the array from the count top slots (deepest first);
  // *pnElements the new element count.
  bool bDimensionArray(class CArray* pArray, uint32_t nCount, int32_t* pnElements, CXError* pError) noexcept;
  bool bSetArrayDimensions(class CArray* pArray, uint32_t nCount, const int32_t* pSizes, CXError* pError) noexcept;
  // The dynamic array held by the value object below the count slots,
  // dimensioned from them.
  bool bDimensionFromStack(uint32_t nCount, int32_t* pnElements, CXError* pError) noexcept;
  // The slot below the top as a byte buffer (a value object gives its own
  // buffer form); a value without one is a type error.
  bool bTopAsBuffer(CRefString* pOut, CXError* pError) noexcept;
  // The value held by the value object two slots below the top converted
  // in place to the code; a conversion failure is a non-fatal type error.
  bool bConvertHeldValue(uint16_t nCode, CXError* pError) noexcept;

 private:
  bool bSearchColumn(class CArray* pArray, uint32_t nColumn, int32_t nType, CStackEntry* pOperands, bool bWithStart,
                     int32_t* pnState, int32_t* pnIndex, CXError* pError) noexcept;
  bool bSearchByMembers(class CArray* pArray, int32_t nType, CStackEntry* pOperands, uint32_t nOperands,
                        int32_t* pnState, int32_t* pnIndex, CXError* pError) noexcept;

 public:
  // --- Element code and events, windows, the named-object cache, positions
  // and the database context (ElementCode*.cpp, ProjectWindows*.cpp,
  // NamedObjectCache*.cpp, CodePositions*.cpp).
  int32_t nRunElementCode(const struct SElementCodeRun& run) noexcept;
  bool bRunProcedureRecord(SCallSetup& setup, const struct SProcedureRecord& record, uint32_t nCount,
                           uint32_t nFlags, CXError* pError) noexcept;
  // The procedure record run with the call set-up taken, the context held
  // and the two low run flags cleared for the run; a null record drops
  // the set-up and the arguments.
  bool bRunTakenProcedure(void* pProcedure, uint32_t nCount, uint32_t nFlags, CXError* pError) noexcept;
  bool bRunPendingException() noexcept;
  bool bRunPendingErrorHandler() noexcept;
  CCodeEntry* pCodeInfoByNumber(uint32_t n1, uint32_t n2, uint32_t n3, SCallSetup* pSetup, CXError* pError) noexcept;
  int32_t nOpenWindow(const char16_t* pszName, const char16_t* pszAlternate, void* pOwner,
                      const struct SWindowOpen& open) noexcept;
  bool bOpenFirstWindow(const char16_t* pszName, uint32_t nUnused, CXError* pError) noexcept;
  int32_t bReadHandlingRecord(CHandlingRecord* pRecord, bool bLongForm) noexcept;
  // The source and the element of the event whose code runs, and why code
  // runs (2 an event, 3 a queued event, 6 a set-up procedure, 0 otherwise).
  void* m_pEventSource = nullptr;
  void* m_pEventElement = nullptr;
  int32_t m_nRunReason = 0;
  // The database context the context works with (borrowed from its maker).
  class IDatabaseContext* m_pDatabaseContext = nullptr;
  // The database context of the attached window when the window works on
  // one of its own (one reference, given back when the window is detached).
  class IDatabaseContext* m_pWindowDatabase = nullptr;
  // The callbacks of procedures handed to native libraries (ProcedureCallbacks.cpp).
  struct SProcedureCallbackList* m_pProcedureCallbacks = nullptr;
  static void DeleteNamedObjectCache(class CNamedObjectCache* pCache) noexcept;
  std::unique_ptr<CNamedObjectCache, void (*)(CNamedObjectCache*) noexcept> m_pNamedObjects{nullptr,
                                                                                           DeleteNamedObjectCache};

  // --- Runs of code instances as calls, callbacks from native code and
  // calls in the main thread (RunCall.cpp, NativeCallbacks.cpp,
  // MainThreadCalls.cpp).
  struct SRunCall {
    CCodeInstance* pInstance = nullptr;         // the call's own: released by the run
    const SEventHook* pCallThrough = nullptr;   // runs the call in place of the code
    uint32_t n = 0;                             // the arguments on top of the stack
    CStackEntry* pFrameBase = nullptr;          // the result slot (null: the result target)
    const SObjectHolder* pSelf = nullptr;
    void* pElement = nullptr;
    void* pOwnerElement = nullptr;
    uint32_t nFlags = 0;
  };
  // Runs the instance on the n top slots with a count slot of its own,
  // which it pops again; the arguments stay. False when the call could not
  // be entered (the error in m_clError) or the call-through failed.
  bool bRunCall(const SRunCall& call) noexcept;
  // A procedure called from native code: the pusher pushes its arguments
  // and answers their count (-1: failed, the error in m_clError). Answers
  // the first word of the result, 0 without one or on failure (raised).
  struct SCallbackArguments {
    int32_t (*pfnPush)(CExecContext* pContext, void* pData) noexcept = nullptr;
    void* pData = nullptr;
  };
  uint32_t nRunCallback(CCodeEntry* pProcedure, const SCallbackArguments& arguments) noexcept;
  // Calls the procedure (a name, or the address of a stack slot holding a
  // procedure reference) with the n top slots as its arguments and the
  // result slot two slots below them, in the thread of the main context.
  // 1 done, 0 failed with the error in pError.
  int32_t nCallInMainThread(const void* pName, uint32_t n, CXError* pError) noexcept;
  // Takes over the parent's key handler of the name (case ignored) as this
  // context's list and handler; false when the parent has none of it.
  bool bInheritKeyHandler(const CExecContext& parent, const char16_t* pszName) noexcept;
  // The global variable of the name of this context's window, else of its
  // parents' in turn, with one reference; null when none has it.
  CVariable* pWindowGlobal(const char16_t* pszName, uint32_t nFlags) noexcept;
 public:
  // --- Names given at run time: resolution (IndirectionResolution.cpp,
  // DataNameResolution.cpp) and timers started by name (DeferredCalls.cpp).
  // Objects found are counted: *ppObject and the answers hold one reference
  // for the caller; null with success means nothing of the name.
  class IVariable* pResolveIndirection() noexcept;
  bool bResolveByKind(const std::u16string& name, class IVariable** ppObject, int32_t nKind, bool bWarn) noexcept;
  bool bResolveAny(const std::u16string& name, class IVariable** ppObject, uint32_t nOptions) noexcept;
  // The element of a name for a built-in function: with mode bit 0x80 the
  // self-reference keywords first (French and English, case ignored), then
  // the run-time resolution, then the objects of outside libraries;
  // *ppElement (released first) receives one reference or null.
  bool bFindElement(const std::u16string& name, class IVariable** ppElement, uint32_t nMode) noexcept;
  bool bFindVariable(const std::u16string& name, class IVariable** ppObject, uint32_t nOptions) noexcept;
  bool bFindItem(const std::u16string& file, const std::u16string& item, bool bMustExist,
                 class IVariable** ppObject) noexcept;
  bool bFindDataFile(const std::u16string& name, int32_t nKind, class IVariable** ppObject) noexcept;
  class IVariable* pFindTab(const std::u16string& name) noexcept;
  class IVariable* pContainerWindowObject() noexcept;
  // A timer of the period (hundredths of a second) that calls the procedure
  // named by the value's text in the context of the procedure's reference:
  // the timer's number (nTimer, or the first free one with -1), 0 on
  // failure (the error in pError).
  int32_t nStartTimerByName(const CStackEntry& procedure, int32_t nPeriod, int32_t nTimer, CXError* pError,
                            uint32_t nOptions) noexcept;

 private:
  int32_t nFindElementObject(const std::u16string& name, class IVariable** ppObject) noexcept;
  class IVariable* pMemberPathObject() noexcept;

 public:
  // --- Procedure call tracing (vm/native/trace): the trace state (the
  // call kind and the current call id), the context flag of the next entry
  // record, the event object whose code runs and the project's library.
  uint32_t m_nTraceKind = 0;
  uint32_t m_nTraceCall = 0;
  uint8_t m_nTraceContextFlag = 0;
  class ITraceEvent* m_pTraceEvent = nullptr;
  class ITraceLibrary* m_pTraceProject = nullptr;
};

// A run's floor for the life of its loop: the slots below the stack top at
// the loop's start are its frame and its callers'; the floor of the run it
// nests in comes back at the end.
class CRunFloor {
 public:
  explicit CRunFloor(CExecContext& context) noexcept : m_context(context), m_pSaved(context.m_pRunFloor) {
    context.m_pRunFloor = context.m_pStackTop;
  }
  ~CRunFloor() { m_context.m_pRunFloor = m_pSaved; }
  CRunFloor(const CRunFloor&) = delete;
  CRunFloor& operator=(const CRunFloor&) = delete;

 private:
  CExecContext& m_context;
  CStackEntry* m_pSaved;
};

// The code store the context's names resolve in: its resolve scope while one
// is set, else its own.
inline CCodeStore* pStoreOf(const CExecContext* p) noexcept {
  return p->m_pResolveScope ? p->m_pResolveScope : p->m_pCodeStore;
}

// The evaluation options in force for the context (null when there is none).
const uint32_t* pGetOperationOptions(const CExecContext* pContext) noexcept;
// The option flags passed to the value operations (0 without a context).
uint32_t nOperationFlags(const CExecContext* pContext) noexcept;
