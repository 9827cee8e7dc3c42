// Elements by name, by position and by number; names by record.
#include "common/text/TextCompare.h"
#include "common/text/TextService.h"
#include "vm/types/dictionary/DictionaryFamily.h"
#include "vm/types/dictionary/LanguageDictionary.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

const SElementRecord* pVariantRecord(const CElementEntry* entry, int32_t variant) {
  if (!entry) return nullptr;
  if (variant > 0 && variant < 8 && entry->records[variant]) return entry->records[variant];
  return entry->records[0];
}

// A variable whose id's top byte is 0xFF does not exist on this platform.
const SElementRecord* pAvailableVariable(const SElementRecord* record) {
  return record && (record->id >> 24) == kVariableUnavailable ? nullptr : record;
}

}  // namespace

CElementEntry* CLanguageDictionary::pSearch(ElementFamily f, const char16_t* name, int32_t column) {
  Lock lock(m_lock);
  column = nColumn(column);
  const std::vector<CElementEntry*>& entries = family(f).columns[column];
  size_t low = 0, high = entries.size();
  while (low < high) {
    size_t middle = low + (high - low) / 2;
    int32_t order = nCompareText(name, entries[middle]->names[column], kTextUpperCase | kTextIgnoreAccents);
    if (order == 0) return entries[middle];
    if (order < 0) high = middle;
    else low = middle + 1;
  }
  return nullptr;
}

CElementEntry* CLanguageDictionary::pFindEntry(ElementFamily f, const char16_t* name) {
  if (!name) return nullptr;
  for (int32_t column = 0; column < kColumnCount; ++column)
    if (CElementEntry* entry = pSearch(f, name, column)) return entry;
  return nullptr;
}

bool CLanguageDictionary::bFindFunction(const char16_t* name, const SElementRecord** record, uint32_t* id) {
  CElementEntry* entry = pFindEntry(kFamilyFunction, name);
  if (!entry) return false;
  const SElementRecord* found = entry->records[0];
  if (record) *record = found;
  if (id) *id = found ? found->id : 0;
  return true;
}

bool CLanguageDictionary::bFindConstant(const char16_t* name, const SElementRecord** record) {
  CElementEntry* entry = pFindEntry(kFamilyConstant, name);
  if (entry && record) *record = entry->records[0];
  return entry != nullptr;
}

bool CLanguageDictionary::bFindVariable(const char16_t* name, const SElementRecord** record) {
  CElementEntry* entry = pFindEntry(kFamilyVariable, name);
  if (entry && record) *record = pAvailableVariable(entry->records[0]);
  return entry != nullptr;
}

const SElementRecord* CLanguageDictionary::pRecordByName(ElementFamily f, const char16_t* name, int32_t variant) {
  return pVariantRecord(pFindEntry(f, name), variant);
}

CElementEntry* CLanguageDictionary::pEntryAt(ElementFamily f, int32_t position, int32_t column) {
  Lock lock(m_lock);
  const std::vector<CElementEntry*>& entries = family(f).columns[nColumn(column)];
  return position >= 0 && size_t(position) < entries.size() ? entries[size_t(position)] : nullptr;
}

const SElementRecord* CLanguageDictionary::pRecordAt(ElementFamily f, int32_t position, int32_t column,
                                                     int32_t variant) {
  const SElementRecord* record = pVariantRecord(pEntryAt(f, position, column), variant);
  return f == kFamilyVariable ? pAvailableVariable(record) : record;
}

int32_t CLanguageDictionary::nNameCount(ElementFamily f, int32_t column) {
  Lock lock(m_lock);
  return int32_t(family(f).columns[nColumn(column)].size());
}

CNameRecord* CLanguageDictionary::pFindNameRecord(const char16_t* name) {
  CFoldedName folded(name);
  Lock lock(m_lock);
  uintptr_t found;
  return m_nameRecords.bFindFolded(folded.psz(), &found) ? reinterpret_cast<CNameRecord*>(found) : nullptr;
}

bool CLanguageDictionary::bIsPrefix(ElementFamily f, const char16_t* name) {
  CNameRecord* record = pFindNameRecord(name);
  return record && (record->prefixBits & (1u << f));
}

std::vector<std::u16string> CLanguageDictionary::Prefixes(ElementFamily f) {
  Lock lock(m_lock);
  return family(f).prefixes;
}

const char16_t* CLanguageDictionary::pszOwnerSettingsText(const char16_t* name) {
  Lock lock(m_lock);
  CNameRecord* record = pFindNameRecord(name);
  const SElementRecord* function = record && record->entries[kFamilyFunction] ? record->entries[kFamilyFunction]->records[0] : nullptr;
  CComponentElements* owner = function ? pSlot(int32_t(nElementComponent(function->id))) : nullptr;
  return owner ? owner->pszSettingsText : u"";
}

CElementEntry* CLanguageDictionary::pConstantByValue(uintptr_t value) {
  Lock lock(m_lock);
  for (CElementEntry* entry : family(kFamilyConstant).columns[0])
    if (entry->value == value) return entry;
  return nullptr;
}

int32_t CLanguageDictionary::nByNumberSlots() {
  Lock lock(m_lock);
  return m_byNumberSlots;
}

const char16_t* CLanguageDictionary::pszColumnName(const CElementEntry* entry, int32_t column) {
  return entry ? entry->names[nColumn(column)] : u"";
}

CElementEntry* CLanguageDictionary::pFunctionEntryAt(int32_t component, int32_t index) {
  Lock lock(m_lock);
  // Any registered component: the machine registers them one by one as
  // they load.
  CComponentElements* table = pSlot(component);
  if (!table || !table->bBuildEntries(kFamilyFunction, m_arena)) return nullptr;
  const std::vector<CElementEntry*>& entries = table->entries[kFamilyFunction];
  return index >= 0 && size_t(index) < entries.size() ? entries[size_t(index)] : nullptr;
}

const char16_t* CLanguageDictionary::pszFunctionNameAt(int32_t component, int32_t index, int32_t column) {
  Lock lock(m_lock);
  return pszColumnName(pFunctionEntryAt(component, index), column);
}

const char16_t* CLanguageDictionary::pszFunctionName(const SElementRecord* record, int32_t column) {
  if (!record) return u"";
  Lock lock(m_lock);
  CComponentElements* table = pSlot(int32_t(nElementComponent(record->id)));
  if (!table || !table->bBuildEntries(kFamilyFunction, m_arena)) return u"";
  const std::vector<CElementEntry*>& entries = table->entries[kFamilyFunction];
  uint32_t index = nElementIndex(record->id);
  return index < entries.size() ? pszColumnName(entries[index], column) : u"";
}

// Constants and variables are found by the record's place in its table.
const char16_t* CLanguageDictionary::pszNameByRecordPosition(ElementFamily f, const SElementRecord* record,
                                                             int32_t column) {
  if (!record) return u"";
  Lock lock(m_lock);
  // A constant's id word is its value, so the table is the one that holds
  // the record; the component in the id is tried first.
  auto holds = [&](CComponentElements* table) {
    const SElementRecord* base = table ? table->pTable(f) : nullptr;
    return base && record >= base && record < base + table->nTableCount(f);
  };
  CComponentElements* table = pSlot(int32_t(nElementComponent(record->id)));
  for (int32_t number = 0; !holds(table) && number < kComponentSlots; ++number) table = m_slots[number].get();
  if (!holds(table) || !table->bBuildEntries(f, m_arena)) return u"";
  const SElementRecord* base = table->pTable(f);
  size_t index = size_t(record - base);
  return index < table->entries[f].size() ? pszColumnName(table->entries[f][index], column) : u"";
}

const char16_t* CLanguageDictionary::pszConstantName(const SElementRecord* record, int32_t column) {
  return pszNameByRecordPosition(kFamilyConstant, record, column);
}

const char16_t* CLanguageDictionary::pszVariableName(const SElementRecord* record, int32_t column) {
  return pszNameByRecordPosition(kFamilyVariable, record, column);
}

int32_t CLanguageDictionary::nEnumerate(IDictionaryVisitor& visitor, int32_t column, uint32_t kinds) {
  if (column > 2) return 2;
  Lock lock(m_lock);
  column = nColumn(column);
  constexpr uint32_t kFamilyKind[kFamilyCount] = {kEnumFunctions, kEnumConstants, kEnumVariables};
  for (int32_t f = 0; f < kFamilyCount; ++f)
    if (kinds & kFamilyKind[f])
      for (CElementEntry* entry : family(ElementFamily(f)).columns[column])
        if (visitor.nVisitEntry(ElementFamily(f), *entry) == 2) return 2;
  if (kinds & kEnumNameRecords) {
    uint32_t cursor = 0;
    uintptr_t value;
    while (m_nameRecords.bNext(&cursor, &value))
      if (visitor.nVisitNameRecord(*reinterpret_cast<CNameRecord*>(value)) == 2) return 2;
  }
  if (kinds & kEnumTypes) {
    for (CTypeEntry* entry : m_types) {
      uint16_t code = entry->valueType.nCode();
      CComponentType* type = entry->pDescription();
      if ((code != kVtNamedType && code != kVtHiddenReference) || !type) continue;
      if (!type->record) return 2;
      int32_t answer = visitor.nVisitType(*type, code);
      if (answer == 2) return 2;
      if (answer != 1) continue;
      if (kinds & kEnumTypeProperties)
        for (CComponentPropertyEntry* member : type->propertyTable[column])
          if (member && visitor.nVisitTypeMember(*member, true) == 2) return 2;
      if (kinds & kEnumTypeOperations)
        for (CComponentOperationEntry* member : type->operationTable[column])
          if (member && visitor.nVisitTypeMember(*member, false) == 2) return 2;
    }
  }
  return 0;
}
