/*
 * Keeps one key's B-tree in an index file by ordering key images, inserting and deleting entries,
 * and managing pages and the tree header. Each entry key is the key image followed by its record
 * number, and a parent entry repeats the greatest entry of its child. An operation refreshes the
 * header, builds m_probe, descends while holding the pages it may have to alter, works back up
 * from the leaf, then writes the header. Open or Create must come first, since they set the file
 * and size the shared key buffers. A page obtained from LoadPage or pAllocPage must be given back
 * through UnloadPage or ReleaseUnwritten.
 */
#include "database/localfile/IndexTree.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "database/component/DatabaseModule.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/localfile/DataFileLayout.h"
#include "database/localfile/DescriptionBlock.h"
#include "database/localfile/IndexFile.h"
#include "database/localfile/LocalFileErrors.h"

namespace {

// Tree header offsets.
constexpr uint32_t kLengthField = 2;
// ReadHeader refuses a header in which this byte is not zero; llReset clears it.
constexpr uint32_t kDamageField = 8;
// nDepth in the class reads this byte by its literal offset 9, so the two must change together. A
// tree that is only a root leaf has depth 1.
constexpr uint32_t kDepthField = 9;
constexpr uint32_t kCapacityField = 10;
constexpr uint32_t kKeyLengthField = 14;
constexpr uint32_t kStatisticsPositionField = 16;
constexpr uint32_t kStatisticsSizeField = 24;
// File position of the root page; it moves whenever GrowRoot or ShrinkRoot changes the depth.
constexpr uint32_t kRootField = 28;
// Position of the first free page. Free pages are chained through their left links.
constexpr uint32_t kFreeHeadField = 36;
// Added to the key length to give m_entryKeyLength, which makes room for the record number that
// keeps equal keys apart.
constexpr uint32_t W = CKeyPage::kValueWidth;
// No page of a readable tree is larger.
constexpr uint32_t kLargestPageSize = 1u << 24;

// Little-endian whatever the host order: bytes 3C 00 give 60.
uint16_t nLoad16(const uint8_t* bytes) noexcept { return uint16_t(bytes[0] | bytes[1] << 8); }

// Reducing results to -1, 0 or 1 lets the descending case negate them without overflow.
int Sign(int value) noexcept { return value < 0 ? -1 : value > 0 ? 1 : 0; }

int nCompareBytes(const uint8_t* a, const uint8_t* b, uint32_t length) noexcept {
  return length ? Sign(std::memcmp(a, b, length)) : 0;
}

// A collated text over length bytes of a key part of keyLength bytes,
// then the bytes after the part. When a shorter probe b differs from the
// start of the whole key a, the whole texts decide: b as a whole key, its
// length bytes zero-filled (it may hold no more).
int nCompareCollated(KeyCollator collate, const uint8_t* a, const uint8_t* b, uint32_t length, uint32_t keyLength,
                     bool descending) {
  // There is no fallback to byte order: it would search the tree in another order than the one it
  // was built in.
  if (!collate) throw _CXErrorModule7(u"##InternalError##", kErrNoCollation);
  int order = 0;
  // Here the compared span runs past the text, as with a whole entry key. The text decides first
  // and the bytes behind it, such as the record number, break ties.
  if (length > keyLength) {
    order = Sign(collate(a, b, keyLength));
    if (order == 0) order = nCompareBytes(a + keyLength, b + keyLength, length - keyLength);
  } else {
    // Only whole 16-bit units are collated, so a length of 7 compares 6 bytes. A result of 0 on a
    // shorter length means that b matches as a prefix.
    order = Sign(collate(a, b, length / 2 * 2));
    if (order != 0 && length < keyLength) {
      // The collator gets the full part length for both sides, so a must hold keyLength bytes even
      // when length is smaller. With length 6 and keyLength 20, b is copied and followed by 14
      // zero bytes.
      std::vector<uint8_t> whole(keyLength, 0);
      std::copy_n(b, length, whole.begin());
      order = Sign(collate(a, whole.data(), keyLength));
    }
  }
  // The reversal also covers the bytes after the part, so equal texts in a descending key run from
  // high to low trailing bytes. SetEndKey relies on this.
  return descending ? -order : order;
}

// Without such a part a composite key is compared as plain bytes in one step.
bool bHasCollatedPart(const CItemDescription& item) noexcept {
  for (const SKeyComponent& part : item.Components())
    if (part.item && part.item->bIsCollatedText()) return true;
  return false;
}

}  // namespace

CIndexTree::CIndexTree(CPageCache& cache, const CItemDescription* keyItem) : m_cache(cache), m_keyItem(keyItem) {}
// The extra field widens every entry and so enters the page size; it is fixed for the life of the
// object.
CIndexTree::CIndexTree(CPageCache& cache, const CItemDescription* keyItem, bool extra)
    : m_cache(cache), m_keyItem(keyItem), m_extra(extra) {}

CIndexTree::~CIndexTree() = default;

uint32_t CIndexTree::nKeyLength() const noexcept { return nLoad16(m_header + kKeyLengthField); }
uint32_t CIndexTree::nCapacity() const noexcept { return nLoad32(m_header + kCapacityField); }
// Uses m_entryKeyLength, so it is valid only after Create or a successful ReadHeader.
uint32_t CIndexTree::nPageBytes() const noexcept {
  return CKeyPage::nPageSize(nCapacity(), m_entryKeyLength + W + nExtraWidth());
}
int64_t CIndexTree::llRootPosition() const noexcept { return nLoad64(m_header + kRootField); }
int64_t CIndexTree::llFreeChainHead() const noexcept { return nLoad64(m_header + kFreeHeadField); }

// The setters mark the header for writing. Depth and damage are single bytes stored directly, so
// code that changes them must also call a setter, or WriteHeader would skip the change.
void CIndexTree::SetHeader16(uint32_t offset, uint16_t value) noexcept {
  m_header[offset] = uint8_t(value);
  m_header[offset + 1] = uint8_t(value >> 8);
  m_headerDirty = true;
}
void CIndexTree::SetHeader32(uint32_t offset, uint32_t value) noexcept {
  Store32(m_header + offset, value);
  m_headerDirty = true;
}
void CIndexTree::SetHeader64(uint32_t offset, int64_t value) noexcept {
  Store64(m_header + offset, value);
  m_headerDirty = true;
}

void CIndexTree::RaiseTreeError(uint32_t code) const {
  const char16_t* path = m_file ? m_file->Path().c_str() : u"";
  _CXErrorModule7 error(u"##InternalError##", code, path);
  error.Error().SetInfoItem(EIT_PATHNDX, path);
  throw error;
}

// Needs a key item, which ReadHeader checks before calling.
void CIndexTree::RaiseKeyLengthError() const {
  const char16_t* path = m_file ? m_file->Path().c_str() : u"";
  const uint32_t code = m_keyItem->nKind() == kKindBinary ? kErrBinaryKeyLengthDiffers : kErrKeyLengthDiffers;
  // The data file's path is not known here: the opener names it when it raises the error again.
  _CXErrorModule7 error(u"##InternalError##", code, path, u"");
  error.Error().SetInfoItem(EIT_PATHNDX, path);
  error.Error().SetInfoItem(EIT_ITEMNAME, m_keyItem->Name().c_str());
  throw error;
}

int CIndexTree::nCompare(const uint8_t* a, const uint8_t* b, uint32_t length) const {
  return nCompareKeyImages(m_keyItem, m_descending, a, b, length, nKeyLength());
}

// Search, insertion and the page check must all use this one order. A change here makes existing
// trees look out of order to LoadPage.
int nCompareKeyImages(const CItemDescription* keyItem, bool descending, const uint8_t* a, const uint8_t* b,
                      uint32_t length, uint32_t keyLength) {
  if (!keyItem) return nCompareBytes(a, b, length);
  if (!keyItem->bIsComposite()) {
    if (!keyItem->bIsCollatedText()) return nCompareBytes(a, b, length);
    return nCompareCollated(keyItem->pGetCollation(), a, b, length, keyLength, descending);
  }
  if (!bHasCollatedPart(*keyItem)) return nCompareBytes(a, b, length);
  // For composite keys the direction comes from the item's own flag; the descending argument is
  // used only for a single collated text.
  const bool keyDescending = keyItem->bHasKeyOrderFlag(-1);
  uint32_t at = 0;
  for (const SKeyComponent& part : keyItem->Components()) {
    if (!part.item || at >= length) continue;
    // The last part may be cut short: with parts of 8 and 20 bytes and a length of 12, the second
    // is compared over 4 bytes.
    const uint32_t span = std::min(part.length, length - at);
    int order = 0;
    if (part.item->bIsCollatedText()) {
      // A part is reversed when exactly one of the two flags is set; two descending flags cancel
      // out. Byte parts are not reversed here, so their images must already carry their direction.
      const bool partDescending = ((part.flags & kKeyDescending) != 0) != keyDescending;
      order = nCompareCollated(part.item->pGetCollation(), a + at, b + at, span, part.length, partDescending);
    } else {
      order = nCompareBytes(a + at, b + at, span);
    }
    if (order != 0) return order;
    at += span;
  }
  // What follows the parts, normally the record number, is compared in ascending byte order even
  // if a part is descending.
  return at < length ? nCompareBytes(a + at, b + at, length - at) : 0;
}

// Builds the key that closes the tree's order. Bytes of FF sort last in byte order, while a
// reversed collated text ends with zeros. The choice must mirror nCompareKeyImages, because a key
// sorting after this entry would have no child to descend into.
void CIndexTree::SetEndKey(uint8_t* key) const {
  const uint32_t keyLength = nKeyLength();
  std::memset(key, 0xFF, m_entryKeyLength);
  if (!m_keyItem) return;
  if (!m_keyItem->bIsComposite()) {
    // The record number is zeroed too, since nCompareCollated reverses the bytes after a single
    // text as well.
    if (m_keyItem->bIsCollatedText() && m_descending) std::memset(key, 0, m_entryKeyLength);
    return;
  }
  if (!bHasCollatedPart(*m_keyItem)) return;
  const bool keyDescending = m_keyItem->bHasKeyOrderFlag(-1);
  uint32_t at = 0;
  for (const SKeyComponent& part : m_keyItem->Components()) {
    if (!part.item || at >= keyLength) continue;
    const uint32_t span = std::min(part.length, keyLength - at);
    if (part.item->bIsCollatedText() && ((part.flags & kKeyDescending) != 0) != keyDescending) {
      // Only this part is zeroed; the record number behind the parts keeps FF because it is
      // compared ascending.
      std::memset(key + at, 0, span);
    }
    at += span;
  }
}

void CIndexTree::Open(CIndexFile& file, int64_t headerPosition, bool identifier, bool descending) {
  m_file = &file;
  m_headerPosition = headerPosition;
  m_identifier = identifier;
  m_descending = descending;
  // A generation that differs from the file's counter forces ReadHeader to read instead of
  // returning early.
  m_changeGeneration = file.nModificationCounter() - 1;
  ReadHeader();
}

// Prepares the header in memory only. The tree has no position, root or free pages until llReset
// gives it them.
void CIndexTree::Create(CIndexFile& file, uint16_t keyLength, bool identifier, bool descending) {
  m_file = &file;
  m_identifier = identifier;
  m_descending = descending;
  std::memset(m_header, 0, kHeaderSize);
  SetHeader16(kLengthField, kHeaderSize);
  m_header[kDepthField] = 1;
  // The capacity shrinks as keys grow but stays at 16 or more. If keyLength + W is 14, 2500 / 43
  // gives 58 entries; if it is 221, 2500 / 250 gives 10, which is raised to 16.
  SetHeader32(kCapacityField, std::max<uint32_t>(16, 2500 / (keyLength + W + 29)));
  SetHeader16(kKeyLengthField, keyLength);
  SetHeader64(kStatisticsPositionField, kNoRecord);
  SetHeader64(kRootField, kNoRecord);
  SetHeader64(kFreeHeadField, kNoRecord);
  m_changeGeneration = file.nPendingCounter();
  m_statisticsCache.clear();
  m_entryKeyLength = keyLength + W;
  m_probe.assign(m_entryKeyLength, 0);
  m_oldGreatest.assign(m_entryKeyLength, 0);
  m_savedGreatest.assign(m_entryKeyLength, 0);
}

// Keeps key length and capacity but abandons the old pages and starts again at the end of the
// file. The free pages are laid out behind the space for the header before CreateRoot, which takes
// its page from that chain. The header is written last, when root and chain are known.
int64_t CIndexTree::llReset() {
  m_header[kDamageField] = 0;
  m_header[kDepthField] = 1;
  SetHeader64(kRootField, kNoRecord);
  SetHeader64(kStatisticsPositionField, kNoRecord);
  SetHeader32(kStatisticsSizeField, 0);
  m_statisticsCache.clear();
  m_headerPosition = m_file->Stream().nGetLength();
  llAppendFreePages(m_headerPosition + kHeaderSize);
  CreateRoot();
  WriteHeader();
  return m_headerPosition;
}

// Refreshes the header only if the file's counter has moved since this object last read or wrote
// it. The bytes are checked in a local buffer, so a refused header leaves the one in memory as it
// was.
void CIndexTree::ReadHeader() {
  if (m_changeGeneration == m_file->nModificationCounter()) return;
  uint8_t header[kHeaderSize];
  uint32_t read = 0;
  if (m_headerPosition < 0 ||
      !m_file->Stream().bReadAt(m_headerPosition, header, kHeaderSize, &read) || read != kHeaderSize) {
    RaiseTreeError(kErrDamagedIndexHeader);
  }
  const uint32_t length = nLoad16(header + kLengthField);
  if (header[kDamageField] != 0) RaiseTreeError(kErrDamagedIndexHeader);
  // Must precede the checksum: the length comes from the file, and a larger value would make the
  // checksum read past the 60-byte buffer.
  if (length > kHeaderSize) RaiseTreeError(kErrIndexVersion);
  // The test for less than 2 keeps length - 2 from wrapping around. A header shorter than 60 bytes
  // is accepted if its checksum matches over its own length.
  if (length < 2 || wChecksum16(header + 2, length - 2) != nLoad16(header)) RaiseTreeError(kErrDamagedIndexHeader);
  // The shape must be one this engine can walk.
  const uint32_t keyLength = nLoad16(header + kKeyLengthField);
  const uint32_t capacity = nLoad32(header + kCapacityField);
  const uint32_t depth = header[kDepthField];
  // These limits bound the descent and the page allocation. The product is formed in 64 bits so
  // that a huge capacity cannot wrap to a small size.
  if (depth == 0 || depth > kMaxDepth || capacity < 2 || keyLength == 0 ||
      uint64_t(capacity) * (keyLength + 2 * W) + CKeyPage::kHeaderLength > kLargestPageSize) {
    RaiseTreeError(kErrDamagedIndexHeader);
  }
  if (m_keyItem && keyLength != m_keyItem->nGetKeySize()) RaiseKeyLengthError();
  std::memcpy(m_header, header, kHeaderSize);
  m_headerDirty = false;
  m_changeGeneration = m_file->nModificationCounter();
  m_statisticsCache.clear();
  m_entryKeyLength = keyLength + W;
  m_probe.assign(m_entryKeyLength, 0);
  m_oldGreatest.assign(m_entryKeyLength, 0);
  m_savedGreatest.assign(m_entryKeyLength, 0);
}

// The checksum in bytes 0 and 1 covers bytes 2 to 59, so it is computed after the last field is
// set. If the write fails the header stays dirty and a later call tries again.
void CIndexTree::WriteHeader() {
  if (m_headerDirty) {
    SetHeader16(kLengthField, kHeaderSize);
    const uint16_t checksum = wChecksum16(m_header + 2, kHeaderSize - 2);
    m_header[0] = uint8_t(checksum);
    m_header[1] = uint8_t(checksum >> 8);
    uint32_t written = 0;
    if (!m_file->Stream().bWriteAt(m_headerPosition, m_header, kHeaderSize, &written) || written != kHeaderSize) {
      RaiseStreamError(m_file->Stream(), m_file->Path());
    }
    m_headerDirty = false;
  }
  // Records the counter that the running bracket will publish, so that this object's own change
  // does not make it read the header again.
  m_changeGeneration = m_file->nPendingCounter();
}

CCacheBlock* CIndexTree::pNewPage(int64_t position) {
  return new CKeyPage(*m_file, position, nCapacity(), m_entryKeyLength, m_extra);
}

// Returns a page held for the caller. Each load compares all neighbouring entries; equal ones
// count as damage too, since the record number makes entries unique. Empty pages pass, as free
// pages have no entries.
CKeyPage* CIndexTree::LoadPage(int64_t position) {
  if (position < 0) RaiseTreeError(kErrDamagedIndexHeader);
  auto* page = static_cast<CKeyPage*>(m_cache.GetPage(*this, m_file, position));
  // Sort keys are unique and ascending in a sound page; the checksum only
  // covers the header, so the entries are checked here: searches and walks
  // on entries out of order would give wrong answers or never end.
  for (uint32_t i = 1; i < page->nCount(); ++i) {
    if (nCompare(page->pEntry(i - 1), page->pEntry(i), m_entryKeyLength) >= 0) {
      ReleaseUnwritten(page);
      RaiseTreeError(kErrDamagedIndexHeader);
    }
  }
  return page;
}

// Ends the caller's hold even when it throws, so a page must be taken off a Path before this call
// or ReleasePath would release it a second time.
void CIndexTree::UnloadPage(CKeyPage* page) {
  if (page->bIsDirty()) page->RaiseChangeStamp(m_file->nPendingCounter());
  try {
    m_cache.ReleasePage(page);
  } catch (...) {
    page->Release();
    throw;
  }
  page->Release();
}

// If loading fails, the caller still holds current. If unloading fails, both pages have been given
// back.
CKeyPage* CIndexTree::MovePage(CKeyPage* current, int64_t position) {
  CKeyPage* next = LoadPage(position);
  try {
    UnloadPage(current);
  } catch (...) {
    next->Release();
    throw;
  }
  return next;
}

// Clearing the dirty mark discards edits, so this suits pages that were only read or whose change
// is being abandoned.
void CIndexTree::ReleaseUnwritten(CKeyPage* page) noexcept {
  page->SetDirty(false);
  try {
    m_cache.ReleasePage(page);
  } catch (...) {
  }
  page->Release();
}

void CIndexTree::ReleasePath(Path& path) noexcept {
  for (CKeyPage* page : path) ReleaseUnwritten(page);
  path.clear();
}

// Fills the shared m_probe with the key image and the low 32 bits of the record number. keyValue
// must hold nKeyLength() bytes.
void CIndexTree::BuildProbe(const uint8_t* keyValue, int64_t recordNumber) {
  const uint32_t keyLength = nKeyLength();
  std::memcpy(m_probe.data(), keyValue, keyLength);
  Store32(m_probe.data() + keyLength, uint32_t(recordNumber));
}

int64_t CIndexTree::llAppendFreePages(int64_t position) {
  const uint32_t pageSize = nPageBytes();
  int64_t first = kNoRecord;
  const uint32_t written = CKeyPage::WriteFreePages(*m_file, position, 2, pageSize, pageSize, &first);
  SetHeader64(kFreeHeadField, first);
  return position + int64_t(pageSize) * written;
}

// Takes the head of the free chain. An empty chain is an error here, not a cue to grow, because
// the chain is extended while its last page is being taken.
CKeyPage* CIndexTree::pAllocPage() {
  const int64_t head = llFreeChainHead();
  if (head == kNoRecord) RaiseTreeError(kErrFileTooLarge);
  CKeyPage* page = LoadPage(head);
  try {
    // A free page has no entries; one with entries means the chain leads into live data.
    if (page->nCount() != 0) RaiseTreeError(kErrDamagedIndexHeader);
    int64_t next = page->llLeft();
    // This is the last free page, so more are added at the end of the file before the head moves.
    // If that fails, the head still names this page.
    if (next == kNoRecord) {
      const uint32_t capacity = nCapacity();
      const int64_t stride = int64_t(capacity) * (nKeyLength() + 2 * W + 29) + 29;
      const uint32_t pageSize = nPageBytes();
      CKeyPage::WriteFreePages(*m_file, m_file->Stream().nGetLength(), 2, stride, pageSize, &next);
    }
    SetHeader64(kFreeHeadField, next);
    page->SetLeft(kNoRecord);
  } catch (...) {
    ReleaseUnwritten(page);
    throw;
  }
  return page;
}

// Unlinks the page from its siblings and puts it at the head of the free chain. The parent's entry
// is left to the caller. The page is given back on success and on failure alike.
void CIndexTree::FreePage(CKeyPage* page) {
  const int64_t left = page->llLeft(), right = page->llRight();
  bool leftDone = false;
  try {
    if (left != kNoRecord) {
      CKeyPage* neighbour = LoadPage(left);
      neighbour->SetRight(right);
      UnloadPage(neighbour);
      leftDone = true;
    }
    if (right != kNoRecord) {
      CKeyPage* neighbour = LoadPage(right);
      neighbour->SetLeft(left);
      UnloadPage(neighbour);
    }
  } catch (...) {
    // The left neighbour points to the page again.
    if (leftDone) {
      try {
        CKeyPage* neighbour = LoadPage(left);
        neighbour->SetRight(page->nPosition());
        UnloadPage(neighbour);
      } catch (...) {
      }
    }
    ReleaseUnwritten(page);
    throw;
  }
  page->SetLeft(llFreeChainHead());
  page->SetRight(kNoRecord);
  // pAllocPage refuses a free page that still has entries.
  page->Clear();
  SetHeader64(kFreeHeadField, page->nPosition());
  UnloadPage(page);
}

// A new tree holds one end entry with no record. It gives every later key an entry to sort before
// and keeps the root leaf from ever being empty.
void CIndexTree::CreateRoot() {
  SetEndKey(m_probe.data());
  CKeyPage* page = pAllocPage();
  page->SetFlags(kPageRootLeaf);
  page->AppendEntry(m_probe.data(), kNoRecord);
  SetHeader64(kRootField, page->nPosition());
  UnloadPage(page);
}

// The new page takes the upper entries, and the old right neighbour is linked back to it. The
// result is still held and unwritten, and parent entries are left to the caller. If the neighbour
// cannot be updated, the entries go back into the old page.
CKeyPage* CIndexTree::SplitPage(CKeyPage& page) {
  CKeyPage* right = pAllocPage();
  page.MoveUpperHalf(*right);
  if (right->llRight() != kNoRecord) {
    try {
      CKeyPage* neighbour = LoadPage(right->llRight());
      neighbour->SetLeft(right->nPosition());
      UnloadPage(neighbour);
    } catch (...) {
      page.AppendPage(*right);
      ReleaseUnwritten(right);
      throw;
    }
  }
  return right;
}

// Puts a new root above the two halves. Both stay held by the caller.
void CIndexTree::GrowRoot(CKeyPage& oldRoot, CKeyPage& newPage) {
  CKeyPage* root = pAllocPage();
  root->AppendEntry(oldRoot.pEntry(oldRoot.nCount() - 1), oldRoot.nPosition());
  root->AppendEntry(newPage.pEntry(newPage.nCount() - 1), newPage.nPosition());
  root->SetFlags(kPageRoot);
  // Depends on the depth before it is raised: at depth 1 the halves become leaves under a root of
  // depth 2, otherwise they become inner pages.
  const uint8_t below = nDepth() == 1 ? kPageLeaf : kPageInner;
  oldRoot.SetFlags(below);
  newPage.SetFlags(below);
  SetHeader64(kRootField, root->nPosition());
  m_header[kDepthField] = uint8_t(nDepth() + 1);
  UnloadPage(root);
}

// Removes root levels that have a single child and gives back the page it was handed. At depth 3,
// a root with one child of two entries is freed and that child becomes the root at depth 2. At
// depth 1 a single entry is normal and ends the loop.
void CIndexTree::ShrinkRoot(CKeyPage* root) {
  bool shrunk = false;
  while (nDepth() > 1 && root->nCount() == 1) {
    CKeyPage* child = nullptr;
    try {
      // The child is loaded before the root is freed, so a child that cannot be read leaves the
      // root in place.
      child = LoadPage(root->llGetValue(0));
    } catch (...) {
      ReleaseUnwritten(root);
      throw;
    }
    try {
      FreePage(root);
    } catch (...) {
      ReleaseUnwritten(child);
      throw;
    }
    m_header[kDepthField] = uint8_t(nDepth() - 1);
    root = child;
    shrunk = true;
  }
  if (shrunk) {
    root->SetFlags(nDepth() == 1 ? kPageRootLeaf : kPageRoot);
    SetHeader64(kRootField, root->nPosition());
  }
  UnloadPage(root);
}

// Leaves in path the pages from the highest one that may change down to the leaf, and releases
// those above. The caller owns the path, also after an error.
void CIndexTree::Descend(uint32_t mode, Path& path) {
  path.push_back(LoadPage(llRootPosition()));
  for (uint32_t level = 1; level < nDepth(); ++level) {
    CKeyPage* parent = path.back();
    if (parent->bIsLeaf()) RaiseTreeError(kErrDamagedIndexHeader);
    int32_t index = 0;
    int64_t child = kNoRecord;
    const bool found = parent->bFindChild(*this, m_probe.data(), m_entryKeyLength, true, kSearchEqual, &index, &child);
    if (child == kNoRecord) RaiseTreeError(kErrDamagedIndexHeader);
    CKeyPage* page = LoadPage(child);
    // For insertion (1), a child with room absorbs a split below it, so its ancestors are not
    // needed. For deletion (0), ancestors matter only if the parent names the probe itself, since
    // then the child's greatest entry goes. Other modes keep the whole path.
    const bool retain = mode == 1 ? page->bIsFull() : mode == 0 ? found : true;
    if (!retain) ReleasePath(path);
    path.push_back(page);
  }
  if (!path.back()->bIsLeaf() || path.back()->nCount() == 0) RaiseTreeError(kErrDamagedIndexHeader);
}

void CIndexTree::InsertKey(const uint8_t* keyValue, int64_t recordNumber, CKeyCursor* cursor) {
  InsertWith(keyValue, recordNumber, cursor, nullptr);
}

void CIndexTree::InsertKeyWithExtra(const uint8_t* keyValue, int64_t recordNumber, const uint8_t* extra) {
  InsertWith(keyValue, recordNumber, nullptr, extra);
}

void CIndexTree::InsertWith(const uint8_t* keyValue, int64_t recordNumber, CKeyCursor* cursor, const uint8_t* extra) {
  ReadHeader();
  BuildProbe(keyValue, recordNumber);
  Path path;
  try {
    Descend(1, path);
    // Refused before any page is altered: splitting all the way up from such a path could need a
    // level beyond kMaxDepth.
    if (path.size() >= kMaxDepth && path.back()->bIsFull()) RaiseTreeError(kErrTreeTooDeep);
    InsertIntoPath(path, cursor, extra);
  } catch (...) {
    ReleasePath(path);
    // Pages released without writing must not stay in the cache as edited.
    m_cache.DropFilePages(m_file);
    // Free pages may already have been taken, so the changed header is written if possible. A
    // second failure is swallowed so that the first error reaches the caller.
    try {
      WriteHeader();
    } catch (...) {
    }
    throw;
  }
  m_file->MarkChanged();
  WriteHeader();
}

// Inserts into the leaf and carries splits upwards. A page may hold one entry too many for a
// moment: with capacity 16, the seventeenth entry causes the split. Without a split no parent
// changes, because the new entry sorts before the page's greatest.
void CIndexTree::InsertIntoPath(Path& path, CKeyCursor* cursor, const uint8_t* extra) {
  CKeyPage* leaf = path.back();
  // Taken before the insertion: this is the key under which the parent lists the leaf, needed to
  // find that entry after a split.
  std::memcpy(m_oldGreatest.data(), leaf->pEntry(leaf->nCount() - 1), m_entryKeyLength);
  std::vector<uint8_t> entry(m_probe);
  int64_t value = nLoad32(m_probe.data() + nKeyLength());
  while (!path.empty()) {
    CKeyPage* page = path.back();
    const int32_t at = extra && page->bIsLeaf() ? page->InsertEntryWithExtra(*this, entry.data(), value, extra)
                                                : page->InsertEntry(*this, entry.data(), value);
    if (cursor && page->bIsLeaf() && at >= 0 && uint32_t(at) < page->nCount()) SetCursor(cursor, *page, uint32_t(at));
    if (page->nCount() <= nCapacity()) {
      path.pop_back();
      UnloadPage(page);
      break;
    }
    CKeyPage* right = SplitPage(*page);
    // A path of one page has no parent to take the new entry, so the tree gains a level.
    if (page->bIsRoot() || path.size() == 1) {
      try {
        GrowRoot(*page, *right);
      } catch (...) {
        ReleaseUnwritten(right);
        throw;
      }
      UnloadPage(right);
      path.pop_back();
      UnloadPage(page);
      break;
    }
    CKeyPage* parent = path[path.size() - 2];
    try {
      // The parent may split in the next round, so its greatest entry is saved before it changes.
      std::memcpy(m_savedGreatest.data(), parent->pEntry(parent->nCount() - 1), m_entryKeyLength);
      // If a page ending in 40 splits into halves ending in 20 and 40, the parent's entry 40 for
      // the old page becomes 20. The next round inserts 40 with the position of the new page.
      parent->ReplaceKey(*this, m_oldGreatest.data(), page->pEntry(page->nCount() - 1), page->nPosition());
    } catch (...) {
      ReleaseUnwritten(right);
      throw;
    }
    m_oldGreatest = m_savedGreatest;
    entry.assign(right->pEntry(right->nCount() - 1), right->pEntry(right->nCount() - 1) + m_entryKeyLength);
    value = right->nPosition();
    UnloadPage(right);
    path.pop_back();
    UnloadPage(page);
  }
  // Pages still in the path were not changed, so they are released without writing.
  ReleasePath(path);
}

void CIndexTree::DeleteKey(const uint8_t* keyValue, int64_t recordNumber) {
  ReadHeader();
  BuildProbe(keyValue, recordNumber);
  Path path;
  try {
    Descend(0, path);
    DeleteFromPath(path);
  } catch (...) {
    ReleasePath(path);
    m_cache.DropFilePages(m_file);
    try {
      WriteHeader();
    } catch (...) {
    }
    throw;
  }
  m_file->MarkChanged();
  WriteHeader();
}

// Removes the entry from the leaf and, as long as pages become empty, the matching entry from each
// parent. The probe serves at every level because an emptied page was listed under its last entry,
// the probe itself.
void CIndexTree::DeleteFromPath(Path& path) {
  int64_t value = nLoad32(m_probe.data() + nKeyLength());
  while (!path.empty()) {
    CKeyPage* page = path.back();
    const uint32_t count = page->nCount();
    const bool wasGreatest = count && nCompare(page->pEntry(count - 1), m_probe.data(), m_entryKeyLength) == 0;
    page->RemoveEntry(*this, m_probe.data(), value);
    // In the parent the entry to remove has the same key but the child's position as its value.
    value = page->nPosition();
    if (page->nCount() == 0) {
      // The end entry should always remain, so an empty root means damage.
      if (page->bIsRoot()) RaiseTreeError(kErrDamagedIndexHeader);
      path.pop_back();
      FreePage(page);
      continue;
    }
    if (page->bIsRoot()) {
      path.pop_back();
      ShrinkRoot(page);
      return;
    }
    if (wasGreatest) {
      // The separators naming this page in its ancestors follow its new
      // greatest entry.
      while (path.size() > 1 && !path.back()->bIsRoot()) {
        CKeyPage* current = path.back();
        CKeyPage* parent = path[path.size() - 2];
        parent->ReplaceKey(*this, m_probe.data(), current->pEntry(current->nCount() - 1), current->nPosition());
        path.pop_back();
        UnloadPage(current);
      }
    }
    CKeyPage* last = path.back();
    path.pop_back();
    UnloadPage(last);
    ReleasePath(path);
    return;
  }
}
