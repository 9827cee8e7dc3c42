#pragma once
// SKeyBrowse: where a walk on one key stands: its cursor in the key's tree,
// the value it searched last and the range the walk keeps to, the
// significant bytes of the key images of its bounds (an empty bound leaves
// that end open; both ends belong to the range, so that a bound keeps the
// keys that start with it). The place, the value and the range are those of
// the key item's search state when the data source keeps one.
#include <cstdint>
#include <vector>

#include "database/localfile/KeyCursor.h"

class CItemSearchState;

struct SKeyBrowse {
  bool filtered = false;  // the range is in force
  // The search state of the key's item, where its data source keeps one:
  // the place of the walk, the value searched last and the range are kept
  // there, not in the browse.
  CItemSearchState* search = nullptr;
  // The cursor in the key's tree, and whether the walk stands on an entry
  // (a next or previous step goes on from the cursor).
  CKeyCursor& Cursor() noexcept;
  const CKeyCursor& Cursor() const noexcept;
  bool bPositioned() const noexcept;
  void SetPositioned(bool positioned) noexcept;
  // The bytes the value searched last starts with, and the search that
  // sets them (generic: a prefix) or ends.
  const std::vector<uint8_t>& Searched() const noexcept;
  void SetSearched(const std::vector<uint8_t>& bytes, bool generic);
  void EndSearch() noexcept;
  // The bounds of the range (both inclusive; empty ones: none).
  const std::vector<uint8_t>& Lower() const noexcept;
  const std::vector<uint8_t>& Upper() const noexcept;
  // Taken by value: a bound may be given from the browse itself.
  void SetRange(std::vector<uint8_t> lower, std::vector<uint8_t> upper);
  // The bounds made keys by a table that keys its records in its own form,
  // built once with the range.
  std::vector<uint8_t> lowerKey, upperKey;

 private:
  // What a browse without an item's state keeps itself.
  CKeyCursor m_cursor;
  bool m_positioned = false;
  std::vector<uint8_t> m_searched, m_lower, m_upper;
};
