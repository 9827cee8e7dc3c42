/*
 * Keeps the competing readings of a designator and picks one of them. Stash empties the candidate
 * slots, and a later Restore closes the gaps, moves keep-last lists to the end, takes in the
 * returned lists and releases stashed lists that do not end in an element. The three vectors own
 * their lists, one reference per entry, and Destroy gives these up together with the set's error.
 */
#include "compiler/designators/CodeCandidates.h"

#include <algorithm>

#include "compiler/messages/CompileMessage.h"

namespace {

bool bEndsInElement(const CInstrList& list) noexcept {
  const int32_t kind = nCurrentKind(list);
  return kind == IK_ELEMENT_112 || kind == IK_ELEMENT_113;
}

// The selection of kPickSelected: a list that has reached a value.
bool bSelected(const CInstrList& list) noexcept { return list.nCount() > 0 && !bEndsInElement(list); }

}  // namespace

void CCodeCandidates::SetError(ICompileMessage* error) noexcept {
  if (m_error) m_error->Release();
  m_error = nullptr;
  if (error) {
    // The set takes a reference of its own; the caller's stays with the caller.
    error->AddRef();
    m_error = error;
  }
}

bool CCodeCandidates::bUsable() const noexcept {
  if (m_error && m_error->nCategory() >= kErrorLevelUnusable) return false;
  return !m_candidates.empty();
}

void CCodeCandidates::Stash() noexcept {
  m_stash.reserve(m_stash.size() + m_candidates.size());
  for (CInstrList*& candidate : m_candidates) {
    if (candidate) candidate->SetFlags(candidate->nFlags() & ~kListModified);
    m_stash.push_back(candidate);
    candidate = nullptr;
  }
}

void CCodeCandidates::Restore() noexcept {
  // The index does not advance after an erase or a move, because the next list has slid into its
  // place. With K1, A, K2, where both K lists are kept last, the steps give A, K2, K1 and then A,
  // K1, K2. There the test below ends the loop, which would otherwise swap the two forever.
  for (size_t i = 0; i < m_candidates.size();) {
    CInstrList* list = m_candidates[i];
    if (!list) {
      m_candidates.erase(m_candidates.begin() + std::ptrdiff_t(i));
    } else if ((list->nFlags() & kListKeepLast) && i + 1 < m_candidates.size()) {
      m_candidates.erase(m_candidates.begin() + std::ptrdiff_t(i));
      m_candidates.push_back(list);
      if (std::all_of(m_candidates.begin() + std::ptrdiff_t(i), m_candidates.end(),
                      [](CInstrList* l) { return l && (l->nFlags() & kListKeepLast); }))
        break;  // only lists kept last remain: their order is final
    } else {
      ++i;
    }
  }
  for (CInstrList* list : m_returned) {
    if (list->pError())
      m_candidates.push_back(list);
    else
      m_candidates.insert(m_candidates.begin(), list);
  }
  m_returned.clear();
  m_candidates.reserve(m_candidates.size() + m_stash.size());
  for (CInstrList* list : m_stash) {
    if (!list) continue;
    if (bEndsInElement(*list))
      m_candidates.push_back(list);
    else
      list->Release();
  }
  m_stash.clear();
}

CInstrList* CCodeCandidates::pPickList(uint32_t flags, int32_t* ambiguous) const noexcept {
  // With no candidates, ambiguous is not written and keeps the caller's value.
  if (m_candidates.empty()) return nullptr;
  if (ambiguous) *ambiguous = 0;
  // The first reading that ends in an element, error or not: the answer
  // when nothing better is found.
  const auto element = std::find_if(m_candidates.begin(), m_candidates.end(),
                                    [](const CInstrList* list) { return list && bEndsInElement(*list); });
  CInstrList* firstElement = element == m_candidates.end() ? nullptr : *element;
  CInstrList* selected = nullptr;
  // Without kPickSelected the first error-free value wins at once; with it the loop runs on, so
  // that a second match can be reported as ambiguous.
  for (CInstrList* list : m_candidates) {
    if (!list || list->pError()) continue;
    if (flags & kPickSelected) {
      if (!bSelected(*list)) continue;
      if (!selected)
        selected = list;
      else if (ambiguous)
        *ambiguous = 1;
    } else if (!bEndsInElement(*list)) {
      return list;
    }
  }
  if (selected) return selected;
  for (CInstrList* list : m_candidates) {
    if (!list || list == firstElement || !list->pError()) continue;
    ICompileMessage* error = list->pError();
    // A list with an error is preferred even to an error-free element, unless the error is number
    // 307 without the kErrorPicked bit; such a list is passed over.
    if ((error->nCategoryWord() & kErrorPicked) || error->nNumber() != kErrorWeakReading) return list;
  }
  // The last resort is the first slot, which may be empty and then yields null.
  return firstElement ? firstElement : m_candidates.front();
}

void CCodeCandidates::Destroy() noexcept {
  for (CInstrList* list : m_candidates)
    if (list) list->Release();
  m_candidates.clear();
  SetError(nullptr);
  for (CInstrList* list : m_stash)
    if (list) list->Release();
  m_stash.clear();
  for (CInstrList* list : m_returned)
    if (list) list->Release();
  m_returned.clear();
}
