// Registration of the function, constant and variable tables of a
// component under their names.
#include <new>

#include "vm/types/dictionary/DictionaryFamily.h"
#include "vm/types/dictionary/LanguageDictionary.h"

namespace {

// Indexed by family; these are the bits of CNameRecord::prefixBits, so the two must stay in step.
constexpr uint32_t kPrefixBit[kFamilyCount] = {1, 2, 4};
constexpr uint32_t kFlagsAlwaysSet = 0xFC000000;

// The entry's flags from its record: the low word takes the record's flags,
// adjusted by component.
void SetEntryFlags(CElementEntry& entry, const SElementRecord& record, int32_t component, ElementFamily family,
                   bool allElements) {
  uint32_t low = record.flags | kFlagsAlwaysSet, high = record.flags2 | 1;
  switch (component) {
    case 1:
      // Here 0x2000 replaces 0x400, while the default case keeps both: a record with 0x400 ends
      // with 0x2000 for component 1 and with 0x2400 for an ordinary one.
      if (low & 0x400) low = (low & ~0x400u) | 0x2000;
      break;
    case 100:
      low &= ~0x20000000u;
      // Tests the record's own flags: a function with 0x400 gains 0x2000, one with 0x600 does not,
      // and a variable never gains it here.
      if (family != kFamilyVariable && (record.flags & 0x400) && !(record.flags & 0x200)) low |= 0x2000;
      break;
    case 31: case 36: case 43: case 45: case 51:
      break;
    default:
      if (record.flags & 0x400) low |= 0x2000;
  }
  if (!allElements && (high & 0x10)) low |= 0x2000000;
  entry.flagsLow = low;
  entry.flagsHigh = high;
}

}  // namespace

void CLanguageDictionary::RegisterTable(CComponentElements& table, ElementFamily family) {
  table.bBuildEntries(family, m_arena);
  const SElementRecord* records = table.pTable(family);
  uint32_t count = table.nTableCount(family);
  CNameList names;
  for (uint32_t i = 0; i < count; ++i) {
    const SElementRecord& record = records[i];
    if ((record.flags & m_exclusionMask) && !m_allElements) continue;
    // Entries run parallel to the records by position, so a skipped record leaves the later
    // positions unchanged.
    if (i >= table.entries[family].size() || !table.entries[family][i]) continue;
    if (table.nGetNames(&record, record.flags, names, m_arena) == 0) continue;
    CElementEntry& entry = *table.entries[family][i];
    // Every variant slot starts with this same record.
    for (auto& slot : entry.records) slot = &record;
    if (family == kFamilyConstant) entry.value = record.word4;
    SetEntryFlags(entry, record, table.nComponent, family, m_allElements);
    for (const SNameEntry& name : names) AddName(family, &entry, name.column, name.pszOwnName());
  }
}

void CLanguageDictionary::AddName(ElementFamily f, CElementEntry* entry, int32_t column, const char16_t* name) {
  if (column >= 0 && column < kColumnCount) family(f).columns[column].push_back(entry);
  // The first entry registered under a folded name keeps it in its family; a later one with the
  // same name is still added to its column.
  if (CNameRecord* record = pFindOrCreateNameRecord(name); record && !record->entries[f]) record->entries[f] = entry;
  AddNamePrefix(f, name);
}

void CLanguageDictionary::AddNamePrefix(ElementFamily f, const char16_t* name) {
  std::u16string_view text(name);
  // Only the last dot counts: "A.B.C" records the prefix "A.B", not "A". A name without a dot, or
  // with its only dot in front, has none.
  size_t dot = text.rfind(u'.');
  if (dot == std::u16string_view::npos || dot == 0) return;
  std::u16string prefix(text.substr(0, dot));
  CNameRecord* record = pFindOrCreateNameRecord(prefix.c_str());
  // The bit keeps each prefix once per family, in the spelling met first, however many names share
  // it.
  if (!record || (record->prefixBits & kPrefixBit[f])) return;
  family(f).prefixes.push_back(prefix);
  record->prefixBits |= kPrefixBit[f];
}

CNameRecord* CLanguageDictionary::pFindOrCreateNameRecord(const char16_t* name) {
  CFoldedName folded(name);
  uintptr_t found;
  if (m_nameRecords.bFindFolded(folded.psz(), &found)) return reinterpret_cast<CNameRecord*>(found);
  // The record and its key both live in the arena, because the map refers to them long after the
  // temporary folded name is gone.
  void* room = m_arena.pAlloc(sizeof(CNameRecord));
  const char16_t* key = m_arena.pszCopy(folded.psz(), folded.nLength());
  if (!room || !key) return nullptr;
  auto* record = new (room) CNameRecord;
  record->folded = key;
  if (!m_nameRecords.bInsertFolded(key, reinterpret_cast<uintptr_t>(record))) return nullptr;
  return record;
}
