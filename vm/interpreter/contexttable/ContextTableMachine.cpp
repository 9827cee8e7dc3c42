/*
 * Packs the arguments of context operations into word arrays or plain calls and passes them to the
 * installed host, adding what the context knows: its project link, thread record, language or
 * project number. The host is fetched anew for each operation, so a newly installed one takes
 * effect at the next call. Results come back unchanged, and with the absent host they are 0 or
 * null.
 */
#include "vm/interpreter/contexttable/ContextTableHost.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/project/ProjectLink.h"

// The operations of the context's table that hand a request on to the
// virtual machine: its numbered operations, the opens of library elements
// and the component objects.

namespace {

// Open modes of a library element.
enum : uint32_t {
  kLibraryOpenDefault = 0,
  kLibraryOpenMode2 = 2,
};

// The machine's options of which one makes a key option answer true.
constexpr uint32_t kKeyOptionBits = 0x10 | 0x80 | 0x200;
// The one query value bVMKeyOptions can answer with true.
constexpr uint32_t kKeyOptionQuery = 1;

// The words live on this stack frame, so a host must copy whatever it needs after the call
// returns.
uintptr_t nMachinePair(uint32_t nPlace, uintptr_t a, uintptr_t b) noexcept {
  const uintptr_t anWords[] = {a, b};
  return ContextTableHost().nMachineOperation(nPlace, anWords, 2);
}

// A context without a project link counts as project number 0, and the host is not asked.
uint32_t nProjectNumber(const CExecContext& context) noexcept {
  return context.m_pProjectLink ? ContextTableHost().nProjectObjectNumber(context.m_pProjectLink) : 0;
}

}  // namespace

// The last argument moves to the sixth word and the fifth becomes 0: (1, 2, 3, 4, 5) is sent as 1,
// 2, 3, 4, 0, 5.
uintptr_t CExecContext::nVMRequest(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d, uintptr_t e) noexcept {
  return nVMRequestEx(a, b, c, d, 0, e);
}

uintptr_t CExecContext::nVMRequestEx(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d, uintptr_t e,
                                     uintptr_t f) noexcept {
  // Word order is the contract with the host, which sees only numbers; the count passed must match
  // the array.
  const uintptr_t anWords[] = {a, b, c, d, e, f};
  return ContextTableHost().nMachineOperation(kMachineRequest, anWords, 6);
}

// Pointers travel as integers, so the host has to cast each word back to the type listed for its
// position.
uintptr_t CExecContext::nAttachComponentLibrary(const void* pModule, uint32_t nResource, const uint8_t* pData,
                                                uint32_t nSize, CXError* pError) noexcept {
  // The words: project link, module, resource number, bytes, size, error.
  const uintptr_t anWords[] = {reinterpret_cast<uintptr_t>(m_pProjectLink), reinterpret_cast<uintptr_t>(pModule),
                               nResource, reinterpret_cast<uintptr_t>(pData), nSize,
                               reinterpret_cast<uintptr_t>(pError)};
  return ContextTableHost().nMachineOperation(kMachineAttachLibrary, anWords, 6);
}

// The project link goes first and may be null; the out pointer is passed on unchecked.
uintptr_t CExecContext::nRegionalInputMasks(SRegionalInputMasks* pOut) noexcept {
  const uintptr_t anWords[] = {reinterpret_cast<uintptr_t>(m_pProjectLink), reinterpret_cast<uintptr_t>(pOut)};
  return ContextTableHost().nMachineOperation(kMachineRegionalMasks, anWords, 2);
}

// This place gets two zero words because it shares the two-word helper.
uintptr_t CExecContext::nVMOperation12() noexcept { return nMachinePair(kMachineOptionBits, 0, 0); }
uintptr_t CExecContext::nVMOperation14(uintptr_t a, uintptr_t b) noexcept {
  return nMachinePair(kMachineOperation14, a, b);
}
uintptr_t CExecContext::nVMOperation15(uintptr_t a, uintptr_t b) noexcept {
  return nMachinePair(kMachineOperation15, a, b);
}
uintptr_t CExecContext::nVMOperation20(uintptr_t a, uintptr_t b) noexcept {
  return nMachinePair(kMachineOperation20, a, b);
}
uintptr_t CExecContext::nVMOperation21(uintptr_t a, uintptr_t b) noexcept {
  return nMachinePair(kMachineOperation21, a, b);
}
uintptr_t CExecContext::nVMOperation22(uintptr_t a, uintptr_t b) noexcept {
  return nMachinePair(kMachineOperation22, a, b);
}

void* CExecContext::pComponentObject(uint32_t nComponent) noexcept {
  return ContextTableHost().pComponentObject(nComponent);
}

// Without a thread record the answer is 0 and the host is not called.
uintptr_t CExecContext::nThreadRecordOperation2(uintptr_t a, uintptr_t b) noexcept {
  return m_pThread ? ContextTableHost().nThreadRecordOperation2(m_pThread, a, b) : 0;
}

// The three option bits combine to 0x290. An option word of 0x80 answers true for query 1, while
// 0x40 shares no bit with the mask and answers false; any other query is false whatever the
// options are.
bool CExecContext::bVMKeyOptions(uint32_t a) noexcept {
  return a == kKeyOptionQuery && (InterpreterHooks().nOptionWord & kKeyOptionBits) != 0;
}

void* CExecContext::pOpenLibraryElement(const char16_t* pszName, const SLibraryOpenBlock* pBlock) noexcept {
  if (!pszName) return nullptr;
  // A null block is treated as a blank one, which gives the default values for the flags and both
  // words.
  const SLibraryOpenBlock block = pBlock ? *pBlock : SLibraryOpenBlock{};
  // Only this one flag bit affects the mode; other bits in nFlags are not passed on.
  const uint32_t nMode = (block.nFlags & kLibraryOpenMode2Flag) ? kLibraryOpenMode2 : kLibraryOpenDefault;
  return ContextTableHost().pOpenLibraryElement(pszName, nGetLanguage277(), nMode, block.nWord1, block.nWord2);
}

// A description takes precedence over the number: when both are set, nNumber is ignored. The test
// is for null only, so an empty description still selects the open by description.
void* CExecContext::pOpenLibraryRequest(const SLibraryRequest* pRequest) noexcept {
  if (!pRequest) return nullptr;
  IContextTableHost& host = ContextTableHost();
  if (pRequest->pszDescription) return host.pOpenLibraryByDescription(pRequest->pszDescription, nProjectNumber(*this));
  return host.pOpenLibraryByNumber(pRequest->nNumber, nProjectNumber(*this));
}

void* CExecContext::pOpenLibraryRequest280(const SLibraryRequest* pRequest) noexcept {
  return pOpenLibraryRequest(pRequest);
}

// The name is not checked here, unlike in pOpenLibraryElement, so a null name reaches the host.
uintptr_t CExecContext::nOpenLibraryByName(const char16_t* pszName, uint32_t nNumber, void** ppOut,
                                           CXError* pError) noexcept {
  return ContextTableHost().nOpenLibraryByName(pszName, nNumber, ppOut, pError, nProjectNumber(*this));
}

// As with pPositionInterface, the argument must be a CExecContext, because the cast does not
// verify it; null gives null.
IContextLibraryAccess* CExecContext::pCallbackInterface(IExecContext* pContext) noexcept {
  return pContext ? static_cast<CExecContext*>(pContext) : nullptr;
}
