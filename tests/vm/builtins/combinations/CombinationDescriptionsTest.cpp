/*
 * Checks that combination types survive being written to a binary stream and read back, and that
 * damaged streams are refused. The fixture's two types serve as samples: each is written, the
 * stream is rewound, and a newly created type is filled from it and compared field by field. The
 * refusal cases shorten or alter the bytes of a good description. The last test builds its stream
 * word by word, to reach a rule shorter than the ones the writer produces. Types made with new are
 * given back through Release.
 */
#include <gtest/gtest.h>

#include "tests/vm/builtins/combinations/CombinationFixture.h"

namespace {

using combinations::CCombinationTest;

TEST_F(CCombinationTest, ATypeDescriptionReadsBackAsWritten) {
  CBinaryStream stream;
  ASSERT_TRUE(WriteCombinationDesc(stream, *style));
  // A marker behind the description. Reading it back intact shows that the reader stopped exactly
  // at the end, neither short nor beyond.
  stream.WriteInt32(0x5A5A5A5A);
  stream.bSetPosition(0);
  CCombinationType* read = new CCombinationType(u"Style", this);
  ASSERT_TRUE(bReadCombinationDesc(*read, stream, 0));
  EXPECT_EQ(stream.ReadInt32(), 0x5A5A5A5Au);
  ASSERT_EQ(read->Components().size(), 4u);
  const CCombinationItemDesc& souligne = *read->Components()[2].pItem;
  EXPECT_EQ(souligne.name, u"Souligné");
  EXPECT_EQ(souligne.nOwnerId, 1);
  // The member id 3 and the associated value 4 differ on purpose of the check: a reader that
  // swapped the two fields would be noticed.
  EXPECT_EQ(souligne.nMemberId, 3);
  int32_t n = 0;
  ASSERT_EQ(souligne.associated.nGetInt32(&n), 0);
  EXPECT_EQ(n, 4);
  ASSERT_EQ(read->Components()[3].pItem->composition.size(), 2u);
  // The second part of the composite refers to member index 1, Italique, as the fixture set it up.
  EXPECT_EQ(read->Components()[3].pItem->composition[1].nMemberIndex, 1);
  ASSERT_EQ(read->Rules().size(), 1u);
  EXPECT_EQ(read->Rules()[0].nMember2, 3);
  read->Release();

  CBinaryStream linked;
  ASSERT_TRUE(WriteCombinationDesc(linked, *ext));
  linked.bSetPosition(0);
  CCombinationType* readExt = new CCombinationType(u"Ext", this);
  ASSERT_TRUE(bReadCombinationDesc(*readExt, linked, 0));
  EXPECT_EQ(readExt->Components()[0].nKind, kCombinationComponentLink);
  // The link is read back as a number and not as a pointer to the linked type.
  EXPECT_EQ(readExt->Components()[0].nLinkedType, 0);
  readExt->Release();
}

TEST_F(CCombinationTest, DamagedTypeDescriptionsAreRefused) {
  CBinaryStream sample;
  WriteCombinationDesc(sample, *style);
  struct Case {
    const char* what;
    // How many bytes of the good description are kept, counted from its start.
    uint32_t nKeep;
  } cases[] = {{"one byte short", sample.nSize() - 1}, {"one field short", sample.nSize() - 4}, {"empty", 0}};
  for (const Case& c : cases) {
    CBinaryStream stream;
    stream.WriteBytes(sample.pData(), c.nKeep);
    stream.bSetPosition(0);
    // Each row reads into a new type, so nothing left by a failed read can affect the next one.
    CCombinationType* read = new CCombinationType(u"Style", this);
    EXPECT_FALSE(bReadCombinationDesc(*read, stream, 0)) << c.what;
    read->Release();
  }
  // A component of an unknown kind: the first component's kind word is
  // the 5th word of the stream (whole, skipped block, components, count).
  CBinaryStream unknown;
  unknown.WriteBytes(sample.pData(), sample.nSize());
  // Four words of 4 bytes come before it, so the fifth starts at byte 16.
  unknown.bSetPosition(16);
  unknown.WriteInt32(7);
  unknown.bSetPosition(0);
  CCombinationType* read = new CCombinationType(u"Style", this);
  EXPECT_FALSE(bReadCombinationDesc(*read, unknown, 0));
  read->Release();
}

TEST(CombinationPairTest, ThePairRecordAndAShortRuleBlock) {
  CBinaryStream stream;
  // One negative number is included, so that the sign has to survive as well.
  WriteValuePair(stream, {7, -2});
  stream.bSetPosition(0);
  SValuePair pair;
  ASSERT_TRUE(bReadValuePair(pair, stream));
  EXPECT_EQ(pair.nFirst, 7);
  EXPECT_EQ(pair.nSecond, -2);
  CBinaryStream shortPair;
  shortPair.WriteBytes(stream.pData(), stream.nSize() - 1);
  shortPair.bSetPosition(0);
  EXPECT_FALSE(bReadValuePair(pair, shortPair));

  // A rule block holding two ids: the missing ones read as -1.
  CBinaryStream type;
  // Each size includes its own word: 4 for this one, 4 for the skipped block, 8 for the components
  // and 28 for the rules make 44.
  type.WriteInt32(4 + 4 + 8 + 28);  // whole
  type.WriteInt32(4);               // skipped block
  type.WriteInt32(8);
  type.WriteInt32(0);               // no component
  type.WriteInt32(28);
  type.WriteInt32(1);
  // The rule's own size: this word and two ids make 12 bytes. The 8 zero bytes further down lie in
  // the block but beyond the rule, so a reader that ignored this size would give 0 instead of -1
  // for the second pair.
  type.WriteInt32(12);
  type.WriteInt32(5);
  type.WriteInt32(6);
  type.WriteBytes("\0\0\0\0\0\0\0\0", 8);
  type.bSetPosition(0);
  // No library is needed, as the description has no component that could link to another type.
  CCombinationType* read = new CCombinationType(u"T", nullptr);
  ASSERT_TRUE(bReadCombinationDesc(*read, type, 0));
  ASSERT_EQ(read->Rules().size(), 1u);
  EXPECT_EQ(read->Rules()[0].nMember1, 6);
  EXPECT_EQ(read->Rules()[0].nOwner2, -1);
  EXPECT_EQ(read->Rules()[0].nMember2, -1);
  read->Release();
}

}  // namespace
