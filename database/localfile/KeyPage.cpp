/*
 * Keeps one index page as a 29-byte header and a flat array of fixed-size entries, and moves it
 * between memory and the index file. The tree finds a place with bSearch, and inserts and removals
 * shift the entries around it. A full page takes one entry too many in its overflow slot and has
 * to be split with MoveUpperHalf before it is written. The setters and edits mark the page dirty,
 * and Read and Write clear that mark. The write counter in the header, together with the file's
 * modification counter, tells whether a cached copy is still current.
 */
#include "database/localfile/KeyPage.h"

#include <cstring>

#include "database/localfile/DataFileLayout.h"
#include "database/localfile/DescriptionBlock.h"
#include "database/localfile/IndexFile.h"
#include "database/localfile/IndexTree.h"
#include "database/localfile/LocalFileErrors.h"

namespace {

// Header offsets.
constexpr uint32_t kHeaderLengthField = 2;
constexpr uint32_t kWriteCounterField = 4;
constexpr uint32_t kFlagsField = 8;
constexpr uint32_t kCountField = 9;
constexpr uint32_t kLeftField = 13;
constexpr uint32_t kRightField = 21;
constexpr int64_t kLargestPosition = 0x7FFFFFFF;

uint16_t nLoad16(const uint8_t* bytes) noexcept { return uint16_t(bytes[0] | bytes[1] << 8); }

// The checksum leaves out its own two bytes at the start of the header, so it covers bytes 2 to 28
// of a 29-byte header. It has to be computed after the other header fields are final.
uint16_t nHeaderChecksum(const uint8_t* header, uint32_t headerLength) noexcept {
  return headerLength <= 2 ? 0 : wChecksum16(header + 2, headerLength - 2);
}

// Entries hold 32-bit values, so the stored pattern 0xFFFFFFFF is widened to -1, the "no record"
// value, and not to 4294967295. StoreValue produces that pattern when it cuts -1 to 32 bits.
int64_t llLoadValue(const uint8_t* bytes) noexcept {
  const uint32_t value = nLoad32(bytes);
  return value == 0xFFFFFFFFu ? -1 : int64_t(value);
}

void StoreValue(uint8_t* bytes, int64_t value) noexcept { Store32(bytes, uint32_t(value)); }

}  // namespace

// Two slots are allocated beyond the capacity: slot m_capacity takes the entry that overflows a
// full page, slot m_capacity + 1 is the scratch area of bSearch. The stamp starts at the pending
// counter, the one the running change will publish.
CKeyPage::CKeyPage(CIndexFile& file, int64_t position, uint32_t capacity, uint32_t entryKeyLength, bool extra)
    : CCacheBlock(&file, position),
      m_file(file),
      m_entryKeyLength(entryKeyLength),
      m_capacity(capacity),
      m_extraWidth(extra ? kExtraWidth : 0),
      m_entrySize(entryKeyLength + kValueWidth + m_extraWidth),
      m_entries(size_t(capacity + 2) * m_entrySize),
      m_changeStamp(file.nPendingCounter()) {
  m_header[kHeaderLengthField] = kHeaderLength;
  m_header[kFlagsField] = kPageInner;
  SetLeft(kNoRecord);
  SetRight(kNoRecord);
  SetDirty(true);
}

CKeyPage::CKeyPage(const CKeyPage& other)
    : CCacheBlock(other.File(), other.nPosition()),
      m_file(other.m_file),
      m_entryKeyLength(other.m_entryKeyLength),
      m_capacity(other.m_capacity),
      m_extraWidth(other.m_extraWidth),
      m_entrySize(other.m_entrySize),
      m_entries(other.m_entries),
      m_changeStamp(other.m_changeStamp) {
  std::memcpy(m_header, other.m_header, kHeaderLength);
  // A clone keeps the dirty state, because the link setters and the base constructor know nothing
  // of the state of the page it was copied from.
  SetDirty(other.bIsDirty());
}

CKeyPage* CKeyPage::pClone() const { return new CKeyPage(*this); }

void CKeyPage::RaisePageError(uint32_t code) const {
  _CXErrorModule7 error(u"##InternalError##", code, m_file.Path().c_str());
  error.Error().SetInfoItem(EIT_PATHNDX, m_file.Path().c_str());
  throw error;
}

uint32_t CKeyPage::nCount() const noexcept { return nLoad32(m_header + kCountField); }
// Leaves the dirty mark alone; callers set it themselves or through another setter.
void CKeyPage::SetCount(uint32_t count) noexcept { Store32(m_header + kCountField, count); }
void CKeyPage::SetFlags(uint8_t flags) noexcept {
  m_header[kFlagsField] = flags;
  SetDirty(true);
}
int64_t CKeyPage::llLeft() const noexcept { return nLoad64(m_header + kLeftField); }
int64_t CKeyPage::llRight() const noexcept { return nLoad64(m_header + kRightField); }
void CKeyPage::SetLeft(int64_t position) noexcept {
  Store64(m_header + kLeftField, position);
  SetDirty(true);
}
void CKeyPage::SetRight(int64_t position) noexcept {
  Store64(m_header + kRightField, position);
  SetDirty(true);
}
uint32_t CKeyPage::nWriteCounter() const noexcept { return nLoad32(m_header + kWriteCounterField); }

void CKeyPage::Clear() noexcept {
  SetCount(0);
  SetDirty(true);
}

uint32_t CKeyPage::nMemorySize() const noexcept { return m_capacity * m_entrySize + 2 * (m_entrySize + 56); }

// Reads header and entry area in one go and accepts the page only when it is complete, of a known
// header length, with a matching checksum and a count within the capacity.
void CKeyPage::Read() {
  const uint32_t areaSize = m_capacity * m_entrySize;
  std::vector<uint8_t> bytes(kHeaderLength + areaSize);
  uint32_t read = 0;
  CEngineFileStream& stream = m_file.Stream();
  if (!stream.bReadAt(nPosition(), bytes.data(), uint32_t(bytes.size()), &read)) {
    // A file that ends before the page does is reported as damage; other read failures keep their
    // system error.
    if (stream.nGetLength() < nPosition() + int64_t(bytes.size())) RaisePageError(kErrDamagedIndexHeader);
    RaiseStreamError(stream, m_file.Path());
  }
  if (read != bytes.size() || nPosition() < 0) RaisePageError(kErrDamagedIndexHeader);
  std::memcpy(m_header, bytes.data(), kHeaderLength);
  const uint32_t headerLength = nLoad16(m_header + kHeaderLengthField);
  // Tested before the checksum, which would otherwise run past the 29 bytes of m_header.
  if (headerLength > kHeaderLength) RaisePageError(kErrIndexVersion);
  if (nHeaderChecksum(m_header, headerLength) != nLoad16(m_header)) RaisePageError(kErrDamagedIndexHeader);
  // Later entry accesses rely on this bound, since pEntry does not check its index.
  if (nCount() > m_capacity) RaisePageError(kErrDamagedIndexHeader);
  if (nCount() != 0) std::memcpy(m_entries.data(), bytes.data() + kHeaderLength, areaSize);
  m_changeStamp = m_file.nModificationCounter();
  SetDirty(false);
}

// The counter goes up before the checksum is taken, because the checksum covers it. Other holders
// of the page notice the new counter in bChangedOnDisk.
void CKeyPage::Write() {
  Store32(m_header + kWriteCounterField, nWriteCounter() + 1);
  m_header[kHeaderLengthField] = kHeaderLength;
  m_header[kHeaderLengthField + 1] = 0;
  const uint16_t checksum = nHeaderChecksum(m_header, kHeaderLength);
  m_header[0] = uint8_t(checksum);
  m_header[1] = uint8_t(checksum >> 8);
  std::vector<uint8_t> bytes(m_header, m_header + kHeaderLength);
  // An empty page writes its header alone. Otherwise the full capacity is written whatever the
  // count, and the overflow and scratch slots stay in memory.
  if (nCount() > 0) bytes.insert(bytes.end(), m_entries.begin(), m_entries.begin() + m_capacity * m_entrySize);
  uint32_t written = 0;
  if (!m_file.Stream().bWriteAt(nPosition(), bytes.data(), uint32_t(bytes.size()), &written) ||
      written != bytes.size()) {
    RaiseStreamError(m_file.Stream(), m_file.Path());
  }
  SetDirty(false);
}

// An unchanged file counter answers without touching the disk. Otherwise the four bytes of the
// page's write counter decide: if they match, the file changed elsewhere and the stamp moves up,
// so the next call is cheap again. A failed read counts as changed.
bool CKeyPage::bChangedOnDisk() const {
  const uint32_t current = m_file.nModificationCounter();
  if (m_changeStamp == current) return false;
  uint8_t counter[4];
  uint32_t read = 0;
  if (!m_file.Stream().bReadAt(nPosition() + kWriteCounterField, counter, 4, &read) || read != 4) return true;
  if (nLoad32(counter) != nWriteCounter()) return true;
  m_changeStamp = current;
  return false;
}

int64_t CKeyPage::llGetValue(uint32_t i) const noexcept { return llLoadValue(pEntry(i) + m_entryKeyLength); }

void CKeyPage::SetValue(uint32_t i, int64_t value) noexcept {
  StoreValue(pSlot(i) + m_entryKeyLength, value);
  SetDirty(true);
}

// On a miss the index is the first greater entry (lo), or on a leaf with first false the last
// smaller one (hi), which may be -1. For keys 10, 20, 30 and probe 25, lo ends at 2 and hi at 1.
// On an inner page lo may equal the count.
bool CKeyPage::bSearch(const CIndexTree& tree, const uint8_t* probe, int64_t value, uint32_t length, bool first,
                       uint32_t mode, int32_t* index) {
  const uint8_t* key = probe;
  if (value != kNoRecord) {
    // Key and value are joined in the scratch slot so that one comparison covers both. This
    // overwrites the slot on each search with a value, so nothing may be kept there.
    uint8_t* scratch = pSlot(m_capacity + 1);
    std::memcpy(scratch, probe, m_entryKeyLength);
    StoreValue(scratch + m_entryKeyLength, value);
    key = scratch;
    length = m_entryKeyLength + kValueWidth;
  }
  const int32_t count = int32_t(nCount());
  int32_t lo = 0, hi = count - 1;
  while (lo <= hi) {
    const int32_t mid = (lo + hi) / 2;
    const int c = tree.nCompare(pEntry(uint32_t(mid)), key, length);
    if (c < 0) {
      lo = mid + 1;
    } else if (c > 0) {
      hi = mid - 1;
    } else if (mode & kSearchAfter) {
      // With no entry after the equal ones the last entry itself is the answer; the count would
      // make bFindChild report no child.
      if (mid == count - 1) {
        *index = mid;
        return false;
      }
      lo = mid + 1;
    } else if (mode & kSearchBefore) {
      hi = mid - 1;
    } else {
      int32_t match = mid;
      if (value == kNoRecord) {
        // Narrow the run of equal entries to its first or last one.
        int32_t a = first ? lo : mid, b = first ? mid : hi;
        while (a < b) {
          // The midpoint is rounded up when looking for the last equal entry: with a = 2 and b =
          // 3, rounding down gives 2 again and a = m would never advance.
          const int32_t m = first ? (a + b) / 2 : (a + b + 1) / 2;
          const bool equal = tree.nCompare(pEntry(uint32_t(m)), key, length) == 0;
          if (first) {
            equal ? b = m : a = m + 1;
          } else {
            equal ? a = m : b = m - 1;
          }
        }
        match = a;
        // The last entry of the leaf without a right neighbour closes the tree and is not a hit.
        // The index steps back to the entry before it, or to -1 when it stands alone.
        if (bIsLeaf() && llRight() == kNoRecord && match == count - 1) {
          *index = match - 1;  // the end-of-tree key
          return false;
        }
      }
      *index = match;
      return true;
    }
  }
  *index = (bIsLeaf() && !first) ? hi : lo;
  return false;
}

bool CKeyPage::bFindChild(const CIndexTree& tree, const uint8_t* probe, uint32_t length, bool first, uint32_t mode,
                          int32_t* index, int64_t* value) {
  // A length of 0 means the whole entry key. Positions outside the page and entries whose value is
  // -1 both end as "none".
  const bool found = bSearch(tree, probe, kNoRecord, length ? length : m_entryKeyLength, first, mode, index);
  *value = (*index < 0 || uint32_t(*index) >= nCount()) ? kNoRecord : llGetValue(uint32_t(*index));
  if (*value == kNoRecord) {
    *index = -1;
    return false;
  }
  return found;
}

int32_t CKeyPage::nInsertAt(const CIndexTree& tree, const uint8_t* key, int64_t value) {
  int32_t index = 0;
  // Key and value together must be new to the page; finding them already there is treated as
  // damage.
  if (bSearch(tree, key, value, m_entryKeyLength, true, kSearchEqual, &index)) RaisePageError(kErrDamagedIndexHeader);
  const uint32_t count = nCount();
  // A count equal to the capacity is allowed, since the new entry then uses the overflow slot. A
  // second insert without a split is refused.
  if (count > m_capacity) RaisePageError(kErrDamagedIndexHeader);
  std::memmove(pSlot(uint32_t(index) + 1), pSlot(uint32_t(index)), size_t(count - uint32_t(index)) * m_entrySize);
  // Clearing the whole slot also zeroes the extra, which InsertEntryWithExtra fills afterwards.
  std::memset(pSlot(uint32_t(index)), 0, m_entrySize);
  std::memcpy(pSlot(uint32_t(index)), key, m_entryKeyLength);
  StoreValue(pSlot(uint32_t(index)) + m_entryKeyLength, value);
  SetCount(count + 1);
  SetDirty(true);
  return index;
}

int32_t CKeyPage::InsertEntry(const CIndexTree& tree, const uint8_t* key, int64_t value) {
  return nInsertAt(tree, key, value);
}

int32_t CKeyPage::InsertEntryWithExtra(const CIndexTree& tree, const uint8_t* key, int64_t value,
                                       const uint8_t* extra) {
  const int32_t index = nInsertAt(tree, key, value);
  if (m_extraWidth) std::memcpy(pSlot(uint32_t(index)) + m_entryKeyLength + kValueWidth, extra, kExtraWidth);
  return index;
}

void CKeyPage::RemoveEntry(const CIndexTree& tree, const uint8_t* key, int64_t value) {
  int32_t index = 0;
  if (!bSearch(tree, key, value, m_entryKeyLength, true, kSearchEqual, &index)) RaisePageError(kErrMissingKeyEntry);
  const uint32_t count = nCount();
  std::memmove(pSlot(uint32_t(index)), pSlot(uint32_t(index) + 1), size_t(count - uint32_t(index) - 1) * m_entrySize);
  SetCount(count - 1);
  SetDirty(true);
}

void CKeyPage::ReplaceKey(const CIndexTree& tree, const uint8_t* oldKey, const uint8_t* newKey, int64_t value) {
  // Keys that compare equal leave the entry untouched, so the stored bytes stay those of the old
  // key even if the new ones differ.
  if (tree.nCompare(oldKey, newKey, m_entryKeyLength) == 0) return;
  RemoveEntry(tree, oldKey, value);
  InsertEntry(tree, newKey, value);
}

// Adds at the end without a search: the caller supplies entries in ascending order and leaves room
// for them.
void CKeyPage::AppendEntry(const uint8_t* key, int64_t value) {
  const uint32_t count = nCount();
  std::memset(pSlot(count), 0, m_entrySize);
  std::memcpy(pSlot(count), key, m_entryKeyLength);
  StoreValue(pSlot(count) + m_entryKeyLength, value);
  SetCount(count + 1);
  SetDirty(true);
}

void CKeyPage::AppendEntryWithExtra(const uint8_t* key, int64_t value, const uint8_t* extra) {
  AppendEntry(key, value);
  if (m_extraWidth) std::memcpy(pSlot(nCount() - 1) + m_entryKeyLength + kValueWidth, extra, kExtraWidth);
}

// The lower page keeps the odd entry: of 5 entries, 3 stay and 2 move. The old right neighbour
// still links back to this page afterwards, so the caller has to correct its left link. The flags
// are copied whole, the root bit included.
void CKeyPage::MoveUpperHalf(CKeyPage& newPage) {
  const uint32_t count = nCount();
  const uint32_t keep = (count + 1) / 2;
  std::memcpy(newPage.pSlot(0), pEntry(keep), size_t(count - keep) * m_entrySize);
  newPage.SetCount(count - keep);
  newPage.SetFlags(nFlags());
  newPage.SetLeft(nPosition());
  newPage.SetRight(llRight());
  SetRight(newPage.nPosition());
  SetCount(keep);
  SetDirty(true);
}

// Both pages' entries have to fit in this one, and those of the right page must sort after them.
// SetRight also marks the page dirty; the left link of the page beyond is left to the caller.
void CKeyPage::AppendPage(const CKeyPage& right) {
  const uint32_t count = nCount();
  std::memcpy(pSlot(count), right.pEntry(0), size_t(right.nCount()) * m_entrySize);
  SetCount(count + right.nCount());
  SetRight(right.llRight());
}

uint32_t CKeyPage::WriteFreePages(CIndexFile& file, int64_t position, uint32_t count, int64_t stride,
                                  uint32_t pageSize, int64_t* first) {
  // The last byte of the page must not pass 0x7FFFFFFF: a page of 1024 bytes fits at 0x7FFFFC00
  // and no higher. Counting the pages that fit first lets the last one written end the chain with
  // -1.
  auto fits = [&](uint32_t i) { return position + stride * i + pageSize - 1 <= kLargestPosition; };
  uint32_t written = 0;
  while (written < count && fits(written)) ++written;
  *first = written ? position : kNoRecord;
  std::vector<uint8_t> bytes(pageSize, 0);
  for (uint32_t i = 0; i < written; ++i) {
    std::memset(bytes.data(), 0, kHeaderLength);
    bytes[kHeaderLengthField] = kHeaderLength;
    bytes[kFlagsField] = kPageInner;
    Store64(bytes.data() + kLeftField, i + 1 < written ? position + stride * (i + 1) : kNoRecord);
    Store64(bytes.data() + kRightField, kNoRecord);
    const uint16_t checksum = nHeaderChecksum(bytes.data(), kHeaderLength);
    bytes[0] = uint8_t(checksum);
    bytes[1] = uint8_t(checksum >> 8);
    uint32_t done = 0;
    if (!file.Stream().bWriteAt(position + stride * i, bytes.data(), pageSize, &done) || done != pageSize) {
      RaiseStreamError(file.Stream(), file.Path());
    }
  }
  return written;
}
