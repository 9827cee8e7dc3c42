#pragma once
// The records of a parsed block of source: nodes (CNod), the leaves that give
// them their kind, position, text and value (CLeaf), and the counted constant
// values hung on leaves (CAny). Records come from CNodePool, two block pools
// that hand records out in constant time and release a whole compilation's
// tree in one pass; a record never moves, so pointers to it stay valid until
// the pools are released.
#include <cstddef>
#include <cstdint>

#include "common/values/CTypedValue.h"

// The intermediate instruction list a compile routine caches on a node; the
// node holds one reference, dropped when the pools are released.
class CInstrList;

// A counted constant value: made with count 0, each leaf holding it adds one.
struct CAny {
  int32_t nRefCount = 0;
  CTypedValue value;
};

// Four 16-bit position words: first line, last line, first column, last column.
struct CSourceSpan {
  uint16_t firstLine = 0;
  uint16_t lastLine = 0;
  uint16_t firstColumn = 0;
  uint16_t lastColumn = 0;
};

struct CLeaf {
  CSourceSpan span;
  char16_t* text;  // owned heap text, or null
  int32_t kind;    // token number or construct code; 0 for a bare position
  CAny* value;     // one reference held, or null
};

struct CNod {
  CNod* child[4];
  CLeaf* leaf;          // null for a purely structural node
  CInstrList* codeCache;

  // The node's kind: its leaf's, 0 without leaf.
  int32_t nKind() const noexcept { return leaf ? leaf->kind : 0; }
};

static_assert(sizeof(void*) != 4 || sizeof(CLeaf) == 20);
static_assert(sizeof(void*) != 4 || sizeof(CNod) == 24);
static_assert(sizeof(void*) != 4 || sizeof(CAny) == 32);

// The process-wide statistics of released pools; the compilation counter is
// -1 while nothing is gathered.
struct CompileStatistics {
  int32_t compilations = -1;
  int32_t leaves = 0;
  int32_t nodes = 0;
  int32_t values = 0;
  int32_t strings = 0;
  int32_t stringLength = 0;
};
CompileStatistics& CompilerStatistics() noexcept;

// One pool of fixed-size zero-filled records, 4096 slots a block. The first
// slot of a block links to the older block; records go out from the top.
struct CRecordBlockPool {
  static constexpr uint32_t kRecordsPerBlock = 4096;

  uint8_t* currentBlock = nullptr;
  uint32_t freeOffset = 0;
  uint32_t recordsPerBlock = kRecordsPerBlock;
  int32_t handedOut = 0;
  bool bExhausted = false;  // a block could not be allocated

  void* pTake(uint32_t recordSize) noexcept;
};

class CNodePool {
 public:
  CNodePool() = default;
  CNodePool(const CNodePool&) = delete;
  CNodePool& operator=(const CNodePool&) = delete;
  ~CNodePool() { ReleaseRecords(false); }

  // A zero-filled node, or null when memory ran out (bExhausted then says so).
  CNod* pAlloc24() noexcept {
    m_bReleased = false;
    return static_cast<CNod*>(m_nodes.pTake(sizeof(CNod)));
  }
  CLeaf* pAlloc20() noexcept {
    m_bReleased = false;
    return static_cast<CLeaf*>(m_leaves.pTake(sizeof(CLeaf)));
  }
  // A node with the leaf (may be null: the empty node that ends a list).
  CNod* pNewNode(CLeaf* leaf) noexcept;

  // Releases every record (texts, values, cached lists) and frees the blocks,
  // adding to the statistics while they are gathered (a pool destroyed
  // without it releases its records uncounted). A compilation counts once:
  // a second release with nothing taken since counts nothing.
  void ReleaseAll() noexcept;
  // Frees the blocks without looking at the records.
  void FreeBlocks() noexcept;

  bool bExhausted() const noexcept { return m_nodes.bExhausted || m_leaves.bExhausted; }
  int32_t nNodesHandedOut() const noexcept { return m_nodes.handedOut; }
  int32_t nLeavesHandedOut() const noexcept { return m_leaves.handedOut; }

 private:
  void ReleaseRecords(bool gathering) noexcept;

  CRecordBlockPool m_nodes;
  CRecordBlockPool m_leaves;
  bool m_bReleased = false;  // released, and nothing taken since
};

// Writes children 0-3 and the leaf of a node; the code cache stays.
void SetSyntaxRecord20(CNod* record, CLeaf* leaf, CNod* w0, CNod* w1, CNod* w2, CNod* w3) noexcept;

// Leaf operations of the grammar actions and the compile routines.
void CopyLeaf(CLeaf* target, const CLeaf* source) noexcept;  // text, kind, span; not the value
void ClearLeafText(CLeaf* leaf) noexcept;
void SetLeafValue(CLeaf* leaf, CAny* value) noexcept;
void SetLeafTextFromUtf8(CLeaf* leaf, const char* text, int32_t bytes) noexcept;
void SetFirstLeafText(CLeaf* leaf, const char16_t* text) noexcept;
// Drops one reference of a value; at zero releases its data and frees it.
void ReleaseValue(CAny* value) noexcept;
// A new counted value of the type (count 0), or null.
CAny* pNewValue(uint16_t type) noexcept;

// Flags of the token-text setters: which quotes open and close the text.
enum : uint32_t {
  kLeafApostrophe = 1,        // '...'
  kLeafTypographicSingle = 2, // ‘...’ or 「...」
  kLeafDoubleQuote = 4,       // "..."
  kLeafTypographicDouble = 8, // “...” or 『...』
  kLeafDropLast = 0x10,
  kLeafMarkerQuoted = 0x20,   // 8-bit only: a marker name quoted at byte 18
};

// Stores the processed token text (old text freed, value cleared).
void SetLeafText(CLeaf* leaf, const char16_t* text, uint32_t flags) noexcept;
void SetLeafTextUtf8(CLeaf* leaf, const char* text, uint32_t flags) noexcept;
