#pragma once
// CDescriptionTable: the data-file and class descriptions that one
// serialisation meets, one entry each, numbered in order of creation, with
// the members that take part and the names the other side lists them under.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "vm/variables/serialization/DataFileDescription.h"

class CClassDescription;
class CMemberScope;
class CVariableEntry;

// One slot per item (or member) of a description: its position in the
// other side's list (-1 when not matched), and the item or member, set only
// when it takes part.
struct SEntrySlot {
  int32_t nPosition = -1;
  const SDataItemDescription* pItem = nullptr;
  const CVariableEntry* pMember = nullptr;
};

// One data file or class met, or one listed by the input being read.
struct SClassEntry {
  uint32_t nId = 0;
  std::u16string shortName;      // the text after the last "."
  std::u16string qualifiedName;  // the whole name
  std::vector<std::u16string> memberNames;
  std::vector<uint16_t> memberTypes;
  std::vector<std::u16string> baseNames;
  // An object class: its members are matched by position (bases first) and
  // its collection members of one position or one key are named.
  bool bObject = false;
  std::vector<std::u16string> collectionNames;
  CMemberScope* pScope = nullptr;                 // a class or structure described
  const SDataFileDescription* pFile = nullptr;    // a data file described
  std::vector<SEntrySlot> members;
  std::vector<SEntrySlot> keys;
};

// The members of a scope that a walk in mode 0 keeps, in order, with the
// names they are written and matched under; built once per scope and run.
struct SMemberPlan {
  std::vector<uint32_t> members;
  std::vector<std::u16string> names;
};

class CDescriptionTable {
 public:
  // The entry of a class or structure (pClass: the scope as a class
  // description when it is one, its full name being the entry's name),
  // made on first use; it becomes the current entry.
  SClassEntry* FindOrAddClassEntry(CMemberScope* pScope, CClassDescription* pClass);
  // The entry of a data file, made on first use; it becomes the current entry.
  SClassEntry* FindOrAddFileEntry(const SDataFileDescription& file);
  // The entry listed under the file's whole name; when it has no description yet
  // it takes this one, and each item and key that takes part is matched by
  // exact name against the entry's member names. Null when none is listed.
  SClassEntry* MatchFileEntry(const SDataFileDescription& file);

  // An entry listed by the input being read, numbered next.
  SClassEntry* pAddListed(SClassEntry entry);
  // The entry with that id, or listed under that short or qualified name.
  SClassEntry* pEntryById(uint32_t nId) noexcept;
  SClassEntry* pEntryByName(const std::u16string& name) noexcept;

  SClassEntry* pCurrent() const noexcept { return m_pCurrent; }
  const std::vector<std::unique_ptr<SClassEntry>>& Entries() const noexcept { return m_entries; }
  // The kept members of a scope and their serialised names.
  const SMemberPlan& MemberPlan(CMemberScope* pScope);
  void Clear() noexcept;
  // Forgets the member plans (the scopes may not outlive a run).
  void ClearPlans() noexcept { m_plans.clear(); }

 private:
  SClassEntry* pAppend(std::unique_ptr<SClassEntry> entry);

  std::vector<std::unique_ptr<SClassEntry>> m_entries;
  std::unordered_map<CMemberScope*, SMemberPlan> m_plans;
  SClassEntry* m_pCurrent = nullptr;
};

// Whether a data-file item takes part in a serialisation in that mode (the
// item table uses mode 0): not flagged 0x40, its attribute 26 (when
// present) true, and with attribute 34 the mode 0 or odd, without it the
// mode 0 or even.
bool bMemberTakesPart(const SDataItemDescription& item, uint32_t nMode) noexcept;
// The member's 16-byte extension block, zero-filled, made on first demand
// and kept with the member.
uint8_t* pGetMemberExtension(CVariableEntry& member);
