// The feature-set object as other code reaches it: by slot number through
// each of its three tables, sharing one reference count.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/component/NumberedOperation.h"
#include "common/errors/CXError.h"
#include "controls/objectmodel/application/FeatureSetObject.h"
#include "controls/objectmodel/errors/ControlsError.h"

namespace {

// Starts with the one reference from new, and TearDown releases it through slot 4 of the base
// table. A test that ends the object itself must set object_ to null, or it would be released
// twice.
class FeatureSetObject : public ::testing::Test {
 protected:
  void TearDown() override {
    if (object_) {
      EXPECT_EQ(CallNumberedOperation<uint32_t>(Base(), 4), 0u) << "the last reference ends it";
    }
  }
  // Each cast moves the pointer to the part of the object that begins with that interface's table.
  // The cast has to come before the conversion to void*, because a numbered call takes the table
  // from the first word it is given.
  void* Base() { return static_cast<IFeatureSetBase*>(object_); }
  void* Stream() { return static_cast<IFeatureSetStream*>(object_); }
  void* Flags() { return static_cast<IFeatureSetFlags*>(object_); }

  CFeatureSetObject* object_ = new CFeatureSetObject;
};

TEST_F(FeatureSetObject, EachSlotAnswersAtItsNumberAndTheCountsAreShared) {
  EXPECT_EQ(CallNumberedOperation<uintptr_t>(Base(), 1, uintptr_t(77)), 77u);
  EXPECT_EQ(CallNumberedOperation<void*>(Base(), 2), nullptr);
  EXPECT_EQ(CallNumberedOperation<void*>(Base(), 5), nullptr);
  // The count runs 1 to 2 here, to 3 and back to 2 through the stream table, and to 1 through the
  // base table.
  EXPECT_EQ(CallNumberedOperation<void*>(Base(), 3), Base()) << "adding a reference answers the object, as on every language object";
  EXPECT_EQ(CallNumberedOperation<uint32_t>(Stream(), 1), 3u) << "the stream table counts the same object";
  EXPECT_EQ(CallNumberedOperation<uint32_t>(Stream(), 2), 2u);
  EXPECT_EQ(CallNumberedOperation<uint32_t>(Base(), 4), 1u);
  EXPECT_EQ(CallNumberedOperation<uint32_t>(Stream(), 0), 1u);
  EXPECT_EQ(CallNumberedOperation<uintptr_t>(Stream(), 3), 0u);
  EXPECT_EQ(CallNumberedOperation<uintptr_t>(Stream(), 6), 0u);
}

TEST_F(FeatureSetObject, ReleasingTheLastReferenceThroughTheStreamTableEndsIt) {
  // The pointer given leads into the middle of the object, yet the release must destroy the whole
  // of it.
  EXPECT_EQ(CallNumberedOperation<uint32_t>(Stream(), 2), 0u);
  object_ = nullptr;  // the sanitizer reports a leak or a double free
}

TEST_F(FeatureSetObject, TheFlagTableTestsAndSetsFeaturesUpToTheLastBit) {
  struct Row {
    uint32_t feature;
    uint32_t on;
    uint32_t tested;
  };
  // Slot 1 sets and slot 0 tests, with any value but 0 meaning on, as the 7 shows. 127 is the last
  // feature held; switching off 128 changes nothing.
  const Row rows[] = {
      {0, 0, 0}, {5, 0, 0}, {5, 1, 1}, {5, 7, 1}, {127, 0, 0}, {128, 0, 1},  // past the set: always on
  };
  for (const Row& row : rows) {
    CallNumberedOperation<void>(Flags(), 1, row.feature, row.on);
    EXPECT_EQ(CallNumberedOperation<uint32_t>(Flags(), 0, row.feature), row.tested) << row.feature << "/" << row.on;
  }
  const CFlagSet words = object_->Features().Words();
  // A bit in the words means that the feature is off. Feature 5 was switched on again, so only
  // feature 0 is left in the first word, and 127 = 3 * 32 + 31 is the top bit of the last.
  EXPECT_EQ(words.words[0], 1u);
  EXPECT_EQ(words.words[3], 0x80000000u);
}

TEST_F(FeatureSetObject, TheStreamTableWritesAndReadsTheBlockAtTheCursor) {
  CallNumberedOperation<void>(Flags(), 1, uint32_t(40), uint32_t(0));
  CallNumberedOperation<void>(Flags(), 1, uint32_t(100), uint32_t(0));
  CBinaryStream stream(CBinaryStream::kSmallGrowthStep);
  // One byte before the block and one after it: reading has to start at the cursor, not at the
  // start of the stream, and must stop before 0xBB.
  ASSERT_TRUE(stream.WriteByte(0xAA));
  ASSERT_TRUE(CallNumberedOperation<bool>(Stream(), 4, &stream));
  const uint32_t blockEnd = stream.nPosition();
  ASSERT_TRUE(stream.WriteByte(0xBB));

  CFeatureSetObject* read = new CFeatureSetObject;
  void* readStream = static_cast<IFeatureSetStream*>(read);
  ASSERT_TRUE(stream.bSetPosition(1));
  EXPECT_TRUE(CallNumberedOperation<bool>(readStream, 5, &stream));
  EXPECT_EQ(stream.nPosition(), blockEnd) << "the cursor stops at the record's end";
  // Feature 40 is 32 + 8, bit 8 of word 1, and feature 100 is 96 + 4, bit 4 of word 3.
  EXPECT_EQ(read->Features().Words().words[1], 1u << 8);
  EXPECT_EQ(read->Features().Words().words[3], 1u << 4);
  EXPECT_EQ(CallNumberedOperation<uint32_t>(readStream, 2), 0u);
}

// A stream that holds its packed, enciphered stored form (as one loaded
// from a file does) is read like its plain form.
TEST_F(FeatureSetObject, TheStreamTableReadsAStreamInItsStoredForm) {
  CallNumberedOperation<void>(Flags(), 1, uint32_t(70), uint32_t(0));
  CBinaryStream stream;
  ASSERT_TRUE(stream.Init(1, 1, 0, CBinaryStream::kSmallGrowthStep, nullptr));
  ASSERT_TRUE(CallNumberedOperation<bool>(Stream(), 4, &stream));
  // Taken while the stream is still plain; reading from the stored form must end at this same
  // position.
  const uint32_t blockEnd = stream.nPosition();
  // Asking for the encoded size is what turns the stream into its stored form, as the next check
  // confirms.
  ASSERT_NE(stream.nGetEncoded(), 0u);
  ASSERT_TRUE(stream.bIsEncoded());

  CFeatureSetObject* read = new CFeatureSetObject;
  void* readStream = static_cast<IFeatureSetStream*>(read);
  EXPECT_TRUE(CallNumberedOperation<bool>(readStream, 5, &stream));
  EXPECT_EQ(stream.nPosition(), blockEnd);
  // Feature 70 is 2 * 32 + 6.
  EXPECT_EQ(read->Features().Words().words[2], 1u << 6);
  EXPECT_EQ(CallNumberedOperation<uint32_t>(readStream, 2), 0u);
}

TEST_F(FeatureSetObject, AShortOrRefusedBlockLeavesTheCursorAndTheSet) {
  CallNumberedOperation<void>(Flags(), 1, uint32_t(3), uint32_t(0));
  CBinaryStream written(CBinaryStream::kSmallGrowthStep);
  ASSERT_TRUE(CallNumberedOperation<bool>(Stream(), 4, &written));
  // 18 bytes: four 32-bit fields, the count of switched-off features and the one number 3.
  std::vector<uint8_t> block(written.pData(), written.pData() + written.nSize());

  std::vector<uint8_t> tooNew = block;
  // The version is stored low byte first, 141202 being 0x22792, so byte 2 holds 0x02. Raising it
  // to 3 gives 206738 and leaves the rest of the block intact.
  tooNew[2] = 0x03;  // version 141202 + 0x10000, past the newest read
  const std::vector<std::vector<uint8_t>> refused = {
      std::vector<uint8_t>(block.begin(), block.end() - 1),
      std::vector<uint8_t>(block.begin(), block.begin() + 15),  // one field short
      tooNew,
      {},
  };
  for (const std::vector<uint8_t>& bytes : refused) {
    CFeatureSetObject* read = new CFeatureSetObject;
    // Marks the set with a feature that the block does not name. A set that was cleared, or that
    // took feature 3, would then differ from 1 << 9.
    read->Set(9, 0);
    CBinaryStream stream(CBinaryStream::kSmallGrowthStep);
    ASSERT_TRUE(stream.WriteBytes(bytes.data(), uint32_t(bytes.size())));
    ASSERT_TRUE(stream.bSetPosition(0));
    EXPECT_FALSE(CallNumberedOperation<bool>(static_cast<IFeatureSetStream*>(read), 5, &stream)) << bytes.size();
    // A failed read puts the cursor back where it started, so the caller can tell that nothing was
    // used.
    EXPECT_EQ(stream.nPosition(), 0u);
    EXPECT_EQ(read->Features().Words().words[0], 1u << 9) << "the set is left as it was";
    EXPECT_EQ(static_cast<IFeatureSetBase*>(read)->nReleaseReference(), 0u);
    // Not every refusal need leave an error, so one is taken only if present; left pending, it
    // would carry over into the next row and later tests.
    if (CXError* pending = pTakePendingError()) pending->Release();
  }
}

}  // namespace
