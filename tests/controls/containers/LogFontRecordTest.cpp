/*
 * Checks how ReadLogFont takes 28 metric bytes and then a face name, stored either as a string
 * record or as 32 raw bytes, and that it refuses a truncated name.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/containers/LogFontRecord.h"

namespace {

CBinaryStream* NewStream() {
  auto* stream = new CBinaryStream;
  stream->Init(0, 0, 0, 0, nullptr);
  uint8_t metrics[28];
  for (int i = 0; i < 28; ++i) metrics[i] = uint8_t(i);
  stream->WriteBytes(metrics, 28);
  return stream;
}

TEST(LogFontRecord, ReadsTheFaceNameInBothForms) {
  CBinaryStream* record = NewStream();
  record->WriteStringRecord(u"Tahoma");
  // Writing leaves the position at the end, so the record must be rewound before it is read.
  record->nRewind();
  LogFontRecord font;
  ASSERT_TRUE(ReadLogFont(*record, &font));
  EXPECT_EQ(font.metrics[27], 27);
  EXPECT_EQ(std::u16string(font.faceName), u"Tahoma");
  record->Release();

  CBinaryStream* bytes = NewStream();
  char face[32] = "Courier \xE9";  // é in code page 1252
  bytes->WriteBytes(face, 32);
  bytes->nRewind();
  ASSERT_TRUE(ReadLogFont(*bytes, &font));
  EXPECT_EQ(std::u16string(font.faceName), u"Courier \u00E9");
  bytes->Release();
}

TEST(LogFontRecord, AShortRecordIsRefused) {
  CBinaryStream* stream = NewStream();
  char face[31] = {'A'};  // one byte short of the face name
  stream->WriteBytes(face, 31);
  stream->nRewind();
  LogFontRecord font;
  EXPECT_FALSE(ReadLogFont(*stream, &font));
  // The stream holds 5 at this index, so a zero shows that the metric byte read before the failure
  // did not reach the caller.
  EXPECT_EQ(font.metrics[5], 0);
  stream->Release();
}

}  // namespace
