#include "vm/builtins/propertynodes/PropertyFamilies.h"

#include <atomic>

namespace {

constexpr int32_t kFamilyCount = 8;
std::atomic<const SPropertyTable*> g_tables[kFamilyCount];

}  // namespace

void InstallPropertyTable(int32_t nFamily, const SPropertyTable* pTable) noexcept {
  if (nFamily >= 0 && nFamily < kFamilyCount) g_tables[nFamily].store(pTable);
}

const SNodePropertyDescriptor* pPropertyDescriptor(int32_t nFamily, int32_t nId) noexcept {
  if (nFamily < 0 || nFamily >= kFamilyCount) return nullptr;
  const SPropertyTable* pTable = g_tables[nFamily].load();
  if (!pTable || !pTable->descriptors || nId < 0 || nId > pTable->highest) return nullptr;
  return &pTable->descriptors[nId];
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
