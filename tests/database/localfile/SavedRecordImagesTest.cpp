// Record images kept with a saved position: the contents come back, the
// current buffer keeps where it is now, the second buffer is restored whole.
#include <gtest/gtest.h>

#include <cstring>

#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/localfile/SavedRecordImages.h"

namespace {

class SavedRecordImagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    description_ = new CFileDescription();
    auto* item = new CItemDescription(u"Count", 5, 4);
    description_->AddItem(item);
    item->Release();
    description_->FinishLayout();
  }
  void TearDown() override { description_->Release(); }
  // The caller owns the buffer returned and must release it.
  CRecordBuffer* Make(int32_t count, int64_t number) {
    CRecordBuffer* buffer = CRecordBuffer::pCreate(*description_);
    Set(*buffer, count, number);
    return buffer;
  }
  void Set(CRecordBuffer& buffer, int32_t count, int64_t number) {
    buffer.WriteRawValue(*description_->pGetItem(0), reinterpret_cast<const uint8_t*>(&count), 4, 0);
    buffer.SetRecordNumber(number);
  }
  int32_t CountOf(const CRecordBuffer& buffer) {
    int32_t count = 0;
    // The value is copied out byte by byte, so its place in the record need not be aligned for an
    // int32_t.
    std::memcpy(&count, buffer.pGetItemValue(*description_->pGetItem(0), 0), 4);
    return count;
  }
  CFileDescription* description_ = nullptr;
};

TEST_F(SavedRecordImagesTest, ContentsReturnAndTheCurrentPositionStays) {
  CRecordBuffer* current = Make(10, 3);
  CRecordBuffer* second = Make(20, 4);
  CSavedRecordImages saved;
  SaveRecordImages(saved, current, second);
  // Contents and record number both change after the save, so the checks can tell the two apart:
  // the first buffer gets 10 back but stays at 7, while the second returns to 20 and 4.
  Set(*current, 11, 7);
  Set(*second, 21, 8);
  RestoreRecordImages(saved, current, second);
  EXPECT_EQ(CountOf(*current), 10);
  EXPECT_EQ(current->llGetRecordNumber(), 7) << "the current buffer keeps its position";
  EXPECT_EQ(CountOf(*second), 20);
  EXPECT_EQ(second->llGetRecordNumber(), 4);
  current->Release();
  second->Release();
}

TEST_F(SavedRecordImagesTest, ABufferThatIsAbsentIsNeitherSavedNorRestored) {
  CRecordBuffer* current = Make(10, 3);
  CSavedRecordImages saved;
  // With no second buffer there is nothing to copy, and the saved set holds a null image for it.
  SaveRecordImages(saved, current, nullptr);
  EXPECT_EQ(saved.pSecondImage(), nullptr);
  SaveRecordImages(saved, current, nullptr);  // saving again drops the first images
  CRecordBuffer* second = Make(30, 9);
  Set(*current, 12, 3);
  // The second buffer exists now but has no image. The restore must pass it over and still bring
  // the first one back from 12 to 10.
  RestoreRecordImages(saved, current, second);
  EXPECT_EQ(CountOf(*current), 10);
  EXPECT_EQ(CountOf(*second), 30) << "no image: the buffer is left alone";
  current->Release();
  second->Release();
}

}  // namespace
