#pragma once
// Name alias tables. CFileAliasTable lets a target name be reached under
// one or two alias names (a file description keeps one, the engine core
// another); CDirectoryAliasTable maps a directory to its replacement. Texts
// are stored normalised: trailing spaces removed, file aliases folded when
// the table folds (which also finds them in any case), directories without
// their trailing separators and found in any case.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

class CFileAliasTable {
 public:
  explicit CFileAliasTable(bool fold = false) : m_fold(fold) {}

  // Replaces an entry stored under the first alias (both its keys go).
  void AddAlias(const std::u16string& first, const std::u16string* second, const std::u16string& target);
  void RemoveAlias(const std::u16string& alias);
  // Every entry of the target (ignoring case and accents).
  void RemoveTarget(const std::u16string& target);
  // Takes out the first entry of the target and gives its aliases (the
  // second empty when it has none); false with both empty when none.
  bool bTakeTarget(const std::u16string& target, std::u16string* first, std::u16string* second);
  void RemoveAll() noexcept { m_entries.clear(); }
  // The target reached under the alias, null when none.
  const std::u16string* pFindTarget(const std::u16string& alias) const;
  size_t nKeyCount() const noexcept { return m_entries.size(); }
  // Every alias name of the table, as stored.
  void ForEachAlias(const std::function<void(const std::u16string&)>& visit) const;

 private:
  struct SEntry {
    std::u16string target, first, second;
    bool hasSecond = false;
  };
  std::u16string Normalised(const std::u16string& text) const;
  // The key of an alias: its normal form, and without case in a folding table.
  std::u16string Key(const std::u16string& text) const;
  void Erase(const std::shared_ptr<SEntry>& entry);

  bool m_fold;
  std::unordered_map<std::u16string, std::shared_ptr<SEntry>> m_entries;  // by alias, one or two keys per entry
};

class CDirectoryAliasTable {
 public:
  void AddDirectoryAlias(const std::u16string& directory, const std::u16string& replacement);
  void RemoveDirectoryAlias(const std::u16string& directory);
  const std::u16string* pFindReplacement(const std::u16string& directory) const;

 private:
  std::unordered_map<std::u16string, std::u16string> m_pairs;
};

// The normal form of a directory: trailing spaces removed and, unless it
// is a single backslash, its trailing backslashes and slashes.
std::u16string NormalisedDirectory(const std::u16string& directory);

// A column-name entry of a query node: its kind word, its column's name and
// source, and optional own name (overriding the column's) and source.
struct SColumnNameEntry {
  int32_t kind = 0;
  std::u16string columnName;
  std::u16string columnSource;
  const std::u16string* name = nullptr;
  const std::u16string* source = nullptr;
};

// Hash of the entry's name, case and accents ignored.
uint32_t nHashColumnName(const SColumnNameEntry& entry) noexcept;
// 0 when equal: kind 0 compares the names and, when the entry has a source
// name, the sources too; kind 1 the names alone; other kinds never match.
int32_t nCompareColumnEntries(const SColumnNameEntry& entry, const SColumnNameEntry& other) noexcept;
