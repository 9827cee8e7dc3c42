#include "vm/builtins/propertynodes/PropertyFamilies.h"

#include <atomic>

namespace {

constexpr int32_t kFamilyCount = 8;
std::atomic<const SPropertyTable*> g_tables[kFamilyCount];

const SPropertyTable* pTableOf(int32_t nFamily) noexcept {
  return nFamily >= 0 && nFamily < kFamilyCount ? g_tables[nFamily].load() : nullptr;
}

}  // namespace

void InstallPropertyTable(int32_t nFamily, const SPropertyTable* pTable) noexcept {
  if (nFamily >= 0 && nFamily < kFamilyCount) g_tables[nFamily].store(pTable);
}

const SNodePropertyDescriptor* pPropertyDescriptor(int32_t nFamily, int32_t nId) noexcept {
  const SPropertyTable* pTable = pTableOf(nFamily);
  if (!pTable || !pTable->descriptors || nId < 0 || nId > pTable->highest) return nullptr;
  return &pTable->descriptors[nId];
}

int32_t nHighestProperty(int32_t nFamily) noexcept {
  const SPropertyTable* pTable = pTableOf(nFamily);
  return pTable && pTable->descriptors ? pTable->highest : kNoProperty;
}

bool bAvailableFor(int32_t nFamily, int32_t nId, uint32_t nObjectType) noexcept {
  const SPropertyTable* pTable = pTableOf(nFamily);
  if (!pTable || !pTable->availability || nId < 0 || nId > pTable->highest || nObjectType >= pTable->rowLength)
    return false;
  const uint8_t nBits = pTable->availability[size_t(nId) * pTable->rowLength + nObjectType];
  return (nBits & (kAvailableRead | kAvailableWrite)) != 0;
}

int32_t nDefaultProperty(int32_t nFamily) noexcept {
  switch (nFamily) {
    case kFamilyGate:
    case kFamilyFive:
      return 1;
    case kFamilyOwnProperty:
    case kFamilyDatabase:
      return 0;
    default:
      return kNoProperty;
  }
}

uint16_t nDeclaredTextCode(int32_t nFamily, int32_t nId) noexcept {
  const SNodePropertyDescriptor* pDescriptor = pPropertyDescriptor(nFamily, nId);
  switch (pDescriptor ? nDeclaredType(*pDescriptor) : 0) {
    case 121: case 126: case 130: return 16;
    case 122: case 127: case 131: return 110;
    default: return 0;
  }
}

int32_t nObjectItselfProperty(int32_t nFamily) noexcept {
  switch (nFamily) {
    case kFamilyGate:
      return 254;
    case kFamilyOwnProperty:
      return 93;
    default:
      return kNoProperty;
  }
}
