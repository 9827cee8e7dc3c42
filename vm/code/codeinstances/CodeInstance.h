#pragma once
// CCodeInstance: one use of a code module, taken from the calling thread's
// spare instances for each call of a procedure or run of an event. It binds
// the call's arguments into its frame and the globals into their owner,
// reads the handler declarations at the head of the byte code and answers
// the identity and information queries of the running code.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vm/code/codeinstances/CodeHandler.h"
#include "vm/code/codeinstances/CodeInstanceHost.h"
#include "vm/code/codeinstances/CodeInstanceInterfaces.h"
#include "vm/code/codeinstances/DeferredCallList.h"
#include "vm/code/codeinstances/VariableFrame.h"
#include "vm/types/state/LoopState.h"
#include "vm/types/values/OperatorErrors.h"

class CBinaryStream;
class CCodeModule;
class CVariable;
struct CStackEntry;

// Code identifier kinds (high 16 bits) that bind their globals elsewhere.
enum : uint32_t {
  kCodeKindCollection = 0x000B,
  kCodeKindWindow = 0x001D,
};
// Procedure flags of code that binds nothing, and of page code.
constexpr uint8_t kProcedureNoBinding = 255;
constexpr uint8_t kProcedurePage = 209;
// Call flag: arguments beyond the declared parameters are allowed.
constexpr uint32_t kCallExtraArguments = 0x2;

// Error numbers of argument and globals binding.
enum : uint32_t {
  kErrMissingArgument = 1083,
  kErrOwnerNotFound = 1193,
  kMsgArgumentBinding = 1190,
};

// One remembered object with its text and number.
struct SRecentObject {
  std::u16string text;
  uint32_t nNumber = 0;
  IRecentObject* pObject = nullptr;  // one reference held
};
constexpr uint32_t kRecentCount = 10;

class CCodeInstance final : public ICodeIdentity, public ICodeHandlerSite {
 public:
  // A new instance of the module (one module reference), run by the host;
  // null when out of memory.
  static CCodeInstance* pNew(CCodeModule* pModule, ICodeInstanceHost* pHost) noexcept;
  // Ends the use of the instance: what it holds is released now, and the
  // instance is kept for a later call on the calling thread (else destroyed).
  void Delete() noexcept override;
  // How many instances are in use in the process.
  static uint32_t nLiveInstances() noexcept;

  // A call of a procedure whose frame holds only plain numbers may keep its
  // instance open, its frame bound, for the next call of the module: bPark
  // ends the use as Delete would but keeps the module and the frame, when
  // the frame's variables are referenced by nothing but the frame and
  // nCodeRefs holders (the running code); false, nothing done, otherwise.
  bool bPark(uint32_t nCodeRefs) noexcept;
  // Starts a use of a parked instance again, run by the host.
  void ResumeParked(ICodeInstanceHost* pHost) noexcept;
  // Ends a parked instance: Delete without the end of a use.
  void DeleteParked() noexcept;
  // Binds a resumed instance's n arguments below pCallEntry again; false
  // when they are not what the kept frame holds (ReleaseFrame, then
  // bBindArguments, binds them then).
  bool bRebindNumbers(uint32_t n, CStackEntry* pCallEntry) noexcept;
  // A light call's resume of a parked instance whose module's call plan
  // holds: the n arguments below pCallEntry, each of its parameter's own
  // type, are stored into the kept frame. False, the instance still parked,
  // when they are not (the frame's values are then for bRebindNumbers or a
  // new binding to set).
  bool bResumeWithNumbers(ICodeInstanceHost* pHost, uint32_t n, CStackEntry* pCallEntry) noexcept;
  // A light call's park: bPark without the keep checks, which the call
  // plan makes needless.
  bool bParkPlain() noexcept;
  // Releases the frame of a resumed instance, to be bound anew.
  void ReleaseFrame() noexcept;

  // Binds n arguments lying just below pCallEntry (argument 0 deepest).
  // False with the error in the host's error object.
  bool bBindArguments(uint32_t n, uint32_t nCallFlags, bool bMethodHint, CStackEntry* pCallEntry) noexcept;

  // Handler declarations at the position: 0 failed (error filled), 1 none
  // here, 2 read and the position moved behind them. The previous handler
  // list goes into pOuter, which RestoreHandlers gives back.
  int nReadHandlers(std::vector<CCodeHandler*>* pOuter) noexcept;
  void RestoreHandlers(std::vector<CCodeHandler*>& outer) noexcept;
  CCodeHandler* pPopHandler() noexcept override;
  CCodeHandler* pTakeHandlerFor(uint8_t nFamily, uint16_t nNumber) noexcept override;
  uint32_t nAnswerOne() noexcept override { return 1; }
  CCodeInstance* pInstance() noexcept override { return this; }
  // Runs a handler in a new instance of the same module.
  bool bRunHandler(const CCodeHandler& handler) noexcept;
  const std::vector<CCodeHandler*>& Handlers() const noexcept { return m_handlers; }

  // A resume position set by the interpreter's opcodes; bWantsInfo asks
  // for the error information when it is used. ~0u clears it.
  struct SResume {
    uint32_t nPosition = ~0u;
    bool bWantsInfo = false;
  };
  SResume aResume[2];
  SResume exceptionResume;
  // Where the code goes on after an error: 0 nowhere, 0x8102 or 0x8103 a
  // resume position, 0x8104 the exit of window code.
  uint32_t nResumeAfterError(CXError* pError, void* pErrorContext) noexcept;
  // False when no exception resume position is set.
  bool bRecordExceptionInfo(CXError* pError, void* pErrorContext) noexcept;

  // One empty slot per element reference entry of the module.
  bool MakeReferenceCache() noexcept;
  std::vector<void*>& ReferenceCache() noexcept { return m_referenceCache; }
  // The value list of a slot, made on first use; null for a slot the
  // module does not have or when out of memory.
  std::vector<CStackEntry>* pValueList(uint32_t nSlot) noexcept;

  // Identity operations.
  ICodeIdentity* pSelf() noexcept override { return this; }
  // The type context the globals were bound with, else the main project's.
  IValueTypeContext* pTypeContext() noexcept override;
  uint64_t nObjectId() noexcept override { return m_nObjectId; }
  const uint64_t* pObjectId() noexcept override { return &m_nObjectId; }
  const char16_t* pszElementName() noexcept override;
  const char16_t* pszFullName() noexcept override;
  uint32_t nElementKind() noexcept override;
  const char16_t* pszOwnerName() noexcept override { return OwnerName().c_str(); }
  uint32_t nCodeId() noexcept override;
  void LoadNames() noexcept override;
  void* pObject() noexcept override { return this; }
  uint32_t nCurrentLine(bool bPastInstruction) noexcept override;
  // Information item: 1 element name, 2 short full name, 3 current line,
  // 4 full name, 5 element kind, 6 code identifier, 7 address of the
  // object identifier, 8 whether the code version is below 600; else 0.
  uintptr_t nInfo(uint32_t nItem) noexcept;
  // The owner object of the code (a collection instance), or null (with an
  // error when bReport).
  CGlobalsOwner* pOwner(bool bReport) noexcept override;
  // The holder of the code's globals, by the code's kind: its collection
  // instance, the current window or page, else the project's globals.
  CGlobalsOwner* pGlobalsOwner() noexcept;

  // Remembers an object with its text and number, newest first; the oldest
  // of ten goes. Objects of kinds 2 and 7 are not remembered.
  void RememberRecent(std::u16string text, uint32_t nNumber, IRecentObject* pObject) noexcept;
  const std::array<SRecentObject, kRecentCount>& Recent() const noexcept { return m_recent; }

  // The image of the running code for the debugger: its identity, place and
  // variables. 0, or the error number of the variable that could not be
  // written (its error in the host's error object).
  uint32_t nWriteImage(CBinaryStream& stream) noexcept;
  const std::u16string& OwnerName() noexcept;

  // Name resolution (see NameResolution.cpp).
  CVariable* pVariableByName(const std::u16string& name, bool bSearchFurther) noexcept;
  bool bResolveValue(CCodeInstance* pOther, const std::u16string& name, CStackEntry* pResult,
                     INamedObject** ppObject, bool bRetry) noexcept;
  bool bNameExists(CCodeInstance* pOther, const std::u16string& name) noexcept;
  bool bResolveRequest(CCodeInstance* pOther, SEvalRequest& request, CStackEntry* pResult, bool bRetry) noexcept;
  bool bAssignByName(SEvalRequest& request, const CStackEntry& value) noexcept;

  CCodeModule* pModule() const noexcept { return m_pModule; }
  // The number of arguments the caller passed.
  uint32_t nArgCount() const noexcept { return m_nArgCount; }
  ICodeInstanceHost* pHost() const noexcept { return m_pHost; }
  const CVariableFrame& Frame() const noexcept { return m_frame; }
  // Local i is known by name as pVariable while the call runs.
  void StandFor(uint32_t i, CVariable* pVariable) noexcept { m_frame.StandFor(i, pVariable); }
  // The caller's variable bound by reference to the parameter: see
  // CVariableFrame::bAssociateReference.
  bool bAssociateReference(const SCodeVariable& parameter, const CStackEntry& argument, IInstanceHolder* pOwner,
                           CXError* pError) noexcept {
    return m_frame.bAssociateReference(parameter, argument, pOwner, pError);
  }
  uint32_t nState() const noexcept { return m_nState; }
  // One word per optional parameter: non-zero until the call gives it.
  const std::vector<uint32_t>& OptionalMarkers() const noexcept { return m_optionalMarkers; }
  CGlobalsOwner* pParameterHolder() const noexcept { return m_pParameterHolder; }

  // After the debugger replaced the module's code: the code start follows
  // the new byte code, the position goes to the line's offset, and the
  // element reference cache is made again. False when the line's offset
  // lies outside the new code (a damaged line table): the instance is left
  // on the code it runs.
  bool bFollowReplacedCode(uint32_t nLine) noexcept;

  const uint8_t* pCodeStart() const noexcept { return m_pCodeStart; }
  // The position as an offset from the code start.
  uint32_t nPosition() const noexcept { return uint32_t(m_pIp - m_pCodeStart); }
  void SetPosition(uint32_t nPosition) noexcept { m_pIp = m_pCodeStart ? m_pCodeStart + nPosition : nullptr; }

  // --- The interpreter's state of this run.
  // The instruction pointer: the next byte of the byte code to read.
  const uint8_t* m_pIp = nullptr;
  // The loop states of the enclosing loops, most recent last (its room is
  // kept from one use of the instance to the next).
  std::vector<SLoopState> m_savedLoops;
  // Set while the code's error-handling code runs.
  bool m_bInHandler = false;
  // Saves the context's loop state when a nested loop starts.
  void SaveLoopState(const SLoopState& state) { m_savedLoops.push_back(state); }
  // Moves the most recently saved loop state into target and drops it;
  // true while older saved states remain (false, target untouched, when
  // there is none).
  bool bRestoreLoopState(SLoopState& target) noexcept;

  // The calls its code queued to run after its call: the context takes
  // them when the call leaves; a use that ends holding some discards them.
  DeferredCallList deferredCalls;

  // Saved name scopes of the running code (pushed by the interpreter).
  std::vector<SNameScope> savedScopes;
  // Moves the last saved scope into target; true while more remain (false,
  // target untouched, when there is none).
  bool bPopSavedState(SNameScope& target) noexcept;

 private:
  friend struct SSpareInstancesEnd;
  CCodeInstance() noexcept = default;
  ~CCodeInstance();
  // Starts a use of the module (one module reference), run by the host.
  void Open(CCodeModule* pModule, ICodeInstanceHost* pHost) noexcept;
  void Close() noexcept;
  // Starts a use of the module the instance holds, run by the host.
  void Resume(ICodeInstanceHost* pHost) noexcept;
  // What a use holds but the module and the frame, given back (inline in
  // CodeInstance.cpp, its only user).
  inline void EndUse() noexcept;
  // The frame and the module given back (pContext may be null).
  void ReleaseKept(CExecContext* pContext) noexcept;
  // Keeps the closed instance for a later call on the thread, else
  // destroys it.
  void Recycle() noexcept;
  // Whether the module's declarations let its frame be kept between calls:
  // parameters and locals by value, none optional, no globals.
  bool bFrameKeepable() const noexcept;

  bool bBindLocals(uint32_t n, CStackEntry* pCallEntry) noexcept;
  // Globals of code from the code store go into the owner of its kind;
  // code compiled at run time makes them in the project's globals holder.
  bool bBindGlobals(uint32_t n) noexcept;
  bool bMakeGlobals() noexcept;
  // Declares the globals the owner does not hold yet, the first n from
  // the call's arguments.
  bool bDeclareGlobals(CGlobalsOwner& target, uint32_t n) noexcept;
  // Argument p of n below the call's entry.
  CStackEntry* pArgument(uint32_t p) const noexcept;
  // The argument passed for parameter p (0xFFFF: none) of n given, null when
  // none was passed; false with the error set when a mandatory one is missing.
  bool bPassedArgument(uint32_t p, uint32_t n, const CStackEntry** ppArg, CXError* pError) const noexcept;
  void ReleaseHandlers() noexcept;
  void ReleaseRecent() noexcept;

  // Name resolution steps.
  bool bLookupInScopes(CCodeInstance* pOther, const std::u16string& name, CStackEntry* pResult) noexcept;
  bool bClassMemberOfOwner(const std::u16string& name, CVariable** ppOut) noexcept;

  CCodeModule* m_pModule = nullptr;  // null between uses
  ICodeInstanceHost* m_pHost = nullptr;
  const uint8_t* m_pCodeStart = nullptr;
  CGlobalsOwner* m_pOwnerCache = nullptr;
  std::u16string m_ownerName;
  bool m_bOwnerNameSet = false;
  uint64_t m_nObjectId = 0;
  uint32_t m_nArgCount = 0;
  CStackEntry* m_pCallEntry = nullptr;
  uint32_t m_nState = 0;
  std::vector<uint32_t> m_optionalMarkers;
  CGlobalsOwner* m_pParameterHolder = nullptr;
  CVariableFrame m_frame;
  std::vector<CCodeHandler*> m_handlers;
  std::vector<void*> m_referenceCache;
  std::vector<std::unique_ptr<std::vector<CStackEntry>>> m_valueLists;
  std::array<SRecentObject, kRecentCount> m_recent;
  IValueTypeContext* m_pTypeContext = nullptr;
  // Set once the module's declarations were found to let the frame be kept
  // (bFrameKeepable): a parked instance keeps its module.
  bool m_bFrameKeepable = false;
};
