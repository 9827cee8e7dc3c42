#include "compiler/codegen/Designators.h"

#include <algorithm>
#include <new>

#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/Constants.h"
#include "compiler/codegen/ExpressionCode.h"
#include "compiler/designators/CandidateSet.h"
#include "compiler/designators/ElementNames.h"
#include "compiler/designators/InstrEdits.h"
#include "compiler/designators/ListCode.h"
#include "compiler/designators/PathSteps.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/scopes/NameEntrySearch.h"
#include "compiler/scopes/NameTable.h"
#include "compiler/statements/InternalProcedures.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "compiler/syntax/TreeQueries.h"

namespace {

// Kinds of readings of local and outer variables and outer elements.
bool bLocalReading(int32_t kind) noexcept {
  return kind == IK_LOCAL_VARIABLE || kind == 119 || (kind >= 137 && kind <= 140);
}

bool bHasSpan(const CLeaf* leaf) noexcept {
  return leaf && (leaf->span.firstLine || leaf->span.lastLine || leaf->span.firstColumn || leaf->span.lastColumn);
}

// The first leaf under the node that satisfies the test, depth first.
template <class Test>
const CLeaf* pFindLeaf(const CNod* node, int depth, Test test) noexcept {
  if (!node || depth > kPositionSearchDepth) return nullptr;
  if (test(node->leaf)) return node->leaf;
  for (const CNod* child : node->child)
    if (const CLeaf* found = pFindLeaf(child, depth + 1, test)) return found;
  return nullptr;
}

}  // namespace

const CLeaf* pPositionLeaf(const CNod* node) noexcept {
  // Kind leaves made without a position hold a zero span, which a first
  // line's first column holds too: a leaf with a span wins, any leaf else.
  if (const CLeaf* placed = pFindLeaf(node, 0, bHasSpan)) return placed;
  return pFindLeaf(node, 0, [](const CLeaf* leaf) { return leaf != nullptr; });
}

void CCodeGenerator::ResolveIdentifier(CCandidateSet& set, const CLeaf& name, uint32_t flags) noexcept {
  const CandidateSettings settings = set.Settings();
  const int32_t hintKind = m_argumentHint.kind;
  const int32_t hintDetail = m_argumentHint.detail;
  CResolvedSet* cached = m_resolved.pFindResolvedSet(name.text, hintKind, hintDetail, settings.second, settings.first);
  if (cached && cached->valid) {
    set.ReplaceCandidates(cached->set, name.span);
    RecheckCachedReadings(set, name);
    // A name whose every cached reading went out of sight resolves anew,
    // so that it is reported as it would be without the cache.
    if (!set.Candidates().empty()) return;
  }
  const char16_t* canonical = nullptr;
  const int32_t symbol = (flags & kResolveSkipSymbols) ? 0 : nFindSymbol(m_tables, name.text, &canonical);
  if (symbol) {
    if (CInstrList* candidate = set.NewCandidate())
      AppendInstruction(*candidate, symbol, canonical ? canonical : name.text, nullptr).Span = name.span;
    return;
  }
  const CNameEntry* hidden = nullptr;
  if (bResolveLocalName(set, name, &hidden)) {
    if (!cached) {
      m_resolved.StoreResolvedSet(set, name.text, hintKind, hintDetail);
    } else {
      cached->set.ReplaceCandidates(set, CSourceSpan{});
      cached->valid = true;
    }
    return;
  }
  if (hidden) {
    ReportMessage(kErrNameNotVisible, &name, {hidden->display.c_str()});
    return;
  }
  if (bResolveInternalProcedure(set, name)) return;
  if (ResolveElementName(m_environment.dictionary, set, name)) return;
  // No project element is known to this compiler: the name is declared
  // implicitly.
  CInstrList* candidate = set.NewCandidate();
  if (!candidate) return;
  const int32_t kind = set.Settings().second && m_mode == kGenerateElement ? IK_TABLE_CALL : IK_IMPLICIT_NAME;
  AppendInstruction(*candidate, kind, name.text, nullptr).Span = name.span;
}

void CCodeGenerator::RecheckCachedReadings(CCandidateSet& set, const CLeaf& name) noexcept {
  std::vector<CInstrList*>& results = set.Candidates();
  for (size_t i = results.size(); i-- > 0;) {
    CInstrRecord* record = results[i] ? results[i]->pCurrentEntry() : nullptr;
    if (!record || !bLocalReading(record->nKind)) continue;
    const auto* declared = static_cast<const CDeclaredName*>(record->pElement);
    if (!declared || declared->bVisibleAt(name.span.firstLine)) continue;
    const CNameEntry* visible = pVisibleEntry(name);
    if (visible && visible->value != IK_IMPLICIT_NAME_WARNED) {
      RewriteCurrentInstruction(*results[i], visible->value, name.text, visible->declaration);
      continue;
    }
    results[i]->Release();
    results.erase(results.begin() + std::ptrdiff_t(i));
  }
}

const CNameEntry* CCodeGenerator::pVisibleEntry(const CLeaf& name) noexcept {
  if (!m_names || !name.text) return nullptr;
  CNameKey key;
  key.source = name.text;
  return pFindNameEntry(*m_names, m_environment, key, name.span.firstLine, kNamesInForce);
}

bool CCodeGenerator::bResolveLocalName(CCandidateSet& set, const CLeaf& name, const CNameEntry** hidden) noexcept {
  const CNameEntry* entry = pVisibleEntry(name);
  if (!entry) {
    if (m_names && name.text) {
      CNameKey key;
      key.source = name.text;
      *hidden = m_names->pFindEntry(key, nullptr);
    }
    return false;
  }
  CInstrList* candidate = set.NewCandidate();
  if (!candidate) return false;
  AppendInstruction(*candidate, entry->value, name.text, entry->declaration).Span = name.span;
  std::vector<CInstrList*>& results = set.Candidates();
  std::rotate(results.begin(), results.end() - 1, results.end());
  return true;
}

bool CCodeGenerator::bResolveInternalProcedure(CCandidateSet& set, const CLeaf& name) noexcept {
  if (!m_names || !name.text) return false;
  CNameKey key;
  key.source = name.text;
  int32_t index = -1;
  // An internal procedure reaches its own internal procedures, else those
  // of the routine that declares it: itself and its siblings.
  if (!pFindInternalProcedure(*m_names, key, &index)) {
    if (!m_declaringNames || !pFindInternalProcedure(*m_declaringNames, key, &index)) return false;
    // Hidden by procedures of its own: found, but not callable.
    if (!m_names->ChildScopes().empty()) return true;
  }
  CInstrList* candidate = set.NewCandidate();
  if (!candidate) return false;
  CInstrRecord& record = AppendInstruction(*candidate, IK_INTERNAL_PROCEDURE, name.text, nullptr);
  record.Span = name.span;
  record.nNumber = index;
  return true;
}

void CCodeGenerator::ResolveDeclaredName(CCandidateSet& set, const CLeaf& name, int32_t use,
                                         const CLeaf& span) noexcept {
  if (!bExpressionMode()) {
    ResolveWithSubjectName(*this, set, name, use, span);
    return;
  }
  CInstrList* candidate = set.NewCandidate();
  if (!candidate) return;
  if (use == kUseGlobalMember) {
    AppendInstruction(*candidate, IK_NAMED_ELEMENT_239, name.text, nullptr).Span = name.span;
    return;
  }
  AppendInstruction(*candidate, IK_ACCESS_FORM_68, u"", nullptr).Span = name.span;
  AppendInstruction(*candidate, IK_MEMBER_BY_NAME, name.text, nullptr).Span = name.span;
}

CInstrList* pCompileExpressionList(CCodeGenerator& generator, const CNod* reference, const CNod* position,
                                   bool report, bool* weakReading) noexcept {
  CCandidateSet set;
  const CNod* stopped = ResolveDesignator(generator, set, reference, report);
  CInstrList* chosen = stopped ? nullptr : set.pChoose();
  if (weakReading) {
    ICompileMessage* diagnostic = chosen ? chosen->pError() : set.pError();
    *weakReading = diagnostic && diagnostic->nNumber() == kErrorWeakReading;
  }
  if (chosen) {
    chosen->AddRef();
    // The reading chosen despite its diagnostic (a refused bound ...): the
    // diagnostic is reported where its code is written.
    if (report && chosen->pError()) generator.EmitDeferredRaise(chosen->pError());
    return chosen;
  }
  if (!report) return nullptr;
  if (!stopped && set.pError()) {
    generator.EmitDeferredRaise(set.pError());
  } else {
    // What no step of this compiler resolves is refused where it stands.
    const CLeaf* at = stopped ? pPositionLeaf(stopped) : nullptr;
    generator.ReportMessage(kErrConstructRefused, at ? at : pPositionLeaf(position), {});
  }
  return nullptr;
}

CInstrList* pResolveDesignator(CCodeGenerator& generator, const CNod* operand, bool report) noexcept {
  const CNod* reference = operand ? operand->child[1] : nullptr;
  CInstrList* list = pCachedList(reference);
  if (!list) return pCompileExpressionList(generator, reference, operand, report);
  list->AddRef();
  if (report && list->pError()) generator.EmitDeferredRaise(list->pError());
  return list;
}

CInstrList* pCompileNameList(CCodeGenerator& generator, const CNod* nameNode) noexcept {
  CCandidateSet set;
  ResolveNameNode(generator, nameNode, set, 0);
  ChooseFinalCandidates(generator, set);
  CInstrList* chosen = set.pChoose();
  if (chosen) chosen->AddRef();
  return chosen;
}

CInstrList* pCachedList(const CNod* node) noexcept {
  return node && node->codeCache && node->codeCache->nCount() ? node->codeCache : nullptr;
}

CInstrList* pCachedDesignatorList(const CNod* construct) noexcept {
  if (nKindOf(construct) != KIND_EXPRESSION || nKindOf(construct->child[1]) != KIND_REFERENCE) return nullptr;
  return pCachedList(construct->child[1]->child[1]);
}

CInstrList* pCachedArgumentList(const CNod* argument) noexcept {
  return pCachedDesignatorList(argument ? argument->child[0] : nullptr);
}

CInstrList* pCompileDesignatorList(CCodeGenerator& generator, const CNod* reference) noexcept {
  if (!reference) return nullptr;
  if (CInstrList* cached = pCachedList(reference)) return cached;
  if (reference->codeCache) return nullptr;  // resolved before, without a reading
  CInstrList* list = pCompileExpressionList(generator, reference, reference, false);
  if (!list) list = new (std::nothrow) CInstrList(false, false, false);
  // The tree's records are the compilation's own; the node keeps the
  // reference until the pools are released.
  const_cast<CNod*>(reference)->codeCache = list;
  return pCachedList(reference);
}

namespace {

// A name the code does not know, given alone to a parameter that takes a
// name (of a file, an item, a control ...), stands for its text.
bool bEmitNameAsText(CCodeGenerator& generator, const CInstrList& list, uint32_t flags) noexcept {
  if (!(flags & kExprNameAsText) || list.nCount() != 1) return false;
  const CInstrRecord& name = list.Entry(0);
  if (!bImplicitNameKind(name.nKind)) return false;
  EmitStringConstant(generator, name.pszName.c_str(), nullptr);
  return true;
}

}  // namespace

void EmitDesignatorValue(CCodeGenerator& generator, const CNod* operand, uint32_t flags) noexcept {
  CInstrList* list = pResolveDesignator(generator, operand, true);
  if (!list) return;
  if (!bEmitNameAsText(generator, *list, flags))
    EmitValueForm(generator, list, (flags & kExprReference) ? kFormReferenceWanted : 0);
  list->Release();
}

void EmitDesignatorAddress(CCodeGenerator& generator, const CNod* operand) noexcept {
  CInstrList* list = pResolveDesignator(generator, operand, true);
  if (!list) return;
  EmitAddressForm(generator, list, pPositionLeaf(operand));
  list->Release();
}
