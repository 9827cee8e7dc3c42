#pragma once
// The element records of a description and the index that finds them by
// folded name and by path under one lock. A record is kept by its position
// in the description's list, so the index stays valid while the list grows.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "vm/code/project/DescriptionSettings.h"

// An element record: name, file path, kind, identifiers and flags.
struct CElementInfo {
  std::u16string name;
  std::u16string foldedName;  // case and accents folded; the name key
  std::u16string path;        // the path key when not empty
  uint32_t kind = 0;
  uint32_t wordA = 0;
  uint64_t identifier = 0;
  uint32_t wordB = 0;
  uint64_t secondValue = 0;
  uint32_t wordC = 1;
  bool noFile = true;
  bool loaded = false;
  bool operator==(const CElementInfo&) const = default;
};

// The record of every description that holds a project or a component.
struct CElementInfoEx : CElementInfo {
  uint32_t wordD = 1;
  uint32_t wordE = 0;
  uint32_t wordF = 1;  // 0: not in the current configuration
  uint32_t wordG = 0;
  std::vector<std::u16string> nations;  // "nation code\text"
  std::u16string path2;
  uint64_t thirdValue = 0;
  SMultiLangText texts;
  bool operator==(const CElementInfoEx&) const = default;
};

// Flags of the searches.
enum : uint32_t {
  kSearchComponents = 0x1,
  kSearchWithoutFile = 0x2,   // records without a file are accepted
  kSearchWordC = 0x4,         // records whose word C is 0 are refused
  kSearchIdentifierUp = 0x8,  // the identifier search also asks the parent
  kSearchOwnDatabase = 0x10,  // components with an analysis of their own are skipped
  kSearchNoKind5 = 0x20,      // records of kind 5 are refused
  kSearchWordA = 0x80,        // the identifier search wants word A set
};

// Kind whose records the kind enumeration also compares by word E.
inline constexpr uint32_t kKindWithValue = 65538;

// Whether a record found by name or path passes the flags.
bool bPassesNameFilters(const CElementInfo& record, uint32_t flags) noexcept;
// Whether a record found by identifier passes the flags.
bool bPassesIdentifierFilters(const CElementInfo& record, uint32_t flags) noexcept;

class CElementIndex {
 public:
  CElementIndex() = default;
  CElementIndex(const CElementIndex&) = delete;
  CElementIndex& operator=(const CElementIndex&) = delete;

  // Enters the record at its position under its folded name and, when it
  // has one, its path.
  void Register(uint32_t position, const CElementInfo& record);
  // The positions of the records of that folded name, oldest first.
  std::vector<uint32_t> ByName(const std::u16string& foldedName) const;
  // The positions of the records of that path (case ignored), oldest first.
  std::vector<uint32_t> ByPath(const std::u16string& path) const;
  // Moves a record from one path key to another; the caller holds Lock().
  void Rekey(uint32_t position, const std::u16string& oldPath, const std::u16string& newPath);
  void Clear();

  // The lock the folder change and the enumerations hold while they walk
  // the records.
  std::mutex& Lock() const noexcept { return m_lock; }

 private:
  static std::u16string PathKey(const std::u16string& path);

  mutable std::mutex m_lock;
  std::unordered_map<std::u16string, std::vector<uint32_t>> m_names;
  std::unordered_map<std::u16string, std::vector<uint32_t>> m_paths;
};
