/*
 * Hands out the leaves and nodes of a syntax tree from block pools, fills leaves with text and
 * values, and gives everything back in one walk. Texts and values live on the C heap, apart from
 * the records, so the release visits each handed-out leaf before its block goes. That walk relies
 * on fresh records being zero-filled, because a leaf that was never written then shows null
 * pointers. The setters keep the leaf the owner of its text and of one reference to its value.
 */
#include "compiler/syntax/SyntaxRecords.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "common/text/Utf8.h"
#include "common/text/WideText.h"
#include "compiler/designators/InstrList.h"
#include "compiler/source/LiteralText.h"

CompileStatistics& CompilerStatistics() noexcept {
  static CompileStatistics statistics;
  return statistics;
}

// Offsets run downwards and 0 means full, since slot 0 holds the link. With 24-byte records the
// first goes out at 4095 * 24 = 98280 and the last at 24, so a block serves 4095 records.
void* CRecordBlockPool::pTake(uint32_t recordSize) noexcept {
  if (!currentBlock || freeOffset == 0) {
    auto* block = new (std::nothrow) uint8_t[size_t(recordsPerBlock) * recordSize]();
    if (!block) {
      bExhausted = true;
      return nullptr;
    }
    // The first block stores a null link here, which ends the walks over the chain.
    std::memcpy(block, &currentBlock, sizeof currentBlock);
    currentBlock = block;
    freeOffset = (recordsPerBlock - 1) * recordSize;
  }
  void* record = currentBlock + freeOffset;
  freeOffset -= recordSize;
  ++handedOut;
  return record;
}

CNod* CNodePool::pNewNode(CLeaf* leaf) noexcept {
  CNod* node = pAlloc24();
  if (node) node->leaf = leaf;
  return node;
}

namespace {

uint8_t* pOlderBlock(const uint8_t* block) noexcept {
  uint8_t* older;
  std::memcpy(&older, block, sizeof older);
  return older;
}

// Walks the handed-out records of every block, newest block first and, in a
// block, from the lowest address upwards; each block is freed after its walk.
template <class Record, class Visit>
void ReleaseBlocks(CRecordBlockPool& pool, Visit visit) noexcept {
  // freeOffset names the next free slot, so the handed-out records begin one record above it.
  // After three 24-byte records it is 98208, and the walk visits 98232, 98256 and 98280.
  uint32_t offset = pool.freeOffset;
  while (pool.currentBlock) {
    uint8_t* block = pool.currentBlock;
    uint32_t end = pool.recordsPerBlock * sizeof(Record);
    int32_t records = 0;
    for (uint32_t at = offset + sizeof(Record); at < end; at += sizeof(Record), ++records)
      visit(reinterpret_cast<Record*>(block + at));
    pool.handedOut -= records;
    // The link lies inside the block, so it is read before the block is deleted.
    pool.currentBlock = pOlderBlock(block);
    pool.freeOffset = 0;
    // Older blocks are full: from offset 0 their walk starts at slot 1 and passes over the link.
    offset = 0;
    delete[] block;
  }
}

void FreeBlockChain(CRecordBlockPool& pool) noexcept {
  while (pool.currentBlock) {
    uint8_t* block = pool.currentBlock;
    pool.currentBlock = pOlderBlock(block);
    delete[] block;
  }
  pool.freeOffset = 0;
  pool.handedOut = 0;
}

char16_t* pszUtf8ToNewWide(const char* text, int32_t bytes) noexcept {
  bool ascii = true;
  for (int32_t i = 0; i < bytes && ascii; ++i) ascii = uint8_t(text[i]) < 0x80;
  // ASCII text needs one unit a byte; other text is converted twice, first without a target to
  // measure it. Zero bytes give an empty text, not null.
  int32_t units = ascii ? bytes : nUtf8ToUtf16(text, bytes, nullptr, 0);
  // Taken with malloc because leaf texts are released with free.
  auto* wide = static_cast<char16_t*>(std::malloc((size_t(units) + 1) * sizeof(char16_t)));
  if (!wide) return nullptr;
  if (ascii) {
    for (int32_t i = 0; i < bytes; ++i) wide[i] = char16_t(uint8_t(text[i]));
  } else {
    nUtf8ToUtf16(text, bytes, wide, units);
  }
  wide[units] = 0;
  return wide;
}

bool bDropsQuotes(uint32_t flags) noexcept {
  return flags & (kLeafApostrophe | kLeafTypographicSingle | kLeafDoubleQuote | kLeafTypographicDouble);
}

// The quote handling shared by both setters, on a heap text of n units.
void ProcessQuotedText(char16_t* text, int32_t n, uint32_t flags, bool dropEnds) noexcept {
  // Four units 'ab' with their quotes become the two units ab. A single unit leaves the empty
  // text.
  if (dropEnds && n > 0) {
    std::memmove(text, text + 1, size_t(n - 1) * sizeof(char16_t));
    n = n >= 2 ? n - 2 : 0;
    text[n] = 0;
  }
  // Double quotes win over single ones, and kLeafDropLast counts only without a quote flag. In
  // that branch nothing was undoubled, so n is still the true length.
  if (flags & (kLeafDoubleQuote | kLeafTypographicDouble))
    UndoubleDoubleQuotes(text, (flags & kLeafTypographicDouble) != 0);
  else if (flags & (kLeafApostrophe | kLeafTypographicSingle))
    UndoubleSingleQuotes(text, (flags & kLeafTypographicSingle) != 0);
  else if ((flags & kLeafDropLast) && n > 0)
    text[n - 1] = 0;
}

}  // namespace

void CNodePool::ReleaseAll() noexcept {
  ReleaseRecords(!m_bReleased && CompilerStatistics().compilations >= 0);
  m_bReleased = true;
}

void CNodePool::ReleaseRecords(bool gathering) noexcept {
  CompileStatistics& statistics = CompilerStatistics();
  // Read before the walks below, which count handedOut down to zero.
  if (gathering) {
    statistics.leaves += m_leaves.handedOut;
    statistics.nodes += m_nodes.handedOut;
    ++statistics.compilations;
  }
  ReleaseBlocks<CLeaf>(m_leaves, [&](CLeaf* leaf) {
    // Counted per leaf, so a value shared by two leaves counts twice.
    if (gathering && leaf->value) ++statistics.values;
    if (gathering && leaf->text) {
      ++statistics.strings;
      statistics.stringLength += nWideLength(leaf->text);
    }
    std::free(leaf->text);
    ReleaseValue(leaf->value);
  });
  ReleaseBlocks<CNod>(m_nodes, [](CNod* node) {
    if (node->codeCache) node->codeCache->Release();
  });
  // Clears the mark of an earlier failed allocation, so the pools can serve another tree.
  m_leaves.bExhausted = m_nodes.bExhausted = false;
}

void CNodePool::FreeBlocks() noexcept {
  FreeBlockChain(m_nodes);
  FreeBlockChain(m_leaves);
}

void SetSyntaxRecord20(CNod* record, CLeaf* leaf, CNod* w0, CNod* w1, CNod* w2, CNod* w3) noexcept {
  record->child[0] = w0;
  record->child[1] = w1;
  record->child[2] = w2;
  record->child[3] = w3;
  record->leaf = leaf;
}

void ReleaseValue(CAny* value) noexcept {
  // A value that no leaf ever held has count 0; one release takes it to -1 and frees it too.
  if (!value || --value->nRefCount > 0) return;
  value->~CAny();
  std::free(value);
}

CAny* pNewValue(uint16_t type) noexcept {
  void* block = std::malloc(sizeof(CAny));
  if (!block) return nullptr;
  // Built in place in malloc memory, which is why ReleaseValue calls the destructor and then free.
  auto* value = new (block) CAny;
  value->value.SetType(type);
  return value;
}

void CopyLeaf(CLeaf* target, const CLeaf* source) noexcept {
  // The target's text goes before the source's is read, so the two must be different leaves.
  std::free(target->text);
  target->text = pszDupWide(source->text);
  target->kind = source->kind;
  target->span = source->span;
}

void ClearLeafText(CLeaf* leaf) noexcept {
  std::free(leaf->text);
  leaf->text = nullptr;
}

void SetLeafValue(CLeaf* leaf, CAny* value) noexcept {
  // Counting up first keeps a value alive when it is set again on the leaf that holds it: 1, 2,
  // then back to 1.
  if (value) ++value->nRefCount;
  ReleaseValue(leaf->value);
  leaf->value = value;
}

void SetLeafTextFromUtf8(CLeaf* leaf, const char* text, int32_t bytes) noexcept {
  std::free(leaf->text);
  leaf->text = text ? pszUtf8ToNewWide(text, bytes) : nullptr;
}

void SetFirstLeafText(CLeaf* leaf, const char16_t* text) noexcept {
  // No old text is freed here, so the leaf must not own one yet, as when fresh from the pool.
  leaf->text = pszDupWide(text);
}

void SetLeafText(CLeaf* leaf, const char16_t* text, uint32_t flags) noexcept {
  ClearLeafText(leaf);
  ReleaseValue(leaf->value);
  leaf->value = nullptr;
  if (!text) return;
  int32_t n = nWideLength(text);
  leaf->text = pszDupWideN(n, text);
  if (leaf->text) ProcessQuotedText(leaf->text, n, flags, bDropsQuotes(flags));
}

void SetLeafTextUtf8(CLeaf* leaf, const char* text, uint32_t flags) noexcept {
  ClearLeafText(leaf);
  ReleaseValue(leaf->value);
  leaf->value = nullptr;
  if (!text) return;
  int32_t bytes = int32_t(std::strlen(text));
  // A double-quoted text loses its opening quote here (one byte, or the three
  // of a typographic quote) and its closing one after the conversion.
  int32_t skip = 0;
  if (flags & kLeafDoubleQuote) skip = 1;
  else if (flags & kLeafTypographicDouble) skip = 3;
  // A text shorter than its opening quote is skipped whole and becomes empty.
  skip = skip < bytes ? skip : bytes;
  char16_t* wide = pszUtf8ToNewWide(text + skip, bytes - skip);
  if (!wide) return;
  int32_t n = nWideLength(wide);
  // The typographic closing quote is three bytes but one unit: of the eight bytes of “ab”, five
  // are converted to three units and the last is cut.
  if (skip && n > 0) wide[--n] = 0;
  // Removes unit 18 and the last unit. With n = 25, units 19 to 24 move down to 18 to 23, and the
  // end is then set at 23.
  if ((flags & (kLeafApostrophe | kLeafTypographicSingle)) && (flags & kLeafMarkerQuoted) && n > 19) {
    std::memmove(wide + 18, wide + 19, size_t(n - 19) * sizeof(char16_t));
    n -= 2;
    wide[n] = 0;
  }
  ProcessQuotedText(wide, n, flags & ~kLeafDropLast, false);
  // Held back from ProcessQuotedText and done here on a fresh length, since undoubling may have
  // shortened the text.
  if (flags & kLeafDropLast) {
    n = nWideLength(wide);
    if (n > 0) wide[n - 1] = 0;
  }
  leaf->text = wide;
}
