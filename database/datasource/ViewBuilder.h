#pragma once
// The builders of views: from a source (a data file, a result or another
// view) a builder makes a description whose items are copies of the items
// chosen, the memory file of that description, and the view's data source
// over it. CViewBuilder makes the view of one source; the merged and
// joined builders the views of two. A builder lives for one build.
#include <cstdint>
#include <string>
#include <vector>

class CDataSource;
class CEngineCore;
class CFileDataSource;
class CFileDescription;
class CItemDescription;
class CPhysicalFile;
class CQueryDataSource;

// Modes of a build: linked to its source, or (1 and 2) without the
// record numbers of the source's rows, kept in a data file, and (2) its
// structure only.
enum : uint32_t {
  kViewLinked = 0,
  kViewOnDisk = 1,
  kViewStructureOnly = 2,
};

// Operations of a merge of two sources.
enum : uint32_t {
  kMergeNone = 0,             // a view of the first source alone
  kMergeAll = 128,            // the rows of the first, then those of the second
  kMergeDifference = 256,     // the rows of each that the other has no match for
  kMergeMatching = 512,       // the rows of the first that the second matches
  kMergeNotMatching = 1024,   // the rows of the first that the second does not match
  kMergeJoin = 2048,          // each row of the first with each matching row of the second
};

class CViewBuilder {
 public:
  explicit CViewBuilder(CEngineCore& core) noexcept : m_pEngineCore(core) {}
  virtual ~CViewBuilder();
  CViewBuilder(const CViewBuilder&) = delete;
  CViewBuilder& operator=(const CViewBuilder&) = delete;

  // Builds the view of the source's items named by the list (null, empty
  // or "*": every item, composite keys last); a name the source does not
  // have raises 71905, an empty one 71016.
  void Build(const std::u16string& name, CFileDataSource& source, const std::u16string* itemList, uint32_t mode);
  // The view built, taken out of the builder (one reference for the
  // caller).
  CQueryDataSource* pTakeResult() noexcept;

 protected:
  // The offset of the first view item: the room of the source's record
  // numbers.
  virtual uint32_t nGetStartOffset();
  virtual void AddItems();
  // Appends a view item unless one of its name is there; true when appended.
  virtual bool bAddItem(CItemDescription* item, const CFileDataSource& source);
  virtual CItemDescription* pFindViewItem(const CItemDescription& sourceItem, const CFileDataSource& source);
  virtual CQueryDataSource* pCreateDataSource(uint32_t mode);
  // The view item made from the source's item of the name.
  void AddOneItem(const std::u16string& name, CFileDataSource& source);
  void AddItemsOf(CFileDataSource& source, const std::vector<std::u16string>& names);
  CItemDescription* pMakeViewItem(const CItemDescription& from, const CFileDataSource& source);
  void BuildDescription(uint32_t mode);
  void CreateViewFile();

  std::u16string m_pszName;
  CFileDescription* m_pDescription = nullptr;
  CPhysicalFile* m_pViewFile = nullptr;
  CQueryDataSource* m_pResult = nullptr;
  CFileDataSource* m_pSource = nullptr;
  std::vector<std::u16string> m_aItemNames;
  CEngineCore& m_pEngineCore;
};
