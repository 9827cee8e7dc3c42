#include "vm/code/project/ElementIndex.h"

#include <algorithm>

#include "common/text/TextCompare.h"
#include "common/text/TextService.h"

bool bPassesNameFilters(const CElementInfo& record, uint32_t flags) noexcept {
  if (!(flags & kSearchWithoutFile) && record.noFile) return false;
  if ((flags & kSearchWordC) && record.wordC == 0) return false;
  return !((flags & kSearchNoKind5) && record.kind == 5);
}

bool bPassesIdentifierFilters(const CElementInfo& record, uint32_t flags) noexcept {
  if ((flags & kSearchWordC) && record.wordC == 0) return false;
  if ((flags & kSearchNoKind5) && record.kind == 5) return false;
  return !((flags & kSearchWordA) && record.wordA == 0);
}

std::u16string CElementIndex::PathKey(const std::u16string& path) {
  // Upper case through the text service's character table, so that
  // letters past ASCII (an accented capital and its small letter) match.
  std::u16string key(path.size() * 2 + 2, u'\0');
  const int32_t written = nMapText(kTextUpperCase, key.data(), int32_t(key.size()), path.c_str(), int32_t(path.size()));
  if (written <= 0) return path;
  key.resize(size_t(written));
  while (!key.empty() && key.back() == u'\0') key.pop_back();
  return key;
}

void CElementIndex::Register(uint32_t position, const CElementInfo& record) {
  std::lock_guard lock(m_lock);
  m_names[record.foldedName].push_back(position);
  if (!record.path.empty()) m_paths[PathKey(record.path)].push_back(position);
}

std::vector<uint32_t> CElementIndex::ByName(const std::u16string& foldedName) const {
  std::lock_guard lock(m_lock);
  auto found = m_names.find(foldedName);
  return found == m_names.end() ? std::vector<uint32_t>{} : found->second;
}

std::vector<uint32_t> CElementIndex::ByPath(const std::u16string& path) const {
  if (path.empty()) return {};
  std::lock_guard lock(m_lock);
  auto found = m_paths.find(PathKey(path));
  return found == m_paths.end() ? std::vector<uint32_t>{} : found->second;
}

void CElementIndex::Rekey(uint32_t position, const std::u16string& oldPath, const std::u16string& newPath) {
  if (!oldPath.empty()) {
    auto found = m_paths.find(PathKey(oldPath));
    if (found != m_paths.end()) {
      std::erase(found->second, position);
      if (found->second.empty()) m_paths.erase(found);
    }
  }
  if (!newPath.empty()) {
    std::vector<uint32_t>& positions = m_paths[PathKey(newPath)];
    positions.insert(std::upper_bound(positions.begin(), positions.end(), position), position);
  }
}

void CElementIndex::Clear() {
  std::lock_guard lock(m_lock);
  m_names.clear();
  m_paths.clear();
}
