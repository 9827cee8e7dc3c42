#include <gtest/gtest.h>

#include "common/binarystream/BinaryStream.h"
#include "tools/fixturekit/LibraryListWriter.h"
#include "tools/fixturekit/ProjectWriter.h"
#include "common/security/Secrets.h"

namespace {

using fixture::Bytes;

TEST(LibraryListWriterTest, RecordsCarryTheirSizeAndTheFieldsOfTheVersion) {
  fixture::LibraryListRecord record;
  record.name = u"A";
  record.number = 7;
  record.flags = 1;
  const Bytes v1 = fixture::WriteLibraryList(1, {record});
  // version, count, then size 4 + name record + two empty texts + number.
  const Bytes name = fixture::StringRecord(u"A");
  Bytes expected = {1, 0, 0, 0, 1, 0, 0, 0};
  fixture::AppendU32(expected, static_cast<uint32_t>(4 + name.size() + 2 + 4));
  expected.insert(expected.end(), name.begin(), name.end());
  expected.insert(expected.end(), {0, 0, 7, 0, 0, 0});
  EXPECT_EQ(v1, expected);
  const Bytes v3 = fixture::WriteLibraryList(3, {record});
  EXPECT_EQ(v3.size(), v1.size() + 12 + fixture::StringRecord(record.identity).size());
}

TEST(ProjectWriterTest, TheDescriptionIsEncodedBehindItsOuterVersion) {
  fixture::ProjectDescriptionSpec spec;
  spec.name = u"Demo";
  const Bytes stored = fixture::WriteProjectDescription(spec);
  ASSERT_GE(stored.size(), 2u);
  EXPECT_EQ(stored[0] | stored[1] << 8, 378);
  CBinaryStream stream;
  stream.Init(1, 1, 0, 0, nullptr);
  stream.SetPassword(secrets::DescriptionPassPhrase().c_str());
  stream.SetPlainPrefix(2);
  stream.WriteEncodedBytes(stored.data(), static_cast<uint32_t>(stored.size()));
  ASSERT_GT(stream.nRewind(), 2u);
  const Bytes content = fixture::ProjectDescriptionContent(spec);
  ASSERT_EQ(stream.nSize(), content.size() + 2);
  EXPECT_EQ(Bytes(stream.pData() + 2, stream.pData() + stream.nSize()), content);
}

TEST(ProjectWriterTest, ElementCodeDecodesWithTheElementCodePassword) {
  const Bytes plain = {1, 2, 3, 4, 5, 6, 7, 8};
  const Bytes stored = fixture::EncodeElementCode(plain);
  EXPECT_NE(stored, plain);
  CBinaryStream stream;
  stream.Init(1, 1, 0, 0, nullptr);
  stream.SetPassword(secrets::ElementCodePassword().c_str());
  stream.WriteEncodedBytes(stored.data(), static_cast<uint32_t>(stored.size()));
  ASSERT_EQ(stream.nRewind(), plain.size());
  EXPECT_EQ(Bytes(stream.pData(), stream.pData() + stream.nSize()), plain);
}

TEST(ProjectWriterTest, CompiledClassFilesCarryTheirTypeAndTheStoredPart) {
  const Bytes part = {'p', 'a', 'r', 't'};
  for (bool encoded : {false, true}) {
    const Bytes file = fixture::WriteExecutionPartFile(part, encoded);
    ASSERT_GE(file.size(), 32u);
    EXPECT_EQ(Bytes(file.begin() + 8, file.begin() + 12), (Bytes{0x02, 0x00, 0x0C, 0x00}));  // type 0xC0002
    EXPECT_EQ(file[20], encoded ? 1 : 0);                                                   // cipher mode
    EXPECT_EQ(file[24], encoded ? 1 : 0);                                                   // pack mode
    EXPECT_EQ(file[28], file.size() - 32);                                                  // length
    EXPECT_EQ(Bytes(file.begin() + 32, file.end()) == part, !encoded);
  }
  const Bytes code = fixture::WriteClassCodeFile({9, 8});
  EXPECT_EQ(Bytes(code.begin() + 8, code.begin() + 12), (Bytes{0x01, 0x00, 0x0C, 0x00}));  // type 0xC0001
  EXPECT_EQ(Bytes(code.begin() + 20, code.end()), (Bytes{9, 8}));
}

}  // namespace
