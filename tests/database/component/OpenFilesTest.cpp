// The engine manager's table of open files: one physical file per table,
// shared by its users, destroyed when only the table holds it; a table
// written, given back and opened again keeps its records.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "database/component/EngineManager.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/LocalFile.h"
#include "database/records/RecordBuffer.h"
#include "tests/common/streams/StreamTestSupport.h"

namespace {

class OpenFilesTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    // AddItem keeps a use of its own, so the creator's use of the item is released at once and the
    // item is still there through pGetItem later. FinishLayout comes after the last item, once the
    // record's content is settled.
    description_ = new CFileDescription();
    description_->SetName(u"Stock");
    auto* item = new CItemDescription(u"Quantity", 5, 4);
    description_->AddItem(item);
    item->Release();
    description_->FinishLayout();
  }
  void TearDown() override {
    description_->Release();
    DeviceRootTest::TearDown();
  }
  CFileDescription* description_ = nullptr;
  CEngineManager manager_;
};

TEST_F(OpenFilesTest, UsersOfOneTableShareItsFileUntilTheLastGivesItBack) {
  // The two openings pass different last arguments, 1 and 2, and still reach one object: the path
  // decides. The name is given without an extension and the file adds `.fic`.
  CPhysicalFile* first = manager_.pOpenPhysicalFile(description_, u"\\App\\stock", 1);
  CPhysicalFile* second = manager_.pOpenPhysicalFile(description_, u"\\App\\stock", 2);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->FullName(), u"\\App\\stock.fic");
  EXPECT_EQ(manager_.nOpenFileCount(), 1u);
  EXPECT_EQ(manager_.pOpenPhysicalFile(description_, u"\\App\\stock", 13), nullptr) << "no provider files";

  first->Create(SCreationParameters{});
  CRecordBuffer* record = CRecordBuffer::pCreate(*description_);
  for (int32_t quantity : {5, 6, 7}) {
    record->WriteRawValue(*description_->pGetItem(0), reinterpret_cast<const uint8_t*>(&quantity), 4, 0);
    // Written through `second` although `first` created the file, which works because both point
    // to the same object.
    second->AddRecord(*record, 0);
  }
  record->Release();
  first->Close();
  // Three uses exist: the table's and one for each opening. The first release leaves two and
  // answers false; the second leaves the table's alone, so the file is destroyed and the answer is
  // true. Neither pointer may be used after that.
  EXPECT_FALSE(manager_.ReleasePhysicalFile(first));
  EXPECT_TRUE(manager_.ReleasePhysicalFile(second)) << "only the table's use was left";
  EXPECT_EQ(manager_.nOpenFileCount(), 0u);

  CPhysicalFile* again = manager_.pOpenPhysicalFile(description_, u"\\App\\stock", 1);
  again->Open(kAccessRead, nullptr, kOpenCheckPassword);
  int32_t quantity = 0;
  // Record numbers start at 1, so record 3 is the last one added and holds 7. Reading it after a
  // full release shows that the data came from the disk.
  record = again->ReadRecord(3, nullptr);
  std::memcpy(&quantity, record->pGetItemValue(*description_->pGetItem(0), 0), 4);
  record->Release();
  EXPECT_EQ(quantity, 7);
  again->Close();
  EXPECT_TRUE(manager_.ReleasePhysicalFile(again));
}

TEST_F(OpenFilesTest, EachOpenFileIsVisitedAndGivenBackAfterAFailure) {
  CPhysicalFile* stock = manager_.pOpenPhysicalFile(description_, u"\\App\\stock", 1);
  CPhysicalFile* prices = manager_.pOpenPhysicalFile(description_, u"\\App\\prices", 1);
  std::vector<std::u16string> seen;
  manager_.ForEachSharedFile([&](CPhysicalFile& file) {
    seen.push_back(file.FullName());
    // The three uses are the table's, the opener's and one taken by the walk so that the file
    // can't go away during the call.
    EXPECT_EQ(file.nUses(), 3) << "held for the call";
  });
  // Stock was opened first but prices is visited first: the order follows the names here, not the
  // openings.
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"\\App\\prices.fic", u"\\App\\stock.fic"}));

  int calls = 0;
  EXPECT_THROW(manager_.ForEachSharedFile([&](CPhysicalFile&) {
    ++calls;
    throw std::runtime_error("refused");
  }),
               std::runtime_error);
  EXPECT_EQ(calls, 1) << "the walk stops at the failure";
  // Back to the table's use and the opener's. A use lost when the exception left the walk would
  // show as 3, and the releases below would then answer false.
  EXPECT_EQ(stock->nUses(), 2) << "every file given back";
  EXPECT_EQ(prices->nUses(), 2);
  EXPECT_TRUE(manager_.ReleasePhysicalFile(stock));
  EXPECT_TRUE(manager_.ReleasePhysicalFile(prices));
}

}  // namespace
