/*
 * Keeps the alias tables for files and directories, and hashes and compares column-name entries.
 * Names are brought to a normal form when stored and to a key when looked up, so both sides must
 * go through the same helpers. In the file table one shared entry can stand under two keys, and
 * Erase takes both out together.
 */
#include "database/localfile/AliasTables.h"

#include <vector>

#include "database/foundation/TextFolding.h"

namespace {

constexpr size_t kAliasLimit = 260;

// Only trailing blanks and tabs go; leading ones stay part of the name.
std::u16string WithoutTrailingSpaces(std::u16string text) {
  while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.pop_back();
  return text;
}

std::u16string Folded(const std::u16string& text, uint32_t flags) {
  // Folding may lengthen the text, so the buffer has three units for each input unit and one more:
  // 4 units get 13. A result of 0 or less gives an empty text.
  std::vector<char16_t> folded(text.size() * 3 + 1);
  const int32_t n = nMapString(flags, folded.data(), int32_t(folded.size()), text.c_str());
  return std::u16string(folded.data(), size_t(n > 0 ? n : 0));
}

}  // namespace

std::u16string CFileAliasTable::Normalised(const std::u16string& text) const {
  return WithoutTrailingSpaces(m_fold ? Folded(text, kMapIgnoreNonSpacing) : text);
}

// Without folding the key is the stored form itself, so such a table tells case apart.
std::u16string CFileAliasTable::Key(const std::u16string& text) const {
  return m_fold ? WithoutTrailingSpaces(Folded(text, kMapFoldAll)) : Normalised(text);
}

void CFileAliasTable::ForEachAlias(const std::function<void(const std::u16string&)>& visit) const {
  // An entry with two aliases is met once under each key; comparing the key with that of the first
  // alias tells which name to report.
  for (const auto& [key, entry] : m_entries) visit(key == Key(entry->first) ? entry->first : entry->second);
}

void CFileAliasTable::Erase(const std::shared_ptr<SEntry>& entry) {
  m_entries.erase(Key(entry->first));
  if (entry->hasSecond) {
    const auto other = m_entries.find(Key(entry->second));
    // A later AddAlias may have taken over this key for another entry, which must then stay.
    if (other != m_entries.end() && other->second == entry) m_entries.erase(other);
  }
}

void CFileAliasTable::AddAlias(const std::u16string& first, const std::u16string* second,
                               const std::u16string& target) {
  auto entry = std::make_shared<SEntry>();
  entry->target = Normalised(target);
  entry->first = Normalised(first);
  if (second) {
    entry->second = Normalised(*second);
    entry->hasSecond = true;
  }
  const auto existing = m_entries.find(Key(entry->first));
  // The pointer is copied because Erase destroys the map's own one and still reads the entry
  // afterwards.
  if (existing != m_entries.end()) Erase(std::shared_ptr<SEntry>(existing->second));
  m_entries[Key(entry->first)] = entry;
  if (entry->hasSecond) m_entries[Key(entry->second)] = entry;
}

void CFileAliasTable::RemoveAlias(const std::u16string& alias) {
  const auto found = m_entries.find(Key(alias.substr(0, kAliasLimit)));
  if (found != m_entries.end()) Erase(std::shared_ptr<SEntry>(found->second));
}

void CFileAliasTable::RemoveTarget(const std::u16string& target) {
  std::u16string first, second;
  // Each successful pass removes an entry, so the loop ends once none has the target.
  while (bTakeTarget(target, &first, &second)) {
  }
}

bool CFileAliasTable::bTakeTarget(const std::u16string& target, std::u16string* first, std::u16string* second) {
  first->clear();
  second->clear();
  for (const auto& [key, entry] : m_entries) {
    if (CompareFoldedName(entry->target.c_str(), target.c_str()) != 0) continue;
    // Holds the entry alive after Erase has removed it from the map. The loop must return at once,
    // since the erased element was the one being visited.
    const std::shared_ptr<SEntry> taken = entry;
    Erase(taken);
    *first = taken->first;
    *second = taken->second;
    return true;
  }
  return false;
}

// The pointer leads into the entry and dies with it when the alias is removed or replaced.
const std::u16string* CFileAliasTable::pFindTarget(const std::u16string& alias) const {
  const auto found = m_entries.find(Key(alias));
  return found == m_entries.end() ? nullptr : &found->second->target;
}

std::u16string NormalisedDirectory(const std::u16string& directory) {
  std::u16string normal = WithoutTrailingSpaces(directory);
  if (normal == u"\\") return normal;
  while (!normal.empty() && (normal.back() == u'\\' || normal.back() == u'/')) normal.pop_back();
  return normal;
}

namespace {
// Directories are found whatever their case.
std::u16string DirectoryKey(const std::u16string& directory) {
  return Folded(NormalisedDirectory(directory), kMapIgnoreCase);
}
}  // namespace

void CDirectoryAliasTable::AddDirectoryAlias(const std::u16string& directory, const std::u16string& replacement) {
  m_pairs[DirectoryKey(directory)] = NormalisedDirectory(replacement);
}

void CDirectoryAliasTable::RemoveDirectoryAlias(const std::u16string& directory) {
  m_pairs.erase(DirectoryKey(directory));
}

const std::u16string* CDirectoryAliasTable::pFindReplacement(const std::u16string& directory) const {
  const auto found = m_pairs.find(DirectoryKey(directory));
  return found == m_pairs.end() ? nullptr : &found->second;
}

namespace {

const std::u16string& ColumnName(const SColumnNameEntry& entry) noexcept {
  return entry.name ? *entry.name : entry.columnName;
}

const std::u16string* pColumnSource(const SColumnNameEntry& entry) noexcept {
  if (entry.kind >= 0) return entry.columnSource.empty() ? nullptr : &entry.columnSource;
  return entry.source;
}

}  // namespace

uint32_t nHashColumnName(const SColumnNameEntry& entry) noexcept {
  uint32_t sum = 0;
  // The sum ignores the order of characters, so "AB" and "BA" share a hash and the comparison has
  // to part them. Overflow wraps, which is harmless for a hash.
  for (const char16_t character : ColumnName(entry)) sum += nMapCharLocale(character, kFoldingLocale, kMapFoldAll);
  return sum;
}

// Not symmetric: the kind and the source of the first entry decide. A first entry of kind 0
// without a source matches the same name from any source, while one with a source doesn't match an
// entry that has none.
int32_t nCompareColumnEntries(const SColumnNameEntry& entry, const SColumnNameEntry& other) noexcept {
  if (entry.kind != 0 && entry.kind != 1) return 1;
  if (CompareFoldedName(ColumnName(entry).c_str(), ColumnName(other).c_str()) != 0) return 1;
  if (entry.kind == 1) return 0;
  const std::u16string* source = pColumnSource(entry);
  if (!source) return 0;
  const std::u16string* otherSource = pColumnSource(other);
  return otherSource && CompareFoldedName(source->c_str(), otherSource->c_str()) == 0 ? 0 : 1;
}
