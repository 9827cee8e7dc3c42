#pragma once
// CIndexTree: the B-tree of one key of a data file inside its index file:
// the 60-byte tree header, its pages reached through the engine's page
// cache, insertion and removal of keys (pages split when full and leave
// the tree when emptied), search and walks in key order, the integrity
// walk, the bulk build from sorted keys and the key statistics.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "database/localfile/KeyCursor.h"
#include "database/localfile/KeyPage.h"

class CIndexFile;
class CItemDescription;
class CPageCache;

// The order of two key images of the key item (none: their bytes) over
// length bytes, as the key's tree orders them; keyLength is the key's.
int nCompareKeyImages(const CItemDescription* keyItem, bool descending, const uint8_t* a, const uint8_t* b,
                      uint32_t length, uint32_t keyLength);

class CIndexTree : public IPageSource {
 public:
  static constexpr uint32_t kHeaderSize = 60;
  static constexpr uint32_t kMaxDepth = 14;
  static constexpr uint32_t kStatisticsHeaderSize = 44;

  // The comparison follows the key item (none: bytes).
  CIndexTree(CPageCache& cache, const CItemDescription* keyItem);
  // A tree whose entries all carry the 8-byte extra field.
  CIndexTree(CPageCache& cache, const CItemDescription* keyItem, bool extra);
  virtual ~CIndexTree();
  CIndexTree(const CIndexTree&) = delete;
  CIndexTree& operator=(const CIndexTree&) = delete;

  void Open(CIndexFile& file, int64_t headerPosition, bool identifier, bool descending);
  // A new header for a key of that length; llReset then places it.
  void Create(CIndexFile& file, uint16_t keyLength, bool identifier, bool descending);
  // An empty tree at the end of the file; the new header position.
  int64_t llReset();
  void CreateRoot();
  void InsertKey(const uint8_t* keyValue, int64_t recordNumber, CKeyCursor* cursor);
  // The same with the extra field of the entry (trees made with extras).
  void InsertKeyWithExtra(const uint8_t* keyValue, int64_t recordNumber, const uint8_t* extra);
  void DeleteKey(const uint8_t* keyValue, int64_t recordNumber);
  void ReadHeader();
  void WriteHeader();

  // Search and walks; *recordNumber -1 when there is none.
  int nSeek(int64_t* recordNumber, CKeyCursor* cursor, const uint8_t* key, bool setCursorKey, uint32_t step,
            uint32_t length, bool first, bool distinct, uint32_t mode);
  int nSeekEntry(int64_t* recordNumber, CKeyCursor& cursor, const uint8_t* keyValue, int64_t entryRecord);
  bool bReadFirstLast(int64_t* recordNumber, CKeyCursor* cursor, bool last);
  int nRefind(int64_t* recordNumber, CKeyCursor& cursor);
  int nMove(int64_t* recordNumber, CKeyCursor& cursor, uint32_t direction, int64_t count, bool distinct,
            int64_t* counter);
  int nPositionPerMille(const CKeyCursor& cursor, uint32_t precision);
  int64_t llGotoPerMille(CKeyCursor& cursor, uint32_t perMille, uint32_t precision);
  void CheckIntegrity();

  // Bulk build from keys in ascending order, and the key statistics.
  class CBulkLoader;
  static std::unique_ptr<CBulkLoader> BeginBulkBuild(CIndexTree& tree, CIndexFile& file, uint16_t keyLength,
                                                     bool identifierKind, bool descending, uint32_t fill);
  void InitKeyStatistics(int64_t keyCount, uint32_t samples);
  static uint32_t nStatisticsSampleCount(int64_t keyCount, uint32_t keyLength) noexcept;
  // extra: the entry's extra field, for trees made with extras.
  void BulkAddKey(CBulkLoader& loader, const uint8_t* keyValue, int64_t recordNumber, const uint8_t* extra = nullptr);
  int64_t llEndBulkBuild(CBulkLoader& loader, uint32_t dataWriteCounter);
  void RebuildStatistics(uint32_t samples);
  void WriteStatistics(uint32_t samples, uint32_t dataWriteCounter);
  bool bEstimate(int64_t* count, int64_t* repeats, int64_t* estimate, const uint8_t* lower, uint32_t lowerLength,
                 const uint8_t* upper, uint32_t upperLength);
  uint32_t nReadStatisticsStamp(uint32_t* dataWriteCounter);
  bool bHasStatistics();

  CCacheBlock* pNewPage(int64_t position) override;
  // Visits, in key order, the leaf entries whose first length key bytes
  // equal the key's: record number and extra field (null without extras).
  using EntryVisit = std::function<void(int64_t recordNumber, const uint8_t* extra)>;
  void ScanEqual(const uint8_t* key, uint32_t length, const EntryVisit& visit);
  // Orders two sort keys over length bytes.
  int nCompare(const uint8_t* a, const uint8_t* b, uint32_t length) const;

  uint32_t nKeyLength() const noexcept;
  uint32_t nEntryKeyLength() const noexcept { return m_entryKeyLength; }
  uint32_t nExtraWidth() const noexcept { return m_extra ? CKeyPage::kExtraWidth : 0; }
  // The bytes of one key page.
  uint32_t nPageBytes() const noexcept;
  uint32_t nCapacity() const noexcept;
  uint32_t nDepth() const noexcept { return m_header[9]; }
  int64_t llRootPosition() const noexcept;
  int64_t llHeaderPosition() const noexcept { return m_headerPosition; }
  int64_t llFreeChainHead() const noexcept;

 private:
  using Path = std::vector<CKeyPage*>;
  CKeyPage* LoadPage(int64_t position);
  void UnloadPage(CKeyPage* page);
  CKeyPage* MovePage(CKeyPage* current, int64_t position);
  void ReleasePath(Path& path) noexcept;
  void ReleaseUnwritten(CKeyPage* page) noexcept;
  CKeyPage* pAllocPage();
  void FreePage(CKeyPage* page);
  CKeyPage* SplitPage(CKeyPage& page);
  void GrowRoot(CKeyPage& oldRoot, CKeyPage& newPage);
  void ShrinkRoot(CKeyPage* root);
  int64_t llAppendFreePages(int64_t position);
  void BuildProbe(const uint8_t* keyValue, int64_t recordNumber);
  void Descend(uint32_t mode, Path& path);
  void InsertWith(const uint8_t* keyValue, int64_t recordNumber, CKeyCursor* cursor, const uint8_t* extra);
  void InsertIntoPath(Path& path, CKeyCursor* cursor, const uint8_t* extra);
  void DeleteFromPath(Path& path);
  [[noreturn]] void RaiseTreeError(uint32_t code) const;
  // The tree's keys are not of its item's key length.
  [[noreturn]] void RaiseKeyLengthError() const;
  void SetCursor(CKeyCursor* cursor, const CKeyPage& page, uint32_t index) const;
  bool bIsEndKey(const CKeyPage& page, int32_t index) const noexcept;
  // A page held by a read-only walk, given back unwritten.
  class CHeldPage {
   public:
    CHeldPage(CIndexTree& tree, int64_t position) : m_tree(tree), m_page(tree.LoadPage(position)) {}
    ~CHeldPage() { m_tree.ReleaseUnwritten(m_page); }
    CHeldPage(const CHeldPage&) = delete;
    CHeldPage& operator=(const CHeldPage&) = delete;
    void MoveTo(int64_t position) {
      CKeyPage* next = m_tree.LoadPage(position);
      m_tree.ReleaseUnwritten(m_page);
      m_page = next;
    }
    CKeyPage* operator->() const noexcept { return m_page; }
    CKeyPage& operator*() const noexcept { return *m_page; }

   private:
    CIndexTree& m_tree;
    CKeyPage* m_page;
  };
  using LevelVisit = std::function<bool(CKeyPage& page, int32_t index, int64_t ordinal)>;
  bool bStep(CHeldPage& page, int32_t* index, bool forward);
  bool bStepDistinct(CHeldPage& page, int32_t* index, bool forward, bool distinct);
  bool bBeyondBound(const CKeyCursor& cursor, const uint8_t* key, bool forward) const;
  uint32_t nPerMilleLevel(uint32_t precision) const noexcept;
  int32_t nDescendToLevel(const CKeyCursor& cursor, uint32_t level, CHeldPage& page);
  // Visits the counted entries of a level from start; the page held and
  // *stop (when given) tell where the walk ended.
  int64_t llWalkLevel(const CKeyCursor& cursor, CHeldPage& page, int32_t start, bool leaveLastEverywhere,
                      const LevelVisit& visit, int32_t* stop = nullptr);
  void CheckLevel(const std::vector<int64_t>& expected, std::vector<int64_t>* children, bool leafLevel);
  // No walk of a sound tree passes more pages than the file holds.
  int64_t llMostPages() const;
  void SetHeader16(uint32_t offset, uint16_t value) noexcept;
  void SetHeader32(uint32_t offset, uint32_t value) noexcept;
  void SetHeader64(uint32_t offset, int64_t value) noexcept;
  void SetEndKey(uint8_t* key) const;
  void StoreStatisticsBlock(std::vector<uint8_t>& block, uint32_t dataWriteCounter);
  void ReadStatisticsBlock();

  CPageCache& m_cache;
  const CItemDescription* m_keyItem;
  bool m_extra = false;
  CIndexFile* m_file = nullptr;
  uint32_t m_changeGeneration = 0;
  uint8_t m_header[kHeaderSize] = {};
  int64_t m_headerPosition = -1;
  uint32_t m_entryKeyLength = 0;
  bool m_headerDirty = false;
  bool m_identifier = false;
  bool m_descending = false;
  // Statistics gathered by a bulk build.
  int64_t m_bulkKeyCounter = 0;
  uint32_t m_samplesStored = 0;
  std::vector<uint8_t> m_statisticsBuffer;
  std::vector<uint8_t> m_previousKey;
  std::vector<uint8_t> m_statisticsCache;
  std::vector<uint8_t> m_probe, m_oldGreatest, m_savedGreatest;
};

// The state of one bulk build: where the next page goes and, per level
// (0 = leaves), the page being filled and the last completed one, kept
// until the page after it exists so that both can be linked.
class CIndexTree::CBulkLoader {
 public:
  CBulkLoader(CIndexTree& tree, int64_t writePosition, uint32_t fillPercent) noexcept
      : m_tree(tree), m_writePosition(writePosition), m_fillPercent(fillPercent) {}
  ~CBulkLoader();
  CBulkLoader(const CBulkLoader&) = delete;
  CBulkLoader& operator=(const CBulkLoader&) = delete;

 private:
  friend class CIndexTree;
  CKeyPage* pNewPage();
  void AddToLeaf(const uint8_t* entry, int64_t value, const uint8_t* extra = nullptr);
  void Push(uint32_t level, const uint8_t* entry, int64_t value);
  void CloseLevel(uint32_t level);
  void WriteOut(CKeyPage*& page, uint32_t level, bool top);

  CIndexTree& m_tree;
  int64_t m_writePosition;
  uint32_t m_fillPercent;
  uint32_t m_levels = 0;
  CKeyPage* m_current[kMaxDepth] = {};
  CKeyPage* m_previous[kMaxDepth] = {};
};
