// Scopes of a frame: the named variables of blocks inside a procedure, each
// block with its own storage, found by name before the frame's locals.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "vm/types/frames/ProcFrame.h"
#include "vm/types/state/CurrentExecContext.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/StorageValues.h"

namespace {

constexpr size_t kScopeGrowth = 20;

uint32_t RoundUp4(uint32_t n) { return (n + 3) & ~3u; }

// A null text is copied as an empty one. The caller owns the copy and gives it back with
// std::free.
char16_t* pszHeapCopy(const char16_t* psz) {
  const std::u16string_view text(psz ? psz : u"");
  auto* pCopy = static_cast<char16_t*>(std::malloc((text.size() + 1) * sizeof(char16_t)));
  if (!pCopy) return nullptr;
  std::memcpy(pCopy, text.data(), text.size() * sizeof(char16_t));
  pCopy[text.size()] = 0;
  return pCopy;
}

}  // namespace

// The cursor is left behind the name returned, so repeated calls walk the list; null and empty
// names are skipped.
const char16_t* pszNextScopeName(const char16_t* const* ppszNames, uint32_t nCount, uint32_t* pnCursor) noexcept {
  while (*pnCursor < nCount) {
    const char16_t* pszName = ppszNames[(*pnCursor)++];
    if (pszName && *pszName) return pszName;
  }
  return nullptr;
}

SFrameScope* CProcFrame::pOpenScope(uint32_t nVariables, uint32_t nStorageSize) noexcept {
  // With 14 bytes of storage, 3 variables and 8-byte pointers, s is 16, the names start at 16, the
  // variable pointers at 40 and the variable blocks at 64.
  const uint32_t s = RoundUp4(nStorageSize);
  // Storage, then the names, the variable pointers and the variable blocks.
  const size_t nBytes = size_t(s) + nVariables * (2 * sizeof(void*) + kFrameVariableBlock);
  auto* pScope = static_cast<SFrameScope*>(std::calloc(1, sizeof(SFrameScope)));
  auto* pBlock = static_cast<uint8_t*>(std::calloc(1, nBytes ? nBytes : 1));
  // Either allocation may have failed; std::free ignores the null one.
  if (!pScope || !pBlock) {
    std::free(pScope);
    std::free(pBlock);
    return nullptr;
  }
  if (m_scopes.capacity() == m_scopes.size()) {
    m_scopes.reserve(m_scopes.size() + kScopeGrowth);
  }
  *pScope = SFrameScope{pBlock, s, 0, nVariables, 0, reinterpret_cast<char16_t**>(pBlock + s),
                        reinterpret_cast<CVariable**>(pBlock + s + nVariables * sizeof(void*))};
  // The newest scope stands last, which is where CloseScope and the name search begin.
  m_scopes.push_back(pScope);
  return pScope;
}

bool CProcFrame::AddScopeVariable(SFrameScope* pScope, const SParameterDescriptor& descriptor,
                                   CXError* pError) noexcept {
  if (!pScope || pScope->nCount >= pScope->nCapacity) return false;
  // The cursor is tested first so that the subtraction cannot wrap, and comparing with the
  // remaining space avoids a sum that could overflow.
  if (pScope->nCursor > pScope->nStorageSize || descriptor.nStorageSize > pScope->nStorageSize - pScope->nCursor)
    return false;
  char16_t* pszName = pszHeapCopy(descriptor.pszDisplayName);
  if (!pszName) return false;
  // Skips the storage and both pointer arrays at full capacity, not at the current count. This
  // must match the layout made in pOpenScope.
  uint8_t* pPlace = pScope->pBlock + pScope->nStorageSize + 2 * sizeof(void*) * pScope->nCapacity +
                    kFrameVariableBlock * pScope->nCount;
  void* pStorage = pScope->pBlock + pScope->nCursor;
  CVariable* pVariable;
  // Either kind is built in place inside the scope's block, so its memory goes with that block.
  if (bHasFullAccessor(descriptor.type.nCode())) {
    pVariable = new (pPlace) CEmbeddedFullVariable(0, descriptor.type, pStorage, descriptor.pOwnerData);
  } else {
    pVariable = new (pPlace) CEmbeddedSimpleVariable(0, descriptor.type, pStorage, descriptor.pOwnerData);
  }
  pVariable->m_name.nAssignWideZ(pszName);
  // From here the scope owns the name copy, and ReleaseScope frees it.
  pScope->ppszNames[pScope->nCount] = pszName;
  pScope->ppVariables[pScope->nCount] = pVariable;
  ++pScope->nCount;
  pScope->nCursor += descriptor.nStorageSize;
  // Counted before preparing, so a failure still releases it with the scope.
  return bInitDefaultValue(pGetCurrentExecContext(nullptr), pVariable->m_type, pStorage, pError);
}

void CProcFrame::ReleaseScope(SFrameScope* pScope) noexcept {
  // Last variable first. Storage is freed through the variable, so that has to happen before the
  // variable itself is released.
  for (uint32_t i = pScope->nCount; i-- > 0;) {
    pScope->ppVariables[i]->FreeVariableStorage();
    pScope->ppVariables[i]->Release();
    std::free(pScope->ppszNames[i]);
  }
  // Freed after the loop because it holds the variables, their storage and both arrays the loop
  // reads.
  std::free(pScope->pBlock);
  std::free(pScope);
}

void CProcFrame::CloseScope() noexcept {
  // Closing with no scope open does nothing.
  if (m_scopes.empty()) return;
  ReleaseScope(m_scopes.back());
  m_scopes.pop_back();
}

// Searches the innermost scope first, so an inner variable hides an outer one of the same name.
// Names are compared exactly, and pszName must not be null.
CVariable* CProcFrame::pFindScopeVariable(const char16_t* pszName) const noexcept {
  const std::u16string_view name(pszName);
  for (auto it = m_scopes.rbegin(); it != m_scopes.rend(); ++it) {
    const SFrameScope& scope = **it;
    for (uint32_t i = 0; i < scope.nCount; ++i)
      if (name == scope.ppszNames[i]) return scope.ppVariables[i];
  }
  return nullptr;
}
