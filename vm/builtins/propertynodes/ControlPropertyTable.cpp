/*
 * Copies the property records and availability rows that a control library publishes through its
 * info function into static storage, then installs them as the gate family's property table. The
 * install happens once, under a lock; a failed attempt leaves the flag unset, so a later call
 * tries again. The second entry point looks the info function up through the running machine's
 * dictionary and passes it on.
 */
#include "vm/builtins/propertynodes/ControlPropertyTable.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "vm/builtins/propertynodes/PropertyFamilies.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/types/dictionary/ComponentElements.h"
#include "vm/types/dictionary/LanguageDictionary.h"

namespace {

// The library's published queries, and the layout of one property record.
constexpr uint32_t kQueryAvailability = 13, kQueryRowLength = 14, kQueryProperties = 35, kQueryPropertyCount = 36;
constexpr size_t kRecordSize = 32, kValueTypeOffset = 24, kElementIdOffset = 28;
// More than any library publishes: a larger count is a damaged answer.
constexpr uintptr_t kMostProperties = 4096, kMostTypes = 1024;
constexpr int32_t kControlsComponentNumber = 1;

// The table holds raw pointers into the two vectors, so neither may be resized or freed once
// bInstalled is set.
struct SInstalledTable {
  std::mutex lock;
  bool bInstalled = false;
  std::vector<SNodePropertyDescriptor> descriptors;
  std::vector<uint8_t> availability;
  SPropertyTable table;
};

SInstalledTable& Installed() noexcept {
  static SInstalledTable installed;
  return installed;
}

// Copied bytewise because nothing guarantees that a record is aligned for a 32-bit read.
uint32_t nWordAt(const uint8_t* pRecord, size_t nOffset) noexcept {
  uint32_t nWord = 0;
  std::memcpy(&nWord, pRecord + nOffset, sizeof nWord);
  return nWord;
}

}  // namespace

bool bInstallControlPropertyTable(InfoComposanteFn info) noexcept {
  SInstalledTable& installed = Installed();
  std::lock_guard<std::mutex> guard(installed.lock);
  if (installed.bInstalled) return true;
  if (!info) return false;
  const auto* pRecords = reinterpret_cast<const uint8_t*>(info(kQueryProperties, 0));
  const uintptr_t nCount = info(kQueryPropertyCount, 0);
  const auto* pRows = reinterpret_cast<const uint8_t*>(info(kQueryAvailability, 0));
  const uintptr_t nRowLength = pRows ? info(kQueryRowLength, 0) : 0;
  // A row length of 0 is accepted: the table is then installed without availability data.
  if (!pRecords || nCount == 0 || nCount > kMostProperties || nRowLength > kMostTypes) return false;
  try {
    installed.descriptors.resize(nCount);
    for (uintptr_t i = 0; i < nCount; ++i) {
      const uint8_t* pRecord = pRecords + i * kRecordSize;
      installed.descriptors[i].declaredType = uint16_t(nWordAt(pRecord, kValueTypeOffset));
      // The low 16 bits are kept as a signed number, so a word of 0xffff becomes -1.
      installed.descriptors[i].componentId = int16_t(nWordAt(pRecord, kElementIdOffset) & 0xffff);
    }
    installed.availability.assign(pRows, pRows + nCount * nRowLength);
  } catch (...) {
    // No memory for the copies: nothing is installed.
    installed.descriptors.clear();
    return false;
  }
  // Ids run from 0, so 300 records give a highest id of 299.
  installed.table.highest = int32_t(nCount - 1);
  installed.table.descriptors = installed.descriptors.data();
  installed.table.availability = nRowLength ? installed.availability.data() : nullptr;
  installed.table.rowLength = uint32_t(nRowLength);
  InstallPropertyTable(kFamilyGate, &installed.table);
  installed.bInstalled = true;
  return true;
}

// A missing machine, dictionary or component passes null on, which answers false unless the table
// is already installed.
bool bEnsureControlPropertyTable() noexcept {
  CVM* pVm = CVM::pGet();
  CLanguageDictionary* pDictionary = pVm ? pVm->pDictionary() : nullptr;
  CComponentElements* pControls = pDictionary ? pDictionary->pComponentElements(kControlsComponentNumber) : nullptr;
  return bInstallControlPropertyTable(pControls ? pControls->pInfo() : nullptr);
}
