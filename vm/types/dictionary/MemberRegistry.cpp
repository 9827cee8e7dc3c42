// Property members of the components and the member-name dictionary.
#include <algorithm>
#include <new>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/types/dictionary/LanguageDictionary.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

constexpr uint32_t kErrUnknownVmProperty = 1180;
constexpr int32_t kVmModuleSlot = 2;
// Bits that are taken out before a record's flags are merged into a name entry.
constexpr uint32_t kNameOnlyFlags = 0x2 | kElementColumn0Only | kElementColumn1Only;

// Combines a member's flags into its name entry: the first member (of an
// entry not declared) sets them, later ones narrow them.
void CombineFlags(CMemberName& entry, bool first, uint32_t low, uint32_t high) {
  if (first) {
    entry.flagsLow = low;
    entry.flagsHigh = high;
  } else {
    // Only bits common to all contributors survive: 0x0C followed by 0x06 leaves 0x04.
    entry.flagsLow &= low;
    entry.flagsHigh &= high;
  }
}

}  // namespace

void CLanguageDictionary::BuildMemberObjects(CComponentElements& table, bool withNames) {
  // Members are built once. Names left out on that occasion are added later by EnsureMemberNames,
  // not by calling this again.
  if (!table.members.empty()) return;
  const auto* records = reinterpret_cast<const SElementRecord*>(table.nQuery(kInfoProperties));
  uint32_t count = records ? uint32_t(table.nQuery(kInfoPropertyCount)) : 0;
  if (!count) return;
  const auto* rows = reinterpret_cast<const uint8_t*>(table.nQuery(kInfoAvailability));
  uint32_t rowLength = rows ? uint32_t(table.nQuery(kInfoAvailabilityRowLength)) : 0;
  // Members are placed by their index, not by their position in the records, so the vector has
  // gaps. Ten records start with 20 slots, and an index of 35 grows it to 36.
  table.members.assign(size_t(count) * 2, nullptr);
  table.nHighestMember = -1;
  for (uint32_t i = 0; i < count; ++i) {
    const SElementRecord& record = records[i];
    if ((record.flags & kElementHidden) && !m_allElements) continue;
    // Rows are laid end to end, one per record: with a row length of 8, record 3 starts at byte
    // 24. Skipped records still count, hence the use of i.
    const uint8_t* row = rows ? rows + size_t(i) * rowLength : nullptr;
    // Both restrictions are assumed, and one object type that allows the access is enough to clear
    // its bit. Without an availability table nothing is cleared, so the component gets no members
    // at all.
    uint32_t restrictions = kMemberNoRead | kMemberNoWrite;
    for (uint32_t t = 0; t < rowLength; ++t) {
      if (row[t] & kAvailableToRead) restrictions &= ~kMemberNoRead;
      if (row[t] & kAvailableToWrite) restrictions &= ~kMemberNoWrite;
    }
    if (restrictions == (kMemberNoRead | kMemberNoWrite)) continue;
    auto member = std::make_unique<CMemberDesc>();
    bResolveValueType(table.nComponent, record.id, member->valueType);
    int32_t index = int32_t(record.word28 & 0xFFFF);
    table.nHighestMember = std::max(table.nHighestMember, index);
    if (size_t(index) >= table.members.size()) table.members.resize(size_t(index) + 1, nullptr);
    // The first record with an index wins. The new object is dropped here, and its destructor
    // releases the value type just resolved.
    if (table.members[size_t(index)]) continue;
    member->record = &record;
    member->row = row;
    member->rowLength = rowLength;
    member->moduleSlot = table.nModuleSlot;
    member->component = table.nComponent;
    member->kind = (table.nModuleSlot == 3 && index == 254) || (table.nModuleSlot == 4 && index == 93) ? 5 : 0;
    member->restrictions = restrictions;
    member->position = int32_t(i);
    table.members[size_t(index)] = member.get();
    // Taken before the move empties the pointer; the object itself stays in place when
    // m_memberObjects grows.
    CMemberDesc& made = *member;
    m_memberObjects.push_back(std::move(member));
    if (withNames) RegisterMemberNames(table, made);
  }
  // Left false when names were not asked for, which is what lets EnsureMemberNames register them
  // later.
  table.bMembersRegistered = withNames;
}

void CLanguageDictionary::EnsureMemberNames(CComponentElements& table) {
  if (table.bMembersRegistered) return;
  table.bMembersRegistered = true;
  for (CMemberDesc* member : table.members)
    if (member) RegisterMemberNames(table, *member);
}

// Components 36 and 43 answer false in every mode, so EnsureComponentMembers does not name their
// members; the lookups by number do that on demand.
bool CLanguageDictionary::bMembersUnskipped(int32_t component) const {
  switch (component) {
    case 0: case 1: case 6: case 7: case 21: return true;
    case 31: return m_memberRunMode != 20;
    default: return false;
  }
}

void CLanguageDictionary::EnsureComponentMembers(int32_t component) {
  Lock lock(m_lock);
  CComponentElements* table = pSlot(component);
  if (table && bMembersUnskipped(component)) EnsureMemberNames(*table);
}

void CLanguageDictionary::RegisterMemberNames(CComponentElements& table, CMemberDesc& member) {
  CNameList names;
  table.nGetNames(member.record, member.record->flags, names, m_arena);
  for (const SNameEntry& name : names) {
    if (name.column != name.foldedColumn) continue;  // repeats a lower column's name
    CMemberName* entry = pGetMemberName(name.pszOwnName(), name.names);
    if (!entry) continue;
    // Must be read before the member is stored below, since bHasMember would then be true and the
    // flags would be merged into zeros instead of set.
    bool first = !entry->bHasMember() && !(entry->bits & CMemberName::kDeclared);
    entry->members[member.moduleSlot] = &member;
    // A member with several distinct names is reachable from each entry but points back only to
    // the last one registered.
    member.name = entry;
    uint32_t low = member.record->flags & ~kNameOnlyFlags;
    // Slots 5 to 7 drop 0x200 before merging, so an entry they contribute to cannot keep that bit.
    if (member.moduleSlot >= 5 && member.moduleSlot <= 7) low &= ~0x200u;
    CombineFlags(*entry, first, low, member.record->flags2);
    if (member.moduleSlot == kVmModuleSlot && (member.nMemberIndex() == 25 || member.nMemberIndex() == 27))
      entry->bits |= CMemberName::kSpecial;
  }
}

// Keys are exact, unlike the folded element names, so spellings that differ in case get separate
// entries. When the key exists, its entry is returned unchanged and the names passed in are
// ignored; the first caller's names stay.
CMemberName* CLanguageDictionary::pGetMemberName(const char16_t* key, const char16_t* const names[kColumnCount]) {
  uintptr_t found;
  if (!key) key = u"";
  if (m_memberNames.bFind(key, &found, nullptr)) return reinterpret_cast<CMemberName*>(found);
  void* room = m_arena.pAlloc(sizeof(CMemberName));
  const char16_t* keyCopy = m_arena.pszCopy(key);
  if (!room || !keyCopy) return nullptr;
  auto* entry = new (room) CMemberName;
  entry->key = keyCopy;
  for (int32_t c = 0; c < kColumnCount && names; ++c) {
    const char16_t* copy = m_arena.pszCopy(names[c]);
    // A failed copy costs only that column's name, which reads as empty; a failed key copy above
    // gives up the entry.
    entry->names[c] = copy ? copy : u"";
  }
  return m_memberNames.bInsert(keyCopy, reinterpret_cast<uintptr_t>(entry)) ? entry : nullptr;
}

CMemberName* CLanguageDictionary::pDeclareMemberName(const char16_t* const names[kColumnCount], int32_t column,
                                                     uint32_t flags, uint32_t flags2) {
  Lock lock(m_lock);
  CMemberName* entry = pGetMemberName(names[nColumn(column)], names);
  if (!entry) return nullptr;
  // Whether this is the first contribution is decided before kDeclared is set. From then on,
  // members registered under the name can only narrow the declared flags.
  CombineFlags(*entry, !entry->bHasMember() && !(entry->bits & CMemberName::kDeclared), flags & ~kNameOnlyFlags, flags2);
  entry->bits |= CMemberName::kDeclared;
  return entry;
}

CMemberName* CLanguageDictionary::pFindMemberName(const char16_t* name) {
  Lock lock(m_lock);
  uintptr_t found;
  return name && m_memberNames.bFind(name, &found, nullptr) ? reinterpret_cast<CMemberName*>(found) : nullptr;
}

CMemberName* CLanguageDictionary::pFirstMemberName(int32_t moduleSlot) {
  Lock lock(m_lock);
  // The dictionary has a single cursor, so one walk must finish before another starts: calling
  // this restarts any walk in progress.
  m_memberCursor = 0;
  return pNextMemberName(moduleSlot);
}

CMemberName* CLanguageDictionary::pNextMemberName(int32_t moduleSlot) {
  Lock lock(m_lock);
  uintptr_t value;
  while (m_memberNames.bNext(&m_memberCursor, &value)) {
    auto* entry = reinterpret_cast<CMemberName*>(value);
    // Slot 0 accepts every entry; a slot out of range matches none, so the walk runs to the end
    // and gives null.
    if (moduleSlot == 0 || (moduleSlot > 0 && moduleSlot < kModuleSlotCount && entry->members[moduleSlot])) return entry;
  }
  return nullptr;
}

const char16_t* CLanguageDictionary::pszComponentMemberName(int32_t component, int32_t member, int32_t column) {
  Lock lock(m_lock);
  CComponentElements* table = pSlot(component);
  if (!table) return u"";
  // Names may not have been registered when the members were built, and without them found->name
  // would still be null.
  EnsureMemberNames(*table);
  CMemberDesc* found = member >= 0 && size_t(member) < table->members.size() ? table->members[size_t(member)] : nullptr;
  return found && found->name ? found->name->names[nColumn(column)] : u"";
}

const char16_t* CLanguageDictionary::pszModuleMemberName(int32_t moduleSlot, int32_t member, int32_t column) {
  Lock lock(m_lock);
  CComponentElements* table = moduleSlot > 0 && moduleSlot < kModuleSlotCount ? m_moduleSlots[moduleSlot] : nullptr;
  return table ? pszComponentMemberName(table->nComponent, member, column) : u"";
}

const char16_t* CLanguageDictionary::pszMemberName(const SElementRecord* record, int32_t column) {
  if (!record) return u"";
  // The word packs the component above the member index: 0x00060019 means member 25 of component
  // 6.
  return pszComponentMemberName(int32_t(record->word28 >> 16), int32_t(record->word28 & 0xFFFF), column);
}

bool CLanguageDictionary::bAnyModuleMember(int32_t moduleSlot, IMemberTest& test) {
  Lock lock(m_lock);
  CComponentElements* table = moduleSlot > 0 && moduleSlot < kModuleSlotCount ? m_moduleSlots[moduleSlot] : nullptr;
  if (!table) return false;
  // The test runs with the lock held and stops at the first member it accepts; gaps in the index
  // are skipped.
  for (CMemberDesc* member : table->members)
    if (member && test.bTest(*member)) return true;
  return false;
}

CMemberDesc* CLanguageDictionary::pVmProperty(const char16_t* name, CXError* error) {
  Lock lock(m_lock);
  // Registers the names first, as the lookup below finds only registered ones.
  if (CComponentElements* vm = m_moduleSlots[kVmModuleSlot]) EnsureMemberNames(*vm);
  CMemberName* entry = pFindMemberName(name);
  CMemberDesc* member = entry ? entry->members[kVmModuleSlot] : nullptr;
  // Also reached when the name exists but belongs only to other module slots. The error object is
  // optional; the null result alone tells the caller.
  if (!member && error) error->SetError(VmModuleInfo(), kErrUnknownVmProperty, name ? name : u"");
  return member;
}
