// The journal of a cascading write: when a linked record cannot be
// changed (another program holds its lock) the parent and every linked
// record are left as they were before the write, record image for record
// image; once the write stands, the linked records' locks are let go.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "database/datasource/FileDataSource.h"
#include "database/localfile/BufferHolder.h"
#include "database/localfile/DataFile.h"
#include "database/localfile/LocalFile.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/PhysicalFile.h"
#include "database/localfile/RecordLocks.h"
#include "tests/database/datasource/LinkedSourcesFixture.h"

namespace {

// Another program holding the lock of one record of a data file until it
// is told to end.
class CRecordLockedElsewhere {
 public:
  CRecordLockedElsewhere(const std::u16string& dataPath, int64_t record) {
    int ready[2], done[2];
    if (pipe(ready) != 0 || pipe(done) != 0) return;
    m_child = fork();
    if (m_child == 0) {
      close(ready[0]);
      close(done[1]);
      CDataFile held(nullptr);
      held.Open(dataPath, false);
      CRecordLocks locks;
      const char byte = locks.bLockRecord(this, record, held.Stream()) ? 1 : 0;
      if (write(ready[1], &byte, 1) != 1) _exit(1);
      char ignored;
      while (read(done[0], &ignored, 1) > 0) {
      }
      _exit(0);
    }
    close(ready[1]);
    close(done[0]);
    m_release = done[1];
    char byte = 0;
    m_holding = m_child > 0 && read(ready[0], &byte, 1) == 1 && byte == 1;
    close(ready[0]);
  }
  ~CRecordLockedElsewhere() {
    if (m_child <= 0) return;
    close(m_release);
    int status = 0;
    waitpid(m_child, &status, 0);
  }
  bool bHolding() const noexcept { return m_holding; }

 private:
  pid_t m_child = -1;
  int m_release = -1;
  bool m_holding = false;
};

class CascadeJournalTest : public LinkedSourcesTest {
 protected:
  void SetUp() override {
    LinkedSourcesTest::SetUp();
    context_ = pContextWith(Shop(kLinkDeleteCascade | kLinkModifyCascade, -1));
    customers_ = Source(u"Customer");
    orders_ = Source(u"Orders");
    // Customer 7 (record 1) with orders 1 to 3 (records 1 to 3).
    Set(*customers_, 0, 7);
    ASSERT_EQ(Refusal([&] { customers_->bAddRecord(0); }), 0u);
    for (int32_t order = 1; order <= 3; ++order) {
      Set(*orders_, 0, order);
      Set(*orders_, 1, 7);
      ASSERT_EQ(Refusal([&] { orders_->bAddRecord(0); }), 0u);
    }
  }
  // Each record's state and item values, in record order.
  static std::vector<std::string> Images(CFileDataSource& source, int64_t records) {
    CPhysicalFile& file = *source.pGetPhysicalFile();
    const CFileDescription& description = *source.pGetDescription();
    std::vector<std::string> images;
    for (int64_t number = 1; number <= records; ++number) {
      std::string image = std::to_string(file.GetRecordState(number));
      if (file.GetRecordState(number) != kStateDeleted) {
        BufferHolder record{file.ReadRecord(number, nullptr)};
        for (uint32_t i = 0; i < description.nGetItemCount(); ++i) {
          const uint8_t* value = record->pGetItemValue(*description.pGetItem(i), 0);
          image += ":" + (value ? std::string(reinterpret_cast<const char*>(value), 4) : std::string("-"));
        }
      }
      images.push_back(image);
    }
    return images;
  }
  std::u16string OrdersPath() { return dynamic_cast<CLocalFile&>(*orders_->pGetPhysicalFile()).DataPath(); }

  CFileDataSource* customers_ = nullptr;
  CFileDataSource* orders_ = nullptr;
};

TEST_F(CascadeJournalTest, ALinkedRecordLockedElsewhereLeavesEveryRecordAsItWas) {
  const std::vector<std::string> customers = Images(*customers_, 1), orders = Images(*orders_, 3);
  // The writes and the linked record the other program holds: the first,
  // the middle and the last order.
  const struct {
    const char* write;
    int64_t locked;
  } rows[] = {{"delete", 1}, {"delete", 2}, {"delete", 3}, {"renumber", 2}, {"renumber", 3}, {"cross out", 3}};
  for (const auto& row : rows) {
    CRecordLockedElsewhere other(OrdersPath(), row.locked);
    ASSERT_TRUE(other.bHolding()) << row.write;
    uint32_t refusal = 0;
    if (std::string(row.write) == "delete") {
      refusal = Refusal([&] { customers_->bDeleteAt(1); });
    } else if (std::string(row.write) == "cross out") {
      refusal = Refusal([&] { customers_->bCrossAt(1); });
    } else {
      ASSERT_TRUE(customers_->bReadRecord(1, 0, 0, true));
      Set(*customers_, 0, 70);
      refusal = Refusal([&] { customers_->bModifyRecord(0, 0); });
    }
    EXPECT_EQ(refusal, uint32_t(kErrRecordLocked)) << row.write << " " << row.locked;
    EXPECT_EQ(Images(*customers_, 1), customers) << row.write << " " << row.locked;
    EXPECT_EQ(Images(*orders_, 3), orders) << row.write << " " << row.locked;
  }
}

TEST_F(CascadeJournalTest, TheLinkedRecordsAreFreeOnceTheWriteStands) {
  ASSERT_TRUE(customers_->bReadRecord(1, 0, 0, true));
  Set(*customers_, 0, 70);
  ASSERT_EQ(Refusal([&] { customers_->bModifyRecord(0, 0); }), 0u);
  // Another program may lock each renumbered order now.
  for (int64_t order = 1; order <= 3; ++order) {
    CRecordLockedElsewhere other(OrdersPath(), order);
    EXPECT_TRUE(other.bHolding()) << order;
  }
  EXPECT_EQ(Refusal([&] { customers_->bDeleteAt(1); }), 0u);
  EXPECT_EQ(orders_->wGetRecordCount(), 0);
}

}  // namespace
