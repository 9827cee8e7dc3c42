#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/values/CTypedValue.h"

namespace {

std::u16string TextOf(CTypedValue& v) {
  const char16_t* p = nullptr;
  return v.nGetTextW(&p) == 0 && p ? std::u16string(p) : std::u16string();
}

// Values written one after another after other data, read back in order
// through the stream's cursor, on a plain and on a packed, enciphered stream.
TEST(TypedValueStream, RecordsFollowEachOtherAtTheCursor) {
  for (uint32_t nMode : {0u, 1u}) {
    SCOPED_TRACE(nMode);
    CBinaryStream stream;
    ASSERT_TRUE(stream.Init(nMode, nMode, 0, 4096, nullptr));
    ASSERT_TRUE(stream.WriteInt32(0x11223344));
    CTypedValue text, number, empty;
    text.SetString(u"h\u00E9llo");
    number.SetInt32(-7);
    for (const CTypedValue* v : {&text, &number, &empty}) ASSERT_TRUE(v->WriteToStream(stream));
    const uint32_t nEnd = stream.nPosition();
    if (nMode) stream.nGetEncoded();

    ASSERT_EQ(stream.nRewind(), nEnd);
    EXPECT_EQ(stream.ReadInt32(), 0x11223344u);
    CTypedValue back[3];
    for (CTypedValue& v : back) ASSERT_EQ(v.ReadTaggedFromStream(stream), 0);
    EXPECT_EQ(stream.nPosition(), nEnd);
    EXPECT_EQ(TextOf(back[0]), u"h\u00E9llo");
    int32_t n = 0;
    ASSERT_EQ(back[1].nGetInt32(&n), 0);
    EXPECT_EQ(n, -7);
    EXPECT_TRUE(back[2].bIsEmpty());
  }
}

TEST(TypedValueStream, UntaggedFormAndTruncatedRecords) {
  // Untagged: type 19, a count of 3 and the bytes; a count beyond the data is
  // limited to what is left.
  const uint8_t untagged[] = {19, 0, 5, 0, 0, 0, 'a', 'b', 'c'};
  CBinaryStream stream;
  ASSERT_TRUE(stream.WriteBytes(untagged, sizeof untagged));
  stream.nRewind();
  CTypedValue v;
  ASSERT_EQ(v.ReadFromStream(stream), 0);
  EXPECT_EQ(v.nLowType(), 19);
  EXPECT_EQ(stream.nPosition(), sizeof untagged);

  CTypedValue full;
  full.SetString(u"abcdef");
  CBinaryStream written;
  ASSERT_TRUE(full.WriteToStream(written));
  CBinaryStream cut;
  ASSERT_TRUE(cut.WriteBytes(written.pData(), written.nSize() - 3));
  cut.nRewind();
  EXPECT_EQ(v.ReadTaggedFromStream(cut), 114);
  EXPECT_TRUE(v.bIsEmpty());
  EXPECT_LE(cut.nPosition(), cut.nSize());
}

}  // namespace
