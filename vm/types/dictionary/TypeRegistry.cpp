// The type registry of the dictionary: types found or created by
// descriptor, registered from the components' type records, and known by
// their names and description names in every column.
#include <algorithm>
#include <cstring>
#include <new>

#include "common/text/TextCompare.h"
#include "common/text/TextService.h"
#include "common/text/Utf8.h"
#include "vm/types/dictionary/LanguageDictionary.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// The type's form, from its first name: 0 plain, 1 described (some types
// of the virtual machine and of component 7), 2 and 3 generic forms with
// one or two parameters.
int32_t nTypeForm(std::u16string_view firstName, int32_t component, int32_t typeIndex) {
  if (!firstName.empty() && firstName[0] == u'1') return 2;
  if (!firstName.empty() && firstName[0] == u'2') return 3;
  bool described = (component == 0 && (typeIndex == 3 || typeIndex == 5 || typeIndex == 7 || typeIndex == 8)) ||
                   (component == 7 && typeIndex == 0);
  return described ? 1 : 0;
}

// "name,plural,extra"
struct SNameParts {
  std::u16string name, plural, extra;
};
SNameParts SplitNameParts(std::u16string_view text) {
  SNameParts parts;
  size_t comma = text.find(u',');
  parts.name = text.substr(0, comma);
  if (comma == text.npos) return parts;
  text.remove_prefix(comma + 1);
  comma = text.find(u',');
  parts.plural = text.substr(0, comma);
  if (comma != text.npos) parts.extra = text.substr(comma + 1);
  return parts;
}

std::string PlainUtf8(const std::u16string& name) {
  std::u16string plain(name.size() + 1, u'\0');
  int32_t n = name.empty() ? 0 : nMapText(kTextIgnoreAccents, plain.data(), int32_t(plain.size()), name.c_str(), int32_t(name.size()));
  plain.resize(size_t(n));
  return Utf16ToUtf8(plain);
}

}  // namespace

CTypeEntry* CLanguageDictionary::pFindOrCreateTypeEntry(std::u16string_view descriptor) {
  STypeDescriptor parsed = ParseTypeDescriptor(descriptor);
  uintptr_t found;
  if (m_typeKeys.bFind(parsed.key.c_str(), &found)) return reinterpret_cast<CTypeEntry*>(found);
  void* room = m_arena.pAlloc(sizeof(CTypeEntry));
  auto* type = new (std::nothrow) CComponentType;
  if (!room || !type) {
    delete type;
    return nullptr;
  }
  type->descriptor = descriptor;
  type->key = parsed.key;
  type->component = parsed.component;
  type->typeIndex = parsed.typeIndex;
  auto* entry = new (room) CTypeEntry;
  entry->valueType.SetCode(kVtNamedType);
  entry->valueType.SetDescription(type);
  type->Release();  // the entry holds the one reference
  m_types.push_back(entry);
  m_typeKeys.bInsert(parsed.key.c_str(), reinterpret_cast<uintptr_t>(entry), m_arena);
  return entry;
}

const CValueType* CLanguageDictionary::pFindOrCreateType(const char16_t* descriptor) {
  Lock lock(m_lock);
  CTypeEntry* entry = pFindOrCreateTypeEntry(descriptor ? descriptor : u"");
  return entry ? &entry->valueType : nullptr;
}

const CValueType* CLanguageDictionary::pFindTypeByName(const char16_t* name, const char16_t** storedName) {
  Lock lock(m_lock);
  uintptr_t found;
  if (!name || !m_typeNames.bFind(name, &found)) return nullptr;
  auto* entry = reinterpret_cast<CTypeEntry*>(found);
  if (storedName) *storedName = entry->pDescription()->name.c_str();
  return &entry->valueType;
}

bool CLanguageDictionary::bFindTypeById(int32_t component, int32_t typeIndex, CValueType& out) {
  Lock lock(m_lock);
  uintptr_t found;
  if (!m_typeKeys.bFind(TypeKey(component, typeIndex).c_str(), &found)) return false;
  out.Assign(reinterpret_cast<CTypeEntry*>(found)->valueType);
  return true;
}

bool CLanguageDictionary::bResolveValueType(int32_t component, uint32_t word, CValueType& out) {
  out.Release();
  out.SetCode(uint16_t(word));
  uint8_t low = uint8_t(word);
  if ((low != kVtNamedType && low != kVtHiddenReference) || word < 0x10000) return true;
  Lock lock(m_lock);
  CComponentElements* owner = pSlot(component);
  uint32_t position = (word >> 16) - 1;
  if (!owner || position >= uint32_t(std::max(owner->nDescriptorCount, 0))) return false;
  CValueType& cached = owner->descriptorCache[position];
  if (!cached.pObject()) {
    const char* text = reinterpret_cast<const char*>(owner->pDescriptors[position]);
    CTypeEntry* entry = pFindOrCreateTypeEntry(WidenNarrow(text, owner->nCodePage));
    if (!entry) return false;
    cached.Assign(entry->valueType);
  }
  out.SetCode(low);
  out.SetDescription(cached.pNamedType());
  return true;
}

CTypeEntry* CLanguageDictionary::pRegisterTypeRecord(const STypeRecord& record, CComponentElements& owner,
                                                     bool withNames) {
  Lock lock(m_lock);
  std::u16string text = WidenNarrow(reinterpret_cast<const char*>(record.descriptor), owner.nCodePage);
  STypeDescriptor parsed = ParseTypeDescriptor(text);
  // A descriptor without its component's number and a type index names no
  // type of this component.
  if (parsed.component != owner.nComponent || parsed.typeIndex < 0) return nullptr;
  CNameList names;
  if (withNames && owner.nGetNames(&record, record.flags, names, m_arena) == 0) return nullptr;
  if (size_t alias = text.find(u'>'); alias != text.npos) {
    // An alias makes its key find another component's type; it has no
    // entry of its own.
    CTypeEntry* target = pFindOrCreateTypeEntry(std::u16string_view(text).substr(alias + 1));
    if (!target) return nullptr;
    m_typeKeys.bInsert(ParseTypeDescriptor(std::u16string_view(text).substr(0, alias)).key.c_str(),
                       reinterpret_cast<uintptr_t>(target), m_arena);
    owner.nGetNames(&record, record.flags, names, m_arena);
    RegisterTypeNames(names, parsed.component, parsed.typeIndex, nullptr, target);
    return nullptr;
  }
  CTypeEntry* entry = pFindOrCreateTypeEntry(text);
  if (!entry) return nullptr;
  CComponentType& type = *entry->pDescription();
  type.record = &record;
  type.flags = record.flags;
  type.flags2 = record.flags2;
  if (!m_allElements) {
    if (record.flags2 & 0x4) type.flags |= 0x80000000;
    if (record.flags2 & 0x8) type.flags2 |= 1;
    if (record.flags2 & 0x10) type.flags |= 0x2000000;
  }
  if (withNames && type.name.empty()) RegisterTypeNames(names, type.component, type.typeIndex, &type, entry);
  if (parsed.typeIndex >= 0 && size_t(parsed.typeIndex) < owner.typeSlots.size()) owner.typeSlots[size_t(parsed.typeIndex)] = &type;
  if (!(record.flags & kTypeNoMembers)) {
    uint32_t word128;
    std::memcpy(&word128, record.optionalBlock + 8, sizeof word128);
    if (owner.nProtocol > 7 && word128) {
      std::memcpy(type.optionalBlock, record.optionalBlock, sizeof type.optionalBlock);
      type.hasOptionalBlock = true;
    }
    if (owner.nProtocol > 8) type.optional136 = uint32_t(record.release);
    if (owner.nProtocol > 12) type.optional140 = record.optional140;
    if (withNames) BuildComponentTypeMembers(type, owner);
  }
  return entry;
}

void CLanguageDictionary::CompleteTypeNames(CComponentType& type) {
  CComponentElements* owner = pSlot(type.component);
  uintptr_t found;
  if (!type.record || !type.name.empty() || !owner || !m_typeKeys.bFind(type.key.c_str(), &found)) return;
  CNameList names;
  owner->nGetNames(type.record, type.record->flags, names, m_arena);
  RegisterTypeNames(names, type.component, type.typeIndex, &type, reinterpret_cast<CTypeEntry*>(found));
}

void CLanguageDictionary::RegisterTypeNames(const CNameList& names, int32_t component, int32_t typeIndex,
                                            CComponentType* fill, CTypeEntry* target) {
  if (names.empty()) return;
  int32_t form = nTypeForm(names[0].pszOwnName(), component, typeIndex);
  auto baseOf = [form](std::u16string name) { return form >= 2 ? name.substr(std::min<size_t>(2, name.size())) : name; };
  std::u16string first[kColumnCount], second[kColumnCount], third[kColumnCount], plain[kColumnCount],
      extra[kColumnCount];
  int32_t previous = -1;
  for (const SNameEntry& entry : names) {
    bool every = entry.column == kColumnEvery;
    if (!every && entry.column <= previous) continue;
    SNameParts parts = SplitNameParts(entry.pszOwnName());
    std::u16string base = baseOf(parts.name);
    for (int32_t c = previous + 1; c < kColumnCount; ++c) {
      int32_t described = every ? kColumnEvery : c;
      if (form == 0) {
        first[c] = parts.name;
        second[c] = parts.plural.empty() ? parts.name : parts.plural;
        third[c].clear();
        plain[c] = parts.name;
      } else {
        first[c] = TypeDescriptionName(described, base, 1);
        second[c] = parts.plural.empty() ? first[c] : TypeDescriptionName(described, base, 2);
        third[c] = base;
        plain[c] = form == 1 ? base : TypeDescriptionName(described, base, 0);
      }
      extra[c] = parts.extra;
    }
    previous = every ? kColumnCount - 1 : entry.column;
  }
  if (form == 3) {
    // A two-parameter generic form links the type of its base name to it.
    uintptr_t found;
    std::u16string base = baseOf(SplitNameParts(names[0].pszOwnName()).name);
    if (m_typeNames.bFind(base.c_str(), &found))
      reinterpret_cast<CTypeEntry*>(found)->pDescription()->genericForm2 = target->pDescription();
    return;
  }
  auto insert = [&](const std::u16string& name) {
    uintptr_t found;
    if (!name.empty() && !m_typeNames.bFind(name.c_str(), &found))
      m_typeNames.bInsert(name.c_str(), reinterpret_cast<uintptr_t>(target), m_arena);
  };
  for (int32_t c = 0; c < kColumnCount; ++c) {
    insert(third[c]);
    insert(first[c]);
    insert(second[c]);
  }
  if (!fill) return;
  if (fill->name.empty()) fill->name = SplitNameParts(names[0].pszOwnName()).name;
  for (int32_t c = 0; c < kColumnCount; ++c) {
    fill->firstName[c] = first[c];
    fill->secondName[c] = second[c];
    fill->extraName[c] = extra[c];
    fill->plainName[c] = PlainUtf8(plain[c]);
  }
  if (form >= 1) fill->hasDescriptionNames = true;
}

const char16_t* CLanguageDictionary::pszTypeName(int32_t component, int32_t typeIndex, int32_t column) {
  Lock lock(m_lock);
  CComponentElements* owner = pSlot(component);
  if (!owner || typeIndex < 0 || size_t(typeIndex) >= owner->typeSlots.size() || !owner->typeSlots[size_t(typeIndex)])
    return u"";
  return owner->typeSlots[size_t(typeIndex)]->firstName[nColumn(column)].c_str();
}

const char16_t* CLanguageDictionary::pszTypeMemberName(int32_t component, int32_t typeIndex, int32_t member,
                                                       int32_t column) {
  Lock lock(m_lock);
  CComponentElements* owner = pSlot(component);
  if (!owner || typeIndex < 0 || size_t(typeIndex) >= owner->typeSlots.size() || !owner->typeSlots[size_t(typeIndex)])
    return u"";
  const auto& table = owner->typeSlots[size_t(typeIndex)]->propertyTable[nColumn(column)];
  return member >= 0 && size_t(member) < table.size() && table[size_t(member)] ? table[size_t(member)]->name.c_str() : u"";
}

void CLanguageDictionary::EnsureComponentTypeMembers(CComponentType& type) {
  Lock lock(m_lock);
  CComponentElements* owner = pSlot(type.component);
  uintptr_t found;
  if (!type.record || type.membersBuilt || !owner || !m_typeKeys.bFind(TypeKey(type.component, type.typeIndex).c_str(), &found))
    return;
  CompleteTypeNames(type);
  BuildComponentTypeMembers(type, *owner);
}

const char16_t* CLanguageDictionary::pszComponentTypeName(CComponentType& type, int32_t column) {
  Lock lock(m_lock);
  EnsureComponentTypeMembers(type);
  return type.firstName[nColumn(column)].c_str();
}
