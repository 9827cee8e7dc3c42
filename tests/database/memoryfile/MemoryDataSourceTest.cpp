// A data source on a memory file: the file made by the engine core's
// factory, the source by its data-source factory, then records added,
// read in record order and by key, searched, modified, crossed out,
// deleted and counted through the source as on a local file.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "common/errors/CXError.h"
#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/foundation/EngineError.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/memoryfile/MemoryFile.h"
#include "database/records/RecordBuffer.h"
#include "tests/common/streams/StreamTestSupport.h"

namespace {

class MemoryDataSourceTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    context_ = manager_.pCreateContext();
    description_ = new CFileDescription();
    description_->SetName(u"Result");
    const struct {
      const char16_t* name;
      uint16_t keyWord;
    } items[] = {{u"Id", kKeyUnique}, {u"Count", kKeyWithDuplicates}};
    for (const auto& i : items) {
      auto* item = new CItemDescription(i.name, 5, 4, 1, i.keyWord);
      description_->AddItem(item);
      item->Release();
    }
    description_->FinishLayout();
    CEngineCore& core = context_->Core();
    file_ = core.pCreatePhysicalFile(u"Result", kPhysicalMemory);
    file_->AddRef();
    file_->Initialize(description_);
    file_->Open(kAccessReadWrite, nullptr, 0);
    source_ = dynamic_cast<CFileDataSource*>(core.pCreateDataSource(u"Result", file_, description_, kSourceFile, 0));
    ASSERT_NE(source_, nullptr);
  }
  void TearDown() override {
    if (source_) source_->ReleaseReference();
    file_->Release();
    description_->Release();
    manager_.ReleaseContext(context_);
    DeviceRootTest::TearDown();
  }
  void Fill(int32_t id, int32_t count) {
    CRecordBuffer& record = *source_->pGetCurrentRecordBuffer();
    record.WriteRawValue(*description_->pGetItem(0), reinterpret_cast<const uint8_t*>(&id), 4, 0);
    record.WriteRawValue(*description_->pGetItem(1), reinterpret_cast<const uint8_t*>(&count), 4, 0);
  }
  int32_t nCurrentId() const {
    int32_t id = 0;
    std::memcpy(&id, source_->pGetCurrentRecordBuffer()->pGetItemValue(*description_->pGetItem(0), 0), 4);
    return id;
  }
  std::vector<int32_t> IdsByCount() {
    std::vector<int32_t> ids;
    for (bool more = source_->bReadByKey(u"Count", kWalkFirst, 1, kReadRecordItself); more;
         more = source_->bReadByKey(u"Count", kWalkNext, 1, kReadRecordItself))
      ids.push_back(nCurrentId());
    return ids;
  }
  static uint32_t nRaised(const std::function<void()>& action) {
    try {
      action();
    } catch (const _CXErrorModule7& raised) {
      return uint32_t(raised.Error().nCode);
    }
    return 0;
  }

  CEngineManager manager_;
  CDatabaseContext* context_ = nullptr;
  CFileDescription* description_ = nullptr;
  CPhysicalFile* file_ = nullptr;
  CFileDataSource* source_ = nullptr;
};

TEST_F(MemoryDataSourceTest, TheSourceWritesReadsAndCountsTheMemoryFile) {
  EXPECT_EQ(source_->nGetKeyCount(), 2u);
  for (const auto& [id, count] : std::vector<std::pair<int32_t, int32_t>>{{1, 30}, {2, 10}, {3, 20}}) {
    Fill(id, count);
    ASSERT_TRUE(source_->bAddRecord(0));
  }
  EXPECT_EQ(source_->wGetRecordCount(), 3);
  EXPECT_EQ(IdsByCount(), (std::vector<int32_t>{2, 3, 1}));

  ASSERT_TRUE(source_->bReadInRecordOrder(kWalkFirst, 1, kReadRecordItself));
  EXPECT_EQ(nCurrentId(), 1);
  ASSERT_TRUE(source_->bReadRecord(3, kReadRecordItself, 0, true));
  EXPECT_EQ(nCurrentId(), 3);

  const int32_t sought = 15;
  EXPECT_FALSE(source_->bSearchRange(u"Count", reinterpret_cast<const uint8_t*>(&sought), 4,
                                     kSearchForward | kReadRecordItself, false))
      << "no entry holds the value";
  EXPECT_EQ(nCurrentId(), 3) << "the walk stands on the first entry not below it";
  const int32_t exact = 10;
  EXPECT_TRUE(source_->bSearchRange(u"Count", reinterpret_cast<const uint8_t*>(&exact), 4,
                                    kSearchForward | kReadRecordItself, false));
  EXPECT_EQ(nCurrentId(), 2);

  Fill(2, 40);
  ASSERT_TRUE(source_->bModifyRecord(0, 0));
  EXPECT_EQ(IdsByCount(), (std::vector<int32_t>{3, 1, 2}));

  Fill(3, 50);
  EXPECT_EQ(nRaised([&] { source_->bAddRecord(0); }), uint32_t(kErrDuplicateKey));
  EXPECT_EQ(source_->wGetRecordCount(), 3);

  ASSERT_TRUE(source_->bCross(1));
  EXPECT_EQ(source_->nGetRecordState(1), uint32_t(kStateCrossedOut));
  ASSERT_TRUE(source_->bDeleteAt(3));
  EXPECT_EQ(source_->nGetRecordState(3), uint32_t(kStateDeleted));
  EXPECT_EQ(source_->wGetRecordCount(), 1);
  EXPECT_EQ(IdsByCount(), (std::vector<int32_t>{2}));
}

}  // namespace
