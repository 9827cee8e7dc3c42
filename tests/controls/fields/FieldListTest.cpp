/*
 * Loads lists of field records into a test window and checks what the window then answers by name,
 * order number, tab index and overlap, and which damaged lists it refuses. Record and ListOf build
 * the bytes, Load reads them through a stream kept in the fixture, and Written gives the window's
 * list back as bytes. A load replaces the list of the load before, so one window serves a whole
 * test. A refused load returns false and leaves an error pending, which is taken before the next
 * load. Field pointers looked up in the window are borrowed unless a test takes its own reference.
 */
#include <gtest/gtest.h>

#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "tests/controls/fields/TestKinds.h"
#include "tools/fixturekit/WindowDescriptionWriter.h"

namespace {

using namespace testkinds;
using fixture::Bytes;

// Order 0 and tab index -1 stand for a field without numbers, which the window hands out while
// loading. All records are 20 wide and 10 high and share one default place, so they overlap unless
// a test moves them.
fixture::FieldRecordSpec Record(const std::u16string& name, uint32_t kind = kPlainKind, int32_t order = 0,
                                int32_t tabIndex = -1) {
  fixture::FieldRecordSpec spec;
  spec.kind = kind;
  spec.order = order;
  spec.tabIndex = tabIndex;
  spec.appearance = AppearancePart(0x00112233);
  spec.base.name = name;
  spec.base.width = 20, spec.base.height = 10;
  return spec;
}

// In the sized form each entry carries its own length, in the old form it does not. The true sizes
// and count are written unless a test overrides them in the returned specification.
fixture::FieldListSpec ListOf(std::vector<fixture::FieldRecordSpec> records, bool sized = true) {
  fixture::FieldListSpec list;
  list.sized = sized;
  for (const auto& record : records) list.entries.push_back({fixture::FieldRecord(record), {}, {}});
  return list;
}

class FieldList : public KindsTest {
 protected:
  void SetUp() override {
    // The base class comes first here and last in TearDown, so the window lives wholly within what
    // KindsTest sets up.
    KindsTest::SetUp();
    window_ = Make<CTestWindow>(kWindowKind);
  }
  void TearDown() override {
    window_->nReleaseReference();
    KindsTest::TearDown();
  }
  // Returns the window's verdict on the list. The stream stays in the fixture, so a test can still
  // ask how far the read went.
  bool Load(const Bytes& bytes) {
    stream_ = std::make_unique<CBinaryStream>();
    stream_->WriteBytes(bytes.data(), uint32_t(bytes.size()));
    stream_->bSetPosition(0);
    return window_->ReadFieldList(*stream_);
  }
  Bytes Written() {
    CBinaryStream out;
    EXPECT_TRUE(window_->WriteFieldList(out));
    return Bytes(out.pData(), out.pData() + out.nSize());
  }

  CTestWindow* window_ = nullptr;
  std::unique_ptr<CBinaryStream> stream_;
};

TEST_F(FieldList, BothFormsAreReadAndAListWrittenBackReadsTheSame) {
  for (bool sized : {false, true}) {
    const Bytes bytes = fixture::FieldList(
        ListOf({Record(u"A", kPlainKind, 1, 0), Record(u"B", kPlainKind, 3, 2), Record(u"C", kPlainKind, 2, 1)}, sized));
    ASSERT_TRUE(Load(bytes)) << sized;
    EXPECT_TRUE(NoPendingError());
    ASSERT_EQ(window_->nCount(), 3u);
    EXPECT_EQ(stream_->nPosition(), bytes.size());
    // The field is named B; lookup by name ignores case.
    EXPECT_EQ(window_->pFindField(u"b"), window_->pFieldAt(1));
    EXPECT_EQ(window_->pFieldAt(2)->pWindow, window_);
    // pFieldAtOrder counts from 0 while order numbers start at 1. Place 1 is therefore order
    // number 2, which belongs to C, the third entry of the list.
    EXPECT_EQ(window_->pFieldAtOrder(1), window_->pFieldAt(2));
    EXPECT_EQ(window_->pFirstInTabOrder(), window_->pFieldAt(0));
    const Bytes once = Written();
    // Only the sized form must come back byte for byte. For the old form it is enough that the
    // written list, once read, is written the same again.
    if (sized) {
      EXPECT_EQ(once, bytes) << "a sized list written back is the list read";
    }
    ASSERT_TRUE(Load(once));
    EXPECT_EQ(Written(), once);
  }
}

TEST_F(FieldList, ASizedEntryLongerThanItsFieldIsSkippedToItsEnd) {
  fixture::FieldListSpec list = ListOf({Record(u"A"), Record(u"B")});
  // The three bytes count towards the entry's size but belong to no item. B is found only if the
  // reader goes on from the end that the size gives.
  list.entries[0].padding = {9, 9, 9};
  ASSERT_TRUE(Load(fixture::FieldList(list)));
  EXPECT_TRUE(NoPendingError());
  ASSERT_EQ(window_->nCount(), 2u);
  EXPECT_NE(window_->pFindField(u"B"), nullptr);
}

TEST_F(FieldList, DamagedCountsAndSizesAreRefusedBeforeAnythingIsMade) {
  const Bytes record = fixture::FieldRecord(Record(u"A"));
  // An entry's size includes the four bytes of the size itself. A size of 4 therefore leaves
  // nothing for the record, and 3 does not even cover the size.
  const uint32_t exact = uint32_t(4 + record.size());
  struct Row {
    const char* what;
    bool sized;
    // Without a value the writer puts in the true number, so each damaged row falsifies a single
    // one.
    std::optional<uint32_t> count;
    std::optional<uint32_t> size;
    uint32_t error;
  } rows[] = {
      {"entry size 0", true, {}, 0u, kErrRecordOverrun},
      {"entry size 3", true, {}, 3u, kErrRecordOverrun},
      {"entry size 4: no room for a kind", true, {}, 4u, kErrRecordOverrun},
      {"entry size one byte short", true, {}, exact - 1, kErrRecordOverrun},
      {"entry size beyond the data", true, {}, exact + 1, kErrRecordOverrun},
      {"count far beyond the data", true, 0x40000000u, {}, kErrRecordOverrun},
      {"old form, count far beyond the data", false, 0x40000000u, {}, kErrRecordOverrun},
      {"one entry short", true, 2u, {}, kErrRecordOverrun},
      {"exact", true, {}, {}, 0},
  };
  for (const Row& row : rows) {
    fixture::FieldListSpec list = ListOf({Record(u"A")}, row.sized);
    list.count = row.count;
    list.entries[0].size = row.size;
    EXPECT_EQ(Load(fixture::FieldList(list)), row.error == 0) << row.what;
    EXPECT_EQ(TakePendingCode(), row.error) << row.what;
  }
}

TEST_F(FieldList, AListCutAnywhereIsRefusedOrReadWithoutHarm) {
  const Bytes bytes = fixture::FieldList(ListOf({Record(u"A"), Record(u"B")}));
  // Runs from an empty stream to a list that lacks only its last byte. Each cut must be refused,
  // but the error code is just cleared and not compared.
  for (size_t length = 0; length < bytes.size(); ++length) {
    EXPECT_FALSE(Load(Bytes(bytes.begin(), bytes.begin() + long(length)))) << length;
    TakePendingCode();
  }
}

TEST_F(FieldList, KindsThatCannotStandInAWindowStopTheLoadWithError10012) {
  struct Row {
    uint32_t kind;
    uint32_t error;
  } rows[] = {{13, kErrUnknownControlKind},   // unavailable
              {58, kErrUnknownControlKind},   // not a window field kind
              {93, kErrUnknownControlKind},   // never a field
              {116, kErrUnknownControlKind},  // past the last kind
              {44, kErrUnknownControlKind},   // no class yet
              {50, 0}};                       // read as 70
  for (const Row& row : rows) {
    EXPECT_EQ(Load(fixture::FieldList(ListOf({Record(u"A", row.kind)}))), row.error == 0) << row.kind;
    EXPECT_EQ(TakePendingCode(), row.error) << row.kind;
  }
  // The window still has the list of the last row, so the order of the rows matters: kind 50 has
  // to stay at the end.
  ASSERT_EQ(window_->nCount(), 1u);
  EXPECT_EQ(window_->pFieldAt(0)->nGetControlType(), kComboVariantKind);
}

TEST_F(FieldList, LongListsResizeTheNameMaps) {
  // 31 fields leave both maps at 31 buckets; one more makes them grow, the element map to 65 and
  // the field map to 32.
  for (uint32_t count : {31u, 32u}) {
    std::vector<fixture::FieldRecordSpec> records;
    // The second letter runs from A up to the character just before the small a, so no two names
    // differ only in case and none is refused as a duplicate.
    for (uint32_t i = 0; i < count; ++i) records.push_back(Record(u"F" + std::u16string(1, char16_t(u'A' + i))));
    ASSERT_TRUE(Load(fixture::FieldList(ListOf(records))));
    EXPECT_EQ(window_->nElementBuckets(), count > 31 ? 65u : 31u);
    EXPECT_EQ(window_->nFieldBuckets(), count > 31 ? 32u : 31u);
  }
}

TEST_F(FieldList, NamesDifferingInCaseOrAccentsCollide) {
  CPlainField* first = Make();
  CPlainField* second = Make();
  first->SetName(u"Élan");
  second->SetName(u"elan");
  window_->AddField(first, CWindowFieldList::kAddRegister);
  window_->AddField(second, CWindowFieldList::kAddRegister);
  // Both names fold to the same one, and the field registered first keeps it.
  EXPECT_EQ(window_->pFindField(u"ELAN"), first);
  EXPECT_EQ(window_->pFindElement(u"élan", 1), first);
  EXPECT_EQ(window_->pFindField(u""), nullptr);
  EXPECT_EQ(nFoldedByte(u'é'), nFoldedByte(u'E'));
  EXPECT_TRUE(window_->bRemoveField(first));
  // Even with the first field gone its name finds nothing, although the second field is still in
  // the list.
  EXPECT_EQ(window_->pFindField(u"elan"), nullptr) << "the second name was refused, not queued";
  first->nReleaseReference();
  second->nReleaseReference();
}

// A map searches only the bucket that the hash selects, so names that compare equal must hash
// alike or a lookup would miss them. Unequal names may share a hash, so theirs are not compared.
TEST(FieldNameCallbacks, EqualNamesShareTheirHash) {
  struct Row {
    const char16_t* a;
    const char16_t* b;
    bool equal;
  } rows[] = {{u"Élan", u"ELAN", true}, {u"nom", u"Nom", true}, {u"", u"", true},
              {u"Nom", u"Noms", false}, {u"Nom", u"Non", false}, {u"", u"A", false}};
  for (const Row& row : rows) {
    // The comparison returns 0 for equal names, as strcmp does.
    EXPECT_EQ(NameEqualsIgnoringCase(row.a, row.b) == 0, row.equal);
    if (row.equal) EXPECT_EQ(NameHashUpperSum(row.a), NameHashUpperSum(row.b));
  }
  // The hash adds up the upper-case codes: 65 + 66 = 131.
  EXPECT_EQ(NameHashUpperSum(u"ab"), uint32_t('A' + 'B'));
}

TEST_F(FieldList, TabOrderFindsTheFirstAndWrapsAround) {
  struct Row {
    std::vector<int32_t> indexes;
    size_t first;
  } rows[] = {{{3, 0, 1}, 1}, {{3, 2, 2}, 1}};
  for (const Row& row : rows) {
    window_->ClearFields();
    std::vector<CPlainField*> fields;
    for (int32_t index : row.indexes) {
      CPlainField* field = Make();
      field->nTabIndex = CField::kLoading;  // placed as it stands
      window_->AddField(field);
      // The index under test is set only after AddField, which leaves a field marked as loading
      // where it is and does not renumber it.
      field->nTabIndex = index;
      fields.push_back(field);
      // From here on the window holds the only reference, and the pointers in the vector are
      // borrowed until the next ClearFields.
      field->nReleaseReference();
    }
    EXPECT_EQ(window_->pFirstInTabOrder(), fields[row.first]);
  }
  // Works on the second row's list, 3, 2, 2, where the field with index 3 stands first in the list
  // but last in the tab order.
  CField* last = window_->pLastInTabOrder();
  EXPECT_EQ(last, window_->pFieldAt(0));
  EXPECT_EQ(window_->pFocusAfter(last), window_->pFirstInTabOrder());
  EXPECT_EQ(window_->pFocusBefore(window_->pFirstInTabOrder()), last);
}

TEST_F(FieldList, FieldsWithoutOrderNumbersGetTheFreeOnesFromTheTop) {
  ASSERT_TRUE(Load(fixture::FieldList(ListOf({Record(u"A"), Record(u"B"), Record(u"C")}))));
  // All three records come with order 0. A receives 3, B 2 and C 1, so the first entry has the
  // highest number.
  EXPECT_EQ(window_->pFieldAt(0)->nOrder, 3);
  EXPECT_EQ(window_->pFieldAtOrder(0), window_->pFieldAt(2));
  EXPECT_EQ(window_->pFieldAt(2)->nTabIndex, 2) << "tab indexes follow the list";
}

TEST_F(FieldList, OverlappingFieldsHoldEachOtherAndAreReleasedWithTheList) {
  fixture::FieldRecordSpec a = Record(u"A", kPlainKind, 1), b = Record(u"B", kPlainKind, 2),
                           c = Record(u"C", kPlainKind, 3);
  b.base.x = 10;   // overlaps A (0..20)
  c.base.x = 100;  // overlaps nobody
  ASSERT_TRUE(Load(fixture::FieldList(ListOf({a, b, c}))));
  CField* fa = window_->pFindField(u"A");
  CField* fb = window_->pFindField(u"B");
  // A spans x 0 to 20 and B 10 to 30; B has the higher order number, so it lies above A.
  ASSERT_EQ(fa->FieldsAbove(), std::vector<CField*>{fb});
  EXPECT_EQ(fb->FieldsBelow(), std::vector<CField*>{fa});
  EXPECT_TRUE(window_->pFindField(u"C")->FieldsAbove().empty());
  // Moving A from 1 to 3 closes the gap it leaves: B goes from 2 to 1.
  window_->SetOrderNumber(fa, 3);
  EXPECT_EQ(fa->nOrder, 3);
  EXPECT_EQ(fb->nOrder, 1);
  EXPECT_TRUE(fa->FieldsBelow().empty()) << "fields not shown yet have no current size";
  window_->Rebuild();  // by the described rectangles
  // A now has the higher number, so the link between the two has turned round.
  EXPECT_EQ(fa->FieldsBelow(), std::vector<CField*>{fb});
  window_->ClearFields();  // the overlaps go with the list: AddressSanitizer sees no field left
}

// Fields parked at negative coordinates (right or bottom edge below 0) are
// left out unless anchored; the first one already linked stops the call.
TEST_F(FieldList, ACoveringFieldIsLinkedWithTheFieldsInView) {
  fixture::FieldRecordSpec shown = Record(u"A", kPlainKind, 1), parked = Record(u"B", kPlainKind, 2),
                           anchored = Record(u"C", kPlainKind, 3), edge = Record(u"D", kPlainKind, 4),
                           cover = Record(u"K", kPlainKind, 5);
  // Far to the right of K, so that the two do not overlap and are linked only by AddCoveringField.
  shown.base.x = 300;
  parked.base.x = -50;  // right edge -30
  // Its bottom edge is at -40 + 10 = -30, out of view like B, but the anchoring flag keeps it in.
  anchored.base.y = -40, anchored.anchorFlags = 1;
  edge.base.x = -20;  // right edge exactly 0
  ASSERT_TRUE(Load(fixture::FieldList(ListOf({shown, parked, anchored, edge, cover}))));
  CField* k = window_->pFindField(u"K");
  CField* a = window_->pFindField(u"A");
  // Loading has linked nothing to K: D ends exactly where K begins, and touching edges are no
  // overlap.
  ASSERT_TRUE(k->FieldsBelow().empty());
  const uint32_t references = a->nReferenceCount();
  window_->AddCoveringField(k);
  EXPECT_EQ(k->FieldsBelow(), (std::vector<CField*>{a, window_->pFindField(u"C"), window_->pFindField(u"D")}));
  EXPECT_EQ(a->FieldsAbove(), std::vector<CField*>{k});
  EXPECT_TRUE(window_->pFindField(u"B")->FieldsAbove().empty());
  // A link holds a reference on the field it points to.
  EXPECT_EQ(a->nReferenceCount(), references + 1);
  // A is the first field met and is linked already, so the second call ends there and adds neither
  // links nor references.
  window_->AddCoveringField(k);
  EXPECT_EQ(a->nReferenceCount(), references + 1) << "linked already: nothing is done";
  EXPECT_EQ(k->FieldsBelow().size(), 3u);
  window_->ClearFields();  // both sides of every link are released with the list
}

TEST_F(FieldList, RemovingAFieldRenumbersTheOthers) {
  ASSERT_TRUE(Load(fixture::FieldList(
      ListOf({Record(u"A", kPlainKind, 1), Record(u"B", kPlainKind, 2), Record(u"C", kPlainKind, 3)}))));
  CField* b = window_->pFindField(u"B");
  // Removal drops the window's reference, so the test takes its own to be able to look at B
  // afterwards.
  b->nAddReference();
  EXPECT_TRUE(window_->bRemoveField(b));
  EXPECT_FALSE(window_->bRemoveField(b));
  EXPECT_EQ(b->pWindow, nullptr);
  EXPECT_EQ(window_->pFindField(u"B"), nullptr);
  // C moves up from order number 3 to 2 and from tab index 2 to 1, so both sequences stay without
  // gaps.
  EXPECT_EQ(window_->pFindField(u"C")->nOrder, 2);
  EXPECT_EQ(window_->pFindField(u"C")->nTabIndex, 1);
  b->nReleaseReference();
}

}  // namespace

namespace {

TEST_F(FieldList, WalksFlagsAndPlacesOfTheList) {
  ASSERT_TRUE(Load(fixture::FieldList(
      ListOf({Record(u"A", kPlainKind, 1), Record(u"B", kPlainKind, 2), Record(u"C", kPlainKind, 3)}))));
  CField* a = window_->pFindField(u"A");
  CField* c = window_->pFindField(u"C");
  EXPECT_EQ(window_->nCountVisible(), 3u) << "the base fields have no sub-elements";
  EXPECT_EQ(window_->pFieldAtIndex(2), static_cast<ILanguageObject*>(c));
  // An index just past the end gives null.
  EXPECT_EQ(window_->pFieldAtIndex(3), nullptr);
  EXPECT_TRUE(window_->bContainsDeep(c));
  std::vector<CField*> all;
  window_->CollectFields(all);
  EXPECT_EQ(all.size(), 3u);
  window_->MoveInList(c, 0);
  EXPECT_EQ(window_->pFieldAt(0), c);
  // A place beyond the end is taken as the end.
  window_->MoveInList(c, 99);
  EXPECT_EQ(window_->pFieldAt(2), c);
  EXPECT_FALSE(window_->bAnyFieldModified());
  window_->SetFieldsModified(1);
  EXPECT_TRUE(window_->bAnyFieldModified());
  EXPECT_TRUE(window_->bIsModified()) << "the owner window gets it too";
  window_->SetFieldsModified(0);
  EXPECT_FALSE(window_->bAnyFieldModified());
  // Place in the list and order number are separate: after both moves of C, A still has number 1.
  EXPECT_EQ(a->nOrder, 1);
}

}  // namespace

namespace {

// A field that refuses every context.
class CRefusingField final : public CTestField<kPlainKind> {
 public:
  // Both output strings are filled along with the refusal, which ValidateFields turns into a
  // pending error.
  bool bCheckAgainst(void*, std::u16string* refusal, std::u16string* description) noexcept override {
    *refusal = u"no room";
    *description = u"plain field";
    return false;
  }
};

TEST_F(FieldList, TheFirstFieldThatRefusesItsContextStopsTheValidation) {
  ASSERT_TRUE(Load(fixture::FieldList(ListOf({Record(u"A", kPlainKind, 1)}))));
  // The loaded plain field accepts even a null context, so the later failure is due to the added
  // field.
  EXPECT_TRUE(window_->ValidateFields(nullptr));
  auto* refusing = new CRefusingField;
  refusing->SetName(u"R");
  window_->AddField(refusing);
  // The window has its own reference by now and keeps the field alive through the validation.
  refusing->nReleaseReference();
  EXPECT_FALSE(window_->ValidateFields(nullptr));
  CXError* pending = pTakePendingError();
  ASSERT_NE(pending, nullptr);
  EXPECT_EQ(pending->nCode, int32_t(kErrFieldRefused));
  // Taking the error passed it to the test, which has to give it back.
  pending->Release();
}

}  // namespace
