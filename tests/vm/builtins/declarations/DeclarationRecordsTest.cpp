/*
 * Writes declaration data to in-memory binary streams and reads it back: attribute lists,
 * declaration records, array bounds and the table of type references. The data sits in sized
 * blocks, which lets a reader step over content it does not understand and still end at the right
 * place. Several tests put a marker value after a block to check that place, or cut off the last
 * byte to check that short input is refused. The streams have one cursor for reading and writing,
 * so they are rewound through pRewound before most reads.
 */
#include <gtest/gtest.h>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "vm/builtins/declarations/DeclarationRecords.h"
#include "vm/builtins/declarations/TypeRefTable.h"

namespace {

constexpr uint32_t kUtf8 = 65001;

// One attribute of each kind: flag 10 "Clé", integer 20, text 30, value 40.
CDeclAttributeList SampleAttributes() {
  // Values are set through back(), so each setter must directly follow the push of its own
  // attribute.
  CDeclAttributeList list;
  list.push_back(std::make_unique<CDeclAttribute>(kAttributeFlag, 10, u"Clé"));
  list.push_back(std::make_unique<CDeclAttribute>(kAttributeInteger, 20, u"Taille"));
  list.back()->SetInteger(-7);
  list.push_back(std::make_unique<CDeclAttribute>(kAttributeText, 30, u"Libellé"));
  list.back()->SetText(u"Été");
  list.push_back(std::make_unique<CDeclAttribute>(kAttributeValue, 40, u"Défaut"));
  list.back()->Value().SetInt32(12);
  return list;
}

// Returns the stream as a pointer so that rewinding and reading fit into a single call expression.
CBinaryStream* pRewound(CBinaryStream& stream) {
  stream.bSetPosition(0);
  return &stream;
}

TEST(DeclarationAttributesTest, EveryKindReadsBackWithItsValue) {
  const CDeclAttributeList sample = SampleAttributes();
  CBinaryStream stream;
  ASSERT_TRUE(WriteAttributeList(&sample, stream));
  std::unique_ptr<CDeclAttributeList> read;
  ASSERT_TRUE(bReadAttributeList(&read, *pRewound(stream), kUtf8));
  ASSERT_EQ(read->size(), 4u);
  // A flag carries no value of its own and reads as type 1 with integer 1, while a text attribute
  // reads as integer 0.
  struct Case {
    int32_t nIdentity;
    const char16_t* name;
    uint16_t nValueType;
    int32_t nInteger;
    const char16_t* text;
  } cases[] = {
      {10, u"Clé", 1, 1, nullptr},
      {20, u"Taille", 8, -7, nullptr},
      {30, u"Libellé", 16, 0, u"Été"},
      {40, u"Défaut", 8, 12, nullptr},
  };
  for (const Case& c : cases) {
    const CDeclAttribute* pAttribute = pFindAttribute(read.get(), c.nIdentity);
    ASSERT_NE(pAttribute, nullptr) << c.nIdentity;
    EXPECT_EQ(pAttribute->Name(), c.name);
    EXPECT_EQ(pAttribute->nValueType(), c.nValueType) << c.nIdentity;
    EXPECT_EQ(pAttribute->nAsInteger(), c.nInteger) << c.nIdentity;
    if (c.text) {
      EXPECT_EQ(pAttribute->AsText(), c.text);
    }
  }
  EXPECT_EQ(pFindAttribute(read.get(), 99), nullptr);
  // A null list is accepted and simply holds no match.
  EXPECT_EQ(pFindAttribute(nullptr, 10), nullptr);

  // The clones must be separate objects with equal contents: entry 2 has the same text but another
  // address.
  SAttributeCloneTarget clones;
  ForEachInList(read.get(), [&](size_t i, const CDeclAttribute& a) { return CollectAttributeClones(clones, i, a); });
  ASSERT_EQ(clones.pList->size(), 4u);
  EXPECT_EQ((*clones.pList)[2]->AsText(), u"Été");
  EXPECT_NE((*clones.pList)[2].get(), (*read)[2].get());
}

// The list is written by hand because it needs an entry of kind 9, which the reader does not know.
// Reading stops there and reports failure, so the valid third entry is not taken, but the first
// one stays in the result.
TEST(DeclarationAttributesTest, AnUnknownKindKeepsTheAttributesBeforeItAndSkipsTheList) {
  CBinaryStream stream;
  // The outer block spans the whole list. Its size is what lets the reader jump past the entries
  // it gave up on.
  const uint32_t list = stream.nBeginSizedBlock();
  stream.WriteInt32(2);
  stream.WriteInt32(4);  // the empty block
  stream.WriteInt32(3);
  for (int32_t kind : std::initializer_list<int32_t>{kAttributeFlag, 9, kAttributeFlag}) {
    const uint32_t entry = stream.nBeginSizedBlock();
    stream.WriteInt32(uint32_t(kind));
    // The body is that of a normal flag in all three entries, so the kind word written before it
    // is the only thing wrong with the second.
    CDeclAttribute(kAttributeFlag, kind, u"A").Write(stream);
    stream.nEndSizedBlock(entry);
  }
  stream.nEndSizedBlock(list);
  stream.WriteInt32(0x77777777);
  std::unique_ptr<CDeclAttributeList> read;
  EXPECT_FALSE(bReadAttributeList(&read, *pRewound(stream), kUtf8));
  ASSERT_EQ(read->size(), 1u);
  // The marker is read from the current position without a rewind, which proves that the failed
  // read still moved to the end of the list.
  EXPECT_EQ(stream.ReadInt32(), 0x77777777u);

  CBinaryStream cut;
  // Five bytes are dropped: the four of the marker and the last one of the list block.
  cut.WriteBytes(stream.pData(), stream.nSize() - 5);
  EXPECT_FALSE(bReadAttributeList(&read, *pRewound(cut), kUtf8)) << "one byte short";
}

TEST(DeclarationRecordsTest, RecordsReadBackAndVersionOneHasNoAttributes) {
  CDeclarationRecord record;
  record.type = CValueType(8, 0);
  record.nWord1 = 5;
  record.nWord2 = 6;
  record.defaultValue.SetInt32(3);
  record.pAttributes = std::make_unique<CDeclAttributeList>(SampleAttributes());
  CBinaryStream stream;
  ASSERT_TRUE(WriteDeclarationRecord(record, stream));
  CDeclarationRecord read;
  ASSERT_TRUE(bReadDeclarationRecord(read, *pRewound(stream), kUtf8));
  EXPECT_TRUE(read.bEqual(record));
  int32_t n = 0;
  ASSERT_EQ(read.defaultValue.nGetInt32(&n), 0);
  EXPECT_EQ(n, 3);
  ASSERT_NE(read.pAttributes, nullptr);
  EXPECT_EQ(read.pAttributes->size(), 4u);

  // The stored record is copied whole, a marker is added, and the first integer is overwritten
  // with 1 so that the bytes claim to be version one. The attribute bytes are still inside the
  // block, and the reader must skip them instead of reading them.
  CBinaryStream versionOne;
  versionOne.WriteBytes(stream.pData(), stream.nSize());
  versionOne.WriteInt32(0x66666666);
  versionOne.bSetPosition(0);
  versionOne.WriteInt32(1);
  CDeclarationRecord old;
  ASSERT_TRUE(bReadDeclarationRecord(old, *pRewound(versionOne), kUtf8));
  EXPECT_EQ(old.pAttributes, nullptr);
  EXPECT_EQ(versionOne.ReadInt32(), 0x66666666u) << "the cursor ends after the block";

  // An equal type is not enough for equality, since the words, default value and attributes were
  // left unset here.
  CDeclarationRecord other;
  other.type = CValueType(8, 0);
  EXPECT_FALSE(other.bEqual(record));
}

// The writer accepts the size -1; the check is made on reading. An empty dimension list is valid,
// and with kBoundsAcceptNegative the list {2, -1} comes back unchanged.
TEST(DeclarationRecordsTest, ArrayBoundsRefuseNegativeSizesUnlessAsked) {
  struct Case {
    std::vector<int32_t> dimensions;
    uint32_t nFlags;
    bool bRead;
  } cases[] = {
      {{3, 4}, 0, true},
      {{}, 0, true},
      {{2, -1}, 0, false},
      {{2, -1}, kBoundsAcceptNegative, true},
  };
  for (const Case& c : cases) {
    CArrayBounds bounds;
    bounds.type = CValueType(8, 0);
    bounds.dimensions = c.dimensions;
    CBinaryStream stream;
    ASSERT_TRUE(WriteArrayBounds(bounds, stream));
    CArrayBounds read;
    CXError error;
    EXPECT_EQ(bReadArrayBounds(read, *pRewound(stream), c.nFlags, &error), c.bRead);
    if (c.bRead) {
      EXPECT_EQ(read.dimensions, c.dimensions);
      // The test never sets an element size, so the 4 is supplied in the course of writing or
      // reading.
      EXPECT_EQ(read.nElementSize, 4u);
    } else {
      EXPECT_EQ(error.nCode, int32_t(kErrNegativeDimension));
    }
    CBinaryStream cut;
    cut.WriteBytes(stream.pData(), stream.nSize() - 1);
    // Negative sizes are accepted in this read, so the failure can come from the missing byte
    // alone, even for the row with -1.
    EXPECT_FALSE(bReadArrayBounds(read, *pRewound(cut), kBoundsAcceptNegative, nullptr)) << "one byte short";
  }
}

// Writes one table entry as a sized block: kind and names first, then a four-byte body that makes
// a wrong body offset easy to notice.
void WriteEntry(CBinaryStream& stream, int32_t nKind, const std::u16string& name) {
  const uint32_t block = stream.nBeginSizedBlock();
  WriteTypeRefNames(stream, nKind, name, u"LIB");
  stream.WriteInt32(0xBBBBBBBB);  // the body
  stream.nEndSizedBlock(block);
}

TEST(TypeRefTableTest, TheTableIsReadOnceWithTheOffsetsOfItsBodies) {
  CTypeRefTable table;
  CBinaryStream& stored = table.Stored();
  // The header is the version, then a word present in version two, then the number of entries.
  stored.WriteInt32(2);
  stored.WriteInt32(44);
  stored.WriteInt32(3);
  WriteEntry(stored, kTypeRefPlain, u"Point");
  // Kind 7 is unknown to the reader, but its entry keeps its place in the table. Later indexes
  // therefore do not shift, and Style is still found at index 2.
  WriteEntry(stored, 7, u"Inconnu");
  WriteEntry(stored, kTypeRefWithTable, u"Style");
  ASSERT_TRUE(ReadTypeRefTable(table, 0));
  ASSERT_EQ(table.Entries().size(), 3u);
  EXPECT_EQ(table.nWord(), 44);
  const STypeRefEntry* pStyle = pTypeRefEntry(table, 2, nullptr);
  ASSERT_NE(pStyle, nullptr);
  EXPECT_EQ(pStyle->name, u"Style");
  EXPECT_EQ(pStyle->libraryName, u"LIB");
  EXPECT_EQ(pStyle->pTable, &table);
  // The body offset counts from the start of the stored stream, so it can be used as a position
  // directly.
  stored.bSetPosition(pStyle->nBodyOffset);
  EXPECT_EQ(stored.ReadInt32(), 0xBBBBBBBBu);
  EXPECT_EQ(pTypeRefEntry(table, 1, nullptr), nullptr) << "an entry of another kind stays empty";
  EXPECT_EQ(pTypeRefEntry(table, 3, nullptr), nullptr);
  // A context narrows the lookup to one kind: Style is then hidden although it was read, while
  // Point at index 0 is still found.
  const STypeRefContext plainOnly{kTypeRefPlain};
  EXPECT_EQ(pTypeRefEntry(table, 2, &plainOnly), nullptr);
  EXPECT_NE(pTypeRefEntry(table, 0, &plainOnly), nullptr);

  WriteEntry(stored, kTypeRefPlain, u"Ajout");
  ASSERT_TRUE(ReadTypeRefTable(table, 0));
  EXPECT_EQ(table.Entries().size(), 3u) << "read once";
  InitTypeRefTable(table);
  EXPECT_TRUE(table.Entries().empty());
}

TEST(TypeRefTableTest, AVersionOneTableHasNoWordAndADamagedOneKeepsItsFirstEntries) {
  CTypeRefTable table;
  // Version one goes straight from the version to the count, here 2.
  table.Stored().WriteInt32(1);
  table.Stored().WriteInt32(2);
  WriteEntry(table.Stored(), kTypeRefPlain, u"Point");
  CBinaryStream& stored = table.Stored();
  const uint32_t cut = stored.nSize();
  WriteEntry(stored, kTypeRefPlain, u"Autre");
  // Removing one byte cuts into the body of the second entry, so its block size promises more than
  // the stream holds.
  stored.SetSize(stored.nSize() - 1);
  EXPECT_FALSE(ReadTypeRefTable(table, 0));
  ASSERT_EQ(table.Entries().size(), 1u);
  EXPECT_EQ(table.Entries()[0].name, u"Point");
  // Part of the second entry is still stored, so the failed read is due to a cut entry and not to
  // one that is absent altogether.
  EXPECT_GT(stored.nSize(), cut);
}

}  // namespace
