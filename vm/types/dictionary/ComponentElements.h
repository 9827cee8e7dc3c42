#pragma once
// The element tables of one registered component, as the language
// dictionary keeps them: the component's InfoComposante, its names (from
// the names block or from the records), its lazily built element entries,
// its member objects and its type slots.
#include <cstdint>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/component/ProtocolRecords.h"
#include "vm/types/dictionary/ElementRecords.h"
#include "vm/types/valuetypes/ValueType.h"

class CArena;
class CComponentType;
struct CMemberDesc;

// One entry of the name list of an element.
struct SNameEntry {
  uint8_t column;        // 0-2, or kColumnEvery
  uint8_t exactColumn;   // lowest column spelled the same exactly
  uint8_t foldedColumn;  // lowest column spelled the same ignoring case and accents
  const char16_t* names[kColumnCount];
  // Its name for registration: its own column's, the first for a 254 entry.
  const char16_t* pszOwnName() const { return names[column < kColumnCount ? column : 0]; }
};
using CNameList = std::vector<SNameEntry>;

// One element of a component, made on first use.
struct CElementEntry {
  uint32_t flagsLow = 0xFFFFFFFF;
  uint32_t flagsHigh = 0xFFFFFFFF;
  const SElementRecord* records[8] = {};  // per variant; 0 is the one normally read
  const char16_t* names[kColumnCount] = {u"", u"", u""};
  uintptr_t value = 0;  // constants: the record's value word
};

// Where the names-block trace goes: nested sections of text lines.
class INamesTrace {
public:
  virtual void OpenSection(const std::u16string& title) = 0;
  virtual void Line(const std::u16string& text) = 0;
  virtual void CloseSection() = 0;

protected:
  ~INamesTrace() = default;
};

enum ElementFamily : int32_t { kFamilyFunction = 0, kFamilyConstant = 1, kFamilyVariable = 2, kFamilyCount = 3 };

class CComponentElements {
public:
  CComponentElements(int32_t component, InfoComposanteFn info, bool namesBlockForm, int32_t moduleSlot);
  ~CComponentElements();
  CComponentElements(const CComponentElements&) = delete;
  CComponentElements& operator=(const CComponentElements&) = delete;

  uintptr_t nQuery(uint32_t query, uint32_t index = 0) const { return m_info ? m_info(query, index) : 0; }
  // The names of the element whose record starts at record (its first three
  // words name it; flags is the record's flags word), copied into the arena.
  // Answers the number of entries.
  int32_t nGetNames(const void* record, uint32_t flags, CNameList& out, CArena& arena);
  // Writes the name lists of every element of the names block (nothing in
  // the in-record form).
  void TraceNames(INamesTrace& trace);
  // Builds the entries of a family once; false when memory failed.
  bool bBuildEntries(ElementFamily family, CArena& arena);
  // The family's table as published, and its record count.
  const SElementRecord* pTable(ElementFamily family) const;
  uint32_t nTableCount(ElementFamily family) const;

  const int32_t nComponent;
  InfoComposanteFn pInfo() const { return m_info; }
  // The library was loaded again and its tables moved: the queries go to
  // its new InfoComposante, and the element entries and type descriptors
  // already built point at its new tables.
  void Rebind(InfoComposanteFn info);
  uint32_t nProtocol = 0;
  uint32_t nCodePage = 1252;  // of the library's narrow texts
  const int32_t nModuleSlot;
  const char16_t* pszSettingsText = u"";  // query 4
  bool bTypesRegistered = false;
  bool bMembersRegistered = false;
  bool bElementsRegistered = false;  // function, constant and variable tables

  // Types (descriptor list and its resolved value types; type slots by index).
  int32_t nDescriptorCount = -1;
  const uintptr_t* pDescriptors = nullptr;
  std::vector<CValueType> descriptorCache;
  std::vector<CComponentType*> typeSlots;

  // Member objects by member index.
  std::vector<CMemberDesc*> members;
  int32_t nHighestMember = -1;

  std::vector<CElementEntry*> entries[kFamilyCount];
  bool bEntriesBuilt[kFamilyCount] = {};

private:
  bool bOpenBlock();
  int32_t nNamesFromBlock(const void* record, uint32_t flags, CNameList& out, CArena& arena);
  int32_t nNamesFromRecord(const void* record, uint32_t flags, CNameList& out, CArena& arena);

  InfoComposanteFn m_info;
  const bool m_namesBlockForm;
  bool m_blockOpened = false;
  bool m_blockUsable = false;
  CBinaryStream m_block;
};

// A narrow text of a library in its code page ("" for null).
std::u16string WidenNarrow(const char* text, uint32_t codePage);

// Module slots of the components the dictionary reaches without a lookup.
int32_t nModuleSlotOf(int32_t component);
constexpr int32_t kModuleSlotCount = 9;
