/*
 * Checks the reading of a declarations block, which gives a CCodeSource its name, kind and string
 * mode and passes the declarations to a table. ReadBlock calls the reader directly with bytes that
 * are whole, damaged or cut short, and RecordingTable notes what arrives and can refuse a
 * declaration. The last two tests reach the same reader through bReadDirectory, where the block is
 * the directory's extra part and the table is set as the source's component project.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "common/binarystream/BinaryStream.h"
#include "tools/fixturekit/CodeDirectoryWriter.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/code/codestore/DeclarationsBlock.h"

namespace {

using fixture::Bytes;

// Keeps the first class of each name and the sizes the readers were given.
struct RecordingTable : IClassDeclarations {
  std::vector<std::u16string> classes, types;
  std::vector<uint32_t> bodySizes;
  // The size is noted before the search for the name, so a repeated class counts in bodySizes but
  // not in classes. It still answers true, since false would refuse the whole block.
  bool bAddClass(const std::u16string& name, CBinaryStream& body) noexcept override {
    bodySizes.push_back(body.nSize());
    for (const auto& c : classes)
      if (c == name) return true;
    classes.push_back(name);
    return true;
  }
  // Shape has six bytes and four are read, so the declarations behind it are only found if the
  // block's reader moves on by the stored size.
  bool bReadTypeDeclaration(const std::u16string& name, CCodeSource&, CBinaryStream& body) noexcept override {
    types.push_back(name);
    body.ReadInt32();  // reads less than the block holds
    return true;
  }
  // The name is noted even when it is refused. Only Bad answers false, which lets a test stop the
  // reading at a chosen place.
  bool bReadThirdKindDeclaration(const std::u16string& name, CCodeSource&, CBinaryStream&) noexcept override {
    types.push_back(name);
    return name != u"Bad";
  }
};

bool ReadBlock(const Bytes& bytes, CCodeSource& source, RecordingTable& table) {
  CBinaryStream stream;
  stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
  stream.nRewind();
  return bReadDeclarationsBlock(stream, source, table);
}

fixture::DeclarationsSpec ThreeDeclarations(uint32_t version) {
  fixture::DeclarationsSpec spec;
  spec.version = version;
  // Kind 36 goes to the classes, 135 and 136 to the types. Kind 77 reaches neither list and does
  // not stop the reading. Point comes twice, with bodies of three bytes and one.
  spec.declarations = {{u"Point", 36, {1, 2, 3}}, {u"Shape", 135, {9, 9, 9, 9, 9, 9}}, {u"Other", 77, {}},
                       {u"Point", 36, {4}}, {u"Colour", 136, {}}};
  return spec;
}

TEST(DeclarationsBlock, VersionsDeclarationsAndStringMode) {
  struct Case {
    uint32_t version, mode, attributes;
  } cases[] = {{1, 1, 16}, {2, 1, 16}, {3, 3, 7}};
  for (const Case& c : cases) {
    fixture::DeclarationsSpec spec = ThreeDeclarations(c.version);
    spec.attributeWord = 7;
    CCodeSource source;
    RecordingTable table;
    ASSERT_TRUE(ReadBlock(fixture::WriteDeclarationsBlock(spec), source, table)) << c.version;
    EXPECT_EQ(source.name, u"COL_Util");
    EXPECT_EQ(source.nKind, 7u);
    EXPECT_EQ(table.classes, (std::vector<std::u16string>{u"Point"}));
    EXPECT_EQ(table.types, (std::vector<std::u16string>{u"Shape", u"Colour"}));
    // Both bodies of Point arrive with their exact sizes, the repeated one too, and nothing of the
    // neighbouring declarations.
    EXPECT_EQ(table.bodySizes, (std::vector<uint32_t>{3, 1}));
    EXPECT_EQ(source.stringMode.nCharacterMode, c.mode);
    EXPECT_EQ(source.stringMode.nAttributes, c.attributes);
    // The attributes are there from version 2 on, although the string mode takes them over only in
    // version 3.
    EXPECT_EQ(source.pAttributes != nullptr, c.version >= 2);
  }
}

TEST(DeclarationsBlock, RefusedBlocksKeepWhatWasRegistered) {
  Bytes good = fixture::WriteDeclarationsBlock(ThreeDeclarations(3));
  Bytes badMarker = good;
  badMarker[16] = 0;  // first marker
  fixture::DeclarationsSpec failing = ThreeDeclarations(3);
  // Placed right behind the first Point, so exactly one class is registered before the refusal.
  failing.declarations.insert(failing.declarations.begin() + 1, {u"Bad", 136, {}});
  fixture::DeclarationsSpec tooNew = ThreeDeclarations(3);
  // This word is judged before the declarations, so no class is kept.
  tooNew.kindWord = 4;
  // Twenty bytes take away the 16-byte pair record at the end and four bytes in front of it; Point
  // has been read by then.
  Bytes truncated(good.begin(), good.end() - 20);
  struct Case {
    const char* what;
    Bytes bytes;
    size_t classesKept;
  } cases[] = {{"marker", badMarker, 0},
               {"declaration", fixture::WriteDeclarationsBlock(failing), 1},
               {"chunk", fixture::WriteDeclarationsBlock(tooNew), 0},
               {"truncated", truncated, 1}};
  for (const Case& c : cases) {
    CCodeSource source;
    RecordingTable table;
    EXPECT_FALSE(ReadBlock(c.bytes, source, table)) << c.what;
    // A refusal does not take back what the table already has, so a caller must expect a partly
    // filled table after false.
    EXPECT_EQ(table.classes.size(), c.classesKept) << c.what;
  }
}

// The string mode is the pair record that ends the block: a record one
// field or one byte short is refused, a longer one is read and its further
// content skipped.
TEST(DeclarationsBlock, TheStringModeIsThePairRecord) {
  fixture::DeclarationsSpec spec = ThreeDeclarations(3);
  spec.attributeWord = 7;
  const Bytes good = fixture::WriteDeclarationsBlock(spec);
  // The pair record is the last 16 bytes, and its size field comes first.
  const size_t pairAt = good.size() - 16;
  auto withWord = [](Bytes bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
    return bytes;
  };
  // The outer block starts at 12 with its own size field, so it counts everything from there to
  // the end.
  const uint32_t outerSize = uint32_t(good.size() - 12);
  // Both sizes must grow by four, the record's from 16 to 20 and the outer one's with it, or the
  // added bytes would lie outside the block.
  Bytes longer = withWord(withWord(good, pairAt, 20), 12, outerSize + 4);
  longer.insert(longer.end(), {9, 9, 9, 9});
  struct Case {
    const char* what;
    Bytes bytes;
    bool bRead;
  } cases[] = {{"the record", good, true},
               {"a field short", withWord(good, pairAt, 12), false},
               {"a byte short", Bytes(good.begin(), good.end() - 1), false},
               {"a longer record", longer, true}};
  for (const Case& c : cases) {
    CCodeSource source;
    RecordingTable table;
    EXPECT_EQ(ReadBlock(c.bytes, source, table), c.bRead) << c.what;
    // A refused block promises nothing about the string mode, so only accepted ones are compared.
    if (!c.bRead) continue;
    EXPECT_EQ(source.stringMode.nCharacterMode, 3u) << c.what;
    EXPECT_EQ(source.stringMode.nAttributes, 7u) << c.what;
  }
}

TEST(DeclarationsBlock, DirectoryHandsItsExtraPartToTheComponentProject) {
  fixture::CodeDirectorySpec spec;
  spec.entries.push_back({});
  spec.entries[0].name = u"Go";
  spec.extra = fixture::WriteDeclarationsBlock(ThreeDeclarations(3));
  // One table serves both rounds, but only the second hands it to the source.
  RecordingTable table;
  for (bool bWithProject : {false, true}) {
    auto source = std::make_shared<CCodeSource>();
    if (bWithProject) source->pComponentProject = &table;
    CCodeStore store;
    CBinaryStream stream;
    Bytes bytes = fixture::WriteCodeDirectory(spec);
    stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
    stream.nRewind();
    ASSERT_TRUE(store.bReadDirectory(stream, source, false, nullptr));
    // Without a component project the directory is still accepted, but its extra part is not taken
    // in and the name stays empty.
    EXPECT_EQ(source->name, bWithProject ? u"COL_Util" : u"");
    EXPECT_EQ(store.nEntryCount(), 1u);
  }
  EXPECT_EQ(table.classes.size(), 1u);
}

TEST(DeclarationsBlock, AnEmptyExtraPartDeclaresNothing) {
  fixture::CodeDirectorySpec spec;
  spec.entries.push_back({});
  spec.entries[0].name = u"Go";
  RecordingTable table;
  auto source = std::make_shared<CCodeSource>();
  // A name set beforehand shows whether the reader writes to the source; with no extra part it
  // must leave it alone, even though a table is there.
  source->name = u"Kept";
  source->pComponentProject = &table;
  CCodeStore store;
  CBinaryStream stream;
  Bytes bytes = fixture::WriteCodeDirectory(spec);
  stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
  stream.nRewind();
  ASSERT_TRUE(store.bReadDirectory(stream, source, false, nullptr));
  EXPECT_EQ(source->name, u"Kept");
  EXPECT_EQ(store.nEntryCount(), 1u);
  EXPECT_TRUE(table.classes.empty());
}

}  // namespace
