// Member entries of component types, per language column, from the two
// member lists of their type records.
#include <algorithm>
#include <type_traits>

#include "vm/types/dictionary/LanguageDictionary.h"

namespace {

constexpr uint8_t kAccessible = 2, kInaccessible = 8;

// Component 60 marks some properties of its first three types.
bool bComponent60Marked(int32_t typeIndex, int32_t position) {
  // Positions count the records from 0, hidden ones included.
  switch (typeIndex) {
    case 0: return position == 1 || position == 2;
    case 1: return position >= 1 && position <= 3;
    case 2: return position == 4;
    default: return false;
  }
}

void FillProperty(CComponentPropertyEntry& entry, const SPropertyMemberRecord& record) {
  uint16_t code = entry.valueType.nCode();
  // For these two types the record's bits decide on access and the getter and setter addresses are
  // not looked at. The entry's valueType must therefore be assigned before this call.
  bool objectTyped = code == kVtNamedType || code == kVtHiddenReference;
  bool readable = objectTyped ? (record.bits & kPropertyReadable) : record.getter != 0;
  bool writable = objectTyped ? (record.bits & kPropertyWritable) : record.setter != 0;
  entry.getterLevel = readable ? kAccessible : kInaccessible;
  entry.setterLevel = writable ? kAccessible : kInaccessible;
  // The lower level is the better access, so the byte is 2 when the property can be read or
  // written and 8 only when it can be neither.
  entry.flagsByte = std::min(entry.getterLevel, entry.setterLevel);
  entry.readWrite = uint8_t((readable ? 1 : 0) | (writable ? 2 : 0));
}

void FillOperation(CComponentOperationEntry& entry, const SOperationMemberRecord& record) {
  // Bit 0 moves to 0x40 while 0x2 and 0x4 stay where they are: bits 0x3 gives 0x42.
  entry.flagsByte = uint8_t((record.bits & 0x1) << 6 | (record.bits & 0x6));
  entry.operationKind = record.kind;
}

}  // namespace

// Serves both member lists. The column tables must already hold count slots, because they are
// written by record position.
template <class Record, class Entry>
void CLanguageDictionary::BuildMemberList(CComponentType& type, CComponentElements& owner, const Record* records,
                                          uint32_t count) {
  constexpr bool kProperties = std::is_same_v<Entry, CComponentPropertyEntry>;
  for (uint32_t i = 0; i < count; ++i) {
    const Record& record = records[i];
    // A skipped record leaves null in its slot of the column tables, so the positions of later
    // members do not shift.
    if ((record.flags & kElementHidden) && !m_allElements) continue;
    CNameList names;
    bool named = owner.nGetNames(&record, record.flags, names, m_arena) > 0;
    // A record without names still gets one entry with an empty name. As a column 0 entry it fills
    // its slot in all three tables, but it is not declared as a member name.
    if (!named) names.push_back({0, 0, 0, {u"", u"", u""}});
    CValueType valueType;
    bResolveValueType(owner.nComponent, record.valueType, valueType);
    uint32_t flags = record.flags, flags2 = record.flags2;
    if (!m_allElements) {
      if (record.flags2 & 0x4) flags |= 0x80000000;
      if (record.flags2 & 0x10) flags |= 0x2000000;
      if (record.flags2 & 0x8) flags2 |= 1;
    }
    if (kProperties && owner.nComponent == 60 && bComponent60Marked(type.typeIndex, int32_t(i))) flags |= 0x20;
    // The entry that serves each column of this record, for later names that only repeat a lower
    // column.
    Entry* made[kColumnCount] = {};
    int32_t previous = -1;
    for (const SNameEntry& name : names) {
      bool every = name.column == kColumnEvery;
      Entry* entry;
      if (name.column == name.foldedColumn) {
        auto owned = std::make_unique<Entry>();
        entry = owned.get();
        entry->owner = &type;
        entry->kind = kProperties ? 8 : 11;
        entry->name = name.pszOwnName();
        CFoldedName folded(entry->name.c_str());
        entry->lookupName.assign(folded.psz(), size_t(folded.nLength()));
        entry->valueType.Assign(valueType);
        entry->position = int32_t(i);
        entry->memberNumber = record.memberNumber;
        entry->columnBits = every ? 0 : 1u << name.column;
        entry->flags = flags;
        entry->flags2 = flags2;
        if constexpr (kProperties) {
          FillProperty(*entry, record);
          // The first property marked as default wins; later ones are ignored.
          if ((record.bits & kPropertyDefault) && !type.defaultMember) type.defaultMember = entry;
          // Moving the owner does not move the entry itself, so the plain pointers in made,
          // defaultMember and the tables stay valid.
          type.properties.push_back(std::move(owned));
        } else {
          FillOperation(*entry, record);
          type.namedItems.push_back(std::move(owned));
        }
        if (!every && named) pDeclareMemberName(name.names, name.column, flags, flags2);
        if (!every) made[name.column] = entry;
      } else {
        // The name only repeats that of a lower column: that entry serves
        // this column too.
        entry = name.foldedColumn < kColumnCount ? made[name.foldedColumn] : nullptr;
        // Happens when the lower column has no entry, for instance because its name was left out
        // of the list.
        if (!entry) continue;
        if (!every) {
          // With "Total" and "TOTAL" the second name creates nothing: the entry of column 0 goes
          // from columnBits 1 to 3.
          entry->columnBits |= 1u << name.column;
          made[name.column] = entry;
        }
      }
      // Table slots are given out in ascending column order. Column 0 fills all three, then column
      // 1 replaces columns 1 and 2. A name for every column takes no slot.
      if (every || previous >= name.column || previous >= 2) continue;
      for (int32_t c = previous + 1; c < kColumnCount; ++c) {
        if constexpr (kProperties) type.propertyTable[c][i] = entry;
        else type.operationTable[c][i] = entry;
      }
      previous = name.column;
    }
    // Each entry took the type through Assign and releases its own in its destructor; this
    // releases the local one.
    valueType.Release();
  }
}

void CLanguageDictionary::BuildComponentTypeMembers(CComponentType& type, CComponentElements& owner) {
  if (type.membersBuilt || !type.record) return;
  // Set before the work, so a call for the same type while its lists are being built returns at
  // once. A type without a record is not marked and can still be built once it has one.
  type.membersBuilt = true;
  const STypeRecord& record = *type.record;
  const auto* properties = reinterpret_cast<const SPropertyMemberRecord*>(record.properties);
  const auto* operations = reinterpret_cast<const SOperationMemberRecord*>(record.operations);
  // A count is used only when its list address is not 0.
  uint32_t propertyCount = properties ? record.propertyCount : 0;
  uint32_t operationCount = operations ? record.operationCount : 0;
  for (int32_t c = 0; c < kColumnCount; ++c) {
    // Sizing comes first, since BuildMemberList stores by index and does not grow the tables.
    type.propertyTable[c].assign(propertyCount, nullptr);
    type.operationTable[c].assign(operationCount, nullptr);
  }
  BuildMemberList<SPropertyMemberRecord, CComponentPropertyEntry>(type, owner, properties, propertyCount);
  BuildMemberList<SOperationMemberRecord, CComponentOperationEntry>(type, owner, operations, operationCount);
}
