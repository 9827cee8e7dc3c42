/*
 * Checks the byte layout in which the static members of classes are written to a stream. A class
 * with one ordinary and two static members is written, and the stream is then walked block by
 * block in the order of writing. The value of a member is compared with the bytes that its own
 * variable writes, so the test does not depend on that inner format.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "common/binarystream/BinaryStream.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/catalog/ClassCatalog.h"
#include "vm/types/variablemodel/Variable.h"

using namespace testclasses;

namespace {

std::u16string ReadName(CBinaryStream& stream) {
  CRefString text;
  EXPECT_TRUE(stream.bReadRefString(text));
  return std::u16string(text.pszGet(), text.nWideLength());
}

// Skips a sized block's size word; answers the offset of its end.
uint32_t EnterBlock(CBinaryStream& stream) {
  // The position is taken before the size is read, because the size counts its own word too.
  const uint32_t start = stream.nPosition();
  return start + stream.ReadInt32();
}

TEST(ClassStaticsWriter, WritesEachStaticMemberWithItsCount) {
  CClassDescription* counter = NewClass(u"Counter");
  AddVariable(counter, u"Id", 0);
  AddVariable(counter, u"Total", 0, 2 | kMemberStatic);
  AddVariable(counter, u"Limit", 4, 2 | kMemberStatic);
  // Zeroed memory leaves Limit at 0, while Total gets 5 at offset 0.
  counter->m_pStaticData = static_cast<uint8_t*>(std::calloc(1, counter->m_nStaticSize));
  const int32_t total = 5;
  std::memcpy(counter->m_pStaticData, &total, 4);

  CBinaryStream stream;
  CClassDescription* classes[] = {counter};
  ASSERT_EQ(CClassCatalog::WriteStatics(classes, 1, stream), nullptr);

  // The value form of a member, as its variable writes it.
  CBinaryStream expected;
  CVariable* variable = pAllocVariable(counter->m_variables[1]->type, counter->m_pStaticData, nullptr, 0);
  ASSERT_EQ(variable->pWriteValueToStream(expected, nullptr), nullptr);
  variable->Release();

  stream.bSetPosition(0);
  const uint32_t outerEnd = EnterBlock(stream);
  EXPECT_EQ(outerEnd, stream.nSize());
  stream.bSetPosition(EnterBlock(stream));  // the empty block
  EXPECT_EQ(stream.ReadInt32(), 1u);
  const uint32_t classEnd = EnterBlock(stream);
  EXPECT_EQ(ReadName(stream), u"Counter");
  // The class is identified by the address of its description, widened to 64 bits.
  EXPECT_EQ(stream.ReadInt64(), uint64_t(int64_t(intptr_t(counter))));
  // The inner block ends exactly where the class's block ends.
  EXPECT_EQ(EnterBlock(stream), classEnd);
  stream.bSetPosition(EnterBlock(stream));
  // Only the static members are counted; Id is left out.
  EXPECT_EQ(stream.ReadInt32(), 2u);
  const uint32_t memberEnd = EnterBlock(stream);
  EXPECT_EQ(ReadName(stream), u"Total");
  ASSERT_EQ(memberEnd - stream.nPosition(), expected.nSize());
  EXPECT_EQ(std::memcmp(stream.pData() + stream.nPosition(), expected.pData(), expected.nSize()), 0);
  // Moves to the end that the block states, which is where the next member must begin.
  stream.bSetPosition(memberEnd);
  EnterBlock(stream);
  EXPECT_EQ(ReadName(stream), u"Limit");
  Free({counter});
}

}  // namespace
