/*
 * Runs loops over data-file records by turning each lookup, preparation, start, step and end into
 * an action request sent along the execution context's handler chain. The start forms read their
 * operands from the stack, find the file's number, save the enclosing loop and record the new
 * browse in m_clLoopState before the first step is sent. That order matters, because the
 * CContextActionHandler methods take file, key and direction from the loop state and hand them to
 * the database context. Operands are popped when a start answers 1 and stay on the stack when it
 * answers 0.
 */
#include "vm/interpreter/loops/DataFileLoops.h"

#include <atomic>
#include <string>

#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/events/ActionHandlers.h"
#include "vm/interpreter/loops/DatabaseBrowse.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// A key name of the wrong type gives kErrParameterType and a wrong condition kErrConditionType;
// kErrBrowse carries the file and key names when a lookup, preparation or step fails.
enum : uint32_t {
  kErrNoDatabaseContext = 1023,
  kErrBrowse = 1306,
  kErrParameterType = 4002,
  kErrConditionType = 4003,
};
constexpr uint32_t kDatabaseService = 768;
constexpr uint16_t kCodeValueList = 83;

// Null until a provider is installed; pEnsureDatabaseContext then answers null and reports 1023.
std::atomic<DatabaseContextProvider> gpfnProvider{nullptr};
// Set once the provider has given a context: the code of windows then finds
// the names of the database as the project's main code does.
std::atomic<bool> gbDatabaseContextGiven{false};

void ReportBrowseError(CExecContext* p, const char16_t* pszFile, const char16_t* pszKey) noexcept {
  SetVmError(&p->m_clError, kErrBrowse, pszFile ? pszFile : u"", pszKey ? pszKey : u"");
}

// Both ends of the range count: 70000 and 79999 are engine errors, 80000 is not. The code is
// looked at once bIsError holds.
bool bIsEngineError(const CXError& error) noexcept {
  return error.bIsError() && error.nCode >= kFirstDatabaseErrorCode && error.nCode <= kLastDatabaseErrorCode;
}

// A parameter of the wrong type: the error with the file name and the
// slot's type, and the place of the form.
bool bParameterTypeError(CExecContext* p, uint32_t nError, const std::u16string& file, const CStackEntry& slot,
                         uint32_t nReason) noexcept {
  SetVmErrorWithTypeName(&p->m_clError, nError, file.c_str(), slot.m_type);
  // The number tells which form refused the operand: 72 is the key of bForEachByKey, 76 the
  // condition of bForEachWhere. Keep the numbers distinct when adding a form.
  p->m_clError.AddFormattedText(u"UEL = %d", int(nReason));
  return false;
}

// A null text becomes an empty string, which the callers treat as no name given.
std::u16string TextOf(const CRefString& text) {
  const char16_t* psz = text.pszGet();
  return psz ? std::u16string(psz, text.nWideLength()) : std::u16string();
}

// The file name as a string, in code page 1252 unless the code's
// comparison settings say otherwise.
bool bFileName(CExecContext* p, const CStackEntry& slot, std::u16string* pOut) noexcept {
  constexpr uint32_t kDefaultCodePage = 1252;
  CRefString text;
  if (!bGetString(slot, &text, p->nComparisonFlags(), &kDefaultCodePage, &p->m_clError)) return false;
  *pOut = TextOf(text);
  return true;
}

// Stricter than bFileName: the slot must already hold a string kind, and no code page or
// comparison setting takes part. The file name is needed for the error, so it has to be read
// first.
bool bKeyName(CExecContext* p, const CStackEntry& slot, const std::u16string& file, uint32_t nReason,
              std::u16string* pOut) noexcept {
  CRefString text;
  if (!bIsStringKind(slot.nKind()) || slot.nToRefString(&text, 0) != 0)
    return bParameterTypeError(p, kErrParameterType, file, slot, nReason);
  *pOut = TextOf(text);
  return true;
}

bool bCondition(CExecContext* p, const CStackEntry& slot, const std::u16string& file, uint32_t nReason,
                SBrowseCondition* pOut) noexcept {
  if (!bIsStringKind(slot.nKind())) return bParameterTypeError(p, kErrConditionType, file, slot, nReason);
  // The condition borrows the text object of the slot instead of copying it. The slot must
  // therefore stay on the stack until the browse has been prepared and started.
  pOut->pText = static_cast<const CRefString*>(slot.pValue());
  pOut->nCode = slot.nKind();
  return true;
}

// The database context is told "no key" by a null pointer, so an empty name must not reach it as
// an empty string.
const char16_t* pszOrNull(const std::u16string& text) noexcept { return text.empty() ? nullptr : text.c_str(); }
const char16_t* pszOrNull(const char16_t* psz) noexcept { return psz && *psz ? psz : nullptr; }

template <class T>
uintptr_t Word(T* p) noexcept {
  // Requests carry pointers as plain words without owning them; what is pointed to must outlive
  // the send.
  return reinterpret_cast<uintptr_t>(p);
}

using BrowseOperation = uint32_t (IActionHandler::*)(CExecContext*, SActionRequest*) noexcept;

// Sends a browse step along the context's action chain; true when it was
// carried out.
bool bSendBrowseStep(CExecContext* p, BrowseOperation operation, SActionParams& request) noexcept {
  InitActionRequest(&request.header, pProjectOf(p), (p->m_nOptions & 1) != 0);
  const uint32_t nStatus = (p->pFirstActionHandler()->*operation)(p, &request.header);
  // The request is a local of the caller, so it is unlinked whatever the status was, before that
  // stack frame can go away.
  UnlinkActionRequest(request.header);
  return nStatus < kActionFailed;
}

// A first or next step sent along the chain, as the database context's
// answer.
int nSendRecordStep(CExecContext* p, BrowseOperation operation, SActionParams& request) noexcept {
  if (!bSendBrowseStep(p, operation, request)) return kBrowseFailed;
  // The caller's request starts zeroed, so a handler that reports success without writing p[0]
  // reads as no record.
  return request.p[0] == 1 ? kBrowseFound : kBrowseNoRecord;
}

// The answer of a step the database context gave, into the request.
uint32_t nRecordStepStatus(SActionParams& request, int nAnswer) noexcept {
  // Answer and request use opposite numbers: kBrowseFound is 0 but travels as p[0] = 1.
  // kBrowseNoRecord, or an unknown answer such as 7, travels as p[0] = 0 with kActionDone, since
  // running out of records is not a failure.
  if (nAnswer == kBrowseFailed) return kActionFailed;
  request.p[0] = nAnswer == kBrowseFound ? 1 : 0;
  return kActionDone;
}

// A handler receives the address of the header, and the cast back holds only while the header
// stands first in SActionParams and the request was built as one.
SActionParams& ParamsOf(SActionRequest* pRequest) noexcept { return *reinterpret_cast<SActionParams*>(pRequest); }

void PopSlots(CExecContext* p, uint32_t n) noexcept {
  while (n--) p->Pop();
}

// The answer of a first step: entered, ended at once, or failed (the loop
// then ended too, so the enclosing loop's state is back).
int nAfterFirstStep(CExecContext* p, int nAnswer, int32_t* pAtEnd, const std::u16string& file,
                    const std::u16string& key) noexcept {
  if (nAnswer == kBrowseFound) {
    *pAtEnd = 0;
    return 1;
  }
  *pAtEnd = 1;
  // An empty browse is a success: *pAtEnd is 1, the loop just entered is ended, and the answer 1
  // still lets the start form pop its operands. It becomes 0 if ending the loop fails.
  if (nAnswer != kBrowseFailed) return p->bEndLoop(true) ? 1 : 0;
  p->bEndLoop(false);
  // The names come from the caller's strings, because the loop state no longer describes this
  // browse once bEndLoop has run.
  ReportBrowseError(p, file.c_str(), key.c_str());
  return 0;
}

// Saves the enclosing loop and records the browse in the new loop state.
void EnterBrowse(CExecContext* p, uint32_t nDirection, int32_t nNumber, const std::u16string& file,
                 const std::u16string& key, bool bPrepared) noexcept {
  // Saving must come first: the lines below overwrite the block that still describes the enclosing
  // loop.
  p->SaveLoopState();
  SLoopState& s = p->m_clLoopState;
  s.nFileNumber = uint32_t(nNumber);
  HStrAssign(&s.m_pszLoopFile, file.c_str());
  HStrAssign(&s.m_pszLoopKey, key.c_str());
  // Direction bits outside kLoopDirection are dropped so that they cannot set other loop flags.
  // kLoopPreparedBrowse is read again by EndDataFileBrowse to choose how the browse is closed.
  s.nFlags = (bPrepared ? uint32_t(kLoopPreparedBrowse) : 0u) | (nDirection & kLoopDirection);
}

int bBrowseStart(CExecContext* p, uint32_t nDirection, int32_t nNumber, const std::u16string& file,
                 const std::u16string& key, int32_t* pAtEnd, bool bPrepared) noexcept {
  EnterBrowse(p, nDirection, nNumber, file, key, bPrepared);
  // The request goes out empty: the handler reads file, key and direction from the loop state
  // filled just above.
  SActionParams request{};
  const int nAnswer = nSendRecordStep(p, &IActionHandler::BrowseFirst, request);
  return nAfterFirstStep(p, nAnswer, pAtEnd, file, key);
}

int bBrowseStartEqual(CExecContext* p, uint32_t nDirection, uint32_t nOption, int32_t nNumber,
                      const std::u16string& file, const std::u16string& key, const CTypedValue& value,
                      int32_t* pAtEnd) noexcept {
  EnterBrowse(p, nDirection, nNumber, file, key, false);
  SActionParams request{};
  // Words 2 and 3 are the ones CContextActionHandler::BrowseFirstWithValue reads, so both sides
  // must change together. The value belongs to the caller and has to live until the step returns.
  request.p[2] = nOption;
  request.p[3] = Word(&value);
  const int nAnswer = nSendRecordStep(p, &IActionHandler::BrowseFirstWithValue, request);
  return nAfterFirstStep(p, nAnswer, pAtEnd, file, key);
}

// The database context and the file's number; null with the error set.
IDatabaseContext* pDatabaseAndFile(CExecContext* p, const std::u16string& file, const std::u16string& key,
                                   int32_t* pnNumber) noexcept {
  IDatabaseContext* pDb = pEnsureDatabaseContext(p, &p->m_clError);
  if (!pDb) return nullptr;
  SActionParams request{};
  request.p[0] = Word(file.c_str());
  // The number starts as -1 and the word is cut back to 32 bits after the send, so a lookup that
  // writes nothing leaves -1 in *pnNumber.
  request.p[1] = uintptr_t(-1);
  const bool bFound = bSendBrowseStep(p, &IActionHandler::FindFileNumber, request);
  *pnNumber = int32_t(request.p[1]);
  if (bFound) return pDb;
  ReportBrowseError(p, file.c_str(), key.c_str());
  return nullptr;
}

int bForEachByKeyNames(CExecContext* p, uint32_t nDirection, const std::u16string& file, const std::u16string& key,
                       int32_t* pAtEnd) noexcept {
  int32_t nNumber;
  IDatabaseContext* pDb = pDatabaseAndFile(p, file, key, &nNumber);
  return pDb ? bBrowseStart(p, nDirection, nNumber, file, key, pAtEnd, false) : 0;
}

// Works in two steps, preparing the browse and then starting it like a plain one. The loop state
// is entered in the second step, so a failed preparation leaves the enclosing loop untouched and
// needs no bEndLoop.
int bForEachPrepared(CExecContext* p, uint32_t nDirection, const std::u16string& file, const std::u16string& key,
                     const CTypedValue* pFirst, const CTypedValue* pSecond, const SBrowseCondition& condition) noexcept {
  int32_t nNumber;
  IDatabaseContext* pDb = pDatabaseAndFile(p, file, key, &nNumber);
  if (!pDb) return 0;
  SActionParams request{};
  request.p[0] = Word(file.c_str());
  request.p[1] = Word(pszOrNull(key));
  request.p[2] = Word(pFirst);
  request.p[3] = Word(pSecond);
  request.p[4] = Word(&condition);
  const bool bPrepared = bSendBrowseStep(p, &IActionHandler::PrepareBrowse, request);
  // Word 5 is the handler's output: the name of the key the context chose. The text belongs to the
  // database context and goes back through ReleaseText on the failing path as well.
  char16_t* pszChosen = reinterpret_cast<char16_t*>(request.p[5]);
  if (!bPrepared) {
    pDb->ReleaseText(pszChosen);
    // The engine's own error (a condition it cannot read) stands.
    if (!bIsEngineError(p->m_clError)) ReportBrowseError(p, file.c_str(), key.c_str());
    return 0;
  }
  // Without a key the browse follows the one the database context chose.
  const std::u16string usedKey = key.empty() && pszChosen ? std::u16string(pszChosen) : key;
  // The at-end flag inside the condition is the instruction's own, put there by nPreparedForm, so
  // the engine and the first step share one flag.
  const int nAnswer = bBrowseStart(p, nDirection, nNumber, file, usedKey, condition.pAtEnd, true);
  pDb->ReleaseText(pszChosen);
  return nAnswer;
}

// A prepared form: file, then (when it has one) the key, the bound values
// and the condition, deepest first.
struct SPreparedForm {
  // Each flag stands for one stack slot, in the order the slots are read. A reason number is used
  // when its operand has the wrong type and is 0 where the form lacks that operand.
  bool bKey;
  bool bFirstBound;
  bool bSecondBound;
  bool bCondition;
  uint32_t nKeyReason;
  uint32_t nConditionReason;
};

int nPreparedForm(CExecContext* p, uint32_t nDirection, int32_t* pAtEnd, const SPreparedForm& form) noexcept {
  // The flags add up as 0 or 1. The between form has key and both bounds, so 1 + 1 + 1 + 1 = 4
  // slots, and pSlot starts four below the top, on the file name.
  const uint32_t nSlots = 1u + form.bKey + form.bFirstBound + form.bSecondBound + form.bCondition;
  CStackEntry* pSlot = p->m_pStackTop - nSlots;
  std::u16string file, key;
  if (!bFileName(p, *pSlot++, &file)) return 0;
  // The short-circuit matters here and below: pSlot moves on only when the form has the operand.
  // In the "to" form the slot after the key is thus read as the second bound.
  if (form.bKey && !bKeyName(p, *pSlot++, file, form.nKeyReason, &key)) return 0;
  CTypedValue first, second;
  if (form.bFirstBound && !pSlot++->bToTypedValue(&first, 0, p, &p->m_clError)) return 0;
  if (form.bSecondBound && !pSlot++->bToTypedValue(&second, 0, p, &p->m_clError)) return 0;
  // Left at its defaults, the condition has code 19 and no text, which means no condition.
  SBrowseCondition condition;
  condition.pAtEnd = pAtEnd;
  if (form.bCondition && !bCondition(p, *pSlot, file, form.nConditionReason, &condition)) return 0;
  const int nAnswer = bForEachPrepared(p, nDirection, file, key, form.bFirstBound ? &first : nullptr,
                                       form.bSecondBound ? &second : nullptr, condition);
  // Popping waits until the browse has started, because the condition still points into its slot.
  if (nAnswer == 1) PopSlots(p, nSlots);
  return nAnswer;
}

// The search value of an equality browse; a list of values becomes the key
// value the database context builds from it.
bool bSearchValue(CExecContext* p, IDatabaseContext* pDb, CStackEntry& slot, const std::u16string& file,
                  const std::u16string& key, CTypedValue* pOut) noexcept {
  if (!slot.bToTypedValue(pOut, 0, p, &p->m_clError)) return false;
  if (pOut->nLowType() != kCodeValueList) return true;
  // The list is copied because pOut is both where it was read to and where the built key value is
  // written.
  CTypedValue list(*pOut);
  if (pDb->bBuildKeyValue(file.c_str(), pszOrNull(key), list, pOut, &p->m_clError)) return true;
  ReportBrowseError(p, file.c_str(), key.c_str());
  return false;
}

// Finds the file's number and starts the browse at the first record equal
// to the value.
int bForEachEqualNames(CExecContext* p, uint32_t nDirection, uint32_t nOption, const std::u16string& file,
                       const std::u16string& key, const CTypedValue& value, int32_t* pAtEnd) noexcept {
  int32_t nNumber;
  IDatabaseContext* pDb = pDatabaseAndFile(p, file, key, &nNumber);
  return pDb ? bBrowseStartEqual(p, nDirection, nOption, nNumber, file, key, value, pAtEnd) : 0;
}

}  // namespace

void SetDatabaseContextProvider(DatabaseContextProvider pfnProvider) noexcept { gpfnProvider.store(pfnProvider); }

bool bDatabaseContextGiven() noexcept { return gbDatabaseContextGiven.load(); }

IDatabaseContext* pEnsureDatabaseContext(CExecContext* pContext, CXError* pError) noexcept {
  // Loaded once, so the null test and the call use the same function even if another thread
  // installs a provider in between.
  const DatabaseContextProvider pfnProvider = gpfnProvider.load();
  IDatabaseContext* pDb = pfnProvider ? pfnProvider(pContext, pError) : nullptr;
  // The flag goes from false to true and stays there; the relaxed test spares a write on each
  // later call.
  if (pDb && !gbDatabaseContextGiven.load(std::memory_order_relaxed)) gbDatabaseContextGiven.store(true);
  // An error the provider has set itself is kept, and 1023 fills in when there is none.
  if (!pDb && pError && !pError->bIsError()) SetVmError(pError, kErrNoDatabaseContext, kDatabaseService);
  return pDb;
}

// The key is on top with the file name below it. The file is read first because a wrong key type
// is reported with its name.
int bForEachByKey(CExecContext* p, uint32_t nDirection, int32_t* pAtEnd) noexcept {
  std::u16string file, key;
  if (!bFileName(p, Top(p, 1), &file) || !bKeyName(p, Top(p), file, 72, &key)) return 0;
  const int nAnswer = bForEachByKeyNames(p, nDirection, file, key, pAtEnd);
  if (nAnswer == 1) PopSlots(p, 2);
  return nAnswer;
}

// Three slots: file, key and the first bound; the second bound is passed as null.
int bForEachFrom(CExecContext* p, uint32_t nDirection, int32_t* pAtEnd) noexcept {
  return nPreparedForm(p, nDirection, pAtEnd, {true, true, false, false, 73, 0});
}
// Three slots again, but the top one becomes the second bound and the first is null.
int bForEachTo(CExecContext* p, uint32_t nDirection, int32_t* pAtEnd) noexcept {
  return nPreparedForm(p, nDirection, pAtEnd, {true, false, true, false, 74, 0});
}
int bForEachBetween(CExecContext* p, uint32_t nDirection, int32_t* pAtEnd) noexcept {
  return nPreparedForm(p, nDirection, pAtEnd, {true, true, true, false, 75, 0});
}
// Two slots and no key, so the context is asked to choose one and the loop state records its name.
int bForEachWhere(CExecContext* p, uint32_t nDirection, int32_t* pAtEnd) noexcept {
  return nPreparedForm(p, nDirection, pAtEnd, {false, false, false, true, 0, 76});
}
int bForEachByKeyWhere(CExecContext* p, uint32_t nDirection, int32_t* pAtEnd) noexcept {
  return nPreparedForm(p, nDirection, pAtEnd, {true, false, false, true, 77, 78});
}

int bForEachEqual(CExecContext* p, uint32_t nDirection, uint32_t nOption, int32_t* pAtEnd) noexcept {
  std::u16string file, key;
  if (!bFileName(p, Top(p, 2), &file) || !bKeyName(p, Top(p, 1), file, 79, &key)) return 0;
  // The context is needed before the value is read, since a list of values is turned into a key
  // value by it.
  IDatabaseContext* pDb = pEnsureDatabaseContext(p, &p->m_clError);
  CTypedValue value;
  if (!pDb || !bSearchValue(p, pDb, Top(p), file, key, &value)) return 0;
  const int nAnswer = bForEachEqualNames(p, nDirection, nOption, file, key, value, pAtEnd);
  if (nAnswer == 1) PopSlots(p, 3);
  return nAnswer;
}

int bForEachNext(CExecContext* p, int32_t* pFound) noexcept {
  *pFound = 0;
  SLoopState& s = p->m_clLoopState;
  // The names are copied before the step, because bEndLoop replaces the loop state and an error
  // must still name this browse.
  const std::u16string file = s.m_pszLoopFile ? s.m_pszLoopFile : u"";
  const std::u16string key = s.m_pszLoopKey ? s.m_pszLoopKey : u"";
  IDatabaseContext* pDb = pEnsureDatabaseContext(p, &p->m_clError);
  SActionParams request{};
  const int nAnswer = pDb ? nSendRecordStep(p, &IActionHandler::BrowseNext, request) : kBrowseFailed;
  if (nAnswer == kBrowseFound) {
    *pFound = 1;
    return 1;
  }
  // Running out of records ends the loop normally: *pFound stays 0 and the answer is 1 unless
  // ending the loop fails.
  if (nAnswer != kBrowseFailed) return p->bEndLoop(true) ? 1 : 0;
  p->bEndLoop(false);
  // Without a context, the error set by pEnsureDatabaseContext stands instead.
  if (pDb) ReportBrowseError(p, file.c_str(), key.c_str());
  return 0;
}

void EndDataFileBrowse(CExecContext* p, bool bNormal) noexcept {
  SLoopState& s = p->m_clLoopState;
  // A null file name marks a loop that is not a data-file browse, so there is nothing to close.
  if (!s.m_pszLoopFile) return;
  // Passing no error object keeps a missing context unreported; the names are freed all the same.
  if (IDatabaseContext* pDb = pEnsureDatabaseContext(p, nullptr)) {
    // An abandoned browse is dropped by file number, whether prepared or not. A prepared one that
    // ended normally is closed by its names, and a plain one needs just the EndBrowse step below,
    // which is sent in all three cases with its result ignored.
    if (!bNormal)
      pDb->AbandonBrowse(int32_t(s.nFileNumber));
    else if (s.nFlags & kLoopPreparedBrowse)
      pDb->bEndExplicitBrowse(s.m_pszLoopFile, s.m_pszLoopKey, p, &p->m_clError);
    SActionParams request{};
    bSendBrowseStep(p, &IActionHandler::EndBrowse, request);
  }
  // Freed last, because bEndExplicitBrowse still reads both names.
  HStrFree(&s.m_pszLoopFile);
  HStrFree(&s.m_pszLoopKey);
}

// The context's own browse steps: the database context's operations, with
// the loop state's browse.
uint32_t CContextActionHandler::FindFileNumber(CExecContext* pContext, SActionRequest* pRequest) noexcept {
  IDatabaseContext* pDb = pEnsureDatabaseContext(pContext, &pContext->m_clError);
  SActionParams& params = ParamsOf(pRequest);
  int32_t nNumber = int32_t(params.p[1]);
  const bool bFound = pDb && pDb->bFindFileNumber(reinterpret_cast<const char16_t*>(params.p[0]), &nNumber, pContext,
                                                  &pContext->m_clError);
  // Written back on failure too; the sender reads the word whatever the status.
  params.p[1] = uintptr_t(nNumber);
  return bFound ? kActionDone : kActionFailed;
}

uint32_t CContextActionHandler::PrepareBrowse(CExecContext* pContext, SActionRequest* pRequest) noexcept {
  IDatabaseContext* pDb = pEnsureDatabaseContext(pContext, &pContext->m_clError);
  SActionParams& params = ParamsOf(pRequest);
  char16_t* pszChosen = nullptr;
  const bool bPrepared =
      pDb && pDb->bPrepareBrowse(reinterpret_cast<const char16_t*>(params.p[0]),
                                 reinterpret_cast<const char16_t*>(params.p[1]),
                                 reinterpret_cast<const CTypedValue*>(params.p[2]),
                                 reinterpret_cast<const CTypedValue*>(params.p[3]),
                                 reinterpret_cast<const SBrowseCondition*>(params.p[4]), &pszChosen, pContext,
                                 &pContext->m_clError);
  // Handed back even when the preparation failed, so that the sender can release the text.
  params.p[5] = Word(pszChosen);
  return bPrepared ? kActionDone : kActionFailed;
}

uint32_t CContextActionHandler::BrowseFirst(CExecContext* pContext, SActionRequest* pRequest) noexcept {
  IDatabaseContext* pDb = pEnsureDatabaseContext(pContext, &pContext->m_clError);
  if (!pDb) return kActionFailed;
  // nBrowseResult lives in the loop state, so each nested loop keeps its own and BrowseNext
  // continues from the one filled here.
  SLoopState& s = pContext->m_clLoopState;
  return nRecordStepStatus(ParamsOf(pRequest),
                           pDb->nBrowseFirst(s.nFlags & kLoopDirection, &s.nBrowseResult, s.m_pszLoopFile,
                                             pszOrNull(s.m_pszLoopKey), pContext, &pContext->m_clError));
}

uint32_t CContextActionHandler::BrowseFirstWithValue(CExecContext* pContext, SActionRequest* pRequest) noexcept {
  IDatabaseContext* pDb = pEnsureDatabaseContext(pContext, &pContext->m_clError);
  if (!pDb) return kActionFailed;
  SLoopState& s = pContext->m_clLoopState;
  // Option and value are taken from words 2 and 3; the answer then goes into word 0, as for
  // BrowseFirst.
  SActionParams& params = ParamsOf(pRequest);
  return nRecordStepStatus(
      params, pDb->nBrowseFirstWithValue(s.nFlags & kLoopDirection, uint32_t(params.p[2]), &s.nBrowseResult,
                                         s.m_pszLoopFile, pszOrNull(s.m_pszLoopKey),
                                         reinterpret_cast<const CTypedValue*>(params.p[3]), pContext,
                                         &pContext->m_clError));
}

uint32_t CContextActionHandler::BrowseNext(CExecContext* pContext, SActionRequest* pRequest) noexcept {
  IDatabaseContext* pDb = pEnsureDatabaseContext(pContext, &pContext->m_clError);
  if (!pDb) return kActionFailed;
  // No names are passed on: the direction and the stored browse result are what the context
  // continues from, so the loop state must still be the one BrowseFirst or BrowseFirstWithValue
  // used.
  SLoopState& s = pContext->m_clLoopState;
  return nRecordStepStatus(ParamsOf(pRequest), pDb->nBrowseNext(s.nFlags & kLoopDirection, &s.nBrowseResult,
                                                                pContext, &pContext->m_clError));
}

uint32_t CContextActionHandler::EndBrowse(CExecContext* pContext, SActionRequest*) noexcept {
  IDatabaseContext* pDb = pEnsureDatabaseContext(pContext, nullptr);
  // Errors are dropped by passing null, and a failure shows in the status alone.
  return pDb && pDb->bEndBrowse(int32_t(pContext->m_clLoopState.nFileNumber), pContext, nullptr) ? kActionDone
                                                                                                  : kActionFailed;
}
