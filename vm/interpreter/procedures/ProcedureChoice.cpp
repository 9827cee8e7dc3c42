// The overloads of a procedure of the application are the codes of its
// element (those of a method are listed by its class): each is described
// by its declared parameters, and a call that asks for the choice takes
// the one that fits the arguments on the stack.
#include <vector>

#include "vm/interpreter/procedures/OverloadResolution.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/code/containers/LibraryContainer.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The declared parameters of a procedure accept converted arguments.
constexpr uint16_t kAcceptsConversion = 0x8000;
constexpr uint32_t kFirstCodeOfElement = ~0u;

class CCodeCandidates final : public IProcedureCandidates {
 public:
  CCodeCandidates(CCodeStore& store, std::vector<CCodeEntry*>& codes, const char16_t* pszName, CXError* pError) noexcept
      : m_store(store), m_codes(codes), m_pszName(pszName), m_pError(pError) {}

  uint32_t nCount() noexcept override { return uint32_t(m_codes.size()); }
  int nLoad(uint32_t nIndex, SProcedureDescription* pOut) noexcept override {
    CCodeModule* pModule = nullptr;
    const int nAnswer = m_store.nGetModule(m_codes[nIndex], &pModule, true, m_pError);
    if (nAnswer == kModuleNoCode) return kCandidateNoDescription;
    if (nAnswer != kModuleReady) return kCandidateStop;
    try {
      m_parameters.assign(pModule->nDeclared(), SProcedureParameter{CValueType(), 0, 0});
    } catch (...) {
      return kCandidateStop;
    }
    for (const SCodeVariable& local : pModule->Locals())
      if (local.nParameter < m_parameters.size())
        m_parameters[local.nParameter] = {local.type, uint16_t(local.type.nCode() | kAcceptsConversion), 0};
    pOut->pParameters = m_parameters.data();
    pOut->nParameterCount = uint32_t(m_parameters.size());
    pOut->nMandatory = pModule->nMandatory();
    pOut->bOpenList = false;
    return kCandidateLoaded;
  }
  void* pElement(uint32_t nIndex) noexcept override { return m_codes[nIndex]; }
  const char16_t* pszName() noexcept override { return m_pszName; }

 private:
  CCodeStore& m_store;
  std::vector<CCodeEntry*>& m_codes;
  const char16_t* m_pszName;
  CXError* m_pError;
  std::vector<SProcedureParameter> m_parameters;  // of the candidate loaded last
};

}  // namespace

CCodeEntry* pChooseAmongCodes(CExecContext* p, CCodeStore& store, std::vector<CCodeEntry*>& codes,
                              const char16_t* pszName, uint32_t n) noexcept {
  CCodeCandidates candidates(store, codes, pszName, &p->m_clError);
  // The overloads are compared with the arguments as the top slots: the
  // count slot above them is left out meanwhile.
  --p->m_pStackTop;
  auto* pChosen = static_cast<CCodeEntry*>(ChooseProcedureOverload(p, candidates, n));
  ++p->m_pStackTop;
  return pChosen;
}

namespace {

// The codes of the procedure's name in its element (the procedure alone when it has
// none); false with the error set when out of memory.
bool bCodesOfElement(CExecContext* p, CCodeStore& store, CCodeEntry& procedure, std::vector<CCodeEntry*>* pCodes) noexcept {
  try {
    for (CCodeEntry* pCode = store.pFindElementCode(procedure.nObjectLow, procedure.nObjectHigh, kFirstCodeOfElement);
         pCode; pCode = pCode->pNextOfElement)
      // A class element holds all its methods: only those of the name
      // (compared as the lookup by name compares it) are overloads of the
      // procedure.
      if (bSameText(pCode->name.c_str(), procedure.name.c_str())) pCodes->push_back(pCode);
    if (pCodes->empty()) pCodes->push_back(&procedure);
  } catch (...) {
    SetVmError(&p->m_clError, kErrNoMemory, uint32_t(sizeof(CCodeEntry*)));
    return false;
  }
  return true;
}

}  // namespace

CCodeEntry* pChooseProcedureCode(CExecContext* p, CCodeStore& store, CCodeEntry& procedure, uint32_t n) noexcept {
  std::vector<CCodeEntry*> codes;
  if (!bCodesOfElement(p, store, procedure, &codes)) return nullptr;
  return pChooseAmongCodes(p, store, codes, procedure.name.c_str(), n);
}

bool bSomeCodeAccepts(CExecContext* p, CCodeStore& store, CCodeEntry& procedure, uint32_t n) noexcept {
  std::vector<CCodeEntry*> codes;
  if (!bCodesOfElement(p, store, procedure, &codes)) return false;
  CCodeCandidates candidates(store, codes, procedure.name.c_str(), &p->m_clError);
  bool bAccepted = false;
  --p->m_pStackTop;
  for (uint32_t i = 0; i < candidates.nCount() && !bAccepted; ++i) {
    SProcedureDescription description;
    const int nLoad = candidates.nLoad(i, &description);
    SProcedureScore score;
    if (nLoad == kCandidateLoaded) p->ScoreProcedureCandidate(description, n, &score);
    bAccepted = nLoad == kCandidateNoDescription || score.bValid != 0;
  }
  ++p->m_pStackTop;
  return bAccepted;
}
