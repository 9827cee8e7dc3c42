/*
 * Keeps one full-text index as a tree of word keys, each entry carrying a record number and the
 * word's weight. Record texts go through a reader built from the description's options into a word
 * set, whose entries are then inserted, deleted or fed to a sort buffer for a bulk build. Changes
 * note each finished word so that a failure can be reversed before the error goes on. Methods that
 * read texts share one reader and hold the index's mutex meanwhile; a search scans the tree by key
 * and scales the stored weights.
 */
#include "database/localfile/fulltext/FullTextIndex.h"

#include <cmath>
#include <cstring>

#include "common/text/Utf8.h"
#include "database/component/DatabaseModule.h"
#include "database/component/EngineManager.h"
#include "database/descriptions/FileDescription.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/foundation/EngineError.h"
#include "database/localfile/DataFileLayout.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/fulltext/FullTextDescription.h"
#include "database/localfile/fulltext/FullTextErrors.h"
#include "database/localfile/fulltext/HtmlWordReader.h"

namespace {

constexpr uint32_t kModuleFullTextSort = 23;
constexpr uint32_t kLocationRuns = 1;

using Words = std::vector<const CFullTextWordSet::Entry*>;

// The result points into the set's own entries, so the set must outlive it and stay unchanged
// while it is used.
Words AllWords(const CFullTextWordSet& set) {
  Words words;
  for (const auto& entry : set.Entries()) words.push_back(&entry);
  return words;
}

// The words of the set whose keys the other set lacks.
Words WordsNotIn(const CFullTextWordSet& set, const CFullTextWordSet& other) {
  Words words;
  for (const auto& entry : set.Entries())
    if (!other.bContains(entry.key)) words.push_back(&entry);
  return words;
}

// Compares pointers, not names; an item that is null or not of this file gives UINT32_MAX.
uint32_t nPositionOf(const CFileDescription& file, const CItemDescription* item) {
  for (uint32_t i = 0; i < file.nGetItemCount(); ++i)
    if (file.pGetItem(i) == item) return i;
  return UINT32_MAX;
}

std::unique_ptr<CTextWordReader> MakeReader(const CFullTextDescription& description) {
  const SFullTextOption* level = description.pFindOption(kFullTextWordLevel);
  // Without a word-level option the splitting level is 1, not 0.
  const uint32_t splitting = level ? level->value : 1;
  const bool rtf = description.pFindOption(kFullTextRtf) != nullptr;
  const bool html = description.pFindOption(kFullTextHtml) != nullptr;
  std::unique_ptr<CTextWordReader> reader;
  if (rtf || html) reader = std::make_unique<CAutoWordReader>(splitting, rtf, html);
  else reader = std::make_unique<CPlainTextWordReader>(splitting);
  const SFullTextOption* minLength = description.pFindOption(kFullTextMinLength);
  // A minimum length of 0 adds no filter, the same as leaving the option out.
  if (minLength && minLength->value != 0) reader->AddFilter(std::make_shared<CMinLengthFilter>(minLength->value));
  const bool upper = description.pFindOption(kFullTextIgnoreCase) != nullptr;
  const bool accents = description.pFindOption(kFullTextIgnoreAccents) != nullptr;
  if (upper || accents) reader->AddFilter(std::make_shared<CWordNormalizer>(upper, accents));
  const SFullTextOption* option5 = description.pFindOption(kFullTextOption5);
  // Options 5 and 6 are refused only with a non-empty block; option 7 is refused by its mere
  // presence.
  if (option5 && !option5->block.empty()) RaiseFullTextError(kErrOption5Refused);
  const SFullTextOption* option6 = description.pFindOption(kFullTextOption6);
  if (option6 && !option6->block.empty()) RaiseFullTextError(kErrOption6Refused);
  if (description.pFindOption(kFullTextOption7)) RaiseFullTextError(kErrOption7Refused);
  return reader;
}

// Releases the reader's texts when the operation ends, however it ends.
class CReaderUse {
 public:
  explicit CReaderUse(CTextWordReader& reader) noexcept : m_reader(reader) {}
  // Declared after the lock in each user, so it is destroyed first: the reader is released while
  // the mutex is still held.
  ~CReaderUse() { m_reader.Release(); }
  CReaderUse(const CReaderUse&) = delete;
  CReaderUse& operator=(const CReaderUse&) = delete;

 private:
  CTextWordReader& m_reader;
};

}  // namespace

CFullTextIndex::CFullTextIndex(CPageCache& cache, const CFullTextDescription& description,
                               const CFileDescription& file, std::u16string fileName, uint32_t characterSet)
    : CIndexTree(cache, nullptr, true),
      m_identifier(description.nIdentifier()),
      m_reader(MakeReader(description)),
      m_name(description.GetName()),
      m_fileName(std::move(fileName)),
      m_characterSet(characterSet) {
  for (const CItemDescription* item : description.Items()) m_items.push_back(nPositionOf(file, item));
}

CFullTextIndex::~CFullTextIndex() = default;

// The caller must hold m_lock and have a CReaderUse in place, since this runs the shared reader.
CFullTextWordSet CFullTextIndex::Collect(const std::vector<TextSpan>& spans) {
  CFullTextWordSet set;
  set.Collect(*m_reader, spans, m_characterSet);
  return set;
}

void CFullTextIndex::InsertWords(int64_t recordNumber, const Words& words, Words& done) {
  for (const auto* word : words) {
    uint8_t extra[CKeyPage::kExtraWidth];
    // The weight is copied from the entry as it stands, so ComputeWeights must have run on the set
    // before.
    std::memcpy(extra, &word->weight, sizeof extra);
    InsertKeyWithExtra(word->key.data(), recordNumber, extra);
    // Noted only after the insert succeeded, so an undo touches no word that was never written.
    done.push_back(word);
  }
}

void CFullTextIndex::DeleteWords(int64_t recordNumber, const Words& words, Words& done) {
  for (const auto* word : words) {
    try {
      DeleteKey(word->key.data(), recordNumber);
    } catch (const _CXErrorModule7& raised) {
      // Only a missing entry is reworded, to name the word, index and file; other errors pass
      // through unchanged.
      if (uint32_t(raised.Error().nCode) != kErrMissingKeyEntry) throw;
      const std::u16string text = Utf8ToUtf16(word->word);
      _CXErrorModule7 error(u"##InternalError##", kErrMissingWord, text.c_str(), m_name.c_str(), m_fileName.c_str());
      error.Error().SetInfoItem(EIT_PATHFIC, m_fileName.c_str());
      throw error;
    }
    done.push_back(word);
  }
}

// Runs inside the caller's catch block with m_lock already held, so it must not lock again. Being
// noexcept, it has to swallow its own failure, which lets the caller's rethrow deliver the first
// error.
void CFullTextIndex::UndoInsert(int64_t recordNumber, const Words& done) noexcept {
  try {
    Words undone;
    DeleteWords(recordNumber, done, undone);
  } catch (...) {
  }
}

void CFullTextIndex::UndoDelete(int64_t recordNumber, const Words& done) noexcept {
  try {
    Words undone;
    InsertWords(recordNumber, done, undone);
  } catch (...) {
  }
}

void CFullTextIndex::AddRecordWords(int64_t recordNumber, const std::vector<TextSpan>& spans) {
  std::lock_guard<std::mutex> hold(m_lock);
  CReaderUse use(*m_reader);
  CFullTextWordSet set = Collect(spans);
  set.ComputeWeights();
  Words inserted;
  try {
    InsertWords(recordNumber, AllWords(set), inserted);
  } catch (...) {
    UndoInsert(recordNumber, inserted);
    throw;
  }
}

void CFullTextIndex::DeleteRecordWords(int64_t recordNumber, const std::vector<TextSpan>& spans) {
  std::lock_guard<std::mutex> hold(m_lock);
  CReaderUse use(*m_reader);
  CFullTextWordSet set = Collect(spans);
  // Deleting needs only the keys; the weights are for UndoDelete, which inserts the removed
  // entries again.
  set.ComputeWeights();
  Words deleted;
  try {
    DeleteWords(recordNumber, AllWords(set), deleted);
  } catch (...) {
    UndoDelete(recordNumber, deleted);
    throw;
  }
}

void CFullTextIndex::ModifyRecordWords(int64_t recordNumber, const std::vector<TextSpan>& oldSpans,
                                       const std::vector<TextSpan>& newSpans) {
  std::lock_guard<std::mutex> hold(m_lock);
  CReaderUse use(*m_reader);
  CFullTextWordSet oldSet = Collect(oldSpans);
  CFullTextWordSet newSet = Collect(newSpans);
  // The old entries' weights are those stored: recomputed from the old
  // text, they are what a failed change puts back.
  oldSet.ComputeWeights();
  newSet.ComputeWeights();
  Words deleted, inserted;
  try {
    // From "red blue" to "blue green", red is deleted and green inserted, while the entry of blue
    // is not touched.
    DeleteWords(recordNumber, WordsNotIn(oldSet, newSet), deleted);
    InsertWords(recordNumber, WordsNotIn(newSet, oldSet), inserted);
  } catch (...) {
    // Undone in reverse order: the new words go out before the old ones come back.
    UndoInsert(recordNumber, inserted);
    UndoDelete(recordNumber, deleted);
    throw;
  }
}

// The sorter compares plain bytes: the key, then the record number as the
// tree stores it (little-endian); the weight follows as extra bytes.
CFullTextSortBuffer::CFullTextSortBuffer(uint64_t memory, const char16_t* folder)
    : CKeySorter(kWordKeyLength, false, nullptr, CKeyPage::kExtraWidth) {
  SetMemoryFigures(memory, 0);
  Start(kUnknownCount, folder);
}

template <class Step>
void CFullTextSortBuffer::RunStep(Step&& step) {
  try {
    step();
  } catch (const _CXErrorModule7& raised) {
    const uint32_t code = uint32_t(raised.Error().nCode);
    if (code == kErrNoTempFolder || code == kErrRunFile) ThrowInternalError(kModuleFullTextSort, kLocationRuns, code);
    throw;
  }
}

void CFullTextSortBuffer::FinishEntries() {
  RunStep([&] { Finish(); });
}

void CFullTextSortBuffer::Append(const WordKey& key, int64_t recordNumber, double weight) {
  uint8_t* slot = nullptr;
  // Asking for a slot can fail on the temporary files, hence the wrapper; the copies below only
  // fill the slot.
  RunStep([&] { slot = pNextSlot(); });
  std::memcpy(slot, key.data(), kWordKeyLength);
  // Slot layout: the word key, the record number in 32 bits, then the weight after kValueWidth
  // bytes.
  Store32(slot + kWordKeyLength, uint32_t(recordNumber));
  std::memcpy(slot + kWordKeyLength + CKeyPage::kValueWidth, &weight, CKeyPage::kExtraWidth);
}

void CFullTextIndex::FeedSortBuffer(CFullTextSortBuffer& buffer, int64_t recordNumber,
                                    const std::vector<TextSpan>& spans) {
  std::lock_guard<std::mutex> hold(m_lock);
  CReaderUse use(*m_reader);
  CFullTextWordSet set = Collect(spans);
  set.ComputeWeights();
  for (const auto& entry : set.Entries()) buffer.Append(entry.key, recordNumber, entry.weight);
}

bool CFullTextIndex::bReadSortEntry(CFullTextSortBuffer& buffer, const uint8_t** key, int64_t* recordNumber,
                                    double* weight) {
  const uint8_t* extra = nullptr;
  if (!buffer.bNextSorted(key, recordNumber, &extra)) return false;
  std::memcpy(weight, extra, sizeof *weight);
  return true;
}

int64_t CFullTextIndex::llBuildFromSortBuffer(CIndexFile& file, CFullTextSortBuffer& buffer,
                                              uint32_t dataWriteCounter) {
  // Must come first: entries can be read in order only once the last run is sorted.
  buffer.FinishEntries();
  auto loader = BeginBulkBuild(*this, file, uint16_t(kWordKeyLength), false, false, 100);
  const uint8_t* key = nullptr;
  int64_t recordNumber = 0;
  double weight = 0;
  while (bReadSortEntry(buffer, &key, &recordNumber, &weight)) {
    PumpEngineMessages();
    uint8_t extra[CKeyPage::kExtraWidth];
    std::memcpy(extra, &weight, sizeof extra);
    BulkAddKey(*loader, key, recordNumber, extra);
  }
  return llEndBulkBuild(*loader, dataWriteCounter);
}

// Appends to the caller's list without clearing it; no weights are computed, as only the words are
// wanted.
void CFullTextIndex::ListRecordWords(const std::vector<TextSpan>& spans, std::vector<std::u16string>& words) {
  std::lock_guard<std::mutex> hold(m_lock);
  CReaderUse use(*m_reader);
  CFullTextWordSet set = Collect(spans);
  for (const auto& entry : set.Entries()) words.push_back(Utf8ToUtf16(entry.word));
}

void CFullTextIndex::ScanTerm(const WordKey& key, uint32_t length, int64_t recordCount, CScoreMap& map) {
  // Matches are gathered before any is scored, because the term weight depends on how many there
  // are.
  std::vector<std::pair<int64_t, double>> found;
  ScanEqual(key.data(), length, [&](int64_t recordNumber, const uint8_t* extra) {
    double weight = 0;
    std::memcpy(&weight, extra, sizeof weight);
    found.emplace_back(recordNumber, weight);
  });
  if (found.empty()) return;
  const int64_t count = int64_t(found.size());
  // Rare terms weigh more: 10 matches among 1000 records give ln(100) squared, about 21.2. A short
  // key can match several words of one record, so count may reach or pass recordCount; the
  // logarithm would be 0 when they are equal, and the small constant keeps such matches just above
  // zero.
  const double term = count >= recordCount ? 0.000001 : std::pow(std::log(double(recordCount) / double(count)), 2);
  for (const auto& [recordNumber, weight] : found) {
    const double score = weight * term;
    // The map may already hold this record, from another word under the same prefix or from an
    // earlier call; scores are not added up, the larger one stays.
    auto [it, added] = map.try_emplace(recordNumber, score);
    if (!added && score > it->second) it->second = score;
  }
}

double CFullTextIndex::ScoreRecordText(const std::vector<TextSpan>& spans,
                                       const std::function<double(const CFullTextWordPositions&)>& scorer) {
  std::lock_guard<std::mutex> hold(m_lock);
  CReaderUse use(*m_reader);
  CFullTextWordPositions positions;
  for (const TextSpan& span : spans) {
    if (!span.data) continue;
    m_reader->SetText(span.data, span.byteLength, span.utf16, m_characterSet);
    WordText word;
    uint32_t position = 0;
    while (m_reader->NextWord(word, &position)) positions[std::string(word.Bytes())].push_back(position);
  }
  // The scorer runs with m_lock held, so it must not call a method of this index that takes the
  // lock.
  return scorer(positions);
}

bool CFullTextIndex::bFilterTerm(std::string& word, bool prefix) const {
  WordText text;
  text.Rewrite(word);
  // Query terms pass the same filters as indexed words, so that both take the same form before
  // keys are compared. A refused term leaves word unchanged.
  if (!m_reader->bFilter(text, prefix)) return false;
  word = std::string(text.Bytes());
  return true;
}
