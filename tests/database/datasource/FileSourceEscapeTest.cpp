// A walk in record order of a source that the user may interrupt stops on
// the Escape key with 72323; without the switch, or in a run without user
// interface, it walks on.
#include "database/component/DatabaseModule.h"
#include "platform/ui/Input.h"
#include "tests/database/datasource/FileSourceFixture.h"

namespace {

namespace ui = platform::ui;

class FileSourceEscapeTest : public FileDataSourceTest {
 protected:
  void SetUp() override {
    FileDataSourceTest::SetUp();
    Open();
    for (int32_t code = 1; code <= 3; ++code) {
      Fill({code, "r", 0});
      ASSERT_TRUE(source_->bAddRecord(0));
    }
    ui::KeyDownOrPressed(ui::VK_ESCAPE);  // forget an earlier press
  }
  void TearDown() override {
    ui::InjectKey(ui::VK_ESCAPE, false, 0);
    ui::KeyDownOrPressed(ui::VK_ESCAPE);
    FileDataSourceTest::TearDown();
  }
  // The code of the error the walk raised, 0 when it read the first record.
  uint32_t nWalk() {
    const CXError raised = Raised([&] { ASSERT_TRUE(source_->bReadInRecordOrder(kWalkFirst, 1, kReadRecordItself)); });
    return raised.nCode;
  }
};

TEST_F(FileSourceEscapeTest, EscapeStopsTheWalkOnlyWhenTheSourceMayBeInterrupted) {
  const struct {
    const char* what;
    bool check, withoutInterface, down, released;
    uint32_t code;
  } rows[] = {
      {"no key pressed", true, false, false, false, 0},
      {"escape held", true, false, true, false, kErrEscapePressed},
      {"pressed and released before the walk", true, false, true, true, kErrEscapePressed},
      {"the source does not check", false, false, true, false, 0},
      {"a run without user interface", true, true, true, false, 0},
  };
  for (const auto& row : rows) {
    source_->SetEscapeCheck(row.check);
    manager_.SetRunWithoutInterface(row.withoutInterface);
    if (row.down) ui::InjectKey(ui::VK_ESCAPE, true, 0);
    if (row.released) ui::InjectKey(ui::VK_ESCAPE, false, 0);
    EXPECT_EQ(nWalk(), row.code) << row.what;
    ui::InjectKey(ui::VK_ESCAPE, false, 0);
    ui::KeyDownOrPressed(ui::VK_ESCAPE);
  }
}

TEST_F(FileSourceEscapeTest, APressStopsOneWalkAndTheNextOneReadsOn) {
  source_->SetEscapeCheck(true);
  ui::InjectKey(ui::VK_ESCAPE, true, 0);
  ui::InjectKey(ui::VK_ESCAPE, false, 0);
  EXPECT_EQ(nWalk(), kErrEscapePressed);
  EXPECT_EQ(nWalk(), 0u) << "the press was taken by the first check";
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), 1);
  EXPECT_EQ(Current().code, 1);
}

}  // namespace
