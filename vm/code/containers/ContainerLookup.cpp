// Finding elements of a library container: by name through the name index,
// by path through the path cache, by identifier, kind and language.
#include <cstring>

#include "common/files/PathHelpers.h"
#include "common/text/TextCompare.h"
#include "vm/code/containers/ContainerFormat.h"
#include "vm/code/containers/LibraryContainer.h"

using namespace kvl;

namespace {

// Fallback languages of a language (languages 0 to 65; none above).
struct SFallback {
  uint32_t language;
  uint32_t next[3];
  uint32_t count;
};
constexpr SFallback kFallbacks[] = {
    {2, {4}, 1},           {4, {2}, 1},           {6, {1, 4, 2}, 3},     {14, {15, 2, 4}, 3},
    {15, {14, 2, 4}, 3},   {34, {34, 2, 4}, 3},   {35, {35, 2, 4}, 3},   {57, {8, 2, 4}, 3},
};
constexpr uint32_t kDefaultFallback[] = {2, 4};
constexpr uint32_t kLastLanguage = 65;

const uint32_t* pFallbacks(uint32_t language, uint32_t& count) {
  count = 0;
  if (language == 0 || language > kLastLanguage) return nullptr;
  for (const SFallback& f : kFallbacks)
    if (f.language == language) return count = f.count, f.next;
  count = 2;
  return kDefaultFallback;
}

const SPartRecord* pOwnPart(const CLibraryElement* element, uint32_t language, bool second) {
  uint32_t n = second ? element->secondCount : element->mainCount;
  const SPartRecord* parts = second ? element->secondParts : element->mainParts;
  for (uint32_t i = 0; i < n; ++i)
    if (parts[i].language == language) return &parts[i];
  return nullptr;
}

// The part of the language in the element or along its companion chain.
const SPartRecord* pChainPart(const CLibraryElement* element, uint32_t language, bool second,
                              const CLibraryElement*& holder) {
  for (const CLibraryElement* e = element; e; e = e->companion)
    if (const SPartRecord* part = pOwnPart(e, language, second)) return holder = e, part;
  return nullptr;
}

bool bIsEmpty(const char16_t* text) { return !text || !*text; }

// The element's path equals the searched one, or ends with it after a
// backslash (ignoring case only).
bool bPathMatches(const char16_t* elementPath, const char16_t* searched) {
  size_t n = std::char_traits<char16_t>::length(elementPath);
  size_t m = std::char_traits<char16_t>::length(searched);
  if (n < m) return false;
  const char16_t* tail = elementPath + (n - m);
  if (n > m && tail[-1] != u'\\') return false;
  return nCompareText(tail, searched, 1) == 0;
}

}  // namespace

std::u16string FoldedName(const char16_t* text) {
  if (bIsEmpty(text)) return {};
  int32_t n = static_cast<int32_t>(std::char_traits<char16_t>::length(text));
  std::u16string folded(static_cast<size_t>(n) * 2 + 4, u'\0');
  int32_t written = nMapText(3, folded.data(), static_cast<int32_t>(folded.size()), text, n);
  if (written <= 0) return text;
  folded.resize(static_cast<size_t>(written));
  while (!folded.empty() && folded.back() == u'\0') folded.pop_back();
  return folded;
}

bool bSameText(const char16_t* a, const char16_t* b) noexcept {
  if (bIsEmpty(a) || bIsEmpty(b)) return bIsEmpty(a) && bIsEmpty(b);
  return nCompareText(a, b, 3) == 0;
}

const SPartRecord* CLibraryContainer::pPartForLanguage(const CLibraryElement* element, uint32_t language,
                                                       bool second, const CLibraryElement** holder) const noexcept {
  if (!element || (second ? element->secondCount : element->mainCount) == 0) return nullptr;
  const CLibraryElement* found = element;
  const SPartRecord* part = pChainPart(element, language, second, found);
  uint32_t count;
  const uint32_t* next = pFallbacks(language, count);
  for (uint32_t i = 0; i < count && !part; ++i) part = pChainPart(element, next[i], second, found);
  if (!part) part = second ? &element->secondParts[0] : &element->mainParts[0];
  if (holder) *holder = found;
  return part;
}

CLibraryElement* CLibraryContainer::pFindElement(const char16_t* name, const char16_t* path,
                                                 const char16_t* fileName, const char16_t* qualifier, uint32_t kind,
                                                 bool skipHidden) noexcept {
  for (CLibraryContainer* patch : m_patches)
    if (CLibraryElement* found = patch->pFindOwnElement(name, path, fileName, qualifier, kind, skipHidden))
      return found;
  return pFindOwnElement(name, path, fileName, qualifier, kind, skipHidden);
}

CLibraryElement* CLibraryContainer::pFindElementByNameOrPath(const char16_t* name, const char16_t* path) noexcept {
  const char16_t* fileName = bIsEmpty(path) ? nullptr : pszFindFileName(path);
  return pFindElement(name, path, fileName, nullptr, 0, true);
}

CLibraryElement* CLibraryContainer::pFindOwnElement(const char16_t* name, const char16_t* path,
                                                    const char16_t* fileName, const char16_t* qualifier,
                                                    uint32_t kind, bool skipHidden) noexcept {
  if (bIsProjectKind(kind)) return m_project;
  for (int slot = 0; slot < 4; ++slot)
    if (kind == kSpecialKinds[slot]) return m_special[slot];
  if (bIsEmpty(name)) return pFindByPath(path, fileName, skipHidden);
  uintptr_t first;
  if (!m_nameIndex.bFind(name, &first)) return nullptr;
  for (auto* element = reinterpret_cast<CLibraryElement*>(first); element; element = element->sameName)
    if (bSameText(element->qualifier, qualifier)) return element;
  return nullptr;
}

CLibraryElement* CLibraryContainer::pFindByPath(const char16_t* path, const char16_t* fileName,
                                                bool skipHidden) noexcept {
  if (bIsEmpty(path)) return nullptr;
  CFoldedName key(path);
  uintptr_t value;
  bool known = m_pathCache.bFindFolded(key.psz(), &value);
  auto* cached = reinterpret_cast<CLibraryElement*>(known ? value : 0);
  if (cached && (!skipHidden || !(cached->flags & kElementHidden))) return cached;
  auto visible = [&](const CLibraryElement* e) { return !skipHidden || !(e->flags & kElementHidden); };
  CLibraryElement* found = nullptr;
  for (CLibraryElement* e : m_elements)
    if (visible(e) && bPathMatches(e->path, path)) {
      found = e;
      break;
    }
  if (!found && !bIsEmpty(fileName))
    for (CLibraryElement* e : m_elements)
      if (visible(e) && bSameText(e->fileName, fileName)) {
        found = e;
        break;
      }
  if (found && !known) {
    const char16_t* copy = m_heap ? m_heap->pszCopy({key.psz(), static_cast<size_t>(key.nLength())}) : nullptr;
    if (copy) m_pathCache.bInsertFolded(copy, reinterpret_cast<uintptr_t>(found));
  }
  return found;
}

CLibraryElement* CLibraryContainer::pFindElementForRead(const char16_t* name,
                                                        const char16_t* fileName) const noexcept {
  if (bIsEmpty(name)) return nullptr;
  for (int pass = 0; pass < 3; ++pass)
    for (CLibraryElement* e : m_elements) {
      if (e->flags & kElementHidden) continue;
      bool hit = pass == 0   ? bSameText(e->name, name)
                 : pass == 1 ? bPathMatches(e->path, name)
                             : !bIsEmpty(fileName) && bSameText(e->fileName, fileName);
      if (hit) return e;
    }
  return nullptr;
}

CLibraryElement* CLibraryContainer::pFindOwnById(uint64_t identifier) const noexcept {
  if (identifier == 0) return m_project;
  for (CLibraryElement* e : m_elements)
    if (e->identifier == identifier && !(e->flags & kElementHidden)) return e;
  return nullptr;
}

CLibraryElement* CLibraryContainer::pFindElementById(uint64_t identifier) noexcept {
  for (CLibraryContainer* patch : m_patches)
    if (CLibraryElement* found = patch->pFindOwnById(identifier)) return found;
  return pFindOwnById(identifier);
}
