/*
 * Checks that an enumeration description written to a byte stream reads back whole, and that it is
 * refused when cut short or when it holds a record of another kind. The tests write with the
 * record writers, set the cursor back to 0 and hand the stream to bReadEnumDescription. A refused
 * reading may still leave the records completed before the fault, so the tests look at the record
 * list, and in one case the cursor, besides the result.
 */
#include <gtest/gtest.h>

#include "common/binarystream/BinaryStream.h"
#include "vm/builtins/enumerations/EnumerationRecords.h"

namespace {

constexpr uint32_t kUtf8 = 65001;

// A description of identity 77: "Été" with value 5, a reference 9, "Nuit".
void WriteSample(CBinaryStream& stream) {
  WriteEnumDescriptionHeader(stream, 77, 3);
  SEnumMemberDef summer;
  summer.name = u"Été";
  summer.nValueA = 1;
  summer.nValueB = 2;
  summer.associated.SetInt32(5);
  summer.nBaseEnumeration = 4;
  WriteEnumMemberDef(stream, summer);
  WriteEnumMemberRef(stream, 9);
  SEnumMemberDef night;
  night.name = u"Nuit";
  night.nBaseMember = 3;
  WriteEnumMemberDef(stream, night);
}

TEST(EnumerationRecordsTest, ADescriptionReadsBackAsWritten) {
  CBinaryStream stream;
  WriteSample(stream);
  stream.WriteInt32(0x12345678);  // what follows the description
  stream.bSetPosition(0);
  SEnumDescription description;
  ASSERT_TRUE(bReadEnumDescription(&description, stream, kUtf8));
  EXPECT_EQ(description.nIdentity, 77);
  ASSERT_EQ(description.records.size(), 3u);
  const SEnumMemberDef& summer = *description.records[0].pDefinition;
  EXPECT_EQ(summer.name, u"Été");
  EXPECT_EQ(summer.nValueA, 1);
  EXPECT_EQ(summer.nValueB, 2);
  int32_t value = 0;
  ASSERT_EQ(summer.associated.nGetInt32(&value), 0);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(summer.nBaseEnumeration, 4);
  // WriteSample never sets nBaseMember, so a member without one has to come back as
  // kOwnMemberDefinition.
  EXPECT_EQ(summer.nBaseMember, kOwnMemberDefinition);
  EXPECT_EQ(description.records[1].nKind, kEnumRecordReference);
  EXPECT_EQ(description.records[1].nReference, 9);
  EXPECT_FALSE(description.records[2].pDefinition->bHasAssociatedValue());
  EXPECT_EQ(description.records[2].pDefinition->nBaseMember, 3);
  // The marker comes next only if the reader took exactly the bytes of the description.
  EXPECT_EQ(stream.ReadInt32(), 0x12345678u);
}

TEST(EnumerationRecordsTest, DamagedDescriptionsAreRefused) {
  CBinaryStream sample;
  WriteSample(sample);
  const uint32_t size = sample.nSize();
  struct Case {
    const char* what;
    // The header fills 8 bytes, so keeping 8 leaves it whole, promising three records that never
    // come.
    uint32_t nKeep;
  } cases[] = {
      {"one byte short", size - 1},
      {"one field short", size - 4},
      {"header only", 8},
      {"header one byte short", 7},
      {"empty", 0},
  };
  for (const Case& c : cases) {
    CBinaryStream stream;
    stream.WriteBytes(sample.pData(), c.nKeep);
    stream.bSetPosition(0);
    SEnumDescription description;
    EXPECT_FALSE(bReadEnumDescription(&description, stream, kUtf8)) << c.what;
    // One byte short, the sample still holds two complete records; the third must not be added
    // half read.
    EXPECT_LE(description.records.size(), 2u) << c.what;
  }
}

TEST(EnumerationRecordsTest, AnotherKindStopsTheReadingAfterTheRecordsBeforeIt) {
  CBinaryStream stream;
  WriteEnumDescriptionHeader(stream, 1, 3);
  WriteEnumMemberRef(stream, 4);
  // The place just before the kind 3, where the refused reading has to leave the cursor.
  const uint32_t unknown = stream.nPosition();
  stream.WriteInt32(3);
  WriteEnumMemberRef(stream, 5);
  stream.bSetPosition(0);
  SEnumDescription description;
  EXPECT_FALSE(bReadEnumDescription(&description, stream, 0));
  ASSERT_EQ(description.records.size(), 1u);
  EXPECT_EQ(description.records[0].nReference, 4);
  EXPECT_EQ(stream.nPosition(), unknown);
}

}  // namespace
