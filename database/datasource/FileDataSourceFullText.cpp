// The full-text searches of a file's data source: a query run on one of
// the file's full-text indexes, its matches walked from the best one.
#include "database/datasource/FileDataSource.h"

#include "database/descriptions/FileDescription.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/fulltext/FullTextSearch.h"

namespace {

// The result list runs in increasing score: the walks go down from its end.
uint32_t nResultMove(uint32_t walk) noexcept {
  switch (walk) {
    case kWalkFirst: return CFullTextSearch::kLast;
    case kWalkLast: return CFullTextSearch::kFirst;
    case kWalkNext: return CFullTextSearch::kPrevious;
    default: return CFullTextSearch::kNext;
  }
}

}  // namespace

bool CFileDataSource::bIsFullTextIndex(const char16_t* indexName) const {
  // Only the local data files have full-text indexes.
  auto* local = dynamic_cast<CLocalFile*>(pGetPhysicalFile());
  return local && indexName && *indexName && local->pFindFullTextIndex(indexName) != nullptr;
}

bool CFileDataSource::bSearchFullText(const char16_t* indexName, const std::u16string& query, uint64_t options) {
  CPhysicalFile& file = File();
  CFileLock lock(file);
  m_fullTextSearch = file.pCreateFullTextSearch(indexName, query, false);
  m_fullTextIndex = indexName;
  return bReadFullText(indexName, kWalkFirst, 1, options);
}

bool CFileDataSource::bReadFullText(const char16_t* indexName, uint32_t walk, int64_t count, uint64_t options) {
  CFileLock lock(File());
  SetFound(false);
  SetOut(true);
  if (!m_fullTextSearch || ::FoldedName(indexName) != ::FoldedName(m_fullTextIndex)) return false;
  const bool fromEnd = walk == kWalkFirst || walk == kWalkLast;
  const uint32_t onward = nResultMove(fromEnd ? (walk == kWalkFirst ? kWalkNext : kWalkPrevious) : walk);
  int64_t record = m_fullTextSearch->llMove(nResultMove(walk));
  for (int64_t step = 1; step < count && record != -1; ++step) record = m_fullTextSearch->llMove(onward);
  // A match deleted since the search is passed over.
  for (; record != -1; record = m_fullTextSearch->llMove(onward))
    if (bReadRecord(record, options, 0, true)) return true;
  SetOut(true);
  return false;
}
