#pragma once
// Names of the dictionary folded as comparison mode 3 folds them (upper
// case, accents removed), and a map keyed by folded names: each name is
// folded once and then hashed (djb2) and compared exactly.
#include <cstdint>
#include <string>

#include "common/containers/StringHashTable.h"

class CArena;

class CFoldedName {
public:
  explicit CFoldedName(const char16_t* name, int32_t length = -1);
  CFoldedName(const CFoldedName&) = delete;
  CFoldedName& operator=(const CFoldedName&) = delete;
  const char16_t* psz() const { return m_text; }
  int32_t nLength() const { return m_length; }

private:
  char16_t m_small[128];
  std::u16string m_large;
  const char16_t* m_text = u"";
  int32_t m_length = 0;
};

// Whether two names are equal ignoring case and accents.
bool bSameFoldedName(const char16_t* a, const char16_t* b);

class CFoldedMap {
public:
  CFoldedMap() { m_table.bInit(false); }
  bool bFind(const char16_t* name, uintptr_t* value) const;
  bool bFindFolded(const char16_t* foldedKey, uintptr_t* value) const { return m_table.bFind(foldedKey, value, nullptr); }
  // Inserts under an arena copy of the folded name (no duplicate test).
  bool bInsert(const char16_t* name, uintptr_t value, CArena& arena);
  // Inserts under a key that is already folded and lives as long as the map.
  bool bInsertFolded(const char16_t* foldedKey, uintptr_t value) { return m_table.bInsert(foldedKey, value); }
  bool bNext(uint32_t* cursor, uintptr_t* value) { return m_table.bNext(cursor, value); }
  uint32_t nCount() const { return m_table.nCount(); }
  void Clear() { m_table.bInit(true); }

private:
  CStringHashTable m_table{CStringHashTable::kPlainKeys};
};
