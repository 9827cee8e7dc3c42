#include "database/settings/ItemSettings.h"

#include "database/foundation/CloneMap.h"

bool bIsItemOptionKind(uint32_t kind) noexcept {
  for (uint32_t each : kItemOptionKinds)
    if (each == kind) return true;
  return false;
}

void RegisterItemCopy(CCloneMap& map, const void* source, void* copy) {
  void* known = nullptr;
  if (!map.bFind(source, &known)) map.Add(source, copy);
}

void CItemOptionValue::CopyFrom(CCloneMap& map, const CItemOptionValue& other) {
  RegisterItemCopy(map, &other, this);
  nValue = other.nValue;
}

CItemOptionValue* CItemOptionValue::pDuplicate(CCloneMap& map) const noexcept {
  return pDuplicateItemObject(*this, map);
}

int32_t* CItemOptionValues::pField(uint32_t kind) noexcept {
  switch (kind) {
    case 0: return &kind0.nValue;
    case 5: return &kind5.values[0];
    case 15: return &kind15.values[0];
    case 19: return &kinds19To21.values[0];
    case 20: return &kinds19To21.values[1];
    case 21: return &kinds19To21.values[2];
    default: return nullptr;
  }
}

int32_t CItemOptionValues::nGetOption(uint32_t kind) const noexcept {
  const int32_t* field = const_cast<CItemOptionValues*>(this)->pField(kind);
  return field ? *field : 0;
}

int32_t CItemOptionValues::nSetOption(uint32_t kind, int32_t value) noexcept {
  int32_t* field = pField(kind);
  if (!field) return 0;
  const int32_t previous = *field;
  *field = value;
  return previous;
}

void CItemOptionValues::CopyFrom(CCloneMap& map, const CItemOptionValues& other) {
  RegisterItemCopy(map, &other, this);
  kind0.CopyFrom(map, other.kind0);
  kind5.CopyFrom(map, other.kind5);
  kind15.CopyFrom(map, other.kind15);
  kinds19To21.CopyFrom(map, other.kinds19To21);
}

CItemOptionValues* CItemOptionValues::pDuplicate(CCloneMap& map) const noexcept {
  return pDuplicateItemObject(*this, map);
}

CItemSettings::CItemSettings(const char16_t* itemName) {
  if (itemName) m_name.emplace(itemName);
}

void CItemSettings::CopyFrom(CCloneMap& map, const CItemSettings& other) {
  RegisterItemCopy(map, &other, this);
  try {
    if (other.m_name) m_name = *other.m_name;
    m_options.CopyFrom(map, other.m_options);
  } catch (...) {
    m_name.reset();
    throw;
  }
}

CItemSettings* CItemSettings::pDuplicate(CCloneMap& map) const noexcept {
  return pDuplicateItemObject(*this, map);
}
