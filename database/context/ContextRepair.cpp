// The automatic repair of a failed call: an open file whose index turns
// out damaged is reindexed, when it holds few enough records, and the call
// runs again.
#include <algorithm>

#include "common/errors/CXError.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/FileDataSource.h"
#include "database/localfile/PhysicalFile.h"

namespace {

// The published errors of a damaged index or free chain.
constexpr uint32_t kIndexFaults[] = {70012, 70046, 70052, 70302, 70303, 70314};
constexpr uint32_t kAutomaticReindexOptions = 24;
constexpr uint32_t kAutomaticReindexFill = 80;

}  // namespace

int32_t CDatabaseContext::TryAutomaticRepair(CaptureFlags flags, uint32_t published) noexcept {
  if ((flags & kCallNoAutoHandling) || !(flags & kCallAutoHandling)) return 0;
  const bool indexFault =
      std::find(std::begin(kIndexFaults), std::end(kIndexFaults), published) != std::end(kIndexFaults);
  if (!(flags & kCallRepairSource) && m_autoReindexLimit > 0 && indexFault) return AutomaticReindex();
  return 0;
}

int32_t CDatabaseContext::AutomaticReindex() noexcept {
  try {
    const char16_t* name = nullptr;
    if (!m_lastError.bGetInfoItem(EIT_LOGICALTABLENAME, &name) || !name || !*name) return 0;
    auto* source = dynamic_cast<CFileDataSource*>(m_core.pFindOpenDataSource(name));
    if (!source || source == m_pRepairedSource) return 0;
    CPhysicalFile* file = source->pGetPhysicalFile();
    if (!file || !file->bIsRecordCountWithin(m_autoReindexLimit)) return 0;
    source->Reindex(kAutomaticReindexOptions, nullptr, kAutomaticReindexFill);
    m_pRepairedSource = source;
    m_lastError.nLevel = kErrorLevelClearFrame;
    return 1;
  } catch (...) {
    return 0;
  }
}
