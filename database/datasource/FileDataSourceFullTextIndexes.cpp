// The full-text index objects a file data source opened on its file.
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/descriptions/FileDescription.h"
#include "database/foundation/CloneMap.h"
#include "database/localfile/PhysicalFile.h"
#include "database/localfile/fulltext/FullTextIndexObject.h"

CFullTextIndexObject* CFileDataSource::pOpenFullTextIndex(const std::u16string& owner,
                                                          const std::u16string& indexName,
                                                          const std::u16string& optionText, int32_t value) {
  // An empty owner stands for this source. Another owner's name gives null before the file is
  // opened.
  if (!owner.empty() && ::FoldedName(owner) != FoldedName()) return nullptr;
  // A closed source takes its file again.
  OpenFileLazily(m_nOpenMode);
  OpenFile(m_nOpenMode == kAccessRead ? kAccessRead : kAccessReadWrite, false);
  const std::u16string folded = ::FoldedName(indexName);
  // An object is shared only when index name, option text and value all agree; the same index with
  // another option text is opened as a separate object.
  CFullTextIndexObject* kept = m_fullTextIndexes.pFind([&](const CFullTextIndexObject& object) {
    return ::FoldedName(object.IndexName()) == folded && object.OptionText() == optionText &&
           object.nValue() == value;
  });
  if (kept) {
    // The object already has a holder, so this caller needs a reference of its own.
    kept->AddRef();
    return kept;
  }
  CPhysicalFile* file = pGetPhysicalFile();
  CFullTextIndexObject* opened = file ? file->pOpenFullTextIndex(this, indexName, optionText, value) : nullptr;
  if (opened) m_fullTextIndexes.Add(opened);
  return opened;
}

// Compares the object's own name exactly, whereas pOpenFullTextIndex matches the index name after
// folding.
CFullTextIndexObject* CFileDataSource::pFindFullTextIndex(const std::u16string& name) const {
  return m_fullTextIndexes.pFind([&](const CFullTextIndexObject& object) { return object.Name() == name; });
}

void CFileDataSource::CopyFullTextIndexesFrom(const CFileDataSource& other, CCloneMap& map) {
  // Copies keep the index they had in the other source's table.
  other.m_fullTextIndexes.ForEachLive([&](uint32_t index, CFullTextIndexObject& object) {
    void* known = nullptr;
    // An object already copied under this map is reused, so two places that shared one object
    // share one copy. New copies are entered in the map for later lookups.
    if (map.bFind(&object, &known)) {
      m_fullTextIndexes.PutFullTextIndexAt(index, static_cast<CFullTextIndexObject*>(known));
      return;
    }
    auto* copy = new CFullTextIndexObject(object.Name(), object.IndexName(), object.OptionText(), object.nValue());
    map.Add(&object, copy);
    m_fullTextIndexes.PutFullTextIndexAt(index, copy);
    copy->Release();  // the table holds the copy
  });
}
