#pragma once
// The language dictionary of the virtual machine: every component's element
// tables (functions, constants, built-in variables), its types and its
// property members, found by name in the three language columns and by
// number. Names are compared ignoring case and accents.
//
// Language threads look names up concurrently: every operation takes the
// dictionary's lock. Everything it hands out (entries, names, records,
// descriptions) lives as long as the dictionary.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "vm/types/dictionary/ComponentRecord.h"
#include "vm/types/dictionary/Arena.h"
#include "vm/types/dictionary/ComponentElements.h"
#include "vm/types/dictionary/ComponentType.h"
#include "vm/types/dictionary/DictionaryInterfaces.h"
#include "vm/types/dictionary/FoldedName.h"
#include "vm/types/dictionary/MemberObjects.h"

class CXError;

// One distinct folded name: the first entry of each family that bears it,
// and the families in which it is the part before the last "." of a name.
struct CNameRecord {
  const char16_t* folded = u"";
  CElementEntry* entries[kFamilyCount] = {};
  uint32_t prefixBits = 0;  // 1 functions, 2 constants, 4 built-in variables
};

// Visitor of nEnumerate; an answer of 2 stops the walk.
class IDictionaryVisitor {
public:
  virtual int32_t nVisitEntry(ElementFamily family, CElementEntry& entry) = 0;
  virtual int32_t nVisitNameRecord(CNameRecord&) { return 0; }
  // Answer 1 to have the type's members visited.
  virtual int32_t nVisitType(CComponentType&, uint16_t) { return 0; }
  virtual int32_t nVisitTypeMember(CComponentMemberEntry&, bool) { return 0; }

protected:
  ~IDictionaryVisitor() = default;
};

// Kinds of nEnumerate.
enum : uint32_t {
  kEnumFunctions = 0x1,
  kEnumConstants = 0x2,
  kEnumVariables = 0x4,
  kEnumNameRecords = 0x8,
  kEnumTypes = 0x100,
  kEnumTypeProperties = 0x200,
  kEnumTypeOperations = 0x400,
};

// Test object of bAnyModuleMember.
class IMemberTest {
public:
  virtual bool bTest(const CMemberDesc& member) = 0;

protected:
  ~IMemberTest() = default;
};

class CLanguageDictionary {
public:
  static constexpr int32_t kComponentSlots = 256;

  CLanguageDictionary();
  ~CLanguageDictionary();
  CLanguageDictionary(const CLanguageDictionary&) = delete;
  CLanguageDictionary& operator=(const CLanguageDictionary&) = delete;

  // The operation tables other deliverables hold (interfaces 0 to 3).
  IDictionaryElements* pElementsInterface() noexcept;
  IDictionaryMembers* pMembersInterface() noexcept;
  IDictionaryTypes* pTypesInterface() noexcept;
  IElementNames* pNamesInterface() noexcept;

  // The services the dictionary reads from the virtual machine.
  void SetLanguageCode(int32_t code);     // service 2
  void SetRunMode(int32_t mode);          // service 1 (30: no user interface)
  void SetMemberRunMode(int32_t mode);    // service 5 (20 skips components 31, 36, 43)
  void SetAllElements(bool on);
  void SetMemberNames(bool on);
  void SetExclusionMask(uint32_t mask);
  // A column argument: -1 is the run's column; 3 and above read column 0.
  int32_t nColumn(int32_t column) const;

  // ---- registration ----
  CComponentElements* pGetComponentElements(IComponentRecord& component);
  CComponentElements* pComponentElements(int32_t number);
  bool bRegisterComponent(IComponentRecord& component, bool withNames, CXError* error);
  bool bRegisterComponentTypes(IComponentRecord& component, bool withNames);
  // Registers the function, constant and variable tables of a component.
  bool bRegisterComponentElements(int32_t number);
  // Full registration for the run-time compiler: every available component,
  // then the name index sorted.
  bool bRegisterAllComponents(IComponentLoader& loader);
  void ReserveNameTables();
  void SortNameTables();

  // ---- elements by name (after the full registration) ----
  // Columns 0, 1, 2 in that order.
  CElementEntry* pFindEntry(ElementFamily family, const char16_t* name);
  CElementEntry* pSearch(ElementFamily family, const char16_t* name, int32_t column);
  bool bFindFunction(const char16_t* name, const SElementRecord** record, uint32_t* id);
  bool bFindConstant(const char16_t* name, const SElementRecord** record);
  // The record is none when the variable is not available on this platform.
  bool bFindVariable(const char16_t* name, const SElementRecord** record);
  // The record of a variant (the variant-0 record when that slot is empty).
  const SElementRecord* pRecordByName(ElementFamily family, const char16_t* name, int32_t variant);
  CElementEntry* pEntryAt(ElementFamily family, int32_t position, int32_t column);
  const SElementRecord* pRecordAt(ElementFamily family, int32_t position, int32_t column, int32_t variant = 0);
  int32_t nNameCount(ElementFamily family, int32_t column);
  bool bIsPrefix(ElementFamily family, const char16_t* name);
  std::vector<std::u16string> Prefixes(ElementFamily family);
  CNameRecord* pFindNameRecord(const char16_t* name);
  // The settings text of the component that owns the function of a name.
  const char16_t* pszOwnerSettingsText(const char16_t* name);
  CElementEntry* pConstantByValue(uintptr_t value);
  int32_t nEnumerate(IDictionaryVisitor& visitor, int32_t column, uint32_t kinds);

  // ---- names by number or by record ("" when unknown) ----
  int32_t nByNumberSlots();
  const char16_t* pszFunctionNameAt(int32_t component, int32_t index, int32_t column);
  CElementEntry* pFunctionEntryAt(int32_t component, int32_t index);
  const char16_t* pszFunctionName(const SElementRecord* record, int32_t column);
  const char16_t* pszConstantName(const SElementRecord* record, int32_t column);
  const char16_t* pszVariableName(const SElementRecord* record, int32_t column);

  // ---- types ----
  // The value type of the entry for the descriptor's key, created when
  // unknown; null only when memory fails.
  const CValueType* pFindOrCreateType(const char16_t* descriptor);
  const CValueType* pFindTypeByName(const char16_t* name, const char16_t** storedName = nullptr);
  bool bFindTypeById(int32_t component, int32_t typeIndex, CValueType& out);
  bool bResolveValueType(int32_t component, uint32_t word, CValueType& out);
  // Registers one type record of a component; null for an alias or a failure.
  CTypeEntry* pRegisterTypeRecord(const STypeRecord& record, CComponentElements& owner, bool withNames);
  const char16_t* pszTypeName(int32_t component, int32_t typeIndex, int32_t column);
  const char16_t* pszTypeMemberName(int32_t component, int32_t typeIndex, int32_t member, int32_t column);
  // Builds the members of a type created before its owner registered it.
  void EnsureComponentTypeMembers(CComponentType& type);
  const char16_t* pszComponentTypeName(CComponentType& type, int32_t column);

  // ---- property members ----
  CMemberName* pFindMemberName(const char16_t* name);
  CMemberName* pFirstMemberName(int32_t moduleSlot);
  CMemberName* pNextMemberName(int32_t moduleSlot);
  const char16_t* pszModuleMemberName(int32_t moduleSlot, int32_t member, int32_t column);
  const char16_t* pszComponentMemberName(int32_t component, int32_t member, int32_t column);
  const char16_t* pszMemberName(const SElementRecord* record, int32_t column);
  CMemberName* pDeclareMemberName(const char16_t* const names[kColumnCount], int32_t column, uint32_t flags,
                                  uint32_t flags2);
  bool bAnyModuleMember(int32_t moduleSlot, IMemberTest& test);
  void EnsureComponentMembers(int32_t component);
  // The virtual machine's own property of a name (error 1180 when none).
  CMemberDesc* pVmProperty(const char16_t* name, CXError* error);

private:
  struct Family;
  struct Operations;
  Family& family(ElementFamily f) { return *m_families[f]; }
  CComponentElements* pSlot(int32_t number) { return number >= 0 && number < kComponentSlots ? m_slots[number].get() : nullptr; }
  const char16_t* pszColumnName(const CElementEntry* entry, int32_t column);
  const char16_t* pszNameByRecordPosition(ElementFamily family, const SElementRecord* record, int32_t column);

  // Element registration (ElementRegistration.cpp).
  void RegisterTable(CComponentElements& table, ElementFamily family);
  void AddName(ElementFamily family, CElementEntry* entry, int32_t column, const char16_t* name);
  void AddNamePrefix(ElementFamily family, const char16_t* name);
  CNameRecord* pFindOrCreateNameRecord(const char16_t* name);

  // Types (TypeRegistry.cpp).
  CTypeEntry* pFindOrCreateTypeEntry(std::u16string_view descriptor);
  void RegisterTypeNames(const CNameList& names, int32_t component, int32_t typeIndex, CComponentType* fill,
                         CTypeEntry* target);
  void CompleteTypeNames(CComponentType& type);
  void BuildComponentTypeMembers(CComponentType& type, CComponentElements& owner);
  template <class Record, class Entry>
  void BuildMemberList(CComponentType& type, CComponentElements& owner, const Record* records, uint32_t count);

  // Members (MemberRegistry.cpp).
  void BuildMemberObjects(CComponentElements& table, bool withNames);
  void EnsureMemberNames(CComponentElements& table);
  void RegisterMemberNames(CComponentElements& table, CMemberDesc& member);
  CMemberName* pGetMemberName(const char16_t* key, const char16_t* const names[kColumnCount]);
  bool bMembersUnskipped(int32_t component) const;

  mutable std::recursive_mutex m_lock;
  CArena m_arena;
  int32_t m_languageCode = 0;
  int32_t m_runMode = 0;
  int32_t m_memberRunMode = 0;
  bool m_allElements = false;
  bool m_memberNamesSwitch = false;
  uint32_t m_exclusionMask = 0;
  int32_t m_byNumberSlots = 0;
  std::unique_ptr<CComponentElements> m_slots[kComponentSlots];
  CComponentElements* m_moduleSlots[kModuleSlotCount] = {};
  std::unique_ptr<Family> m_families[kFamilyCount];
  CFoldedMap m_nameRecords;
  // Types: every entry, by descriptor key and by (description) name.
  std::vector<CTypeEntry*> m_types;
  CFoldedMap m_typeKeys;
  CFoldedMap m_typeNames;
  // Member names (exact keys) and their iteration cursor.
  CStringHashTable m_memberNames{CStringHashTable::kPlainKeys};
  uint32_t m_memberCursor = 0;
  std::vector<std::unique_ptr<CMemberDesc>> m_memberObjects;
  std::unique_ptr<Operations> m_operations;
};
