/*
 * Keeps the full-text indexes of a data file in step with its records, all of them stored in one
 * index file, m_file. Index i follows the order of the descriptions and has its root in key slot
 * i, which creating, opening and rebuilding rely on. A record change passes through Spans, which
 * turns the record into texts, and then through Publish, which brackets the page changes and
 * reverses them if closing the bracket fails. Adding, removing and updating do nothing while the
 * file is not open. A search finds its index by name and runs inside a reading bracket.
 */
#include "database/localfile/LocalFileFullText.h"

#include <cstring>

#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/LocalFileKeys.h"
#include "database/localfile/fulltext/FullTextDescription.h"
#include "database/localfile/fulltext/FullTextSearch.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordMemo.h"

namespace {

// The character set the word readers take the 8-bit texts in: the
// system's own code page.
constexpr uint32_t kSystemCharacterSet = 0;

bool bIsWide(const CItemDescription& item) noexcept {
  return item.nKind() == kKindUnicode || item.nKind() == kKindTextMemo;
}

// The bytes of a fixed-size item's value up to its terminator for texts.
uint32_t nValueLength(const CItemDescription& item, const uint8_t* value) noexcept {
  const uint32_t size = item.nItemSize();
  // Bounded by the item size, since a text that fills its item has no terminator: "abc" in 5 bytes
  // gives 3, "abcde" gives 5.
  if (item.nKind() == kKindText) return uint32_t(strnlen(reinterpret_cast<const char*>(value), size));
  if (item.nKind() != kKindUnicode) return size;
  // Counts bytes in steps of two and stops at a pair that is zero in both halves, so a single zero
  // byte inside a character does not end the text. An odd last byte is left out: size 5 gives at
  // most 4.
  uint32_t n = 0;
  while (n + 1 < size && (value[n] | value[n + 1]) != 0) n += 2;
  return n;
}

}  // namespace

CLocalFileFullText::CLocalFileFullText(const CFileDescription& description, std::u16string fileName,
                                       MemoLoader loadMemo)
    : m_description(description), m_fileName(std::move(fileName)), m_loadMemo(std::move(loadMemo)) {}

CLocalFileFullText::~CLocalFileFullText() { Close(); }

bool CLocalFileFullText::bHasIndexes() const noexcept { return !m_description.FullTextIndexes().empty(); }

// Frees the former objects first, so that positions in fullTextIndexes match the ranks of the
// descriptions. The new objects are not yet tied to a root in the file.
void CLocalFileFullText::MakeIndexObjects() {
  FreeFullTextIndexes();
  for (const CFullTextDescription& description : m_description.FullTextIndexes()) {
    fullTextIndexes.push_back(std::make_unique<CFullTextIndex>(EnginePageCache(), description, m_description,
                                                               m_fileName, kSystemCharacterSet));
  }
}

// Needs m_file created or opened beforehand. Creating stores each new root in slot i; opening
// reads it back from the same slot.
void CLocalFileFullText::BuildFullTextIndexes(bool create) {
  MakeIndexObjects();
  for (uint32_t i = 0; i < fullTextIndexes.size(); ++i) {
    CFullTextIndex& index = *fullTextIndexes[i];
    if (create) {
      index.Create(m_file, uint16_t(kWordKeyLength), false, false);
      m_file.SetKeyRoot(i, index.llReset());
    } else {
      index.Open(m_file, m_file.nKeyRoot(i), false, false);
    }
  }
}

void CLocalFileFullText::Create(const std::u16string& path, const CDataFile& dataFile) {
  m_file.CreateIndexFile(path, m_description, dataFile);
  try {
    BuildFullTextIndexes(true);
    // Ends the build only once every index has its root in the file.
    m_file.EndBuild();
  } catch (...) {
    Close();
    throw;
  }
}

void CLocalFileFullText::Open(const std::u16string& path, bool readOnly) {
  m_file.Open(path, readOnly);
  try {
    // Checked before the roots are read, because the loop asks for one root per description.
    if (m_file.nKeyCount() != m_description.FullTextIndexes().size()) RaiseDataFileError(kErrDamagedIndexHeader, path);
    CIndexReading reading(m_file);
    BuildFullTextIndexes(false);
  } catch (...) {
    Close();
    throw;
  }
}

void CLocalFileFullText::Close() noexcept {
  // The index objects go before the file whose pages they work on.
  FreeFullTextIndexes();
  m_file.Close();
}

void CLocalFileFullText::Empty() {
  std::vector<CIndexTree*> trees;
  for (const auto& index : fullTextIndexes) trees.push_back(index.get());
  m_file.EmptyTrees(trees);
}

// Gathers the words of all records in one sort buffer per index, then writes each tree from its
// buffer. The file is created only after the walk, so a walk that throws leaves path untouched.
void CLocalFileFullText::Rebuild(const std::u16string& path, const CDataFile& dataFile, const RecordWalk& walk) {
  Close();
  try {
    MakeIndexObjects();
    std::vector<std::unique_ptr<CFullTextSortBuffer>> buffers;
    for (size_t i = 0; i < fullTextIndexes.size(); ++i)
      buffers.push_back(std::make_unique<CFullTextSortBuffer>());
    walk([&](CRecordBuffer& record) {
      for (size_t i = 0; i < fullTextIndexes.size(); ++i) {
        const std::vector<TextSpan> spans = Spans(*fullTextIndexes[i], record);
        // A record without text in the index's items feeds nothing.
        if (!spans.empty()) fullTextIndexes[i]->FeedSortBuffer(*buffers[i], record.llGetRecordNumber(), spans);
      }
    });
    m_file.CreateIndexFile(path, m_description, dataFile);
    for (uint32_t i = 0; i < fullTextIndexes.size(); ++i) {
      m_file.SetKeyRoot(i, fullTextIndexes[i]->llBuildFromSortBuffer(m_file, *buffers[i],
                                                                     dataFile.Counters().writeCounter));
    }
    m_file.EndBuild();
  } catch (...) {
    Close();
    throw;
  }
  // The file is left closed after success as well; Open must follow before the indexes are used.
  Close();
}

// The spans point into the record and its memos without copying, so they serve only while the
// record stays unchanged. Items without a value, memos not present and empty texts give no span.
// Nothing is loaded here; Spans does that first.
std::vector<TextSpan> CLocalFileFullText::CurrentTexts(const CFullTextIndex& index, CRecordBuffer& record) const {
  std::vector<TextSpan> spans;
  for (uint32_t position : index.ItemPositions()) {
    const CItemDescription* item = m_description.pGetItem(position);
    if (!item || !record.bHasValue(*item)) continue;
    TextSpan span{nullptr, 0, bIsWide(*item)};
    if (item->bIsMemo()) {
      const int32_t slot = m_description.nGetKeyRank(position);
      const IRecordMemo* memo = slot >= 0 ? record.pGetMemo(slot, item->nKind(), false) : nullptr;
      if (!memo) continue;
      span.data = memo->pGetData(&span.byteLength);
    } else {
      const uint8_t* value = record.pGetItemValue(*item, 0);
      if (!value) continue;
      span.data = value;
      span.byteLength = nValueLength(*item, value);
    }
    if (span.data && span.byteLength != 0) spans.push_back(span);
  }
  return spans;
}

std::vector<TextSpan> CLocalFileFullText::Spans(const CFullTextIndex& index, CRecordBuffer& record) const {
  // The index holds the words of every memo text: a memo the image does
  // not hold yet is read first.
  for (uint32_t position : index.ItemPositions()) {
    const CItemDescription* item = m_description.pGetItem(position);
    if (!item || !item->bIsMemo()) continue;
    const int32_t slot = m_description.nGetKeyRank(position);
    // A memo already loaded or marked is left alone, so a new value set in the record is not
    // replaced by the one on disk.
    if (slot >= 0 && !record.bIsMemoLoaded(slot) && !record.bIsMemoSlotMarked(slot)) m_loadMemo(record, *item);
  }
  return CurrentTexts(index, record);
}

// Runs the change inside a modification bracket. When closing that bracket fails, undo runs in a
// second bracket and the caller still receives the first error.
void CLocalFileFullText::Publish(const std::function<void()>& change, const std::function<void()>& undo) {
  CIndexModification bracket(m_file);
  change();
  try {
    bracket.End();
  } catch (...) {
    // A failure of the undo is swallowed here so that it cannot hide the error that led to it.
    try {
      CIndexModification again(m_file);
      undo();
      again.End();
    } catch (...) {
    }
    // The inner handler has ended, so this passes on the error from the first End.
    throw;
  }
}

// Deletion works out the words from the record's texts just as addition does, so the record passed
// for removal must hold the values that were indexed.
void CLocalFileFullText::PutWords(CRecordBuffer& record, bool add) {
  for (const auto& index : fullTextIndexes) {
    const std::vector<TextSpan> spans = Spans(*index, record);
    if (spans.empty()) continue;
    if (add) index->AddRecordWords(record.llGetRecordNumber(), spans);
    else index->DeleteRecordWords(record.llGetRecordNumber(), spans);
  }
}

void CLocalFileFullText::AddFullText(CRecordBuffer& record) {
  if (!bIsOpen()) return;
  // The undo is the same walk in the other direction.
  Publish([&] { PutWords(record, true); }, [&] { PutWords(record, false); });
}

void CLocalFileFullText::RemoveFullText(CRecordBuffer& record) {
  if (!bIsOpen()) return;
  Publish([&] { PutWords(record, false); }, [&] { PutWords(record, true); });
}

// Tells whether an index needs its words redone. Fixed items are compared over their whole size,
// bytes after a terminator included, so a difference there counts as a change even when the words
// are the same.
bool CLocalFileFullText::bItemsChanged(const CFullTextIndex& index, const CRecordBuffer& old,
                                       const CRecordBuffer& record) const {
  for (uint32_t position : index.ItemPositions()) {
    const CItemDescription* item = m_description.pGetItem(position);
    if (!item) continue;
    if (item->bIsMemo()) {
      const int32_t slot = m_description.nGetKeyRank(position);
      // A memo the image holds may have been given a new value.
      if (slot >= 0 && (record.bIsMemoLoaded(slot) || record.bIsMemoSlotMarked(slot))) return true;
      continue;
    }
    // Gaining or losing a value counts as a change even if the bytes underneath are equal.
    if (old.bHasValue(*item) != record.bHasValue(*item)) return true;
    const uint8_t* a = old.pGetItemValue(*item, 0);
    const uint8_t* b = record.pGetItemValue(*item, 0);
    if (!a || !b) return a != b;
    if (std::memcmp(a, b, item->nItemSize()) != 0) return true;
  }
  return false;
}

void CLocalFileFullText::UpdateFullText(CRecordBuffer& old, CRecordBuffer& record) {
  if (!bIsOpen()) return;
  // Settled before any call to Spans, which may load memos, and a loaded memo counts as changed.
  // The undo then covers exactly the indexes the change touched.
  std::vector<CFullTextIndex*> changed;
  for (const auto& index : fullTextIndexes)
    if (bItemsChanged(*index, old, record)) changed.push_back(index.get());
  const int64_t number = record.llGetRecordNumber();
  const auto move = [&](CRecordBuffer& from, CRecordBuffer& to) {
    for (CFullTextIndex* index : changed) {
      const std::vector<TextSpan> fromSpans = Spans(*index, from);
      const std::vector<TextSpan> toSpans = Spans(*index, to);
      index->ModifyRecordWords(number, fromSpans, toSpans);
    }
  };
  Publish([&] { move(old, record); }, [&] { move(record, old); });
}

// Matches the folded name among the descriptions, then finds the object by identifier. The result
// is null for an unknown name and also while no index objects exist.
CFullTextIndex* CLocalFileFullText::pFindFullTextIndex(const std::u16string& name) const noexcept {
  const std::u16string folded = FoldedName(name);
  for (const CFullTextDescription& description : m_description.FullTextIndexes()) {
    if (FoldedName(description.GetName()) != folded) continue;
    for (const auto& index : fullTextIndexes)
      if (index->nIdentifier() == description.nIdentifier()) return index.get();
  }
  return nullptr;
}

std::unique_ptr<CFullTextSearch> CLocalFileFullText::pCreateFullTextSearch(const std::u16string& name,
                                                                           const std::u16string& query,
                                                                           bool allRequired, int64_t recordCount) {
  CFullTextIndex* index = pFindFullTextIndex(name);
  if (!index) return nullptr;
  auto search = std::make_unique<CFullTextSearch>(index->Name(), query, *index, allRequired);
  // Opened before Run and held until return, so the whole search reads the index under it.
  CIndexReading reading(m_file);
  search->Run(recordCount);
  return search;
}
