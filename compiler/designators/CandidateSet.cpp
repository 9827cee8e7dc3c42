#include "compiler/designators/CandidateSet.h"

#include <algorithm>
#include <new>

#include "compiler/designators/InstrEdits.h"
#include "compiler/designators/NameResolver.h"
#include "compiler/frontend/keywords/KeywordTables.h"

namespace {

// Kinds of the first part of a composite name not completed.
bool bUnfinishedPrefix(int32_t kind) noexcept { return kind == 92 || kind == 169 || kind == 170; }

}  // namespace

CInstrList* CCandidateSet::NewCandidate() noexcept {
  auto* list = new (std::nothrow) CInstrList(m_settings.first, m_settings.second, m_settings.third);
  if (list) Candidates().push_back(list);
  return list;
}

CInstrList* CCandidateSet::NewCandidateFrom(const CInstrList& list) noexcept {
  CInstrList* copy = NewCandidate();
  if (copy) copy->AppendCopy(list);
  return copy;
}

int32_t nFindSymbol(const CKeywordTables* tables, const char16_t* name, const char16_t** canonical) noexcept {
  if (canonical) *canonical = nullptr;
  if (!tables || !name) return 0;
  return tables->nLookupSpecialName(name, canonical);
}

void ChooseFinalCandidates(const CNameResolver& resolver, CCandidateSet& set) noexcept {
  auto& results = set.Candidates();
  if (results.size() >= 2) {
    std::erase_if(results, [](CInstrList* list) {
      const bool drop = !list || bUnfinishedPrefix(nCurrentKind(*list));
      if (drop && list) list->Release();
      return drop;
    });
  }
  if (results.size() == 1 && bUnfinishedPrefix(nCurrentKind(*results.front())) &&
      resolver.bImplicitDeclarationAllowed()) {
    CInstrList& chosen = *results.front();
    const std::u16string name = chosen.pCurrentEntry()->pszName;
    RewriteCurrentInstruction(chosen, IK_IMPLICIT_NAME, name.c_str(), nullptr);
  }
}
