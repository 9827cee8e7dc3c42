// Copies of a data file's source through a copy map, the slot table of its
// full-text index objects, and its state written to and read from a
// stream.
#include "common/binarystream/BinaryStream.h"
#include "database/localfile/fulltext/FullTextIndexObject.h"
#include "database/records/SourceItem.h"
#include "tests/database/datasource/FileSourceFixture.h"

namespace {

using ByteList = std::vector<uint8_t>;

// Checks three ways in which a source's state leaves the source: duplication through a copy map,
// the slot table that holds its full-text index objects, and the byte form written to a stream.
// Stream tests write the state, change the source, and then read the bytes back. Damaged forms are
// read first and must be refused with nothing changed, and the whole form last. The flags given to
// WriteState choose the parts: 1 the place, 2 the record, 4 the item named last, 8 its search
// state and 0x80 the open mode with the record number.
class FileSourceCopiesTest : public FileDataSourceTest {
 protected:
  void SetUp() override {
    FileDataSourceTest::SetUp();
    OpenWithFullTextIndexes(2);
  }
  // Copies the stream's bytes from the start, wherever its read position is.
  static ByteList Written(CBinaryStream& stream) { return ByteList(stream.pData(), stream.pData() + stream.nSize()); }
  // Writing leaves the position at the end, so without the rewind a read would find nothing.
  static void Load(CBinaryStream& stream, const ByteList& bytes) {
    stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
    stream.nRewind();
  }
  // The caller owns the reference that comes with the new object and has to release it, also after
  // a slot table has taken the object.
  static CFullTextIndexObject* NewIndex(const char16_t* name) { return new CFullTextIndexObject(name, name, u"", 0); }
};

TEST_F(FileSourceCopiesTest, ACopyKeepsTheBaseStateAndItsOwnIndexObjectsInTheirSlots) {
  // These values are set so that a copy which merely started afresh would differ from the source.
  source_->SetAlias(u"Shopping");
  source_->SetSecondName(u"or");
  source_->SetTextSetting("setting");
  source_->SetKeepKeyMode(1);
  source_->SetEscapeCheck(true);
  // Each open hands the caller a reference of its own, apart from the one the table holds. The
  // first is given back at once and the second at the end of the test.
  CFullTextIndexObject* first = source_->pOpenFullTextIndex(u"", u"WordsA", u"", 0);
  CFullTextIndexObject* second = source_->pOpenFullTextIndex(u"", u"WordsB", u"", 0);
  ASSERT_NE(second, nullptr);
  first->Release();  // the slot stays live: the table holds it

  CCloneMap map;
  CFileDataSource* copy = source_->pDuplicate(map);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::u16string(copy->pszGetAlias()), u"Shopping");
  EXPECT_EQ(std::u16string(copy->pszGetAliasFolded()), std::u16string(source_->pszGetAliasFolded()));
  EXPECT_EQ(copy->SecondName(), source_->SecondName());
  EXPECT_EQ(copy->SettingText(), u"setting");
  EXPECT_TRUE(copy->bKeepsKey());
  EXPECT_TRUE(copy->bChecksEscape());
  EXPECT_EQ(copy->nGetOpenMode(), source_->nGetOpenMode());
  EXPECT_EQ(copy->FullTextIndexes().nLiveCount(), 2u);
  CFullTextIndexObject* copied = copy->pFindFullTextIndex(u"WordsB");
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, second) << "each copy keeps its own objects";
  EXPECT_EQ(copied->IndexName(), u"WordsB");
  copy->SetAlias(u"Other");
  EXPECT_EQ(std::u16string(source_->pszGetAlias()), u"Shopping") << "the names are copied, not shared";
  // The copy belongs to the test and is released here.
  copy->ReleaseReference();
  second->Release();
}

TEST_F(FileSourceCopiesTest, ACopyKeepsTheAlternativeScansAndTheRecordNumberSlot) {
  // Builds a scan with one range on Code, given by the raw bytes of its lower bound and an empty
  // second bound. The bytes 2, 0, 0, 0 are the number 2 with the low byte first.
  const auto scan = [](std::vector<uint8_t> lower) {
    return std::make_shared<const CFilterScan>(u"Code", std::vector<SKeyRange>{{lower, {}}});
  };
  const auto inForce = scan({1, 0, 0, 0}), first = scan({2, 0, 0, 0});
  source_->SetFilterScan(inForce);
  source_->SetFilterScan1(first);
  // Selecting puts the first alternative in force and remembers the scan it replaced. The copy is
  // made in this state, so it has to carry the remembered scan too.
  source_->SelectAlternativeScan(1);
  source_->SetRecordNumberSlotOffset(12);
  CCloneMap map;
  CFileDataSource* copy = source_->pDuplicate(map);
  EXPECT_EQ(copy->nGetRecordNumberSlotOffset(), 12u);
  EXPECT_EQ(copy->pGetFilterScan(), first);
  copy->RestoreActiveScan();
  EXPECT_EQ(copy->pGetFilterScan(), inForce) << "the scan in force before the selection comes back";
  EXPECT_EQ(source_->pGetFilterScan(), first) << "the copy restores on its own";
  copy->ReleaseReference();
}

TEST_F(FileSourceCopiesTest, ASourceKeptSharedIsItsOwnCopy) {
  CCloneMap map;
  // The first call finds no copy in the map, answers null and enters the source as its own copy.
  // From then on the map answers with the source.
  EXPECT_EQ(source_->KeepSharedInCopy(map), nullptr);
  EXPECT_EQ(source_->pDuplicate(map), source_) << "shared, not copied";
  EXPECT_EQ(source_->KeepSharedInCopy(map), source_) << "the map's copy answered";

  // With a new map the order is reversed: the source is duplicated first, and the later wish to
  // share it does not replace the copy entered.
  CCloneMap other;
  CFileDataSource* copy = source_->pDuplicate(other);
  EXPECT_NE(copy, source_);
  EXPECT_EQ(source_->KeepSharedInCopy(other), copy) << "a source copied already keeps its copy";
  copy->ReleaseReference();
}

TEST_F(FileSourceCopiesTest, ASlotPutPastTheEndChainsTheSlotsBeforeItAsFree) {
  CFullTextIndexSlots slots;
  CFullTextIndexObject* seventh = NewIndex(u"Seventh");
  ASSERT_TRUE(slots.PutFullTextIndexAt(7, seventh));
  // The table grows in steps of five: index 7 needs eight slots and gets ten, and index 12 further
  // down needs thirteen and gets fifteen.
  EXPECT_EQ(slots.nCapacity(), 10u);
  std::vector<int32_t> chain;
  // A negative index ends the chain. The limit of ten stops the loop should the links ever form a
  // ring.
  for (int32_t at = slots.nFirstFree(); at >= 0 && chain.size() < 10; at = slots.nNextFree(uint32_t(at)))
    chain.push_back(at);
  // Slots 8 and 9 exist but are missing here, since they lie past the highest used slot and are
  // not chained yet.
  EXPECT_EQ(chain, (std::vector<int32_t>{6, 5, 4, 3, 2, 1, 0}));

  CFullTextIndexObject* other = NewIndex(u"Other");
  EXPECT_FALSE(slots.PutFullTextIndexAt(7, other)) << "a live slot keeps its object";
  EXPECT_EQ(slots.pFind([](const CFullTextIndexObject&) { return true; }), seventh);
  ASSERT_TRUE(slots.PutFullTextIndexAt(3, other));  // out of the middle of the chain
  slots.Add(other);                                 // the first free slot
  chain.clear();
  for (int32_t at = slots.nFirstFree(); at >= 0 && chain.size() < 10; at = slots.nNextFree(uint32_t(at)))
    chain.push_back(at);
  // From the seven free slots, 3 was taken by the direct put and 6, the head of the chain, by the
  // add. The rest keep their order.
  EXPECT_EQ(chain, (std::vector<int32_t>{5, 4, 2, 1, 0}));
  EXPECT_EQ(slots.nLiveCount(), 3u);
  ASSERT_TRUE(slots.PutFullTextIndexAt(12, other));
  EXPECT_EQ(slots.nCapacity(), 15u);
  // Putting an object at 12 chains the skipped slots 8 to 11 in front of the old ones, so 11
  // becomes the head.
  EXPECT_EQ(slots.nFirstFree(), 11) << "the slots from the highest used on join the chain";
  slots.ReleaseAll();
  // A count of 0 shows that the table gave back its references and the test held the last one. The
  // second object sat in three slots, 3, 6 and 12, so three references had to go.
  EXPECT_EQ(seventh->Release(), 0u);
  EXPECT_EQ(other->Release(), 0u);
}

TEST_F(FileSourceCopiesTest, TheStateIsWrittenInItsFixedForm) {
  Build(20);
  const int64_t number = model_.rbegin()->first;
  ASSERT_TRUE(source_->bReadRecord(number, 0, 0, true));
  source_->SetFound(true);
  CBinaryStream stream;
  // The qualified call writes the base class's part alone, without the version byte and the file's
  // own flags.
  ASSERT_TRUE(source_->CDataSource::WriteState(stream, 0x5));
  EXPECT_EQ(Written(stream), (ByteList{5, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}))
      << "flags, not out, found, keep-key mode and no item";

  CBinaryStream file;
  ASSERT_TRUE(source_->WriteState(file, 0x81));
  // Version 2 comes first, then the file's flags, then the base form, which repeats the flags and
  // goes on with out, found and keep-key as four bytes each. Flag 4 is not set, so the byte that
  // tells of an item is absent here.
  ByteList expected{2, 0x81, 0, 0, 0, 0x81, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  expected.push_back(uint8_t(source_->nGetOpenMode()));
  for (int n : {0, 0, 0, 0}) expected.push_back(uint8_t(n));  // the mode is set by the open, not followed
  // The record number follows as eight bytes, low byte first: number 20 would be 20 and seven
  // zeros.
  for (int n = 0; n < 8; ++n) expected.push_back(uint8_t(uint64_t(number) >> (8 * n)));
  // The first 21 bytes take indexes 0 to 20 and the open mode 21, so 22 is the low byte of the
  // value after it, whether the mode follows the file.
  expected[22] = uint8_t(source_->bModeFollowsFile());
  EXPECT_EQ(Written(file), expected);

  source_->pGetItemByNameOrNumber(u"Amount");  // now an item is named last
  CBinaryStream item;
  ASSERT_TRUE(source_->CDataSource::WriteState(item, 0x4));
  // Flag 1 is not set, so out, found and keep-key are left out and the item's tag 16 comes right
  // after the four flag bytes.
  EXPECT_EQ(Written(item), (ByteList{4, 0, 0, 0, 16, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}))
      << "flags, the item's tag, flags, three reserved words and enabled; no search state without flag 8";
}

TEST_F(FileSourceCopiesTest, TheItemNamedLastHandsItsStateOnThroughTheStream) {
  Build(10);
  // Gives the key a place, which the stream does not carry and the last check needs.
  ASSERT_TRUE(source_->bReadByKey(u"Name", kWalkFirst, 1, kReadRecordItself));
  CSourceItem& name = source_->pGetItemByNameOrNumber(u"Name");
  CItemSearchState& search = *name.pGetSearchState();
  ASSERT_TRUE(search.bPositioned());
  const uint8_t b[] = {'b'}, k[] = {'k'}, x[] = {'x'};
  search.SetBounds(b, 1, true, k, 1, true);
  search.SetSearchValue(b, 1, true);
  name.SetEnabled(false);
  CBinaryStream stream;
  // 0xD is 1, 4 and 8: the place, the item and its search state, but no record.
  ASSERT_TRUE(source_->WriteState(stream, 0xD));
  const ByteList whole = Written(stream);

  // Everything the stream holds for the item is changed, so a refused form that was applied in
  // part would show, and so would a good one that was not applied.
  search.ClearSearch();
  search.SetBounds(x, 1, true, x, 1, true);
  name.SetEnabled(true);
  // Checks that the item is still enabled and its search still has the changed values. The row
  // number tells which damaged form failed.
  const auto unchanged = [&](size_t row) {
    int32_t element = -1;
    EXPECT_TRUE(name.bCheckElement(element, false, nullptr)) << row;
    EXPECT_EQ(search.nMode(), uint32_t(kSearchNone)) << row;
    EXPECT_EQ(search.LowerBound(), ByteList{'x'}) << row;
  };
  // Every form one byte or more short, and a search state that is not one,
  // are refused, nothing changed.
  std::vector<ByteList> damaged;
  for (size_t cut = 1; cut < whole.size(); ++cut) damaged.emplace_back(whole.begin(), whole.end() - cut);
  ByteList tag = whole;
  tag[42] = 17;  // the search state's tag: after the version, the flags, the place and the item's form
  damaged.push_back(tag);
  // Confirms the offset: 1 byte of version, 4 of flags, 16 of the base form and 21 of the item
  // make 42, so the next byte is the search state's tag.
  ASSERT_EQ(whole[42], CItemSearchState::kStreamTag);
  for (size_t n = 0; n < damaged.size(); ++n) {
    CBinaryStream in;
    Load(in, damaged[n]);
    EXPECT_FALSE(source_->ReadState(in)) << n;
    unchanged(n);
  }

  CBinaryStream in;
  Load(in, whole);
  ASSERT_TRUE(source_->ReadState(in));
  EXPECT_EQ(in.nRemaining(), 0u);
  int32_t element = -1;
  EXPECT_FALSE(name.bCheckElement(element, false, nullptr)) << "the item is disabled again";
  EXPECT_EQ(search.nMode(), uint32_t(kSearchGeneric));
  EXPECT_EQ(search.SearchValue(), ByteList{'b'});
  EXPECT_EQ(search.LowerBound(), ByteList{'b'});
  EXPECT_EQ(search.UpperBound(), ByteList{'k'});
  EXPECT_TRUE(search.bPositioned()) << "the walk's place, which the form does not carry, stays";
}

TEST_F(FileSourceCopiesTest, TheStateReadBackPutsTheRecordAndThePlaceBack) {
  Build(30);
  const auto at = std::next(model_.begin(), 4);
  ASSERT_TRUE(source_->bReadRecord(at->first, 0, 0, true));
  CBinaryStream stream;
  // 0x3 is the place and the whole record, with no item.
  ASSERT_TRUE(source_->WriteState(stream, 0x3));
  const ByteList whole = Written(stream);

  // Out, keep-key and the current record are all moved away from what was written, so that the
  // read has each of them to put back.
  source_->SetOut(true);
  source_->SetKeepKeyMode(1);
  ASSERT_TRUE(source_->bReadRecord(model_.rbegin()->first, 0, 0, true));
  const SModelRecord moved = Current();
  // Every form one byte or more short, a wrong version and an item's state
  // are refused, nothing changed.
  std::vector<ByteList> damaged;
  // Cuts one byte at a time for the first 39 lengths, then goes on in steps of 9 to keep the
  // number of forms small.
  for (size_t cut = 1; cut < whole.size(); cut += (cut < 40 ? 1 : 9))
    damaged.emplace_back(whole.begin(), whole.end() - cut);
  ByteList version = whole;
  version[0] = 3;
  damaged.push_back(version);
  // A valid version and matching flags for an item, followed by 1, which is neither 0 for no item
  // nor the item's tag 16.
  damaged.push_back(ByteList{2, 4, 0, 0, 0, 4, 0, 0, 0, 1});  // a byte that begins no item's state
  ByteList flags = whole;
  // Index 5 is the low byte of the base's flags, after the version and the file's four flag bytes.
  // It becomes 1 while the file's flags stay 3.
  flags[5] = 0x1;  // the base's flags differ from the file's
  damaged.push_back(flags);
  for (size_t n = 0; n < damaged.size(); ++n) {
    CBinaryStream in;
    Load(in, damaged[n]);
    EXPECT_FALSE(source_->ReadState(in)) << n;
    EXPECT_EQ(Current().code, moved.code) << n;
    EXPECT_TRUE(source_->bKeepsKey()) << n;
  }

  CBinaryStream in;
  Load(in, whole);
  ASSERT_TRUE(source_->ReadState(in));
  EXPECT_EQ(in.nRemaining(), 0u);
  EXPECT_FALSE(source_->bIsOut());
  EXPECT_FALSE(source_->bKeepsKey());
  EXPECT_EQ(source_->wGetCurrentRecordNumber(), at->first);
  EXPECT_EQ(Current().code, at->second.code);
  EXPECT_EQ(Current().name, at->second.name);
}

TEST_F(FileSourceCopiesTest, ARecordOfAnotherLayoutIsRefused) {
  Build(5);
  CBinaryStream stream;
  stream.WriteByte(2);
  stream.WriteInt32(0x2);
  stream.WriteInt32(0x2);
  // The form is built by hand up to the record, whose data is four bytes longer than the source's;
  // the size is what makes the read refuse it.
  CRecordBuffer* other = new CRecordBuffer(source_->pGetCurrentRecordBuffer()->nGetDataSize() + 4, 3, 0);
  ASSERT_TRUE(other->bWriteToStream(stream));
  other->Release();
  stream.nRewind();
  EXPECT_FALSE(source_->ReadState(stream));

  CBinaryStream none;
  // Same version and flags, but a 0 where the record would begin. That is a valid form and not a
  // damaged one.
  Load(none, ByteList{2, 2, 0, 0, 0, 2, 0, 0, 0, 0});
  EXPECT_TRUE(source_->ReadState(none)) << "no record in the stream: the working record stays";
}

}  // namespace
