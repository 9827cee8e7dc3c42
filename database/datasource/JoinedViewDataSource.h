#pragma once
// The views of two sources. A joined view (kind 8) holds, for each row of
// the first source, one row for every row of the second whose key item
// holds the same value; its rows keep the record numbers of both rows. A
// merged view (kind 7) holds rows of either source by its operation: all
// of both, those one source matches or does not match in the other; each
// row keeps which source it came from and that source's record number.
// Both are filled on the calling thread.
#include <cstdint>
#include <string>
#include <vector>

#include "database/datasource/QueryDataSource.h"
#include "database/datasource/ViewBuilder.h"

class CJoinedViewDataSource : public CQueryDataSource {
 public:
  CJoinedViewDataSource(CEngineCore& core, const std::u16string& name, const CFileSettings& settings,
                        int32_t kind = kSourceJoinedView);
  ~CJoinedViewDataSource() override;

  // Both sources, one use held of each.
  void SetSources(CFileDataSource& first, CFileDataSource& second);
  CFileDataSource* pGetFirstSource() const noexcept { return m_pFirstSource; }
  CFileDataSource* pGetSecondSource() const noexcept { return m_pSecondSource; }
  // The items compared: the first source's rows are read in the order of
  // its key item, whose value is searched on the second's.
  void SetKeyItems(const CItemDescription* first, const CItemDescription* second) noexcept;
  // Where the rows keep the record numbers of the sources' rows.
  virtual void SetUpSourceSlots();

  void CleanupQuery() noexcept override;
  // A second cursor: a view of the same kind over the copies of both
  // sources, sharing the rows filled (null when the copy fails).
  CFileDataSource* pDuplicate(CCloneMap& map) override;
  void CopyJoinedViewFrom(CJoinedViewDataSource& other, CCloneMap& map);
  bool bIsView() const noexcept override { return true; }
  uint32_t nGetFileVersion() override;
  uint32_t nGetSourceSavedPositionCount() const noexcept override;

 protected:
  void StartFill(const SConditionText& condition, const CItemDescription* key, uint64_t readFlags,
                 CXError& errors) override;
  const CItemDescription* pResultItemFor(const CItemDescription& sourceItem,
                                         const CFileDataSource& source) const override;
  void CopySourcePosition(CFileDataSource& source, CRecordBuffer& row) override;
  void LockSourceFiles() override;
  void RestoreSourceLocks() override;
  const CItemDescription* pApplyExecutionCondition(const SConditionText& condition) override;
  void EndSourceFilter(const SConditionText&, const CItemDescription*) override {}
  // An empty view of this kind for the core.
  virtual CJoinedViewDataSource* pNewEmptyCopy(CEngineCore& core) const;
  // The key bytes of the item in the source's current record.
  static std::vector<uint8_t> KeyBytes(const CItemDescription& item, const CFileDataSource& source);
  // Whether the other source has a row whose key item holds the value of
  // the examined source's key item (the other source then stands on it).
  bool bMatches(const CFileDataSource& examined, const CItemDescription& key, CFileDataSource& other,
                const CItemDescription& otherKey, CXError& errors);
  // The source's rows read in the order of the item (null: its records'
  // order): first, then next.
  static bool bReadRow(CFileDataSource& source, const CItemDescription* key, uint32_t walk);
  void AddRow(CRecordBuffer& row, CXError& errors, CFileDataSource& source);

  CFileDataSource* m_pFirstSource = nullptr;
  CFileDataSource* m_pSecondSource = nullptr;
  const CItemDescription* m_pFirstKeyItem = nullptr;
  const CItemDescription* m_pSecondKeyItem = nullptr;
  int32_t m_nSecondLockState = 0;
  bool m_sourcesReleased = false;
};

class CMergedViewDataSource final : public CJoinedViewDataSource {
 public:
  CMergedViewDataSource(CEngineCore& core, const std::u16string& name, const CFileSettings& settings,
                        uint32_t operation);
  uint32_t nGetOperation() const noexcept { return m_nOperation; }
  void SetUpSourceSlots() override;
  uint32_t nGetSourceSavedPositionCount() const noexcept override;

 protected:
  void StartFill(const SConditionText& condition, const CItemDescription* key, uint64_t readFlags,
                 CXError& errors) override;
  const CItemDescription* pResultItemFor(const CItemDescription& sourceItem,
                                         const CFileDataSource& source) const override;
  void CopySourcePosition(CFileDataSource& source, CRecordBuffer& row) override;
  void RestoreSourceRecordPosition(const CRecordBuffer& row) override;
  CJoinedViewDataSource* pNewEmptyCopy(CEngineCore& core) const override;

 private:
  // The rows of the examined source that the other matches (or not).
  void AppendMatched(CFileDataSource& examined, const CItemDescription* key, CFileDataSource& other,
                     const CItemDescription* otherKey, bool matching, CRecordBuffer& row, CXError& errors);
  void AppendAll(CFileDataSource& source, const CItemDescription* key, CRecordBuffer& row, CXError& errors);

  uint32_t m_nOperation;
};

// The builders of the two kinds.
class CMergedViewBuilder final : public CViewBuilder {
 public:
  CMergedViewBuilder(CEngineCore& core, CFileDataSource& second, uint32_t operation) noexcept
      : CViewBuilder(core), m_pSecondSource(second), m_nOperation(operation) {}

 protected:
  uint32_t nGetStartOffset() override;
  CQueryDataSource* pCreateDataSource(uint32_t mode) override;

 private:
  CFileDataSource& m_pSecondSource;
  uint32_t m_nOperation;
};

class CJoinedViewBuilder final : public CViewBuilder {
 public:
  CJoinedViewBuilder(CEngineCore& core, CFileDataSource& second, const std::u16string& firstKey,
                     const std::u16string& secondKey) noexcept
      : CViewBuilder(core), m_pSecondSource(second), m_pszFirstKeyName(firstKey), m_pszSecondKeyName(secondKey) {}

 protected:
  uint32_t nGetStartOffset() override;
  void AddItems() override;
  bool bAddItem(CItemDescription* item, const CFileDataSource& source) override;
  CItemDescription* pFindViewItem(const CItemDescription& sourceItem, const CFileDataSource& source) override;
  CQueryDataSource* pCreateDataSource(uint32_t mode) override;

 private:
  // Every item of the second source, in its order.
  std::vector<std::u16string> ParseSecondItems() const;

  CFileDataSource& m_pSecondSource;
  std::u16string m_pszFirstKeyName, m_pszSecondKeyName;
};

// The name of an item with its source: "source_item".
std::u16string QualifiedItemName(const CDataSource& source, const std::u16string& item);
