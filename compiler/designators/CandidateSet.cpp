/*
 * Narrows the readings of a designator pass by pass. BeginPass moves them to the pending list and
 * leaves empty slots behind, a step hands them back through Admit or SendOn, and EndPass rebuilds
 * the results and releases unclaimed readings that do not end in an element. ChooseFinalCandidates
 * then settles what is left. A reading sits in one of the vectors at a time, and its entry there
 * stands for the reference that must be released.
 */
#include "compiler/designators/CandidateSet.h"

#include <algorithm>
#include <new>
#include <utility>

#include "compiler/calls/ElementDictionary.h"
#include "compiler/designators/InstrEdits.h"
#include "compiler/designators/NameResolver.h"
#include "compiler/frontend/keywords/KeywordTables.h"
#include "compiler/messages/CompileMessage.h"
#include "compiler/messages/CompileMessageTexts.h"

namespace {

// Kinds of the first part of a composite name not completed.
bool bUnfinishedPrefix(int32_t kind) noexcept { return kind == 92 || kind == 169 || kind == 170; }

// A language function left named without arguments is called without
// them: a function none of whose syntaxes does without parameters says so
// on its reading, which then gives way to any other.
void MarkFunctionsNeedingArguments(CNameResolver& resolver, CCandidateSet& set) noexcept {
  for (CInstrList* list : set.Candidates()) {
    const CInstrRecord* last = list ? list->pCurrentEntry() : nullptr;
    // A reading that already has an error keeps it, so the first cause is the one reported.
    if (!last || last->nKind != IK_LANGUAGE_FUNCTION || !last->pElement || list->pError()) continue;
    if (nOverloadWithoutParameters(*static_cast<const SElementRecord*>(last->pElement)) >= 0) continue;
    list->SetError(resolver.pFunctionDiagnostic(kErrNeedsArguments, *list));
  }
}

}  // namespace

// Releases what an unfinished pass still holds; the results and the set's error are released by
// the base class destructor.
CCandidateSet::~CCandidateSet() {
  for (CInstrList* list : m_pending)
    if (list) list->Release();
  for (CInstrList* list : m_continue) list->Release();
}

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

// The other set must not be this one, since its readings are copied after this set's own have been
// released and cleared.
void CCandidateSet::ReplaceCandidates(const CCandidateSet& other, const CSourceSpan& span) noexcept {
  for (CInstrList* list : Candidates())
    if (list) list->Release();
  Candidates().clear();
  SetError(nullptr);
  for (const CInstrList* list : other.Candidates()) {
    if (!list) continue;
    CInstrList* copy = NewCandidateFrom(*list);
    if (CInstrRecord* current = copy ? copy->pCurrentEntry() : nullptr) current->Span = span;
  }
}

void CCandidateSet::BeginPass() noexcept {
  auto& results = Candidates();
  m_pending.assign(results.begin(), results.end());
  for (CInstrList* list : m_pending)
    if (list) list->SetFlags(list->nFlags() & ~kListModified);
  // The slots stay as nulls so that an index into the pending list is also the reading's place in
  // the results.
  std::fill(results.begin(), results.end(), nullptr);
}

// Keeps the original order whatever the order of the calls: with readings A, B, C, admitting 2 and
// then 0 gives A, null, C, and EndPass closes the gap. An index may be admitted or sent on once
// per pass, because its pending entry is null afterwards.
void CCandidateSet::Admit(size_t pending) noexcept {
  CInstrList* list = std::exchange(m_pending[pending], nullptr);
  auto& results = Candidates();
  if (pending < results.size() && !results[pending])
    results[pending] = list;
  else
    results.push_back(list);
}

void CCandidateSet::SendOn(size_t pending) noexcept { m_continue.push_back(std::exchange(m_pending[pending], nullptr)); }

void CCandidateSet::EndPass() noexcept {
  auto& results = Candidates();
  std::erase(results, nullptr);
  std::vector<CInstrList*> clean;
  for (CInstrList* list : m_continue) {
    if (list->pError())
      results.push_back(list);
    else
      clean.push_back(list);
  }
  // The final order is error-free readings sent on, admitted readings, sent-on readings with an
  // error, then pending elements. It matters because pPickList without flags takes the first
  // error-free reading that does not end in an element.
  results.insert(results.begin(), clean.begin(), clean.end());
  m_continue.clear();
  for (CInstrList* list : m_pending) {
    if (!list) continue;
    const int32_t kind = nCurrentKind(*list);
    if (kind == IK_ELEMENT_112 || kind == IK_ELEMENT_113)
      results.push_back(list);
    else
      list->Release();
  }
  m_pending.clear();
}

bool bPassHasOutcome(CCandidateSet& set) noexcept {
  if (set.bIsResolved()) {
    set.SetDiagnostic(nullptr);
    return true;
  }
  return set.pError() != nullptr;
}

int32_t nFindSymbol(const CKeywordTables* tables, const char16_t* name, const char16_t** canonical) noexcept {
  if (canonical) *canonical = nullptr;
  if (!tables || !name) return 0;
  return tables->nLookupSpecialName(name, canonical);
}

void ChooseFinalCandidates(CNameResolver& resolver, CCandidateSet& set) noexcept {
  auto& results = set.Candidates();
  // A lone reading skips this filter, so that an unfinished one can still become an implicit name
  // or get its diagnostic below.
  if (results.size() >= 2) {
    std::erase_if(results, [](CInstrList* list) {
      const bool drop = !list || bUnfinishedPrefix(nCurrentKind(*list));
      if (drop && list) list->Release();
      return drop;
    });
  }
  MarkFunctionsNeedingArguments(resolver, set);
  if (results.size() != 1 || !results.front() || !bUnfinishedPrefix(nCurrentKind(*results.front()))) return;
  CInstrList& chosen = *results.front();
  const CInstrRecord& prefix = *chosen.pCurrentEntry();
  // The name is copied because prefix refers to the very record that the rewrites below change.
  const std::u16string name = prefix.pszName;
  if (resolver.bImplicitDeclarationAllowed()) {
    RewriteCurrentInstruction(chosen, IK_IMPLICIT_NAME, name.c_str(), nullptr);
    return;
  }
  ICompileMessage* diagnostic = resolver.pUnknownNameDiagnostic(name.c_str(), prefix.Span);
  set.SetDiagnostic(diagnostic);
  if (diagnostic && diagnostic->nCategory() == kCategoryNotice4) {
    // The warning travels with the reading, to be reported where its code
    // is written.
    chosen.SetError(diagnostic);
    RewriteCurrentInstruction(chosen, IK_IMPLICIT_NAME_WARNED, name.c_str(), nullptr);
    return;
  }
  chosen.Release();
  // The slot is cleared along with the release, otherwise the base destructor would release the
  // reading a second time.
  results.clear();
}
