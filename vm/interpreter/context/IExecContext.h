#pragma once
// IExecContext: the operation table through which components and the
// interpreter's own code reach an execution context. Components are built
// separately and call these operations by their place in the table, so the
// order below is fixed: places are never moved, removed or reused, and
// places without a function of their own stay as named reserved entries
// that answer a fixed value or do nothing. Places 0 to 51 are the ones the
// context shares with the virtual machine's own table.
#include <cstdint>

class CExecContext;
class CInstance;
class CInstanceLock;
class CRefString;
class CRunningCode;
class CHandlerObject;
class CValueBox;
struct SHandlerOperations;
class CTypedValue;
class CXError;
class IDatabaseContextSource;
class IDynamicObject;
class IValueInterface;
class IVariable;
class IElementNameVisitor;
struct SNamedTypeDeclaration;
struct SElementArgs;
struct SRegionalInputMasks;

// Told by the context when a run with its pending run state has ended.
class IRunNotify {
 public:
  virtual void OnRunEnded(void* pArgument) noexcept = 0;

 protected:
  ~IRunNotify() = default;
};
struct CStackEntry;
struct SProcedureRefRequest;
struct SProcedureReference;
struct SProjectLink;
struct SAccessRecord;
struct SVariant;

// The interface versions of the table: 22 in the low 16 bits and 110 in
// the high ones; the oldest compatible one 19 and 6.
constexpr uint32_t kExecContextVersion = 22u + 110u * 65536u;
constexpr uint32_t kExecContextOldestVersion = 19u + 6u * 65536u;
// Operations in the table.
constexpr uint32_t kExecContextOperations = 305;

// The parameter block of an open of a library element: flags (bit 0x200
// asks for open mode 2) and two words handed on to the virtual machine.
struct SLibraryOpenBlock {
  uint32_t nFlags;
  uintptr_t nWord1;
  uintptr_t nWord2;
};
constexpr uint32_t kLibraryOpenMode2Flag = 0x200;

// A library-element request: the library's number, and its description
// (an open by description when given).
struct SLibraryRequest {
  uint32_t nNumber;
  const char16_t* pszDescription;
};

// The element of a call of a language element of a component: its three
// naming words, then the argument count, the comparison settings and the
// error object.
struct SComponentCall {
  uint32_t nArgCount;
  const uint32_t* pComparison;
  CXError* pError;
};

// The lock record a caller hands to the object-lock operations: whether it
// wants the context's lock, and whether it holds it.
struct SLockHolder {
  bool bWantsLock = false;
  bool bTaken = false;
};

// The position-text interface of a context: one operation.
class IContextPositionText {
 public:
  // Appends the context's current position to the heap wide string *ppText.
  virtual void WritePosition(char16_t** ppText) noexcept = 0;

 protected:
  ~IContextPositionText() = default;
};

// The library-open interface of a context: three operations.
class IContextLibraryAccess {
 public:
  virtual uint32_t nLibraryAccessVersion() noexcept = 0;  // answers 18
  virtual uint32_t LibraryAccessReserved1() noexcept = 0;  // answers 0
  // Opens a library element by name and number (*ppOut receives it); 0 on
  // failure with the error in pError.
  virtual uintptr_t nOpenLibraryByName(const char16_t* pszName, uint32_t nNumber, void** ppOut,
                                       CXError* pError) noexcept = 0;

 protected:
  ~IContextLibraryAccess() = default;
};

// Answers of nQueryObjectInterface other than 0.
enum : uint32_t {
  kObjectRefused = 0x80000001u,
  kNoObjectInterface = 0x80000003u,
};

class IExecContext {
 public:
  // 0
  virtual uint32_t nInterfaceVersion() noexcept = 0;
  virtual uint32_t nOldestCompatibleVersion() noexcept = 0;
  virtual uint32_t Reserved2() noexcept = 0;  // answers 0
  virtual void Reserved3() noexcept = 0;
  virtual void Reserved4() noexcept = 0;
  virtual void Reserved5() noexcept = 0;
  virtual void* pProjectElement(const char16_t* pszName) noexcept = 0;
  virtual void* pOpenLibraryElement(const char16_t* pszName, const SLibraryOpenBlock* pBlock) noexcept = 0;
  virtual uintptr_t nVMRequest(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d, uintptr_t e) noexcept = 0;
  virtual uintptr_t nVMRequestEx(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d, uintptr_t e,
                                 uintptr_t f) noexcept = 0;
  // 10
  virtual const char16_t* pszElementNameAlias(uint32_t a, uint32_t b) noexcept = 0;
  virtual void* pOpenLibraryRequest(const SLibraryRequest* pRequest) noexcept = 0;
  virtual uintptr_t nVMOperation12() noexcept = 0;
  virtual uintptr_t nUserFlags(uint32_t nCode, uintptr_t nValue) noexcept = 0;
  virtual uintptr_t nVMOperation14(uintptr_t a, uintptr_t b) noexcept = 0;
  virtual uintptr_t nVMOperation15(uintptr_t a, uintptr_t b) noexcept = 0;
  virtual uintptr_t nProjectElementRequest(void* pRecord, CXError* pError) noexcept = 0;
  virtual int32_t nVMRequestZero() noexcept = 0;
  virtual uint32_t nGetLanguage() noexcept = 0;
  virtual void* pMakeScopeObject() noexcept = 0;
  // 20
  virtual uintptr_t nVMOperation20(uintptr_t a, uintptr_t b) noexcept = 0;
  virtual uintptr_t nVMOperation21(uintptr_t a, uintptr_t b) noexcept = 0;
  virtual uintptr_t nVMOperation22(uintptr_t a, uintptr_t b) noexcept = 0;
  virtual uintptr_t nMachineOperation23() noexcept = 0;
  virtual IContextLibraryAccess* pCallbackInterface(IExecContext* pContext) noexcept = 0;
  // Registers a component's built-in library (a container's bytes, which
  // stay the component's) as its module's resource and attaches it to the
  // context's project after the project's own elements: 1 when attached,
  // 0 with the error set.
  virtual uintptr_t nAttachComponentLibrary(const void* pModule, uint32_t nResource, const uint8_t* pData,
                                            uint32_t nSize, CXError* pError) noexcept = 0;
  // The regional settings of the run's nation in the context's project,
  // as the components' input fields take them: 1 with the record filled,
  // 0 when the project gives none.
  virtual uintptr_t nRegionalInputMasks(SRegionalInputMasks* pOut) noexcept = 0;
  virtual void Reserved27() noexcept = 0;
  virtual void Reserved28() noexcept = 0;
  virtual void Reserved29() noexcept = 0;
  // 30
  virtual void Reserved30() noexcept = 0;
  virtual void Reserved31() noexcept = 0;
  virtual void Reserved32() noexcept = 0;
  virtual void Reserved33() noexcept = 0;
  virtual void Reserved34() noexcept = 0;
  virtual void Reserved35() noexcept = 0;
  virtual void Reserved36() noexcept = 0;
  virtual void Reserved37() noexcept = 0;
  virtual void Reserved38() noexcept = 0;
  virtual void Reserved39() noexcept = 0;
  // 40
  virtual void Reserved40() noexcept = 0;
  virtual void Reserved41() noexcept = 0;
  virtual void Reserved42() noexcept = 0;
  virtual void Reserved43() noexcept = 0;
  virtual void Reserved44() noexcept = 0;
  virtual void Reserved45() noexcept = 0;
  virtual void Reserved46() noexcept = 0;
  virtual void Reserved47() noexcept = 0;
  virtual void Reserved48() noexcept = 0;
  virtual void Reserved49() noexcept = 0;
  // 50
  virtual void Reserved50() noexcept = 0;
  virtual void Reserved51() noexcept = 0;
  virtual void Release() noexcept = 0;
  virtual CExecContext* pNewChildContext(CExecContext* pThreadGiver, int32_t nKind) noexcept = 0;
  virtual void RaiseState(int32_t nState) noexcept = 0;
  virtual bool bPushTypedValue(const CTypedValue& value, CXError* pError) noexcept = 0;
  virtual uintptr_t nStackOperation56() noexcept = 0;
  virtual uintptr_t nStackOperation57() noexcept = 0;
  virtual void SetSetupResultValue(CTypedValue* pValue) noexcept = 0;
  virtual bool bRunEventSimple(void* pElement, uint32_t nCode, uint32_t nEvent, CXError* pError, uint32_t nCount,
                               bool* pbHandled) noexcept = 0;
  // 60
  virtual uint32_t Reserved60() noexcept = 0;  // answers 0
  virtual bool bRunQueuedEvent(void* pEvent, CXError* pError, uint32_t nCount, bool* pbHandled) noexcept = 0;
  virtual bool bProcedureNumbers(const char16_t* pszName, const char16_t* pszOwner, uint32_t* pnNumbers, uint32_t* pnEvent, CXError* pError, bool* pbHasCode) noexcept = 0;
  virtual void RestartWithWindow(const char16_t* pszWindow) noexcept = 0;
  virtual void EndApplication(uint32_t nCode, const char16_t* pszText) noexcept = 0;
  virtual int32_t nAttachWindowQuiet(void* pWindow) noexcept = 0;
  virtual bool bPushVariant(const SVariant& variant) noexcept = 0;
  virtual void SetSetupResultVariant(SVariant* pVariant) noexcept = 0;
  virtual void* pComponentObject(uint32_t nComponent) noexcept = 0;
  virtual int32_t nAttachReport(void* pReport) noexcept = 0;
  // 70
  virtual bool bRunCloseEvent() noexcept = 0;
  // Hands a text to the embedding host's compatibility callback.
  virtual void HostNotifyText(const char16_t* pszText) noexcept = 0;
  virtual int32_t nCallElementSettings3(uint32_t nComponent, uint32_t nElement, uint32_t nSyntax,
                                        uint32_t nArgCount, CXError* pError) noexcept = 0;
  virtual int32_t nOpenWindowPlain(const char16_t* pszName, void* pOwner, uint32_t nFlag, uint32_t nCount,
                                   CXError* pError) noexcept = 0;
  virtual int32_t nOpenWindowMode(const char16_t* pszName, void* pOwner, uint32_t nFlag, uintptr_t nParameter,
                                  uint32_t nCount, CXError* pError) noexcept = 0;
  virtual int32_t nGetState() noexcept = 0;
  virtual bool bProcedureRefByName(const char16_t* pszName, const char16_t* pszOwner, SProcedureReference** ppReference, CXError* pError, uint32_t* pnCodeNumber) noexcept = 0;
  virtual bool bRunSetupProcedure(void* pProcedure, CXError* pError, uint32_t nCount, uint32_t nFlags) noexcept = 0;
  virtual void DropCallSetup(uint32_t nCount) noexcept = 0;
  virtual void Reserved79() noexcept = 0;
  // 80
  virtual uintptr_t nThreadRecordOperation2(uintptr_t a, uintptr_t b) noexcept = 0;
  virtual void* pElementByName(const char16_t* pszName) noexcept = 0;
  virtual int32_t nAttachContainerField(void* pField, uint32_t nFlag) noexcept = 0;
  virtual uintptr_t nMachineOperation83() noexcept = 0;
  virtual bool bCodeExistsSimple(uint32_t a, uint32_t b, uint32_t c) noexcept = 0;
  virtual void LeaveLock() noexcept = 0;
  virtual void EnterLock() noexcept = 0;
  virtual IExecContext* pGetElementContext(uint32_t nIndex, const char16_t* pszName, void** ppOut,
                                           CXError* pError) noexcept = 0;
  virtual bool bIsUsable() const noexcept = 0;
  virtual uintptr_t nArgServiceOperation89() noexcept = 0;
  // 90
  virtual uintptr_t nArgServiceOperation90() noexcept = 0;
  virtual uintptr_t nArgServiceOperation91() noexcept = 0;
  virtual void Reserved92() noexcept = 0;
  virtual uint32_t Reserved93() noexcept = 0;  // answers 0
  virtual void ClearNamedObjects() noexcept = 0;
  // Hands a number, a text and a second number to the embedding host's
  // compatibility callback.
  virtual void HostNotify(uint32_t nFirst, const char16_t* pszText, uint32_t nSecond) noexcept = 0;
  virtual bool bProcedureRefFromCode(const char16_t* pszName, const uint8_t* pCode, void** ppReference,
                                     CXError* pError) noexcept = 0;
  virtual void SetCallSetupObject(void* pObject, uintptr_t a) noexcept = 0;
  virtual void Reserved98() noexcept = 0;
  virtual void Reserved99() noexcept = 0;
  // 100
  virtual CExecContext* pNewChildContextFor(CExecContext* pThreadGiver, int32_t nKind,
                                            SProjectLink* pLink) noexcept = 0;
  virtual SProjectLink* pGetProjectLink() noexcept = 0;
  virtual SProjectLink* pNewProjectLinkCopy() noexcept = 0;
  virtual int32_t nProjectLinkNumber() noexcept = 0;
  virtual bool bSameProject(IExecContext* pOther) noexcept = 0;
  virtual bool bIsProjectLinkNumber(int32_t a, uintptr_t b) noexcept = 0;
  virtual int32_t nElementOperation(const char16_t* pszName, uint32_t nNumber, uintptr_t nArgument,
                                    CXError* pError) noexcept = 0;
  virtual void OnWindowMessage(void* pWindowHandle) noexcept = 0;
  virtual bool bVMKeyOptions(uint32_t a) noexcept = 0;
  virtual uint32_t Reserved109() noexcept = 0;  // answers 0
  // 110
  virtual uint32_t Reserved110() noexcept = 0;  // answers 0
  virtual uintptr_t nLibraryOperation(const char16_t* pszName) noexcept = 0;
  virtual bool bPushDynamicObject(IDynamicObject* pObject, CXError* pError) noexcept = 0;
  virtual void AddRef() noexcept = 0;
  virtual uint32_t Reserved114() noexcept = 0;  // answers 1
  virtual uint32_t Reserved115() noexcept = 0;  // answers 0
  virtual uint32_t Reserved116() noexcept = 0;  // answers 0
  virtual void Reserved117() noexcept = 0;
  virtual uint32_t Reserved118() noexcept = 0;  // answers 0
  virtual uint32_t Reserved119() noexcept = 0;  // answers 0
  // 120
  virtual void* piGetVariable(const char16_t* pszName, bool bFlag, CXError* pError) noexcept = 0;
  virtual uintptr_t nHandSourceDatabase(IDatabaseContextSource* pSource, uintptr_t a, uint32_t nFlag) noexcept = 0;
  virtual void SetUserFlags(uint32_t nValue) noexcept = 0;
  virtual uintptr_t nProjectLanguageQuery(uintptr_t a, uintptr_t b) noexcept = 0;
  virtual SProcedureReference* pNewProcedureRef(const char16_t* pszName, const char16_t* pszOwner, CXError* pError) noexcept = 0;
  virtual void* nDatabaseServiceWithError() noexcept = 0;
  virtual void SetInterfaceSlot(uint32_t nIndex, IValueInterface* pInterface, bool bGlobal) noexcept = 0;
  virtual IValueInterface* pGetInterfaceSlot(uint32_t nIndex, bool bGlobal) noexcept = 0;
  virtual void OnWindowEvent(uintptr_t nEvent) noexcept = 0;
  virtual uint32_t Reserved129() noexcept = 0;  // answers 0
  // 130
  virtual void* pFindScopeItem(uintptr_t a, uintptr_t b) noexcept = 0;
  virtual SProcedureReference* pNewProcedureRefFor(const SProcedureRefRequest& request, CXError* pError) noexcept = 0;
  virtual bool bRunProcedureForThread(void* pProcedure, uint32_t nCount, CXError* pError, uint32_t nFlags) noexcept = 0;
  virtual void RunCrossThreadRequest(uint32_t nCode, void* pRequest) noexcept = 0;
  virtual void* pGetThreadsObject() noexcept = 0;
  virtual bool bOnMainThread() noexcept = 0;
  virtual uint32_t Reserved136() noexcept = 0;  // answers 0
  virtual void* pGetVM() noexcept = 0;
  virtual void* pGetCurrentElement() noexcept = 0;
  virtual uintptr_t nElementItemObjectQuery(uintptr_t a, uintptr_t b) noexcept = 0;
  // 140
  virtual uintptr_t nElementItemQuery(uintptr_t a, uintptr_t b) noexcept = 0;
  virtual bool bArgumentFlagged(uint32_t i, uint32_t n) noexcept = 0;
  virtual bool bArgIsString(uint32_t i, uint32_t n) noexcept = 0;
  virtual bool bGetArgValueResolved(uint32_t i, uint32_t n, CTypedValue* pOut, CXError* pError) noexcept = 0;
  virtual void* pGetArgAs(uint32_t i, uint32_t n, uint16_t nTypeCode, CXError* pError) noexcept = 0;
  virtual bool bGetArgTyped(uint32_t i, uint32_t n, uint16_t nKind, CTypedValue* pOut, CXError* pError) noexcept = 0;
  virtual bool bGetArgObject(uint32_t i, uint32_t n, void** ppObject) noexcept = 0;
  virtual uint32_t Reserved147() noexcept = 0;  // answers 22
  virtual bool bCopyArgTo(uint32_t i, uint32_t n, CExecContext* pTarget, CXError* pError) noexcept = 0;
  virtual bool SetStackValue(uint32_t nArgCount, const void* pValue, uint32_t nTypeCode) noexcept = 0;
  // 150
  virtual uint32_t Reserved150() noexcept = 0;  // answers 1
  virtual void* pVMHelperObject(uintptr_t nUnused) noexcept = 0;
  virtual void EndOfInitialisation() noexcept = 0;
  virtual int32_t bEnterLock() noexcept = 0;
  virtual bool bGetArgAsTypedValue(uint32_t i, uint32_t n, CTypedValue* pOut, CXError* pError) noexcept = 0;
  virtual const char16_t* pszElementName(uint32_t a, uint32_t b) noexcept = 0;
  virtual uint32_t nElementInfoA(uint32_t a, uint32_t b) noexcept = 0;
  virtual uint32_t nElementInfoB(uint32_t a, uint32_t b) noexcept = 0;
  virtual bool bProjectElementEx(const char16_t* pszName, void** ppOut, CXError* pError) noexcept = 0;
  virtual bool bGetArgVariable(uint32_t i, uint32_t n, void** ppVariable) noexcept = 0;
  // 160
  virtual uintptr_t nGetArgHandle(uint32_t i, uint32_t n) noexcept = 0;
  virtual uint32_t nForward270(uintptr_t a, uintptr_t b) noexcept = 0;
  virtual uint32_t Reserved162() noexcept = 0;  // answers 0
  virtual uint32_t Reserved163() noexcept = 0;  // answers 0
  virtual uint32_t nForward272(uintptr_t a, uintptr_t b) noexcept = 0;
  // Runs element code with the pending call set-up (see PendingRuns.h).
  virtual int32_t RunWithPendingState(uint32_t nElement, uint32_t nCodeNumber, uint32_t nEvent, CXError* pError, uint32_t nCount, uint32_t nFlags) noexcept = 0;
  virtual void* pCodeAddress(uint32_t a, uint32_t b, uint32_t c) noexcept = 0;
  virtual bool bPushString(const char16_t* pszText, CXError* pError) noexcept = 0;
  virtual bool bPushInt32(int32_t n, CXError* pError) noexcept = 0;
  virtual bool bPushBoolean(int32_t b, CXError* pError) noexcept = 0;
  // 170
  // New objects with one reference, null without memory (see ContextObjects.h):
  // handler objects of the first and second class, and a value box.
  virtual CHandlerObject* pNewHandlerObject(const SHandlerOperations* pOperations) noexcept = 0;
  virtual CHandlerObject* pNewHandlerObject171(const SHandlerOperations* pOperations) noexcept = 0;
  virtual CValueBox* pNewValueBox(uint32_t nValue) noexcept = 0;
  // Keeps the two pointers as the machine's global hooks; answers nFirst.
  virtual uintptr_t SetGlobalHooks(uintptr_t nFirst, void* pFirstHook, void* pSecondHook) noexcept = 0;
  // The project's text of a number, kept in the context until its next
  // text (see ProjectTextLookup.h); null when the project has no text of
  // that number or no project runs.
  virtual const char16_t* pszProjectText(uint32_t nNumber) noexcept = 0;
  // Exchanges the context's three scope words with words 1 to 3 of the
  // record; answers the context.
  virtual IExecContext* SwapScope(void** ppRecord) noexcept = 0;
  virtual int32_t nCopyArgsTo(uint32_t i, uint32_t n, CExecContext* pTarget, CXError* pError) noexcept = 0;
  virtual uint32_t Reserved177() noexcept = 0;  // answers 0
  virtual uint32_t Reserved178() noexcept = 0;  // answers 0
  virtual uintptr_t bGetArgObjectValue(uint32_t i, uint32_t n) noexcept = 0;
  // 180
  virtual bool bResolveArg(uint32_t i, uint32_t n, CXError* pError) noexcept = 0;
  virtual bool PushEmpty() noexcept = 0;  // bPushEmpty with the context's error
  // Pushes a copy of the value and answers 1 (0 on failure, error in the
  // context's error). By reference the copy is pushed as a language object
  // (a value object the slot owns) and *pnOut is set to 0; writes through
  // the object stay in it (see ContextVariableObjects.cpp).
  virtual int32_t bPushTypedValueOrReference(const CTypedValue& value, int32_t bByReference,
                                             uint32_t* pnOut) noexcept = 0;
  virtual uint32_t ClearPendingRunState() noexcept = 0;  // answers 0
  virtual void Reserved184() noexcept = 0;
  virtual CXError* pErrorObject() noexcept = 0;
  virtual void Reserved186() noexcept = 0;
  virtual bool bGetArgObjectNew(uint32_t i, uint32_t n, void** ppObject) noexcept = 0;
  // Pushes a language object standing for the variable: a value object of
  // the variable's type that the variable's conversion fills from the
  // source (see ContextVariableObjects.cpp). 0 with nothing pushed when the
  // variable refuses the source; the variable itself is not written.
  virtual int32_t bPushVariableObject(IVariable* pVariable, const CTypedValue* pSource) noexcept = 0;
  virtual bool bCallElementVariadic(uint32_t nComponent, uint32_t nElement, uint32_t nSyntax, SElementArgs* pArgs) noexcept = 0;
  // 190
  virtual int SuppressActionFlags(int32_t nFlag) noexcept = 0;
  // The database context of the running code, made on first use (null when
  // none can be); the second pointer is not read.
  virtual void* GetDatabaseContext(CXError* pError, const void* pIgnored = nullptr) noexcept = 0;
  virtual uintptr_t nContextServiceOperation192() noexcept = 0;
  virtual void HandleSpecialLevel(CXError* pError) noexcept = 0;
  virtual bool bKeyHandlerFromVM() noexcept = 0;
  virtual uintptr_t nProjectScopeQuery(uintptr_t a, uintptr_t b) noexcept = 0;
  virtual void* pNewArrayDataPlain() noexcept = 0;
  virtual bool bPushArrayData(void* pData, CXError* pError) noexcept = 0;
  virtual bool bPushEmpty(CXError* pError) noexcept = 0;
  virtual void* pCodeInfo(uint32_t a, uint32_t b, uint32_t c, CXError* pError) noexcept = 0;
  // 200
  virtual bool SetSlotValue(CStackEntry* pSlot, const void* pValue, uint32_t nTypeCode) noexcept = 0;
  // Calls the element a dotted path names (see PathCalls.h; an element
  // reached is refused with 1162 and never reset); 0 when the path names
  // no element or nothing resolves paths.
  virtual int32_t CallByPath(const char16_t* pszPath) noexcept = 0;
  // Runs the destructors of the frame's class instances, then releases all
  // its locals (see FrameVariables.cpp); answers 1, 0 for a frame that
  // still runs in the context. Two places.
  virtual uint32_t ReleaseFrameVariables(CRunningCode* pFrame) noexcept = 0;
  virtual uint32_t ReleaseFrameVariables203(CRunningCode* pFrame) noexcept = 0;
  virtual bool bQueryValueInterface(void** ppOut, const CTypedValue* pValue, uintptr_t a, uintptr_t b,
                                    uint32_t nOption) noexcept = 0;
  virtual bool bQueryInstanceInterface(void** ppOut, void* pInstance, uintptr_t a, uintptr_t b,
                                       uint32_t nOption) noexcept = 0;
  virtual bool bQueryInterfaceOf(void** ppOut, void* pInterface, uintptr_t a, uintptr_t b,
                                 uint32_t nOption) noexcept = 0;
  virtual bool bQueryArgInterface(void** ppOut, uint32_t i, uint32_t n, uintptr_t a, uint32_t nOption,
                                  CXError* pError) noexcept = 0;
  virtual int32_t nAttachWindow(void* pWindow, uint32_t nFlag, CXError* pError) noexcept = 0;
  virtual int32_t nOpenWindowModeDb(const char16_t* pszName, void* pOwner, uint32_t nFlag, uintptr_t nParameter,
                                    uint32_t nCount, CXError* pError, void* pDatabaseContext) noexcept = 0;
  // 210
  virtual void* pFindProjectItem(uintptr_t a, uintptr_t b) noexcept = 0;
  virtual void* pProjectPart(uint32_t a, uint32_t b) noexcept = 0;
  // Keeps the interface told when a run with the pending state ends;
  // answers the previous one.
  virtual IRunNotify* SetNotifyInterface(IRunNotify* pNotify) noexcept = 0;
  virtual IContextPositionText* pPositionInterface(IExecContext* pContext) noexcept = 0;
  virtual void* pGetThreadData() noexcept = 0;
  virtual void Reserved215() noexcept = 0;
  virtual void* pNewArrayData(int32_t nKind) noexcept = 0;
  virtual bool bListens(uint32_t nBit, uint32_t nCode) noexcept = 0;
  virtual uintptr_t nContextServiceOperation218() noexcept = 0;
  virtual uintptr_t nContextServiceOperation219() noexcept = 0;
  // 220
  virtual uintptr_t nContextServiceOperation220() noexcept = 0;
  virtual void* pNewCodePosition() noexcept = 0;
  virtual bool bReportSpecialLevel(CXError* pError, void* pPosition) noexcept = 0;
  virtual bool bFormatArgsW(uint32_t i, uint32_t n, CRefString* pText, CXError* pError) noexcept = 0;
  virtual bool bPushRaw(const void* pStorage, uint16_t nTypeWord, CXError* pError) noexcept = 0;
  // Assigns a composite value to another by the machine's assignment rules
  // (see ContextCompositeAssign.cpp); false when none applies or it fails.
  virtual bool bAssignComposite(const CTypedValue* pDestination, const CTypedValue* pSource,
                                CXError* pError) noexcept = 0;
  // Makes the declaration's destination a new variable of the named type
  // (see NamedTypeVariables.h); false with the error in pError.
  virtual bool bCreateVariableOfNamedType(const SNamedTypeDeclaration* pDeclaration, CXError* pError) noexcept = 0;
  // The window of the object's value, of an element named (see WindowsOfValues.h).
  virtual IVariable* pWindowOfObjectInterface(IVariable* pObject, CXError* pError) noexcept = 0;
  virtual void Reserved228() noexcept = 0;
  // The object an object reference (type 108) holds, asked for its
  // variable interface and through it for its value into *pOut: 0 done,
  // kObjectRefused when it refuses (its error in the context's error
  // object), kNoObjectInterface without an object or an interface. The two
  // words are not read.
  virtual uint32_t nQueryObjectInterface(uintptr_t nFirst, const CTypedValue* pReference, CTypedValue* pOut,
                                         uintptr_t nLast) noexcept = 0;
  // 230
  virtual uint32_t Reserved230() noexcept = 0;  // answers 0
  virtual bool bGetArgValue(uint32_t i, uint32_t n, CTypedValue* pOut, CXError* pError) noexcept = 0;
  virtual IVariable* pWindowOfObjectByName(const char16_t* pszName, CXError* pError) noexcept = 0;
  virtual void ResetState() noexcept = 0;
  virtual bool bGetArgNativeA(uint32_t i, uint32_t n, uint16_t nTypeCode, void* pOut, CXError* pError) noexcept = 0;
  virtual bool bGetArgNativeW(uint32_t i, uint32_t n, uint16_t nTypeCode, void* pOut, CXError* pError) noexcept = 0;
  virtual const char* pszGetArgA(uint32_t i, uint32_t n, CXError* pError) noexcept = 0;
  virtual const char16_t* pszGetArgW(uint32_t i, uint32_t n, CXError* pError) noexcept = 0;
  virtual uint32_t nStringOrderMode() noexcept = 0;
  virtual bool bBinaryStringOrder() noexcept = 0;
  // 240
  virtual uint32_t nComparisonFlags() noexcept = 0;
  virtual void GetComparisonPair(uint32_t* pPair) noexcept = 0;
  virtual void SetContextComparison(const uint32_t* pPair) noexcept = 0;
  virtual bool bJoinArgsW(uint32_t i, uint32_t n, const char16_t* pszSeparator, CRefString* pText, CXError* pError) noexcept = 0;
  virtual int32_t nCallElementSettings(uint32_t nComponent, uint32_t nElement, uint32_t nSyntax, uint32_t nSettings,
                                       uint32_t nArgCount, CXError* pError) noexcept = 0;
  virtual int32_t nCallElementForComponent(uint32_t nComponent, uint32_t nElement, uint32_t nSyntax,
                                           const SComponentCall* pCall) noexcept = 0;
  virtual uint32_t nTouchComparison() noexcept = 0;
  virtual uint32_t Reserved247() noexcept = 0;  // answers 0
  virtual bool bFormatArgsA(uint32_t i, uint32_t n, CRefString* pText, CXError* pError) noexcept = 0;
  virtual bool bJoinArgsA(uint32_t i, uint32_t n, const char* pszSeparator, CRefString* pText, CXError* pError) noexcept = 0;
  // 250
  virtual bool bPushAnsiString(const char* pszText, CXError* pError) noexcept = 0;
  virtual uintptr_t nStackOperation251() noexcept = 0;
  virtual uintptr_t nStackOperation252() noexcept = 0;
  virtual uintptr_t nStackOperation253() noexcept = 0;
  virtual uintptr_t nStackOperation254() noexcept = 0;
  virtual uintptr_t nStackOperation255() noexcept = 0;
  virtual uintptr_t nStackOperation256() noexcept = 0;
  virtual uintptr_t nStackOperation257() noexcept = 0;
  virtual uintptr_t nStackOperation258() noexcept = 0;
  virtual void LeaveObjectLock(SLockHolder* pObject) noexcept = 0;
  // 260
  virtual void EnterObjectLock(SLockHolder* pObject) noexcept = 0;
  virtual uintptr_t nCodeOperation261() noexcept = 0;
  virtual bool bPushSharedAnsiString(const CRefString& text, CXError* pError) noexcept = 0;
  virtual bool bPushSharedString(const CRefString& text, CXError* pError) noexcept = 0;
  // Shows the visitor the project's elements (see ElementNameWalk.h).
  virtual int32_t nForEachElementByName(IElementNameVisitor* pVisitor, const char16_t* pszName,
                                        uint32_t nFlags) noexcept = 0;
  // Errors of an index out of range (1153 or 1129), of a name that names
  // nothing (1059) and of an index no member fits (1151); each answers null
  // and does nothing without an error object (see ContextErrorSetters.h).
  virtual void* SetIndexError(CXError* pError, int32_t nIndex, int32_t nMaximum) noexcept = 0;
  virtual void* SetError1059(CXError* pError, const char16_t* pszValue) noexcept = 0;
  virtual void* SetError1151(CXError* pError) noexcept = 0;
  // A holder of the value attached to a data block the machine knows (see
  // BlockHolders.h): its second interface, which the block keeps alive
  // until it is forgotten; null when the block is none the machine knows.
  virtual IValueInterface* pNewObjectHolder(uintptr_t nValue, void* pBlock) noexcept = 0;
  virtual bool bRunEventFromList(void* pElement, uint32_t nCode, uint32_t nEvent, void* pHandlers, CXError* pError,
                                 uint32_t nCount, bool* pbHandled) noexcept = 0;
  // 270
  virtual uint32_t Reserved270() noexcept = 0;  // answers 0
  virtual bool bCodeExists(uint32_t a, uint32_t b, uint32_t c, uint32_t nFlag) noexcept = 0;
  virtual uint32_t Reserved272() noexcept = 0;  // answers 0
  virtual CStackEntry* pMakeListSlot140(uint32_t k, uint32_t nCount) noexcept = 0;
  virtual bool SetSlotString(CStackEntry* pSlots, uint32_t i, const void* pText, uint32_t nKind) noexcept = 0;
  virtual uintptr_t nSelfInstanceOperation() noexcept = 0;
  virtual int32_t nArgType(uint32_t i, uint32_t n) noexcept = 0;
  virtual uint32_t nGetLanguage277() noexcept = 0;
  virtual uintptr_t nArgServiceOperation278() noexcept = 0;
  virtual void* pMakeScopeObject279() noexcept = 0;
  // 280
  virtual void* pOpenLibraryRequest280(const SLibraryRequest* pRequest) noexcept = 0;
  virtual void Reserved281() noexcept = 0;
  // Lets the current code complete the error with its element and position.
  virtual void AddCodePositionToError(CXError* pError) noexcept = 0;
  // Copies the error into the target context's error object and leaves the
  // target in the pending-error state: its run stops and its error handler
  // takes the error. Nothing without a target or an error.
  virtual void SetPendingError(CExecContext* pTarget, const CXError* pError) noexcept = 0;
  virtual uint32_t Reserved284() noexcept = 0;  // answers 0
  virtual void Reserved285() noexcept = 0;
  // Whether the listener takes the warnings of the first (286) or second
  // (287) listener bit and has not been told of the code at the current
  // position yet (the position is not recorded).
  virtual uintptr_t nContextServiceOperation286(uint32_t nCode) noexcept = 0;
  virtual uintptr_t nContextServiceOperation287(uint32_t nCode) noexcept = 0;
  virtual bool bGetArgsAsList(uint32_t i, uint32_t n, CTypedValue* pOut, CXError* pError) noexcept = 0;
  virtual bool bCheckProjectItem(CXError* pError, uintptr_t a) noexcept = 0;
  // 290
  virtual uintptr_t nCodeOperation290() noexcept = 0;
  virtual uintptr_t nCodeOperation291() noexcept = 0;
  virtual void* pNewTextPosition(const char16_t* pszName, uintptr_t a, uintptr_t b) noexcept = 0;
  virtual CStackEntry* pMakeListSlot139(uint32_t k, uint32_t nCount) noexcept = 0;
  // A lock holder of one or two class instances (see ObjectLocks.h), owned
  // by the caller: deleting it leaves the critical sections and drops the
  // references. Null when both are null.
  virtual CInstanceLock* pNewObjectLock(CInstance* pFirst, CInstance* pSecond) noexcept = 0;
  // Writes 255 to *pnOut and answers 1 (the forms that take more arguments
  // read none of them).
  virtual int32_t nAnswer255(uint32_t* pnOut) noexcept = 0;
  // Puts one or two texts to the database engine's element; true when it answers non-zero.
  virtual bool pCallElementService(const char16_t* pszText, const char16_t* pszSecond) noexcept = 0;
  virtual void* pGetArgRecord(uint32_t i, uint32_t n) noexcept = 0;
  virtual bool bGetArgPair(uint32_t i, uint32_t n, uint32_t* pnFirst, uint32_t* pnSecond) noexcept = 0;
  virtual void Reserved299() noexcept = 0;
  // 300
  virtual bool bEnsureDatabaseContext(bool bFlag) noexcept = 0;
  virtual uintptr_t nNativeOperation301() noexcept = 0;
  virtual int32_t nCodeInstanceOfElement(void** ppInstance, const char16_t* pszName, uint32_t nFlag) noexcept = 0;
  // The variable argument i of n designates (a variable, a reference to
  // one, a value object, or a slot designating one of these), left in its
  // slot: with bWrite, the value goes into it, converted to its type; else
  // its current value is read into *pValue (a null pValue reads nothing).
  // False with pError filled when the variable refuses the value, or when
  // the argument designates no variable.
  virtual bool bArgVariableValue(uint32_t i, uint32_t n, CTypedValue* pValue, bool bWrite,
                                 CXError* pError) noexcept = 0;
  // The result of a method-form call or a property getter: the value at
  // pValue, of the result type code, goes into the slot of the call's
  // access record (code 121, a counted wide text, as a string). False with
  // nothing stored for a code without a stored form or a record without
  // a slot.
  virtual bool SetCallResult(SAccessRecord* pAccess, const void* pValue, uint32_t nTypeCode) noexcept = 0;

 protected:
  ~IExecContext() = default;
};
