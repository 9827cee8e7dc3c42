// The key statistics of a local file: computed per key from its tree and
// stamped with the data file's write counter, and the estimates of a key
// range read back from them.
#include <algorithm>
#include <cstring>

#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/KeyImages.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/records/KeyValues.h"

int32_t CLocalFile::nKeyOf(const CItemDescription& item) const noexcept {
  if (!m_keys) return -1;
  for (uint32_t k = 0; k < m_keys->nKeyCount(); ++k) {
    if (&m_keys->Item(k) == &item) return int32_t(k);
  }
  return -1;
}

void CLocalFile::ComputeStatistics(const CItemDescription* keyItem, int32_t samples) {
  CFileLock lock(*this);
  RequireWritable();
  const CWriteTurn turn(*m_dataFile);
  if (!m_keys->bHasKeys()) return;
  const int32_t only = keyItem ? nKeyOf(*keyItem) : -1;
  if (keyItem && only < 0) RaiseNotAKey(keyItem->Name());
  const int64_t active = m_dataFile->Counters().active;
  m_dataFile->RereadCounters();
  const uint32_t stamp = m_dataFile->Counters().writeCounter;
  CIndexFile& index = m_keys->IndexFile();
  index.BeginAccess(kAccessModeModify, 0);
  try {
    for (uint32_t k = 0; k < m_keys->nKeyCount(); ++k) {
      if (only >= 0 && k != uint32_t(only)) continue;
      CIndexTree& tree = m_keys->Tree(k);
      tree.ReadHeader();
      const uint32_t sample =
          samples >= 1 ? uint32_t(samples) : CIndexTree::nStatisticsSampleCount(active, tree.nKeyLength());
      tree.WriteStatistics(sample, stamp);
      index.MarkChanged();
    }
  } catch (...) {
    index.EndModification();
    throw;
  }
  index.EndModification();
}

std::vector<uint8_t> CLocalFile::StatisticsBound(uint32_t key, const uint8_t* value, uint32_t length,
                                                 bool next) const {
  std::vector<uint8_t> bound;
  bound.resize(const_cast<CLocalFile*>(this)->BuildSearchKey(m_keys->Item(key), value, int32_t(length), bound));
  if (next) bIncrementKey(bound.data(), uint32_t(bound.size()));
  return bound;
}

bool CLocalFile::bCountKeyEntries(const CItemDescription& item, int64_t* entries, int64_t* duplicates,
                                  int64_t* inRange, const uint8_t* lower, uint32_t lowerLength, const uint8_t* upper,
                                  uint32_t upperLength, bool lowerNext, bool upperNext) {
  CFileLock lock(*this);
  RequireOpen();
  const int32_t key = nKeyOf(item);
  if (key < 0) return false;
  const std::vector<uint8_t> low = lower ? StatisticsBound(uint32_t(key), lower, lowerLength, lowerNext)
                                         : std::vector<uint8_t>();
  const std::vector<uint8_t> high = upper ? StatisticsBound(uint32_t(key), upper, upperLength, upperNext)
                                          : std::vector<uint8_t>();
  if (lower && upper) {
    const size_t shorter = std::min(low.size(), high.size());
    if (shorter && std::memcmp(low.data(), high.data(), shorter) > 0) return false;
  }
  int64_t count = 0, repeats = 0, estimate = 0;
  {
    CIndexReading reading(m_keys->IndexFile());
    if (!m_keys->Tree(uint32_t(key)).bEstimate(&count, &repeats, &estimate, lower ? low.data() : nullptr,
                                               uint32_t(low.size()), upper ? high.data() : nullptr,
                                               uint32_t(high.size()))) {
      return false;
    }
  }
  const int64_t active = m_dataFile->Counters().active;
  if (entries) *entries = std::min(count, active);
  if (duplicates) *duplicates = std::min(repeats, active);
  if (inRange) *inRange = std::min(estimate, active);
  return true;
}

bool CLocalFile::bHasStatistics(const CItemDescription& item) {
  CFileLock lock(*this);
  RequireOpen();
  const int32_t key = nKeyOf(item);
  if (key < 0) return false;
  CIndexReading reading(m_keys->IndexFile());
  return m_keys->Tree(uint32_t(key)).bHasStatistics();
}

uint32_t CLocalFile::nGetStatisticsStamp(const CItemDescription& item, uint32_t* writeCounter) {
  CFileLock lock(*this);
  RequireOpen();
  if (writeCounter) *writeCounter = 0;
  const int32_t key = nKeyOf(item);
  if (key < 0) return 0;
  CIndexReading reading(m_keys->IndexFile());
  uint32_t counter = 0;
  const uint32_t stamp = m_keys->Tree(uint32_t(key)).nReadStatisticsStamp(&counter);
  if (writeCounter) *writeCounter = counter;
  return stamp;
}
