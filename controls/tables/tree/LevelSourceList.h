#pragma once
// CLevelSourceList: a hierarchical table's source text read level by
// level. Entries are separated by tabs (each ends with one: the level
// count is the count of tabs), entry n for the rows of level n; a text
// that begins with an at sign gives its first entry to every level. An
// entry holds up to five fields separated by ';': the level's source,
// two items of it (one that begins with a colon gets the source in
// front of it), and two kept as written.
#include <cstdint>
#include <string>

class CLevelSourceList {
 public:
  static constexpr int32_t kFields = 5, kUniformLevels = 1000;

  std::u16string text;

  bool bUniform() const noexcept { return !text.empty() && text.front() == u'@'; }
  // 1000 when uniform, else the tabs of the text.
  int32_t nLevelCount() const noexcept;
  // The fields of entry `index` (null: not wanted); false when the text
  // is empty, or the entry or a wanted field is missing.
  bool GetEntry(int32_t index, std::u16string* fields[kFields]) const noexcept;
  // The item an item field names ("File:Item" names "Item").
  static std::u16string ItemName(const std::u16string& field);
};
