// The three sides of a data source reached through a real data file: the
// entries every kind answers alike, the record level's casts and shared
// count, link processing's key items and comparisons, and what the data
// file answers itself.
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "database/descriptions/FileDescription.h"
#include "database/engine/core/EngineCore.h"
#include "database/records/RecordView.h"
#include "database/records/SourceItem.h"
#include "tests/database/datasource/FileSourceFixture.h"

namespace {

using SourceInterfacesTest = FileDataSourceTest;

TEST_F(SourceInterfacesTest, EntriesWithoutABehaviourOfTheirOwnAnswerTheirConstants) {
  Open();
  CDataSource& source = *source_;
  IRecordAccess& access = source;
  IIntegrityAccess& integrity = source;
  // The outputs start away from the expected answers, so a call that leaves them untouched fails
  // its row.
  int32_t first = 7, second = 7, server = 7;
  bool filling = true;
  const uint8_t key[4] = {1, 2, 3, 4};
  // Answers of different types are brought to one integer so that a single loop can compare them.
  // Pointers become 1 or 0 by a comparison with null, and calls that answer through an output run
  // before a comma, after which the output is the value. The row count is added to its flag, which
  // starts as true, so the expected 0 also needs the flag cleared.
  const struct {
    const char* what;
    std::function<int64_t()> call;
    int64_t answer;
  } cases[] = {
      {"bIsReadyForRead", [&] { return source.bIsReadyForRead(); }, 0},
      {"nGetAvailableRowCount", [&] { return source.nGetAvailableRowCount(&filling) + filling; }, 0},
      {"nGetResultNumber", [&] { return source.nGetResultNumber(); }, 0},
      {"bReservedFalseA", [&] { return source.bReservedFalseA(); }, 0},
      {"ReservedClearOutputs", [&] { return CDataSource::ReservedClearOutputs(&first, &second), first + second; }, 0},
      {"nFileRequestF", [&] { return source.nFileRequestF(); }, 0},
      {"pTakePendingFillError", [&] { return source.pTakePendingFillError() != nullptr; }, 0},
      {"nForwardToProvider", [&] { return source.nForwardToProvider(); }, 0},
      {"bIsProviderAS400", [&] { return source.bIsProviderAS400(); }, 1},
      {"nGetSourceSavedPositionCount", [&] { return source.nGetSourceSavedPositionCount(); }, 0},
      {"nGetSourceSavedPositionValue", [&] { return source.nGetSourceSavedPositionValue(0); }, 0},
      {"pApplyExecutionCondition", [&] { return source.pApplyExecutionCondition() != nullptr; }, 0},
      {"ServerOperationC", [&] { return CDataSource::ServerOperationC(&server), server; }, 0},
      {"bCheckKeyValue", [&] { return source.bCheckKeyValue(Item(0), key, 4, -1, -1, nullptr); }, 1},
      {"bReservedFalseB", [&] { return source.bReservedFalseB(); }, 0},
      {"nKeyQuery", [&] { return source.nKeyQuery(u"Code"); }, 0},
      {"pGetSource", [&] { return source.pGetSource() != nullptr; }, 0},
      {"pGetSourceNode", [&] { return source.pGetSourceNode() != nullptr; }, 0},
      {"FinishItemList", [&] { return source.FinishItemList(); }, 0},
      {"bIsItemBinary", [&] { return source.bIsItemBinary(); }, 1},
      {"nReservedA", [&] { return access.nReservedA(); }, 0},
      {"nReservedL", [&] { return access.nReservedL(); }, 0},
      {"nReservedN", [&] { return access.nReservedN(); }, 1},
      {"nReservedO", [&] { return access.nReservedO(); }, 1},
      {"nReservedP", [&] { return access.nReservedP(); }, -1},
      {"nReservedQ", [&] { return access.nReservedQ(); }, -1},
      {"nReservedR", [&] { return access.nReservedR(); }, 1},
      {"nReservedZ", [&] { return access.nReservedZ(); }, 0},
      {"pGetSavedRecordBuffer", [&] { return access.pGetSavedRecordBuffer() != nullptr; }, 0},
      {"pGetSavedReadImage", [&] { return access.pGetSavedReadImage() != nullptr; }, 0},
      {"bGetFileFlag1", [&] { return access.bGetFileFlag1(); }, 0},
      {"bGetFileFlag4", [&] { return access.bGetFileFlag4(); }, 1},
      {"bGetFileFlag5", [&] { return access.bGetFileFlag5(); }, 1},
      {"bIsFillFinished", [&] { return access.bIsFillFinished(); }, 1},
      {"pCreateIntegrityContext", [&] { return access.pCreateIntegrityContext() != nullptr; }, 0},
      {"nGetMemoMode of a plain item", [&] { return access.nGetMemoMode(0); }, kMemoModeIgnored},
      {"nGetMemoMode past the items", [&] { return access.nGetMemoMode(3); }, kMemoModeIgnored},
      {"nGetItemCount", [&] { return access.nGetItemCount(); }, 3},
      {"bIntegrityReservedA", [&] { return integrity.bIntegrityReservedA(); }, 1},
      {"bIntegrityReservedB", [&] { return integrity.bIntegrityReservedB(); }, 1},
      {"nIntegrityReservedC", [&] { return integrity.nIntegrityReservedC(); }, 0},
      {"nIntegrityReservedD", [&] { return integrity.nIntegrityReservedD(); }, 0},
      {"pGetContextInterface", [&] { return integrity.pGetContextInterface() != nullptr; }, 0},
      {"bIsDirectTable", [&] { return source.bIsDirectTable(); }, 1},
      {"bIsUpdatable", [&] { return source.bIsUpdatable(); }, 1},
  };
  // The name is printed with a failure, because the line number is the same for all rows.
  for (const auto& c : cases) EXPECT_EQ(c.call(), c.answer) << c.what;
  EXPECT_EQ(std::u16string(access.pszGetSettingsName()), u"Orders");
  EXPECT_EQ(std::u16string(access.pszGetPassword()), u"");
}

TEST_F(SourceInterfacesTest, TheRecordLevelCastsBackToTheSameObject) {
  Open();
  IRecordAccess& access = *source_;
  CDataSource* object = source_;
  EXPECT_EQ(access.pGetDataSource(), object);
  // The casts are called through the record level, and their answers are compared as CDataSource
  // pointers. A cast that handed back the address of another base would not match the object.
  for (CDataSource* cast : {access.pAsDataSource1(), access.pAsDataSource2(), access.pAsDataSource3(),
                            access.pAsDataSource4()})
    EXPECT_EQ(cast, object);
  EXPECT_EQ(access.pGetSelf(), &access);
  // The conversion from the source gives the address of its integrity side, which is what the
  // record level has to hand out.
  IIntegrityAccess* integrity = source_;
  EXPECT_EQ(access.pGetIntegrityInterface(), integrity);
  EXPECT_EQ(access.pGetIntegrityInterface2(), integrity);
  EXPECT_EQ(integrity->nGetKind(), kSourceFile);
  EXPECT_EQ(std::u16string(integrity->pszGetName()), u"Orders");
  EXPECT_EQ(access.pAsQuery(), nullptr) << "a data file is no query";
  EXPECT_EQ(access.pAsQuery2(), nullptr);
  // The third query cast does not answer null like the other two but raises an error, so a caller
  // has to know beforehand that it holds a query.
  EXPECT_EQ(Raised([&] { access.pAsQuery3(); }).nCode, 72326);
}

TEST_F(SourceInterfacesTest, EveryHolderCountsOnTheSameUses) {
  Open();
  IRecordAccess& access = *source_;
  // The opened source may already have holders, so the checks are relative to this count.
  const uint32_t uses = source_->nUses();
  access.AddRef();
  source_->AddUse();
  // One use came through the record level and one through the source itself; a count kept per side
  // would show a rise of 1.
  EXPECT_EQ(source_->nUses(), uses + 2);
  // Release answers the count that is left. Both uses are given back, so the source ends with the
  // holders it started with.
  EXPECT_EQ(access.Release(), uses + 1);
  source_->ReleaseUse();
  EXPECT_EQ(source_->nUses(), uses);
}

TEST_F(SourceInterfacesTest, ValueInterfacesAreTheItemsOrNull) {
  Open();
  CDataSource& source = *source_;
  EXPECT_EQ(source.pGetItemValue(u"NAME"), source_->pGetItemAt(1)) << "case ignored";
  EXPECT_EQ(source.pGetItemValue(u"Price"), nullptr);
  EXPECT_EQ(source.pGetItemValueQualified(u"Name", u""), source_->pGetItemAt(1));
  // A qualifier that is not this source gives null even though the item exists.
  EXPECT_EQ(source.pGetItemValueQualified(u"Name", u"Customers"), nullptr);
  EXPECT_EQ(source.pGetItemValueAt(2), source_->pGetItemAt(2));
  EXPECT_EQ(source.pGetItemValueAt(3), nullptr) << "one past the items";
  EXPECT_EQ(source.pGetDefaultKeyItemValue(), source_->pGetItemAt(0)) << "the first key";
  EXPECT_EQ(source.pGetDescriptionInterface(), source_->pGetDescription());
  uint32_t state = 0;
  EXPECT_EQ(source.pGetSubItemValue(&state, u"Price", u"Part"), nullptr);
  EXPECT_EQ(state, 2u) << "the item is missing";
  // Cleared because the call before left 2 here; otherwise an untouched state could not be told
  // from a newly set one. Both calls answer null, and the state tells a missing item from an item
  // without that part.
  state = 0;
  EXPECT_EQ(source.pGetSubItemValue(&state, u"Name", u"Part"), nullptr);
  EXPECT_EQ(state, 0u);
}

TEST_F(SourceInterfacesTest, ACopyIsMadeOnceAndFoundInItsMap) {
  Open();
  CDataSource& source = *source_;
  CCloneMap map;
  CDataSource* found = nullptr;
  // A miss leaves the output null, so the later hit is known to have set it.
  EXPECT_FALSE(source.bFindCopyInMap(&found, map));
  EXPECT_EQ(found, nullptr);
  CDataSource* copy = source.pDuplicateDefault(map);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &source);
  ASSERT_TRUE(source.bFindCopyInMap(&found, map));
  EXPECT_EQ(found, copy);
  // The second request finds the entry of the first and makes no new object, which is why a single
  // release at the end is enough.
  EXPECT_EQ(source.pDuplicateDefault(map), copy) << "one copy per map";
  // The map is searched by the original, so asking with the copy finds nothing.
  EXPECT_FALSE(copy->bFindCopyInMap(&found, map)) << "the copy itself was not copied";
  copy->ReleaseReference();
}

TEST_F(SourceInterfacesTest, LinkProcessingComparesItemsAndSeesTheKeys) {
  Open();
  IIntegrityAccess& integrity = *source_;
  // The keys are those of the first two items; the third has none, so index 2 is past the end and
  // gives null.
  ASSERT_EQ(integrity.nGetKeyCount(), 2u);
  EXPECT_EQ(integrity.pGetKeyItemDescription(0), &Item(0));
  EXPECT_EQ(integrity.pGetKeyItemDescription(1), &Item(1));
  EXPECT_EQ(integrity.pGetKeyItemDescription(2), nullptr);
  EXPECT_EQ(integrity.pGetPhysicalFile(), source_->pGetPhysicalFile());

  // The record is added and read back so that the read image holds 5, abc, 10. The second Fill
  // changes the working record alone, and there just the text, so item 1 is the one that must
  // differ.
  Fill({5, "abc", 10});
  ASSERT_TRUE(source_->bAddRecord(0));
  ASSERT_TRUE(source_->bReadRecord(source_->wGetCurrentRecordNumber(), 0, 0, true));
  const CRecordBuffer& read = *source_->pGetReadImage();
  Fill({5, "abd", 10});
  const CRecordBuffer& working = *source_->pGetCurrentRecordBuffer();
  EXPECT_FALSE(integrity.bItemValueDiffers(Item(0), working, read));
  EXPECT_TRUE(integrity.bItemValueDiffers(Item(1), working, read));
  EXPECT_FALSE(integrity.bItemValueDiffers(Item(2), working, read));
  // Both values fill the item's 10 bytes: here abd, a zero, x, y and four more zeros; in the read
  // image abd, a zero, five z and the literal's closing zero. The comparison has to stop at the
  // first zero to find them equal.
  const char same[10] = {'a', 'b', 'd', 0, 'x', 'y'};
  source_->pGetCurrentRecordBuffer()->WriteRawValue(Item(1), reinterpret_cast<const uint8_t*>(same), 10, 0);
  CRecordBuffer& other = *source_->pGetReadImage();
  other.WriteRawValue(Item(1), reinterpret_cast<const uint8_t*>("abd\0zzzzz"), 10, 0);
  EXPECT_FALSE(integrity.bItemValueDiffers(Item(1), working, other)) << "the bytes after the text do not count";

  EXPECT_FALSE(integrity.bSkipsIntegrity());
  // Making the set turns the link checks off for this source, and deleting the set does not turn
  // them on again. These steps come last because the source keeps skipping from here on.
  source_->CreateRecordNumberSet();
  EXPECT_TRUE(integrity.bSkipsIntegrity()) << "a record-number set skips the link checks";
  source_->DeleteRecordNumberSet();
  EXPECT_TRUE(integrity.bSkipsIntegrity()) << "never cleared";
}

TEST_F(SourceInterfacesTest, LinkStatesFollowTheSwitchesOfTheEngine) {
  Open();
  IIntegrityAccess& integrity = *source_;
  // The state is zero while a rule is on and nonzero once it is switched off, the reverse of what
  // bIsLinkActive answers.
  EXPECT_FALSE(integrity.nLinkState(2)) << "the rules are on at first";
  EXPECT_TRUE(integrity.bIsLinkActive(u"OrderLines", 2, true));
  // Switches off rule 2 for the whole engine; rule 3 is asked afterwards to show that it is
  // untouched.
  source_->Core().nManageAllIntegrity(2, 0);
  EXPECT_TRUE(integrity.nLinkState(2));
  EXPECT_FALSE(integrity.bIsLinkActive(u"OrderLines", 2, false));
  EXPECT_FALSE(integrity.nLinkState(3));
  EXPECT_TRUE(integrity.bIsLinkActive(u"OrderLines", 3, true));
}

TEST_F(SourceInterfacesTest, TheKeyChosenForAScanServesItsOwnOrder) {
  Open();
  CDataSource& source = *source_;
  int32_t order = 0;
  // The key has to be chosen first, because the order is judged against the current key.
  EXPECT_EQ(source.nSetKeyAndScan(u"Name"), 1);
  EXPECT_EQ(std::u16string(source_->pszGetCurrentKeyName()), u"Name");
  EXPECT_TRUE(source.bIsOrderServedByKey({u"name"}, &order));
  EXPECT_EQ(order, kBrowseAscending);
  // Reset so that the next check shows the direction being written even when the answer is no.
  order = 0;
  EXPECT_FALSE(source.bIsOrderServedByKey({u"Amount"}, &order));
  EXPECT_EQ(order, kBrowseAscending);
  EXPECT_EQ(Raised([&] { source.nSetKeyAndScan(u"Amount"); }).nCode, 71032) << "no key";
}

TEST_F(SourceInterfacesTest, TheRecordLevelWritesAndReadsByNumber) {
  Open();
  Build(6);
  IRecordAccess& access = *source_;
  // The model maps record numbers to the rows Build stored, so this number is known to exist and
  // its expected values are at hand.
  const int64_t number = model_.begin()->first;
  // Makes the record current. The modification and deletion below take no record number and act on
  // the current record, so these reads also decide what they change.
  ASSERT_TRUE(access.bReadRecordByNumber(number, 0, 0, true));
  CTypedValue value;
  ASSERT_TRUE(source_->bGetItemValueOfRecordEx(u"Amount", number, value));
  EXPECT_EQ(StoredInt32(value), model_.at(number).amount);

  Fill({1, "new", 2});
  EXPECT_TRUE(access.bModify(0, 0));
  // Read again so that the name comes from the file and not from the working record that Fill
  // changed.
  ASSERT_TRUE(access.bReadRecordByNumber(number, 0, 0, true));
  EXPECT_EQ(Current().name, "new");
  EXPECT_TRUE(access.bDelete(0));
  EXPECT_EQ(access.nGetRecordState(number), 4u) << "deleted";
  // A deleted record keeps its number and can be asked for its state, but reading it fails.
  EXPECT_FALSE(access.bReadRecordByNumber(number, 0, 0, true));
}

TEST_F(SourceInterfacesTest, RebindingKeepsTheValuesOfTheItemsBothLayoutsHave) {
  Open();
  Fill({7, "abc", 42});
  ASSERT_TRUE(source_->bAddRecord(0));
  const int64_t number = source_->wGetCurrentRecordNumber();
  // Reading the record back fills the read image too, so both buffers hold 7, abc, 42 when they
  // are rebound.
  ASSERT_TRUE(source_->bReadRecord(number, 0, 0, true));
  auto* after = new CFileDescription();
  after->SetName(u"Orders");
  // Extra takes the first place, where the old layout held 7. NAME differs in case and is 20 bytes
  // wide instead of 10, which pushes Amount further back, so copying by position or as one block
  // would give wrong values.
  const struct {
    const char16_t* name;
    uint16_t type, size;
  } items[] = {{u"Extra", 5, 4}, {u"NAME", 2, 20}, {u"Amount", 5, 4}};
  // The new description holds its own reference to an item it was given, so the one from new is
  // released at once.
  for (const auto& row : items) {
    auto* item = new CItemDescription(row.name, row.type, row.size);
    after->AddItem(item);
    item->Release();
  }
  // Must follow the last AddItem and precede the rebinding, which needs the finished places of the
  // items.
  after->FinishLayout();
  CDataSource& source = *source_;
  source.RebindRecordBuffers(source_->pGetDescription(), after);
  // Reads an item as text through a view bound to the new layout and cuts it at the first zero, so
  // padding in the wider item does not count. A failed read gives a marker of its own, so it
  // cannot pass for an empty text.
  const auto text = [&](CRecordBuffer& record, uint32_t n) {
    CRecordView view;
    view.Bind(*after, record);
    CTypedValue value;
    const void* content = nullptr;
    uint32_t size = 0;
    if (!view.ReadItemValue(*after->pGetItem(n), &value, 0) || IsFailure(value.nGetContentPtr(&content)) ||
        IsFailure(value.nGetContentSize(&size)) || !content)
      return std::string("<none>");
    const std::string bytes(static_cast<const char*>(content), size);
    return bytes.substr(0, bytes.find('\0'));
  };
  for (CRecordBuffer* record : {source_->pGetCurrentRecordBuffer(), source_->pGetReadImage()}) {
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->llGetRecordNumber(), number);
    EXPECT_EQ(record->nGetItemCount(), 3u);
    EXPECT_EQ(text(*record, 1), "abc") << "found by name, case ignored, in a wider item";
    // The starting values differ from the expected ones: extra begins at -1, so its 0 must come
    // from the record, and a leftover 7 from the old first item would show.
    int32_t amount = 0, extra = -1;
    std::memcpy(&amount, record->pGetItemValue(*after->pGetItem(2), 0), 4);
    std::memcpy(&extra, record->pGetItemValue(*after->pGetItem(0), 0), 4);
    EXPECT_EQ(amount, 42) << "at its new place";
    EXPECT_EQ(extra, 0) << "an item the old layout lacks keeps its default";
  }
  // Gives back the test's own reference, after the last check that still uses this layout.
  after->Release();
}

}  // namespace
