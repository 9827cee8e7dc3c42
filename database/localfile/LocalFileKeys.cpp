/*
 * Ties the key items of a file description to the trees of one index file, so that writing a
 * record also writes its keys. The constructor fixes the order of the key items, and a key's
 * position there selects its tree, its root in the index file and its value. Create, Open and
 * Rebuild set up the trees; CheckUniqueKeys is a separate step, as InsertKeys makes no duplicate
 * check of its own. Changes run inside a modification bracket, and CIndexWritePhase puts one
 * bracket around a whole record write.
 */
#include "database/localfile/LocalFileKeys.h"

#include <utility>

#include "database/component/EngineManager.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/DataFileLayout.h"
#include "database/localfile/KeyImages.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/records/RecordBuffer.h"

CPageCache& EnginePageCache() {
  // Pages are read afresh every time, as the engine's cache does by
  // default.
  static CPageCache fresh(0, 1);
  // The engine is asked on each call, so a tree takes the cache that is current when the tree is
  // made.
  CEngineManager* manager = pEngineManager();
  return manager ? manager->PageCache() : fresh;
}

CLocalFileKeys::CLocalFileKeys(const CFileDescription& description, KeyMemoReader memos)
    : m_items(description.nGetKeyCount(), nullptr), m_memos(std::move(memos)) {
  for (uint32_t i = 0; i < description.nGetItemCount(); ++i) {
    // A memo item's rank is its memo slot, not a key rank.
    if (description.pGetItem(i)->bIsMemo()) continue;
    const int32_t rank = description.nGetKeyRank(i);
    if (rank >= 0 && uint32_t(rank) < m_items.size()) m_items[size_t(rank)] = description.pGetItem(i);
  }
  // Ranks no item filled are closed up, so a key number is a position in m_items: with ranks 0 and
  // 2 filled, rank 2 becomes key 1.
  std::erase(m_items, nullptr);
}

CLocalFileKeys::~CLocalFileKeys() { Close(); }

void CLocalFileKeys::BuildKeyTrees(bool create) {
  FreeKeyTrees();
  for (uint32_t k = 0; k < m_items.size(); ++k) {
    const CItemDescription& item = *m_items[k];
    auto tree = std::make_unique<CIndexTree>(EnginePageCache(), &item);
    const bool descending = item.bHasKeyOrderFlag(-1);
    if (create) {
      tree->Create(m_index, uint16_t(item.nGetKeySize()), item.bIsAutomaticIdentifier(), descending);
      // The position recorded here is the one Open later finds the tree by, so both must number
      // the keys alike.
      m_index.SetKeyRoot(k, tree->llReset());
    } else {
      tree->Open(m_index, m_index.nKeyRoot(k), item.bIsAutomaticIdentifier(), descending);
    }
    keyTrees.push_back(std::move(tree));
  }
}

void CLocalFileKeys::Create(const std::u16string& path, const CDataFile& dataFile) {
  m_index.CreateIndexFile(path, *dataFile.pGetDescription(), dataFile);
  BuildKeyTrees(true);
  m_index.EndBuild();
}

void CLocalFileKeys::Rebuild(const std::u16string& path, const CDataFile& dataFile,
                             const std::function<int64_t(uint32_t key, CIndexTree& tree)>& build) {
  Close();
  m_index.CreateIndexFile(path, *dataFile.pGetDescription(), dataFile);
  // The counter stays raised for the whole build, and both ways out lower it before the index file
  // is closed.
  m_index.RaiseBuildCounter(kCounterBuilds);
  try {
    for (uint32_t k = 0; k < m_items.size(); ++k) {
      // The tree is handed over neither created nor opened; that is left to the builder, whose
      // answer becomes the key's root.
      keyTrees.push_back(std::make_unique<CIndexTree>(EnginePageCache(), m_items[k]));
      m_index.SetKeyRoot(k, build(k, *keyTrees.back()));
    }
    m_index.EndBuild();
  } catch (...) {
    m_index.LowerBuildCounter(kCounterBuilds);
    Close();
    throw;
  }
  m_index.LowerBuildCounter(kCounterBuilds);
  Close();
}

void CLocalFileKeys::Open(const std::u16string& path, bool readOnly) {
  m_index.Open(path, readOnly);
  try {
    // Tested before the trees are made, because a root is looked up for every key of the
    // description.
    if (m_index.nKeyCount() != m_items.size()) RaiseDataFileError(kErrDamagedIndexHeader, path);
    CIndexReading reading(m_index);
    BuildKeyTrees(false);
  } catch (...) {
    Close();
    throw;
  }
}

void CLocalFileKeys::Close() noexcept {
  // The trees go first, since they work on m_index.
  FreeKeyTrees();
  m_index.Close();
}

void CLocalFileKeys::Empty() {
  std::vector<CIndexTree*> trees;
  // The pointers are only lent; keyTrees keeps the trees.
  for (const auto& tree : keyTrees) trees.push_back(tree.get());
  m_index.EmptyTrees(trees);
}

std::vector<uint8_t> CLocalFileKeys::KeyValue(uint32_t key, const CRecordBuffer& record) const {
  // Zero filled, so bytes the key builder leaves alone compare equal between two images.
  std::vector<uint8_t> value(m_items[key]->nGetKeySize(), 0);
  BuildCompositeKeyFromRecord(*m_items[key], value.data(), record, m_memos);
  return value;
}

void CLocalFileKeys::CheckUniqueKeys(const CRecordBuffer& record, const CRecordBuffer* old) {
  CIndexReading reading(m_index);
  // A new record has no number of its own, so whatever the seek finds is a duplicate. When record
  // 7 is rewritten, finding 7 passes and finding 9 is refused.
  const int64_t recordNumber = old ? old->llGetRecordNumber() : kNoRecord;
  // Only an old image whose keys are in the trees holds its values there.
  const CRecordBuffer* indexed = old && old->bIsFlag10() ? old : nullptr;
  for (uint32_t k = 0; k < keyTrees.size(); ++k) {
    if (!m_items[k]->bRefusesDuplicates() || !bKeyChanged(k, record, indexed)) continue;
    const std::vector<uint8_t> value = KeyValue(k, record);
    int64_t found = kNoRecord;
    if (keyTrees[k]->nSeek(&found, nullptr, value.data(), false, 0, uint32_t(value.size()), true, false,
                          kSearchEqual) == 1 &&
        found != recordNumber) {
      _CXErrorModule7 error(u"##InternalError##", kErrDuplicateKey, m_items[k]->Name().c_str());
      error.Error().SetInfoItem(EIT_ITEMNAME, m_items[k]->Name().c_str());
      error.Error().SetInfoItem(EIT_PATHNDX, m_index.Path().c_str());
      throw error;
    }
  }
}

bool CLocalFileKeys::bKeyChanged(uint32_t key, const CRecordBuffer& record, const CRecordBuffer* other) const {
  // Without another image every key counts as changed. Otherwise the key images decide, so a
  // change outside a key leaves its tree alone.
  return !other || KeyValue(key, record) != KeyValue(key, *other);
}

void CLocalFileKeys::InsertKeys(const CRecordBuffer& record, int64_t recordNumber, const CRecordBuffer* other) {
  // Opened outside the try block, so that the undoing below still runs inside the same bracket.
  CIndexModification bracket(m_index);
  std::vector<uint32_t> inserted;
  try {
    for (uint32_t k = 0; k < keyTrees.size(); ++k) {
      if (!bKeyChanged(k, record, other)) continue;
      keyTrees[k]->InsertKey(KeyValue(k, record).data(), recordNumber, nullptr);
      // Noted only after the insertion has returned, so the key that failed is not among those
      // deleted again.
      inserted.push_back(k);
    }
  } catch (...) {
    // The keys already inserted go again: a record has all its keys or none.
    for (auto k = inserted.rbegin(); k != inserted.rend(); ++k) {
      try {
        keyTrees[*k]->DeleteKey(KeyValue(*k, record).data(), recordNumber);
      } catch (...) {
      }
    }
    throw;
  }
}

// For a rewrite, pass the old image here with the new one as the other, and the reverse to
// InsertKeys: both then pick the same keys.
void CLocalFileKeys::RemoveKeys(const CRecordBuffer& record, int64_t recordNumber, const CRecordBuffer* other) {
  CIndexModification bracket(m_index);
  for (uint32_t k = 0; k < keyTrees.size(); ++k)
    if (bKeyChanged(k, record, other)) keyTrees[k]->DeleteKey(KeyValue(k, record).data(), recordNumber);
}

int32_t CLocalFileKeys::nRankOf(const CItemDescription& item) const noexcept {
  // Compared by address: an equal item of another description object is not found.
  for (uint32_t key = 0; key < nKeyCount(); ++key)
    if (m_items[key] == &item) return int32_t(key);
  return -1;
}

CIndexWritePhase::CIndexWritePhase(CLocalFileKeys& keys) {
  if (!keys.bHasKeys() || !keys.bIsOpen()) return;
  CIndexFile& index = keys.IndexFile();
  index.RaiseBuildCounter(kCounterWritePhases);
  try {
    index.BeginAccess(kAccessModeModify, 0);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the counter is
    // lowered here.
    index.LowerBuildCounter(kCounterWritePhases);
    throw;
  }
  m_index = &index;
}

void CIndexWritePhase::End() {
  // Cleared first, so the destructor's call after a regular End does nothing.
  CIndexFile* index = std::exchange(m_index, nullptr);
  if (!index) return;
  // Lowers the counter after EndModification, also when that throws.
  struct SLowered {
    CIndexFile& index;
    ~SLowered() { index.LowerBuildCounter(kCounterWritePhases); }
  } lowered{*index};
  index->EndModification();
}

CIndexWritePhase::~CIndexWritePhase() {
  try {
    End();
  } catch (...) {
  }
}
