// The fixture writers against golden bytes written by hand, and the common
// readers against the fixture writers.
#include "tools/fixturekit/AnalysisWriter.h"
#include "tools/fixturekit/StoredFormats.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/binarystream/BinaryStream.h"
#include "common/kvfile/FileHeader.h"

namespace {

using fixture::Bytes;

TEST(FixtureKit, WritesGoldenBytes)
{
    fixture::HeaderFields fields;
    fields.fileType = 0xD0001;
    fields.contentVersion = 0x0102;
    EXPECT_EQ(fixture::VersionedHeader(fields),
              (Bytes{'M', 'R', 'V', 0, 20, 0, 0, 0, 1, 0, 0x0D, 0, 0, 0, 20, 6, 2, 1, 0x09, 0x04}));
    fields.headerSize = 24;
    EXPECT_EQ(fixture::VersionedHeader(fields).size(), 24u);

    EXPECT_EQ(fixture::StringRecord(u"abc"),
              (Bytes{0xFF, 0xCE, 0x88, 0xF1, 0x10, 0, 0, 0, 'a', 'b', 'c', 0, 0xFE, 0xED, 0x98, 0xE1}));
    EXPECT_EQ(fixture::StringRecord(u""), Bytes{0});
    EXPECT_EQ(fixture::StringRecord(u"\U0001F600").size(), 17u);
}

TEST(FixtureKit, CommonReadersReadFixtures)
{
    fixture::HeaderFields fields;
    fields.fileType = 258;
    fields.headerSize = 28;
    fields.contentVersion = 7;
    Bytes file = fixture::VersionedHeader(fields);
    Bytes record = fixture::StringRecord(u"gr\u00FC\u00DFe \U0001F600");
    file.insert(file.end(), record.begin(), record.end());

    SFileHeader header;
    SHeaderRefusal refusal;
    ASSERT_TRUE(bCheckFileHeader(file.data(), kAnyWindowType, header, refusal));
    EXPECT_EQ(header.fileType, 258u);
    EXPECT_EQ(header.contentVersion, 7);
    EXPECT_EQ(header.headerSize, 28u);

    CBinaryStream stream;
    stream.WriteBytes(file.data(), static_cast<uint32_t>(file.size()));
    stream.bSetPosition(header.headerSize);
    char16_t text[32];
    EXPECT_EQ(stream.nReadWide(text, 32, kStringRecord, 0), 9);
    EXPECT_EQ(std::u16string(text), u"gr\u00FC\u00DFe \U0001F600");

    // Malformed UTF-8 in a record reads as replacement characters.
    Bytes raw = fixture::StringRecordOfBytes("a\xC3");
    stream.Clear();
    stream.WriteBytes(raw.data(), static_cast<uint32_t>(raw.size()));
    stream.nRewind();
    EXPECT_EQ(stream.nReadWide(text, 32, kStringRecord, 0), 3);
    EXPECT_EQ(std::u16string(text), u"a\uFFFD");
}

TEST(FixtureKit, CommandLineWritesAndDumps)
{
    std::string folder = testing::TempDir() + "kpfixture-cli";
    std::string cli = std::string(KP_FRAMEWORK_DIR) + "/kpfixture";
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    std::string out = folder + "/x.kvf";
    ASSERT_EQ(std::system(("'" + cli + "' header '" + out + "' --type 0x20001 --version 3").c_str()), 0);
    Bytes bytes;
    ASSERT_TRUE(fixture::ReadFileBytes(out, bytes));
    EXPECT_EQ(bytes, (Bytes{'M', 'R', 'V', 0, 20, 0, 0, 0, 1, 0, 2, 0, 0, 0, 20, 6, 3, 0, 0x09, 0x04}));

    ASSERT_EQ(std::system(("'" + cli + "' string-record '" + out + "' abc").c_str()), 0);
    ASSERT_TRUE(fixture::ReadFileBytes(out, bytes));
    EXPECT_EQ(bytes, fixture::StringRecord(u"abc"));
    EXPECT_EQ(std::system(("'" + cli + "' dump '" + out + "' > /dev/null").c_str()), 0);
    EXPECT_NE(std::system(("'" + cli + "' header '" + out + "' --type x 2> /dev/null").c_str()), 0);

    // An analysis of one data file whose items are given with their kinds,
    // and the same command one argument short (no item) or with an item
    // the command does not know, which write nothing.
    const std::string analysis = folder + "/book.kvd";
    ASSERT_EQ(std::system(("'" + cli + "' analysis '" + analysis +
                           "' Book Contact contact Age Day:integer:key Name:text Town:text:255:unique Note:text:1 Score:real Born:date")
                              .c_str()),
              0);
    fixture::AnalysisSpec spec;
    spec.name = u"Book";
    fixture::AnalysisFile file;
    file.name = u"Contact";
    file.physicalName = u"contact";
    const struct {
        const char16_t* name;
        uint16_t type, size, keyWord;
    } items[] = {{u"Age", 5, 4, 0},        {u"Day", 5, 4, 0x2000},  {u"Name", 2, 20, 0}, {u"Town", 2, 255, 0x4000},
                 {u"Note", 2, 1, 0},       {u"Score", 7, 8, 0},     {u"Born", 14, 8, 0}};
    for (const auto& row : items) {
        fixture::AnalysisItem item;
        item.name = row.name;
        item.type = row.type;
        item.size = row.size;
        item.keyWord = row.keyWord;
        file.items.push_back(item);
    }
    spec.files = {file};
    ASSERT_TRUE(fixture::ReadFileBytes(analysis, bytes));
    EXPECT_EQ(bytes, fixture::WriteAnalysis(spec));
    const std::string refused = folder + "/refused.kvd";
    for (const char* items : {"", " Age:number", " Name:text:0", " Name:text:256", " Name:text:x", " Age:integer:4",
                              " :text", " Age:key:key", " Name:text:5:key:x"}) {
        SCOPED_TRACE(items);
        EXPECT_NE(std::system(("'" + cli + "' analysis '" + refused + "' Book Contact contact" + items + " 2> /dev/null")
                                  .c_str()),
                  0);
        EXPECT_FALSE(fixture::ReadFileBytes(refused, bytes));
    }
    std::system(("rm -rf '" + folder + "'").c_str());
}

} // namespace
