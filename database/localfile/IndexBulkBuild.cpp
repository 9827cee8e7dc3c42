// The bulk build of an index tree from keys in ascending order (pages
// filled bottom-up and written once, at the end of the index file) and the
// key statistics: key count, repeats and a sample of key values.
#include <algorithm>
#include <cstring>
#include <ctime>

#include "database/descriptions/ItemDescription.h"
#include "database/localfile/DataFileLayout.h"
#include "database/localfile/DescriptionBlock.h"
#include "database/localfile/IndexFile.h"
#include "database/localfile/IndexTree.h"
#include "database/localfile/LocalFileErrors.h"

namespace {

// Statistics block offsets.
constexpr uint32_t kDataCounterField = 2;
constexpr uint32_t kTimeField = 6;
constexpr uint32_t kKeyCountField = 10;
constexpr uint32_t kRepeatsField = 18;
constexpr uint32_t kSampleCountField = 26;
// This offset and the three after it lie in the tree's header, m_header; the ones above lie in the
// statistics block, whose first two bytes hold its checksum.
constexpr uint32_t kStatisticsPositionField = 16;
constexpr uint32_t kStatisticsSizeField = 24;
constexpr uint32_t kRootField = 28;
constexpr uint32_t kDepthField = 9;
constexpr uint32_t H = CIndexTree::kStatisticsHeaderSize;

uint16_t nLoad16(const uint8_t* bytes) noexcept { return uint16_t(bytes[0] | bytes[1] << 8); }
void Store16(uint8_t* bytes, uint32_t value) noexcept {
  bytes[0] = uint8_t(value);
  bytes[1] = uint8_t(value >> 8);
}

// Distance between sampled keys, rounded up so that the samples never outnumber the slots: 1001
// keys for 100 samples give 11, which takes keys 0, 11 and so on up to 990, 91 in all. Zero
// samples give 0, which turns sampling off.
int64_t llInterval(int64_t keyCount, uint32_t samples) noexcept {
  return samples ? (keyCount + samples - 1) / samples : 0;
}

}  // namespace

CIndexTree::CBulkLoader::~CBulkLoader() {
  for (uint32_t level = 0; level < kMaxDepth; ++level) {
    if (m_current[level]) m_current[level]->Release();
    if (m_previous[level]) m_previous[level]->Release();
  }
}

// Positions are counted in memory from the file's end at the start of the build, since pages are
// placed before they are written. Nothing else may be appended to the file until llEndBulkBuild
// has run.
CKeyPage* CIndexTree::CBulkLoader::pNewPage() {
  auto* page = static_cast<CKeyPage*>(m_tree.pNewPage(m_writePosition));
  m_writePosition += m_tree.nPageBytes();
  return page;
}

void CIndexTree::CBulkLoader::WriteOut(CKeyPage*& page, uint32_t level, bool top) {
  page->SetFlags(top ? (level == 0 ? kPageRootLeaf : kPageRoot) : (level == 0 ? kPageLeaf : kPageInner));
  page->Write();
  page->Release();
  page = nullptr;
}

// A page can be written only when its right neighbour has a position, so a level keeps up to two
// pages in memory: this links the pair and writes the left one. Without a left page there is
// nothing to do.
void CIndexTree::CBulkLoader::CloseLevel(uint32_t level) {
  CKeyPage*& previous = m_previous[level];
  if (!previous) return;
  previous->SetRight(m_current[level]->nPosition());
  m_current[level]->SetLeft(previous->nPosition());
  WriteOut(previous, level, false);
}

// Adds a child's highest key and position to a level above the leaves. A full page first passes
// its own last key and position up, which may recurse until a new top level appears, and then
// waits as the previous page for its right link.
void CIndexTree::CBulkLoader::Push(uint32_t level, const uint8_t* entry, int64_t value) {
  if (level >= kMaxDepth) m_tree.RaiseTreeError(kErrTreeTooDeep);
  if (!m_current[level]) {
    m_current[level] = pNewPage();
    m_levels = std::max(m_levels, level + 1);
  }
  CKeyPage* page = m_current[level];
  if (page->bIsFull()) {
    CloseLevel(level);
    Push(level + 1, page->pEntry(page->nCount() - 1), page->nPosition());
    m_previous[level] = page;
    // Cleared before the new page is requested: if that throws, the old page must stand in one
    // slot only, or the destructor would release it twice.
    m_current[level] = nullptr;
    m_current[level] = pNewPage();
  }
  m_current[level]->AppendEntry(entry, value);
}

void CIndexTree::CBulkLoader::AddToLeaf(const uint8_t* entry, int64_t value, const uint8_t* extra) {
  CKeyPage* leaf = m_current[0];
  // Tested before the entry is added, in whole percent: with room for 50 entries and a limit of
  // 75, 37 entries give 74 and the leaf goes on, 38 give 76 and the next entry opens a new leaf.
  // The limit is at least 50, so an empty leaf never passes and the last entry taken below exists.
  if (leaf->nCount() * 100 / leaf->nCapacity() >= m_fillPercent) {
    CloseLevel(0);
    Push(1, leaf->pEntry(leaf->nCount() - 1), leaf->nPosition());
    m_previous[0] = leaf;
    m_current[0] = nullptr;
    m_current[0] = pNewPage();
  }
  if (extra) m_current[0]->AppendEntryWithExtra(entry, value, extra);
  else m_current[0]->AppendEntry(entry, value);
}

std::unique_ptr<CIndexTree::CBulkLoader> CIndexTree::BeginBulkBuild(CIndexTree& tree, CIndexFile& file,
                                                                    uint16_t keyLength, bool identifierKind,
                                                                    bool descending, uint32_t fill) {
  tree.Create(file, keyLength, identifierKind, descending);
  // The requested fill is mapped to 50 to 100 percent: 0 gives 50, 80 gives 90, and 99 or more
  // gives 100.
  const uint32_t fillPercent = identifierKind ? 100 : 50 + (std::min<uint32_t>(fill, 100) + 1) / 2;
  auto loader = std::make_unique<CBulkLoader>(tree, file.Stream().nGetLength(), fillPercent);
  loader->m_current[0] = loader->pNewPage();
  loader->m_levels = 1;
  return loader;
}

uint32_t CIndexTree::nStatisticsSampleCount(int64_t keyCount, uint32_t keyLength) noexcept {
  // Keys longer than 10 bytes get fewer samples, which holds the block near 10 bytes per key:
  // 10000 keys of 20 bytes give 5000 samples. The upper limit is what the 16-bit count field can
  // hold.
  int64_t samples = keyLength > 10 ? keyCount / keyLength * 10 : keyCount;
  return uint32_t(std::clamp<int64_t>(samples, 100, 65535));
}

// BulkAddKey collects statistics only while the buffer set up here is not empty. The count field
// holds the target during the build, and never more than the announced keys: 30 keys with 100
// samples give a target of 30.
void CIndexTree::InitKeyStatistics(int64_t keyCount, uint32_t samples) {
  const uint32_t size = (samples + 1) * nKeyLength() + H;
  SetHeader32(kStatisticsSizeField, size);
  m_statisticsBuffer.assign(size, 0);
  Store64(m_statisticsBuffer.data() + kKeyCountField, keyCount);
  Store16(m_statisticsBuffer.data() + kSampleCountField, keyCount >= samples ? samples : uint32_t(keyCount));
  m_bulkKeyCounter = 0;
  m_samplesStored = 0;
  m_previousKey.assign(nKeyLength(), 0);
}

void CIndexTree::BulkAddKey(CBulkLoader& loader, const uint8_t* keyValue, int64_t recordNumber,
                            const uint8_t* extra) {
  BuildProbe(keyValue, recordNumber);
  loader.AddToLeaf(m_probe.data(), recordNumber, extra);
  if (m_statisticsBuffer.empty()) return;
  const uint32_t keyLength = nKeyLength();
  uint8_t* block = m_statisticsBuffer.data();
  // The counter test keeps a first key of zero bytes from matching the zeroed m_previousKey. Keys
  // A, A, A, B have two repeats.
  if (m_bulkKeyCounter > 0 && nCompare(keyValue, m_previousKey.data(), keyLength) == 0) {
    Store64(block + kRepeatsField, nLoad64(block + kRepeatsField) + 1);
  }
  std::memcpy(m_previousKey.data(), keyValue, keyLength);
  const uint32_t samples = nLoad16(block + kSampleCountField);
  const int64_t interval = llInterval(nLoad64(block + kKeyCountField), samples);
  // More keys than announced stop the sampling once the slots are full.
  if (interval > 0 && m_bulkKeyCounter % interval == 0 && m_samplesStored < samples) {
    std::memcpy(block + H + size_t(m_samplesStored) * keyLength, keyValue, keyLength);
    ++m_samplesStored;
  }
  ++m_bulkKeyCounter;
}

int64_t CIndexTree::llEndBulkBuild(CBulkLoader& loader, uint32_t dataWriteCounter) {
  SetEndKey(m_probe.data());
  // The end key becomes the last leaf entry, without a record; RebuildStatistics takes it off its
  // count again.
  loader.AddToLeaf(m_probe.data(), kNoRecord);
  // Works from the leaves up: the last page of a level is entered in its parent, linked to its
  // left neighbour and written. The bound is read afresh each time, because Push can fill the top
  // page and add a level.
  for (uint32_t level = 0; level + 1 < loader.m_levels; ++level) {
    CKeyPage*& page = loader.m_current[level];
    loader.Push(level + 1, page->pEntry(page->nCount() - 1), page->nPosition());
    loader.CloseLevel(level);
    loader.WriteOut(page, level, false);
  }
  // A second page on a level always brings a level above it into being, so the top level has a
  // single page, the root.
  const uint32_t top = loader.m_levels - 1;
  loader.CloseLevel(top);
  SetHeader64(kRootField, loader.m_current[top]->nPosition());
  loader.WriteOut(loader.m_current[top], top, true);
  m_header[kDepthField] = uint8_t(loader.m_levels);
  if (!m_statisticsBuffer.empty()) {
    // The count must be final before the checksum is taken, as it decides how many bytes that
    // covers. 150 keys announced for 100 samples have interval 2 and store only 75.
    Store16(m_statisticsBuffer.data() + kSampleCountField, m_samplesStored);
    SetHeader64(kStatisticsPositionField, loader.m_writePosition);
    StoreStatisticsBlock(m_statisticsBuffer, dataWriteCounter);
    loader.m_writePosition += nLoad32(m_header + kStatisticsSizeField);
  }
  m_headerPosition = llAppendFreePages(loader.m_writePosition);
  WriteHeader();
  return m_headerPosition;
}

void CIndexTree::StoreStatisticsBlock(std::vector<uint8_t>& block, uint32_t dataWriteCounter) {
  Store32(block.data() + kDataCounterField, dataWriteCounter);
  Store32(block.data() + kTimeField, uint32_t(std::time(nullptr)));
  // Only the used slots and one more are covered, not the spare room behind them;
  // ReadStatisticsBlock computes the same length. The checksum leaves out its own two bytes and
  // has to be set after the other fields.
  const uint32_t covered = H + (nLoad16(block.data() + kSampleCountField) + 1) * nKeyLength();
  Store16(block.data(), wChecksum16(block.data() + 2, std::min<uint32_t>(covered, uint32_t(block.size())) - 2));
  int64_t position = nLoad64(m_header + kStatisticsPositionField);
  if (position == kNoRecord) {
    position = m_file->Stream().nGetLength();
    SetHeader64(kStatisticsPositionField, position);
  }
  uint32_t written = 0;
  if (!m_file->Stream().bWriteAt(position, block.data(), uint32_t(block.size()), &written) ||
      written != block.size()) {
    RaiseStreamError(m_file->Stream(), m_file->Path());
  }
  m_statisticsCache = block;
}

void CIndexTree::RebuildStatistics(uint32_t samples) {
  ReadHeader();
  const uint32_t keyLength = nKeyLength();
  const uint32_t size = nLoad32(m_header + kStatisticsSizeField);
  // The old block's size is kept when its slots suffice. With 8-byte keys, H + 808 bytes hold 101
  // slots, enough for 100 samples and the closing one; the first test keeps the unsigned
  // subtraction from wrapping.
  const bool fits = size >= H + keyLength && (size - H) / keyLength - 1 >= samples;
  m_statisticsBuffer.assign(fits ? size : (samples + 1) * keyLength + H, 0);
  uint8_t* block = m_statisticsBuffer.data();
  Store16(block + kSampleCountField, samples);
  CHeldPage page(*this, llRootPosition());
  for (uint32_t level = 1; level < nDepth(); ++level) {
    if (page->bIsLeaf() || page->nCount() == 0) RaiseTreeError(kErrDamagedIndexHeader);
    page.MoveTo(page->llGetValue(0));
  }
  int64_t total = 0;
  {
    CHeldPage walk(*this, page->nPosition());
    const int64_t most = llMostPages();
    for (int64_t pages = 1;; ++pages) {
      if (pages > most) RaiseTreeError(kErrDamagedIndexHeader);
      total += walk->nCount();
      if (walk->llRight() == kNoRecord) break;
      walk.MoveTo(walk->llRight());
    }
  }
  const int64_t keyCount = std::max<int64_t>(total - 1, 0);
  Store64(block + kKeyCountField, keyCount);
  if (keyCount == 0 || page->nCount() == 0) return;
  const int64_t interval = llInterval(keyCount, samples);
  int32_t index = 0;
  std::memcpy(block + H, page->pEntry(0), keyLength);
  uint32_t slot = 1;
  int64_t repeats = 0;
  std::vector<uint8_t> previous(page->pEntry(0), page->pEntry(0) + keyLength);
  for (int64_t counter = 1; bStep(page, &index, true); ++counter) {
    const uint8_t* key = page->pEntry(uint32_t(index));
    if (nCompare(key, previous.data(), keyLength) == 0) ++repeats;
    std::memcpy(previous.data(), key, keyLength);
    if (interval > 0 && counter % interval == 0 && slot < samples) std::memcpy(block + H + size_t(slot++) * keyLength, key, keyLength);
  }
  slot = std::min(slot, samples);
  // The closing slot takes the last key of the walk, so the slots span the key range to its end.
  std::memcpy(block + H + size_t(slot) * keyLength, previous.data(), keyLength);
  Store16(block + kSampleCountField, slot);
  Store64(block + kRepeatsField, repeats);
}

void CIndexTree::WriteStatistics(uint32_t samples, uint32_t dataWriteCounter) {
  RebuildStatistics(samples);
  const uint32_t size = nLoad32(m_header + kStatisticsSizeField);
  if (size < m_statisticsBuffer.size()) {
    SetHeader32(kStatisticsSizeField, uint32_t(m_statisticsBuffer.size()));
    SetHeader64(kStatisticsPositionField, kNoRecord);
  }
  StoreStatisticsBlock(m_statisticsBuffer, dataWriteCounter);
  m_statisticsBuffer.clear();
  WriteHeader();
}

void CIndexTree::ReadStatisticsBlock() {
  const int64_t position = nLoad64(m_header + kStatisticsPositionField);
  const uint32_t size = nLoad32(m_header + kStatisticsSizeField);
  const uint32_t keyLength = nKeyLength();
  if (size < H + keyLength || position < 0 || position > m_file->Stream().nGetLength() - size) {
    RaiseTreeError(kErrDamagedIndexHeader);
  }
  std::vector<uint8_t> block(size);
  uint32_t read = 0;
  if (!m_file->Stream().bReadAt(position, block.data(), size, &read) || read != size) {
    RaiseTreeError(kErrDamagedIndexHeader);
  }
  const uint64_t covered = H + (uint64_t(nLoad16(block.data() + kSampleCountField)) + 1) * keyLength;
  if (covered > size || wChecksum16(block.data() + 2, uint32_t(covered) - 2) != nLoad16(block.data()) ||
      nLoad64(block.data() + kKeyCountField) < 0) {
    RaiseTreeError(kErrDamagedIndexHeader);
  }
  m_statisticsCache = std::move(block);
}

bool CIndexTree::bEstimate(int64_t* count, int64_t* repeats, int64_t* estimate, const uint8_t* lower,
                           uint32_t lowerLength, const uint8_t* upper, uint32_t upperLength) {
  ReadHeader();
  if (nLoad64(m_header + kStatisticsPositionField) == kNoRecord) return false;
  if (m_statisticsCache.empty()) ReadStatisticsBlock();
  const uint8_t* block = m_statisticsCache.data();
  const uint32_t keyLength = nKeyLength();
  const int64_t keyCount = nLoad64(block + kKeyCountField);
  const uint32_t samples = nLoad16(block + kSampleCountField);
  *count = keyCount;
  *repeats = nLoad64(block + kRepeatsField);
  auto slot = [&](uint32_t i) { return block + H + size_t(i) * keyLength; };
  // Binary search over the slots, the closing one included. Gives a matching slot or the first one
  // above the key, at most samples; among equal slots it may be any of them, which is why both
  // ends are widened afterwards.
  auto find = [&](const uint8_t* key, uint32_t length) {
    int32_t lo = 0, hi = int32_t(samples);
    while (lo <= hi) {
      const int32_t mid = (lo + hi) / 2;
      const int order = nCompare(slot(uint32_t(mid)), key, length);
      if (order == 0) return uint32_t(mid);
      order < 0 ? lo = mid + 1 : hi = mid - 1;
    }
    return uint32_t(std::min<int32_t>(lo, int32_t(samples)));
  };
  // Example with 40 keys, 4 samples and slots 10, 20, 30, 40, 50: for the bounds 20 and 30, low
  // steps down from slot 1 to 0 and high up from 2 to 3, giving 3 * 10 = 30 keys.
  uint32_t low = 0, high = samples;
  if (lower) {
    lowerLength = std::min(lowerLength, keyLength);
    low = find(lower, lowerLength);
    while (low > 0 && nCompare(slot(low), lower, lowerLength) >= 0) --low;
  }
  if (upper) {
    upperLength = std::min(upperLength, keyLength);
    high = find(upper, upperLength);
    const uint32_t type = m_keyItem ? m_keyItem->nItemType() : 0;
    auto same = [&](uint32_t i) {
      if (upperLength > 0) return nCompare(slot(i), upper, upperLength) == 0;
      if (type == 1) return slot(i)[0] == 0;
      if (type == 20) return slot(i)[0] == 0 && slot(i)[1] == 0;
      return false;
    };
    while (high < samples && same(high)) ++high;
  }
  *estimate = (high < low || keyCount == 0) ? 0 : int64_t(high - low) * llInterval(keyCount, samples);
  return true;
}

uint32_t CIndexTree::nReadStatisticsStamp(uint32_t* dataWriteCounter) {
  ReadHeader();
  *dataWriteCounter = 0;
  const int64_t position = nLoad64(m_header + kStatisticsPositionField);
  if (position == kNoRecord) return 0;
  uint8_t head[48] = {};
  uint32_t read = 0;
  // Only the stamp is wanted, so the checksum is not tested, and a read cut short by the file's
  // end will do if the first 10 bytes arrive.
  if (!m_file->Stream().bReadAt(position, head, sizeof head, &read) || read < kTimeField + 4) {
    RaiseTreeError(kErrDamagedIndexHeader);
  }
  *dataWriteCounter = nLoad32(head + kDataCounterField);
  return nLoad32(head + kTimeField);
}

bool CIndexTree::bHasStatistics() {
  ReadHeader();
  return nLoad64(m_header + kStatisticsPositionField) != kNoRecord;
}
