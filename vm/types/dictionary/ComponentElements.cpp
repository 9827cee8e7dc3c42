/*
 * Builds the element entries and name lists of one component library out of the answers to its
 * InfoComposante queries. The constructor asks for the protocol number, which fixes the code page
 * of the narrow names. bBuildEntries walks the table of a family and calls nGetNames per record,
 * which takes the names from the names block or from the record's own texts. Names and entries
 * live in the arena the caller passes, so they must not be used once it is released. Rebind later
 * redirects entries already built to the tables of a reloaded library.
 */
#include "vm/types/dictionary/ComponentElements.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <new>
#include <string_view>

#include "common/strings/CRefString.h"
#include "common/strings/RefStringOperations.h"
#include "common/text/CodePages.h"
#include "vm/types/dictionary/Arena.h"
#include "vm/types/dictionary/FoldedName.h"
#include "vm/types/dictionary/NamesBlock.h"

namespace {

// Both query arrays are indexed by ElementFamily, so their order must stay function, constant,
// variable.
constexpr uint32_t kTableQuery[kFamilyCount] = {kInfoFunctions, kInfoConstants, kInfoVariables};
constexpr uint32_t kCountQuery[kFamilyCount] = {kInfoFunctionCount, kInfoConstantCount, kInfoVariableCount};
// Counted in UTF-16 units. Up to 1024 bytes are read for it: at three UTF-8 bytes a unit that
// still gives 341 units, so the byte limit does not shorten the 256 that are kept.
constexpr int32_t kMaxNarrowName = 256;

// Words are pointer-sized, so word 2 is at byte 8 in a 32-bit build and at byte 16 in a 64-bit
// one. Copying the bytes sets no alignment condition on the record.
uintptr_t LoadWord(const void* record, uint32_t word) {
  uintptr_t value;
  std::memcpy(&value, static_cast<const uint8_t*>(record) + word * sizeof(uintptr_t), sizeof value);
  return value;
}

// The block holds two bytes per unit, low byte first: E9 00 becomes 0x00E9. Joining them by hand
// works at odd addresses and on any byte order. Null means that the arena ran out.
const char16_t* CopyBlockText(const SNamesBlockItem& item, CArena& arena) {
  auto* text = static_cast<char16_t*>(arena.pAlloc((item.length + 1) * sizeof(char16_t)));
  if (!text) return nullptr;
  for (uint32_t i = 0; i < item.length; ++i) text[i] = char16_t(item.text[2 * i] | item.text[2 * i + 1] << 8);
  text[item.length] = 0;
  return text;
}

const char16_t* ConvertNarrowName(const char* name, uint32_t codePage, CArena& arena) {
  if (!name) return u"";
  int32_t bytes = int32_t(strnlen(name, kMaxNarrowName * 4));
  char16_t wide[kMaxNarrowName * 4 + 1];
  int32_t n = bytes ? nMultiByteToWide(codePage, name, bytes, wide, kMaxNarrowName * 4) : 0;
  if (n > kMaxNarrowName) n = kMaxNarrowName;
  return arena.pszCopy(wide, n);
}

// A trace line from a constant format.
std::u16string Formatted(const char16_t* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  CRefString text;
  nFormatV(text, format, arguments);
  va_end(arguments);
  return std::u16string(text.pszGet(), text.nWideLength());
}

}  // namespace

std::u16string WidenNarrow(const char* text, uint32_t codePage) {
  std::u16string wide;
  if (!text || !*text) return wide;
  int32_t bytes = int32_t(strlen(text));
  wide.resize(size_t(bytes));
  wide.resize(size_t(std::max(0, nMultiByteToWide(codePage, text, bytes, wide.data(), bytes))));
  return wide;
}

// Slot 0 is shared by the components not listed here. A new case also needs kModuleSlotCount
// raised, since the slots in use run from 0 to 8.
int32_t nModuleSlotOf(int32_t component) {
  switch (component) {
    case 7: return 1;
    case 0: return 2;
    case 1: return 3;
    case 21: return 4;
    case 31: return 5;
    case 36: return 6;
    case 43: return 7;
    case 6: return 8;
    default: return 0;
  }
}

CComponentElements::CComponentElements(int32_t component, InfoComposanteFn info, bool namesBlockForm,
                                       int32_t moduleSlot)
    : nComponent(component), nModuleSlot(moduleSlot), m_info(info), m_namesBlockForm(namesBlockForm) {
  // m_info is set in the initializer list, so nQuery works here. Without an InfoComposante the
  // protocol reads as 0 and the code page becomes 1252.
  nProtocol = uint32_t(nQuery(kInfoProtocol));
  nCodePage = nProtocol < 10 ? kCodePage1252 : kCodePageUtf8;
}

CComponentElements::~CComponentElements() {
  for (CValueType& type : descriptorCache) type.Release();
}

// Entries are changed in place, so pointers to them held elsewhere stay valid. Entry i takes row i
// of the new table; when that table is shorter, its record pointers become null.
void CComponentElements::Rebind(InfoComposanteFn info) {
  m_info = info;
  if (pDescriptors) pDescriptors = reinterpret_cast<const uintptr_t*>(nQuery(kInfoTypeDescriptors));
  for (int32_t f = 0; f < kFamilyCount; ++f) {
    const auto family = ElementFamily(f);
    const SElementRecord* records = pTable(family);
    const uint32_t count = records ? nTableCount(family) : 0;
    for (uint32_t i = 0; i < entries[f].size(); ++i) {
      CElementEntry* entry = entries[f][i];
      if (!entry) continue;
      for (const SElementRecord*& slot : entry->records) slot = i < count ? &records[i] : nullptr;
      // The value is a copy of the record's word, so new record pointers alone would leave the old
      // one in place.
      if (family == kFamilyConstant && i < count) entry->value = records[i].word4;
    }
  }
}

const SElementRecord* CComponentElements::pTable(ElementFamily family) const {
  return reinterpret_cast<const SElementRecord*>(nQuery(kTableQuery[family]));
}

// Without a table the count is 0 whatever the library answers, which keeps loops over the table
// from indexing null.
uint32_t CComponentElements::nTableCount(ElementFamily family) const {
  return pTable(family) ? uint32_t(nQuery(kCountQuery[family])) : 0;
}

bool CComponentElements::bBuildEntries(ElementFamily family, CArena& arena) {
  if (bEntriesBuilt[family]) return true;
  bEntriesBuilt[family] = true;
  const SElementRecord* table = pTable(family);
  uint32_t count = nTableCount(family);
  std::vector<CElementEntry*>& built = entries[family];
  // The slots start as null because an allocation failure ends the loop early; readers have to
  // skip null entries, as Rebind does.
  built.assign(count, nullptr);
  CNameList names;
  for (uint32_t i = 0; i < count; ++i) {
    void* room = arena.pAlloc(sizeof(CElementEntry));
    if (!room) return false;
    auto* entry = new (room) CElementEntry;
    // Copies three pointers, not the texts, which stay in the arena. An element without names
    // keeps the three empty strings of a new entry.
    if (nGetNames(&table[i], table[i].flags, names, arena) > 0)
      std::memcpy(entry->names, names[0].names, sizeof entry->names);
    built[i] = entry;
  }
  return true;
}

void CComponentElements::TraceNames(INamesTrace& trace) {
  // This test also makes the one-word record below sufficient: the block form reads only word 0,
  // while the in-record form would read three words.
  if (!m_namesBlockForm) return;
  CArena arena;  // the names copied for the trace go with it
  trace.OpenSection(Formatted(u"Composante %d", nComponent));
  uint32_t count = bOpenBlock() ? nNamesBlockCount(m_block.pData(), m_block.nSize()) : 0;
  CNameList names;
  for (uint32_t n = 1; n <= count; ++n) {
    const uintptr_t record = n;  // the names-block index is a record's first word
    nGetNames(&record, 0, names, arena);
    trace.OpenSection(Formatted(u"Element %d", int32_t(n)));
    trace.Line(Formatted(u"%d noms", int32_t(names.size())));
    for (const SNameEntry& e : names)
      trace.Line(Formatted(u"%d %d %d : %s %s %s", e.column, e.exactColumn, e.foldedColumn, e.names[0], e.names[1],
                           e.names[2]));
    trace.CloseSection();
  }
  trace.CloseSection();
}

int32_t CComponentElements::nGetNames(const void* record, uint32_t flags, CNameList& out, CArena& arena) {
  out.clear();
  if (!record) return 0;
  return m_namesBlockForm ? nNamesFromBlock(record, flags, out, arena) : nNamesFromRecord(record, flags, out, arena);
}

// Tried once, and a failure is remembered as well. m_block may be read only after this has
// answered true.
bool CComponentElements::bOpenBlock() {
  if (!m_blockOpened) {
    m_blockOpened = true;
    const auto* sealed = reinterpret_cast<const uint8_t*>(nQuery(kInfoNamesBlock));
    m_blockUsable = bOpenNamesBlock(sealed, uint32_t(nQuery(kInfoNamesBlockSize)), m_block);
  }
  return m_blockUsable;
}

int32_t CComponentElements::nNamesFromBlock(const void* record, uint32_t flags, CNameList& out, CArena& arena) {
  std::vector<SNamesBlockItem> items;
  if (!bOpenBlock() || !bReadNamesBlockItems(m_block.pData(), m_block.nSize(), uint32_t(LoadWord(record, 0)), items))
    return 0;
  // A column without a name of its own takes the name of the nearest lower
  // column that has one.
  const char16_t* current[kColumnCount] = {u"", u"", u""};
  int32_t highest = -1;
  for (const SNamesBlockItem& item : items) {
    if (item.length == 0) continue;
    const char16_t* text = CopyBlockText(item, arena);
    if (!text) continue;
    // The fill starts just above the highest column reached so far. With A for column 0 and then B
    // for column 1, A goes to all three and B replaces the last two: A, B, B. An item whose column
    // is not above the highest changes nothing here.
    if (item.column != kColumnEvery && item.column > highest) {
      for (int32_t c = highest + 1; c < kColumnCount; ++c) current[c] = text;
      highest = item.column;
    }
    // Filtered only after the fill above, so a column left out of the list can still lend its name
    // to the others. When both flags are set, column 0 wins.
    if ((flags & kElementColumn0Only) ? item.column != 0 : (flags & kElementColumn1Only) ? item.column != 1 : false)
      continue;
    out.push_back({item.column, item.exactColumn, item.foldedColumn, {text, text, text}});
  }
  // Needs a second pass because current is complete only after the last item. Entries for every
  // column keep their own text.
  for (SNameEntry& entry : out)
    if (entry.column != kColumnEvery) std::memcpy(entry.names, current, sizeof current);
  return int32_t(out.size());
}

int32_t CComponentElements::nNamesFromRecord(const void* record, uint32_t flags, CNameList& out, CArena& arena) {
  const char16_t* names[kColumnCount];
  for (uint32_t c = 0; c < kColumnCount; ++c) {
    names[c] = ConvertNarrowName(reinterpret_cast<const char*>(LoadWord(record, c)), nCodePage, arena);
    // Null here means the arena ran out, as a missing name converts to an empty text. The list is
    // still empty at this point.
    if (!names[c]) return 0;
  }
  SNameEntry entry{0, 0, 0, {names[0], names[1], names[2]}};
  if (flags & kElementColumn0Only) {
    out.push_back(entry);
  } else if (flags & kElementColumn1Only) {
    // The entry must refer to its own column: BuildMemberList creates a member only when column
    // and foldedColumn agree, and no column 0 entry exists here to share.
    entry.column = entry.exactColumn = entry.foldedColumn = 1;
    out.push_back(entry);
  } else {
    out.push_back(entry);
    entry.column = 1;
    // For "Prix" and "prix" exactColumn is 1, as the spelling differs, but foldedColumn is 0.
    // Column 2 gets no entry, only its text in names.
    entry.exactColumn = std::u16string_view(names[0]) == std::u16string_view(names[1]) ? 0 : 1;
    entry.foldedColumn = bSameFoldedName(names[0], names[1]) ? 0 : 1;
    out.push_back(entry);
  }
  return int32_t(out.size());
}
