#include <gtest/gtest.h>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "tools/fixturekit/LibraryListWriter.h"
#include "tools/fixturekit/ProjectWriter.h"
#include "vm/code/project/LibraryList.h"
#include "common/security/Secrets.h"
#include "vm/code/project/ProjectDescription.h"

#include <cstring>

namespace {

using fixture::Bytes;

bool ReadList(LibraryList& list, const Bytes& bytes, const LibraryList* reference = nullptr) {
  CBinaryStream stream;
  if (!bytes.empty()) stream.WriteBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return bReadLibraryList(list, stream, reference);
}

fixture::LibraryListRecord Record(const std::u16string& name, const std::u16string& path, uint32_t flags = 0,
                                  const std::u16string& identity = u"0102030405060708090A0B0C0D0E0F10") {
  fixture::LibraryListRecord record;
  record.name = name;
  record.path = path;
  record.third = u"2.0";
  record.flags = flags;
  record.identity = identity;
  return record;
}

TEST(LibraryListTest, RecordsOfEachVersionAreRead) {
  struct Case {
    uint32_t version;
    uint32_t flags;
    std::u16string identity;
  } cases[] = {{1, 0, u"00000000000000000000000000000000"},
               {2, 1, u"00000000000000000000000000000000"},
               {3, 1, u"0102030405060708090A0B0C0D0E0F10"}};
  for (const Case& c : cases) {
    fixture::LibraryListRecord record = Record(u"Comp", u"\\Libs\\Comp.kvl", 1);
    record.tail = {9, 9, 9};  // a later version's field is passed over
    LibraryList list;
    ASSERT_TRUE(ReadList(list, fixture::WriteLibraryList(c.version, {record, Record(u"B", u"B.kvl")})));
    ASSERT_EQ(list.size(), 2u) << c.version;
    EXPECT_EQ(list[0]->path, u"\\Libs\\Comp.kvl");
    EXPECT_EQ(list[0]->thirdText, u"2.0");
    EXPECT_EQ(list[0]->flags, c.flags);
    EXPECT_EQ(FormatIdentity(list[0]->identity), c.identity);
    EXPECT_EQ(list[1]->name, u"B");
  }
}

TEST(LibraryListTest, AReferenceRecordGivesItsPathUnlessEmbedded) {
  LibraryList reference;
  ASSERT_TRUE(ReadList(reference, fixture::WriteLibraryList(
                                      3, {Record(u"COMP", u"\\Real\\Comp.kvl"), Record(u"Emb", u"\\X\\Emb.kvl", 1)})));
  LibraryList list;
  ASSERT_TRUE(ReadList(list, fixture::WriteLibraryList(3, {Record(u"comp", u"Comp.kvl"), Record(u"Emb", u"Emb.kvl"),
                                                          Record(u"comp", u"Other.kvl", 0, u"FF")}),
                       &reference));
  EXPECT_EQ(list[0]->path, u"\\Real\\Comp.kvl");
  EXPECT_EQ(list[1]->path, u"Emb.kvl");
  EXPECT_EQ(list[2]->path, u"Other.kvl");  // another identity: another component
}

TEST(LibraryListTest, TruncatedOrOversizedBlocksAreRefused) {
  Bytes good = fixture::WriteLibraryList(3, {Record(u"Comp", u"Comp.kvl")});
  const auto patched = [&good](size_t at, uint8_t value) {
    Bytes b = good;
    b[at] = value;
    return b;
  };
  // The record count at 4, the record's size at 8.
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"cut", Bytes(good.begin(), good.end() - 5)},
      {"one byte short", Bytes(good.begin(), good.end() - 1)},
      {"a count the bytes cannot hold", patched(4, 0xFF)},
      {"count one more than the records", patched(4, good[4] + 1)},
      {"a record size beyond the block", patched(8, 0xF0)},
      {"record size one beyond the block", patched(8, good[8] + 1)},
      {"record size one short of its fields", patched(8, good[8] - 1)},
  };
  for (const auto& c : cases) {
    LibraryList list;
    EXPECT_FALSE(ReadList(list, c.bytes)) << c.what;
  }
  LibraryList empty;
  EXPECT_TRUE(ReadList(empty, {}));
  EXPECT_TRUE(empty.empty());
}

TEST(LibraryListTest, IdentityTextPutsTheFirstWordsInValueOrder) {
  const uint8_t identity[16] = {4, 3, 2, 1, 6, 5, 8, 7, 9, 10, 11, 12, 13, 14, 15, 16};
  EXPECT_EQ(FormatIdentity(identity), u"0102030405060708090A0B0C0D0E0F10");
  uint8_t parsed[16];
  ParseIdentity(u"0102030405060708090A0B0C0D0E0F10", parsed);
  EXPECT_EQ(0, std::memcmp(parsed, identity, 16));
}

TEST(ProjectDescriptionTest, ElementsNameAndComponentsAreRead) {
  fixture::ProjectDescriptionSpec spec;
  spec.name = u"Demo";
  spec.folder = u"\\App\\";
  spec.firstWindow = u"FEN_Main";
  fixture::DescriptionElementSpec window;
  window.name = u"FEN_Main";
  window.path = u"\\App\\FEN_Main.kvw";
  window.kind = 2;
  window.identifier = 0x1122334455667788ull;
  fixture::DescriptionElementSpec unnamed;
  spec.elements = {window, unnamed};
  fixture::DescriptionComponentSpec component;
  component.name = u"Inner";
  component.word = 1;
  fixture::DescriptionElementSpec page = window;
  page.name = u"PAGE_Inner";
  component.elements = {page};
  spec.components = {component};
  for (uint16_t version : {337, 345, 378}) {
    spec.version = version;
    const Bytes bytes = fixture::WriteProjectDescription(spec);
    CProjectDescription description;
    CXError error;
    ASSERT_TRUE(description.bReadFromPart(bytes.data(), static_cast<uint32_t>(bytes.size()), error)) << version;
    EXPECT_EQ(description.Name(), u"Demo");
    EXPECT_EQ(description.Folder(), u"\\App");
    EXPECT_EQ(description.FirstWindow(), u"FEN_Main");
    ASSERT_EQ(description.Elements().size(), 1u);  // an element without a name is dropped
    ASSERT_NE(description.pElementByName(u"fen_main", 0), nullptr);
    EXPECT_EQ(description.pElementById(0x1122334455667788ull, 0)->kind, 2u);
    EXPECT_EQ(description.pElementByName(u"PAGE_Inner", 0), nullptr);
    EXPECT_EQ(description.pElementByName(u"PAGE_Inner", kDescriptionSearchComponents) != nullptr, version > 338);
  }
}

// The file list declares the external components; an entry with a path
// already listed is dropped, one with a name already listed is renumbered.
TEST(ProjectDescriptionTest, FileEntriesBecomeExternalComponents) {
  fixture::ProjectDescriptionSpec spec;
  spec.name = u"Demo";
  fixture::DescriptionFileSpec comp;
  comp.path = u"\\App\\Comp.kvl";
  comp.name = u"Comp";
  comp.path2 = u"\\Alt\\Comp.kvl";
  comp.path3 = u"\\Src\\Comp.kvp";
  comp.word6 = 1;
  comp.text = u"9.5";
  comp.guidText = u"0102030405060708090A0B0C0D0E0F10";
  fixture::DescriptionFileSpec samePath = comp;
  samePath.path = u"\\APP\\comp.KVL";
  samePath.name = u"Other";
  spec.files = {comp, samePath};
  for (const char16_t* name : {u"Data", u"DATA", u"Data"}) {
    fixture::DescriptionFileSpec file;
    file.path = u"\\D\\" + std::u16string(1, static_cast<char16_t>(u'a' + spec.files.size()));
    file.name = name;
    spec.files.push_back(file);
  }
  spec.files.back().includeWord = 0;
  for (uint16_t version : {336, 378}) {
    spec.version = version;
    const Bytes bytes = fixture::WriteProjectDescription(spec);
    CProjectDescription description;
    CXError error;
    ASSERT_TRUE(description.bReadFromPart(bytes.data(), static_cast<uint32_t>(bytes.size()), error)) << version;
    std::vector<std::u16string> names;
    for (const CProjectFileEntry& entry : description.FileEntries()) names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Comp", u"Data", u"DATA1", u"Data2"})) << version;
    ASSERT_EQ(description.ExternalComponents().size(), 4u);
    const SExternalComponentEntry& first = description.ExternalComponents()[0];
    EXPECT_EQ(first.libraryPath, u"\\App\\Comp.kvl");
    EXPECT_EQ(first.alternatePath, u"\\Alt\\Comp.kvl");
    EXPECT_EQ(first.sourcePath, u"\\Src\\Comp.kvp");
    EXPECT_EQ(first.declaredVersion, u"9.5");
    EXPECT_EQ(first.onDemand, 1u);
    EXPECT_EQ(first.identityText, version >= 344 ? comp.guidText : u"");
    EXPECT_TRUE(first.used);
    EXPECT_FALSE(description.ExternalComponents()[3].used);
  }
}

TEST(ProjectDescriptionTest, OuterVersionsOutsideTheRangeFail) {
  fixture::ProjectDescriptionSpec spec;
  for (uint16_t outer : {4, 512}) {
    spec.outerVersion = outer;
    const Bytes bytes = fixture::WriteProjectDescription(spec);
    CProjectDescription description;
    CXError error;
    EXPECT_FALSE(description.bReadFromPart(bytes.data(), static_cast<uint32_t>(bytes.size()), error));
    EXPECT_EQ(error.nLevel, int32_t{kErrorLevelError});
  }
}

TEST(ProjectDescriptionTest, TruncatedDescriptionsFailCleanly) {
  fixture::ProjectDescriptionSpec spec;
  spec.name = u"Demo";
  fixture::DescriptionElementSpec window;
  window.name = u"FEN_Main";
  spec.elements = {window};
  const Bytes plain = fixture::ProjectDescriptionContent(spec);
  for (size_t keep : {size_t{1}, size_t{3}, size_t{9}, plain.size() / 2, plain.size() - 1}) {
    Bytes content(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(keep));
    CBinaryStream stream;
    stream.Init(1, 1, 0, 0, nullptr);
    stream.SetPassword(secrets::DescriptionPassPhrase().c_str());
    stream.SetPlainPrefix(2);
    stream.WriteInt16(378);
    stream.WriteBytes(content.data(), static_cast<uint32_t>(content.size()));
    const uint32_t n = stream.nGetEncoded();
    CProjectDescription description;
    CXError error;
    EXPECT_FALSE(description.bReadFromPart(stream.pData(), n, error)) << keep;
  }
}

}  // namespace
