// Names given at run time: the context of an element named by a text, the
// parts of "File.Item" (the file part bounded by its buffer), the tab
// number of "_Onglet<n>" and the cache of resolved names.
#include "vm/interpreter/members/NameResolution.h"

#include <cwctype>
#include <utility>

#include "common/text/TextService.h"
#include "vm/interpreter/calls/CallsByNameContext.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr char16_t kTabPrefix[] = u"_Onglet";
constexpr int32_t kTabPrefixLength = 7;
constexpr uint32_t kNameComparison = kTextUpperCase | kTextIgnoreAccents;

bool bSameNameNoCase(std::u16string_view a, std::u16string_view b) noexcept {
  if (a.size() != b.size()) return false;
  if (a.empty()) return true;
  return pTextService()->nCompareWide(kTextLocaleFrench, kTextUpperCase, a.data(), int32_t(a.size()), b.data(),
                                      int32_t(b.size())) == 0;
}

bool bIsBlank(char16_t c) noexcept { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

}  // namespace

bool bSplitFileItem(std::u16string_view name, std::u16string* pFile, std::u16string* pItem,
                    CXError* pError) noexcept {
  const size_t nDot = name.find(u'.');
  if (nDot == std::u16string_view::npos) return false;
  if (nDot > kMaxFilePartLength) {
    // The file part does not fit its buffer: the name is refused whole.
    try {
      SetVmError(pError, kErrNameNotResolved, std::u16string(name).c_str());
    } catch (...) {
      SetVmError(pError, kErrNameNotResolved, u"");
    }
    return false;
  }
  try {
    pFile->assign(name.substr(0, nDot));
    pItem->assign(name.substr(nDot + 1));
  } catch (...) {
    SetVmError(pError, kErrNameNotResolved, u"");
    return false;
  }
  return true;
}

int32_t nTabNumberOfName(std::u16string_view name) noexcept {
  if (name.size() < size_t(kTabPrefixLength) ||
      pTextService()->nCompareWide(kTextLocaleFrench, kNameComparison, name.data(), kTabPrefixLength, kTabPrefix,
                                   kTabPrefixLength) != 0)
    return -1;
  std::u16string_view rest = name.substr(kTabPrefixLength);
  while (!rest.empty() && bIsBlank(rest.front())) rest.remove_prefix(1);
  bool bNegative = false;
  if (!rest.empty() && (rest.front() == u'+' || rest.front() == u'-')) {
    bNegative = rest.front() == u'-';
    rest.remove_prefix(1);
    if (rest.empty()) return -1;
  }
  int64_t nNumber = 0;
  for (char16_t c : rest) {
    if (c < u'0' || c > u'9') return -1;
    nNumber = nNumber * 10 + (c - u'0');
    if (nNumber > INT32_MAX) return -1;
  }
  return bNegative ? -1 : int32_t(nNumber);
}

bool bCacheableName(std::u16string_view name) noexcept {
  return name.find_first_of(u".:[") == std::u16string_view::npos;
}

size_t CIndirectionCache::nIndexOf(std::u16string_view name, int32_t nKind) const noexcept {
  for (size_t i = 0; i < m_nCount; ++i)
    if (m_entries[i].nKind == nKind && bSameNameNoCase(m_entries[i].name, name)) return i;
  return kEntries;
}

void CIndirectionCache::MoveToFront(size_t i) noexcept {
  for (; i > 0; --i) std::swap(m_entries[i], m_entries[i - 1]);
}

IResolvedObject* CIndirectionCache::pFind(std::u16string_view name, int32_t nKind) noexcept {
  const size_t i = nIndexOf(name, nKind);
  if (i == kEntries) return nullptr;
  MoveToFront(i);
  m_entries[0].pObject->AddRef();
  return m_entries[0].pObject;
}

bool CIndirectionCache::bStore(std::u16string_view name, int32_t nKind, IResolvedObject* pObject) noexcept {
  size_t i = nIndexOf(name, nKind);
  if (i == kEntries) {
    // A new name takes a free entry, or the least recently used one.
    i = m_nCount < kEntries ? m_nCount : kEntries - 1;
    try {
      m_entries[i].name.assign(name);
    } catch (...) {
      return false;
    }
    if (i == m_nCount) ++m_nCount;
    m_entries[i].nKind = nKind;
  }
  pObject->AddRef();
  if (m_entries[i].pObject) m_entries[i].pObject->Release();
  m_entries[i].pObject = pObject;
  MoveToFront(i);
  return true;
}

void CIndirectionCache::Clear() noexcept {
  for (size_t i = 0; i < m_nCount; ++i) {
    if (m_entries[i].pObject) m_entries[i].pObject->Release();
    m_entries[i] = SEntry{};
  }
  m_nCount = 0;
}

CExecContext* CExecContext::pElementContext(const std::u16string& name, std::u16string* pFullName) noexcept {
  IEventElementServices* pServices = pElementServices();
  void* pElement = nullptr;
  if (!pServices || pServices->nFindElement(this, name.c_str(), &pElement) != 0) return nullptr;
  if (pFullName) {
    try {
      *pFullName = pServices->ElementFullName(pElement);
    } catch (...) {
      pFullName->clear();
    }
  }
  CExecContext* pContext = pServices->pElementContext(pElement, 0);
  pServices->ReleaseElement(pElement);
  return pContext;
}
