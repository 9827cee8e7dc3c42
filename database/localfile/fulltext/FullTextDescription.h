#pragma once
// CFullTextDescription: one full-text index of a data file: its name, its
// number within the file, the text items it indexes and the numbered
// options that decide how words are read and kept.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CCloneMap;
class CFileDescription;
class CItemDescription;
class CXError;

enum FullTextOption : int32_t {
  kFullTextIgnoreCase = 0,
  kFullTextIgnoreAccents = 1,
  kFullTextMinLength = 2,
  kFullTextRtf = 3,
  kFullTextHtml = 4,
  kFullTextOption5 = 5,
  kFullTextOption6 = 6,
  kFullTextOption7 = 7,
  kFullTextWordLevel = 8,
};

struct SFullTextOption {
  int32_t identifier = 0;
  uint32_t value = 0;
  std::vector<uint8_t> block;
};

class CFullTextDescription {
 public:
  // Compare the options as well as the items.
  static constexpr uint32_t kCompareOptions = 8;

  CFullTextDescription() = default;
  CFullTextDescription(std::u16string name, uint32_t identifier) : m_name(std::move(name)), m_identifier(identifier) {}

  const std::u16string& GetName() const noexcept { return m_name; }
  uint32_t nIdentifier() const noexcept { return m_identifier; }
  const std::vector<CItemDescription*>& Items() const noexcept { return m_items; }
  void AddItem(CItemDescription* item) { m_items.push_back(item); }
  // Item names joined by "+", resolved later against the file.
  void SetPendingItems(std::u16string names) { m_pendingItems = std::move(names); }

  // A present option is kept as it is; fileName is the insert of errors.
  void SetOption(const SFullTextOption& option, const std::u16string& fileName);
  const SFullTextOption* pFindOption(int32_t identifier) const;
  const std::map<int32_t, SFullTextOption>& Options() const noexcept { return m_options; }
  void Validate() const;
  void ResolveItems(const CFileDescription& file);
  bool bIsSameItems(const CFullTextDescription& other, CXError* error) const;
  bool bIsSame(const CFullTextDescription& other, uint32_t flags, CXError* error) const;
  void Assign(const CFullTextDescription& other) { *this = other; }
  // This description made a copy of the source within a deep copy: its
  // items are the copies the map holds of the source's (null for an item
  // the copy does not take along).
  void CopyWithContext(const CFullTextDescription& source, const CCloneMap& map);
  // A copy whose items are the target's items of the same names (null
  // where the target lacks one).
  CFullTextDescription CloneInto(const CFileDescription& target) const;

 private:
  bool bSameOptions(const CFullTextDescription& other) const;

  std::u16string m_name;
  std::u16string m_pendingItems;
  std::vector<CItemDescription*> m_items;
  std::map<int32_t, SFullTextOption> m_options;
  uint32_t m_identifier = 0;
};
