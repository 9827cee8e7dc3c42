// The splitter (type 28) in a window read from its description: its own
// part in every version, the fields it attaches on each side, its limits,
// the moves by the language and by a drag that the attached fields follow,
// and the position it remembers while the window's layout stays the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "controls/appearance/frames/FrameStyle.h"
#include "controls/lists/splitter/SavedPositionField28.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/windows/window/Window.h"
#include "platform/display/Backend.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/fields/TestKinds.h"
#include "tests/controls/images/ImageComponentHarness.h"
#include "tests/controls/lists/ReadWindow.h"
#include "tests/controls/remembered/MapStore.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tools/fixturekit/StandardPartsWriter.h"
#include "tools/fixturekit/StoredFormats.h"
#include "tools/fixturekit/WindowDescriptionWriter.h"

namespace {

using testkinds::TakePendingCode;
namespace ui = platform::ui;

// By default this describes a vertical splitter of version 804, without limits, saved position or
// image. A limit of -1 means that none is set. In an old description the first word is itself the
// direction, 1 for vertical and 0 for horizontal.
struct SplitterPartSpec {
  int32_t first = 804;  // the version, or 0 or 1 for an old description
  int32_t vertical = 1, smallest = -1, largest = -1, save = 0;
  std::u16string image;
  fixture::Bytes extra;  // bytes of a newer writer inside the block
};

// The splitter's own part, each item from the version that has it.
fixture::Bytes SplitterPart(const SplitterPartSpec& spec) {
  // The part grows with its version: 800 has the direction alone, 801 adds the sized block, 802
  // the two limits, 803 the saving option and 804 the image's name and settings.
  fixture::Bytes out;
  fixture::AppendU32(out, uint32_t(spec.first));
  // Outside 800 to 900 the first word stands alone. This serves the old descriptions 0 and 1 as
  // well as the numbers that the reader has to refuse, such as 2, 799 and 901.
  if (spec.first < 800 || spec.first > 900) return out;
  fixture::AppendU32(out, uint32_t(spec.vertical));
  if (spec.first <= 800) return out;
  fixture::Bytes block;
  if (spec.first > 801) fixture::AppendU32(block, uint32_t(spec.smallest)), fixture::AppendU32(block, uint32_t(spec.largest));
  if (spec.first > 802) fixture::AppendU32(block, uint32_t(spec.save));
  if (spec.first > 803) {
    fixture::Append(block, fixture::StringRecord(spec.image));
    fixture::Append(block, fixture::WriteImageSettingsRecord({}));
  }
  fixture::Append(block, spec.extra);
  // The size counts its own four bytes: the two limits of version 802 take 8, so 12 is written. A
  // reader can use it to pass over bytes it does not know, such as those in extra.
  fixture::AppendU32(out, uint32_t(block.size() + 4));
  fixture::Append(out, block);
  return out;
}

// Where a field stands and how it is held there. Tests fill it by position, so the order of its
// members matters: after the height come the anchors, the smallest width and the plane.
struct Placed {
  std::u16string name;
  int32_t x, y, width, height;
  uint16_t anchors = 0;
  int32_t minWidth = 0;
  int32_t plane = 0;
};

// The neighbours are plain buttons, since a splitter needs of them no more than their place,
// anchors, smallest width and plane.
fixture::Bytes ButtonRecord(const Placed& at) {
  fixture::FieldRecordSpec record;
  record.kind = 4;
  record.base.name = at.name;
  record.base.x = at.x, record.base.y = at.y, record.base.width = at.width, record.base.height = at.height;
  record.base.minWidth = at.minWidth;
  record.plane = at.plane;
  record.anchorFlags = at.anchors;
  record.appearance = fixture::WriteStateSetDescRecord({});
  return fixture::FieldRecord(record);
}

// The identity is a parameter because a saved position belongs to it: a test changes it to make
// the same splitter count as another one.
fixture::Bytes SplitterRecord(const Placed& at, const SplitterPartSpec& part, uint64_t identity = 0x100000007ull,
                              const fixture::StyleDescSpec& look = {}) {
  fixture::FieldRecordSpec record;
  record.kind = CSavedPositionField28::kControlType;
  record.plane = at.plane;
  record.base.name = at.name;
  record.base.identity = identity;
  record.base.x = at.x, record.base.y = at.y, record.base.width = at.width, record.base.height = at.height;
  record.anchorFlags = at.anchors;
  record.appearance = fixture::WriteStyleDescRecord(look);
  record.kindPart = SplitterPart(part);
  return fixture::FieldRecord(record);
}

// A window of 300 x 200 with a vertical splitter at x 100 between a button
// on its left and one on its right, and a button across it below.
class SplitterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    ASSERT_EQ(nStartControlsLibrary(reinterpret_cast<void*>(0x7790)), 1);
    // A code still pending from before would otherwise be taken for the first error of this test.
    TakePendingCode();
    // The machine's store of saved states.
    pTheApplication()->SavedState().SetPersistence(&store);
    // The records stand in a fixed order, splitter, LEFT, RIGHT, ACROSS, and tests replace them by
    // index before calling Open. The splitter's record is built here from part as it is now, so a
    // test that changes part has to build records[0] again.
    records = {SplitterRecord({u"SPLIT", 100, 0, 6, 150}, part), ButtonRecord({u"LEFT", 10, 10, 80, 100}),
               ButtonRecord({u"RIGHT", 120, 10, 150, 100}), ButtonRecord({u"ACROSS", 50, 175, 200, 20})};
  }
  // The window goes before the library that made it, and the queue is emptied between the two.
  void TearDown() override {
    Close();
    ui::RunUntilIdle();
    TakePendingCode();
    nEndControlsLibrary();
  }
  // The window read and opened; the pending error's code in *code.
  CWindow* Open(uint32_t* code = nullptr) {
    fixture::FieldListSpec list;
    for (const fixture::Bytes& record : records) list.entries.push_back({record, {}, {}});
    fixture::WindowSpec spec;
    spec.base.name = u"WIN_Split";
    spec.base.width = 300, spec.base.height = 200;
    spec.appearance = fixture::WriteImagePairDescRecord({});
    spec.clientWidth = 300, spec.clientHeight = 200;
    spec.mainMenu = fixture::EmptyMenuRecord(u"MENU_Split", 99);
    spec.fieldList = fixture::FieldList(list);
    uint32_t error = 0;
    window_ = readwindow::pReadWindow(spec, &error);
    EXPECT_NE(window_, nullptr);
    if (!window_) return nullptr;
    // A refused field still leaves a window, so the error is given back beside it. A caller that
    // does not ask for the code expects none, and any error then fails the test.
    if (code) *code = error;
    else EXPECT_EQ(error, 0u);
    EXPECT_TRUE(window_->CreateSystemWindow(false));
    ui::ShowWindow(window_->hWnd(), ui::SW_SHOW);
    ui::RunUntilIdle();
    // The fields take the anchoring of the window's size as it is.
    window_->OnResized();
    // The last step of opening: a position saved earlier is expected to be back in place once Open
    // returns.
    window_->OnOpenedRestore();
    return window_;
  }
  // A test may close the window itself before TearDown does it again. The pointer is cleared, so
  // the second call does nothing.
  void Close() {
    if (!window_) return;
    window_->DestroyOwnWindow();
    window_->nReleaseReference();
    window_ = nullptr;
  }
  // Answers null for a name that is missing as well as for a field of another type.
  CSavedPositionField28* Splitter(const char16_t* name = u"SPLIT") {
    return dynamic_cast<CSavedPositionField28*>(window_->pFindField(name));
  }
  CField* Field(const char16_t* name) { return window_->pFindField(name); }
  static int32_t Int(CTypedValue& value) {
    int32_t n = 0;
    value.nGetInt32(&n);
    return n;
  }

  SplitterPartSpec part;
  std::vector<fixture::Bytes> records;
  // The store belongs to the fixture, not to a window: what one window saves is still there when
  // the same test opens the next one.
  CMapStore store;
  CWindow* window_ = nullptr;
};

TEST_F(SplitterTest, EveryVersionOfTheDescriptionIsReadAndTheWrittenOneReadsBack) {
  // Each row gives the part written and the values expected from it. Items that a version lacks
  // keep their defaults: 802 carries the limits 20 and 250 but no saving option, which stays 0. In
  // 805, the six extra bytes have to be passed over.
  const struct {
    SplitterPartSpec spec;
    int32_t vertical, smallest, largest, save;
    const char16_t* image;
  } rows[] = {
      {{.first = 1}, 1, -1, -1, 0, u""},
      {{.first = 0}, 0, -1, -1, 0, u""},
      {{.first = 800, .vertical = 0}, 0, -1, -1, 0, u""},
      {{.first = 802, .smallest = 20, .largest = 250}, 1, 20, 250, 0, u""},
      {{.first = 804, .smallest = 5, .largest = 200, .save = 1, .image = u"bar.png"}, 1, 5, 200, 1, u"bar.png"},
      {{.first = 805, .save = 1, .extra = {1, 2, 3, 4, 5, 6}}, 1, -1, -1, 1, u""},
      {{.first = 900, .vertical = 0, .save = 1}, 0, -1, -1, 1, u""},
  };
  for (const auto& row : rows) {
    // The button after the splitter is part of the check: if the splitter's part were read too
    // short or too long, the record that follows would not be found.
    records = {SplitterRecord({u"SPLIT", 100, 0, 6, 150}, row.spec), ButtonRecord({u"LEFT", 10, 10, 80, 100})};
    Open();
    CSavedPositionField28* splitter = Splitter();
    ASSERT_NE(splitter, nullptr) << row.spec.first;
    EXPECT_EQ(splitter->vertical, row.vertical) << row.spec.first;
    EXPECT_EQ(splitter->smallestSetting, row.smallest) << row.spec.first;
    EXPECT_EQ(splitter->largestSetting, row.largest) << row.spec.first;
    EXPECT_EQ(splitter->savePosition, row.save) << row.spec.first;
    EXPECT_EQ(splitter->imageName, row.image) << row.spec.first;
    const bool old = row.spec.first == 0 || row.spec.first == 1;
    // With an old description the splitter keeps the tab stop it is read with; a part with a
    // version clears it.
    EXPECT_EQ(splitter->bTabStop, old ? 1u : 0u) << "a versioned part takes back the focus, " << row.spec.first;
    EXPECT_NE(Field(u"LEFT"), nullptr) << "the field after the splitter is read whole";
    // Written in version 804 and read again by a new splitter.
    CBinaryStream stream;
    ASSERT_TRUE(splitter->bWriteDescription(stream));
    // The kind is read here and the rest by ReadDescription, which starts behind it.
    stream.bSetPosition(0);
    ASSERT_EQ(stream.ReadInt32(), CSavedPositionField28::kControlType);
    IFieldWindowPart* made = nullptr;
    ASSERT_EQ(nCreateObjectOfType(CSavedPositionField28::kControlType, &made), 0);
    auto* copy = static_cast<CSavedPositionField28*>(pFieldOfInterface(made));
    copy->ReadDescription(stream);
    EXPECT_EQ(TakePendingCode(), 0u);
    EXPECT_EQ(copy->vertical, row.vertical);
    EXPECT_EQ(copy->largestSetting, row.largest);
    EXPECT_EQ(copy->savePosition, row.save);
    EXPECT_EQ(copy->imageName, row.image);
    // Reaching the end exactly shows that the writer puts out nothing that the reader leaves
    // behind.
    EXPECT_EQ(stream.nPosition(), stream.nSize()) << "the whole part is read";
    copy->nReleaseReference();
    Close();
  }
}

// The splitter comes from the factory and reads no description, so these are the values it is made
// with.
TEST_F(SplitterTest, AMadeSplitterIsARaisedBarThatTakesNoFocus) {
  IFieldWindowPart* made = nullptr;
  ASSERT_EQ(nCreateObjectOfType(CSavedPositionField28::kControlType, &made), 0);
  auto* splitter = static_cast<CSavedPositionField28*>(pFieldOfInterface(made));
  EXPECT_EQ(splitter->pAppearance->pFrame()->nShape, CFrameStyle::kRaised);
  EXPECT_EQ(splitter->imageSettings.nDisplayMode, 2u);
  EXPECT_EQ(splitter->bTabStop, 0u);
  splitter->nReleaseReference();
}

TEST_F(SplitterTest, AFirstWordOutsideTheVersionsAndAShortPartAreRefused) {
  // The words lie on both sides of what is accepted: 2 and 799 frame the gap between the old
  // descriptions and version 800, -1 lies below 0, and 901 is one past the last version.
  const struct {
    fixture::Bytes part;
    uint32_t code;
  } rows[] = {
      {SplitterPart({.first = 2}), kErrDescriptionTooOld},
      {SplitterPart({.first = 799}), kErrDescriptionTooOld},
      {SplitterPart({.first = -1}), kErrDescriptionTooOld},
      {SplitterPart({.first = 901}), kErrDescriptionTooNew},
  };
  for (const auto& row : rows) {
    fixture::FieldRecordSpec record;
    record.kind = CSavedPositionField28::kControlType;
    record.base.name = u"SPLIT";
    record.appearance = fixture::WriteStyleDescRecord({});
    record.kindPart = row.part;
    records = {fixture::FieldRecord(record)};
    uint32_t code = 0;
    // The window opens even though its one field is refused, so the code is what tells the
    // refusal.
    Open(&code);
    EXPECT_EQ(code, row.code);
    Close();
  }
  // One byte and one word short of the image settings.
  for (size_t shortBy : {size_t(1), size_t(4)}) {
    fixture::Bytes bytes = SplitterPart({.first = 804, .image = u"bar.png"});
    bytes.resize(bytes.size() - shortBy);
    CBinaryStream stream;
    stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
    stream.bSetPosition(0);
    IFieldWindowPart* made = nullptr;
    ASSERT_EQ(nCreateObjectOfType(CSavedPositionField28::kControlType, &made), 0);
    auto* splitter = static_cast<CSavedPositionField28*>(pFieldOfInterface(made));
    splitter->ReadDescription(stream);
    EXPECT_NE(TakePendingCode(), 0u) << shortBy;
    splitter->nReleaseReference();
  }
}

TEST_F(SplitterTest, TheFieldsOnEachSideAreAttachedAndOneAcrossIsNot) {
  Open();
  CSavedPositionField28* splitter = Splitter();
  ASSERT_NE(splitter, nullptr);
  // The splitter takes up 100 to 106. LEFT ends at 90 and RIGHT starts at 120, so each lies wholly
  // on one side, while ACROSS runs from 50 to 250 and belongs to neither.
  ASSERT_EQ(splitter->fieldsBefore.size(), 1u);
  ASSERT_EQ(splitter->fieldsAfter.size(), 1u);
  EXPECT_EQ(splitter->fieldsBefore[0], Field(u"LEFT"));
  EXPECT_EQ(splitter->fieldsAfter[0], Field(u"RIGHT"));
  // The tie is held at both ends: the splitter lists the field, and the field points back to the
  // splitter at which it ends or starts. The anchor flag on the field goes with it.
  EXPECT_EQ(Field(u"LEFT")->pSepEndX, splitter);
  EXPECT_EQ(Field(u"RIGHT")->pSepStartX, splitter);
  EXPECT_TRUE(Field(u"LEFT")->wAnchorFlags & CField::kAnchorSeparatorsX);
  EXPECT_EQ(Field(u"ACROSS")->pSepEndX, nullptr);
  EXPECT_EQ(Field(u"ACROSS")->pSepStartX, nullptr);
  EXPECT_FALSE(Field(u"ACROSS")->wAnchorFlags & CField::kAnchorSeparatorsX);
}

// Fields of another plane are never shown with the splitter: it leaves
// them alone.
TEST_F(SplitterTest, AFieldOfAnotherPlaneIsNotAttached) {
  // The last number is the plane. The splitter is in plane 1, LEFT in 2 and RIGHT in 1, while
  // EVERY stays in plane 0 and takes LEFT's place on the left side.
  records[0] = SplitterRecord({u"SPLIT", 100, 0, 6, 150, 0, 0, 1}, part);
  records[1] = ButtonRecord({u"LEFT", 10, 10, 80, 100, 0, 0, 2});
  records[2] = ButtonRecord({u"RIGHT", 120, 10, 150, 100, 0, 0, 1});
  records.push_back(ButtonRecord({u"EVERY", 10, 120, 80, 20}));
  Open();
  CSavedPositionField28* splitter = Splitter();
  ASSERT_NE(splitter, nullptr);
  ASSERT_EQ(splitter->fieldsBefore.size(), 1u);
  EXPECT_EQ(splitter->fieldsBefore[0], Field(u"EVERY")) << "plane 0 is every plane";
  ASSERT_EQ(splitter->fieldsAfter.size(), 1u);
  EXPECT_EQ(splitter->fieldsAfter[0], Field(u"RIGHT"));
  EXPECT_EQ(Field(u"LEFT")->pSepEndX, nullptr);
}

TEST_F(SplitterTest, TwoSplittersShareTheFieldsBetweenThemAndStopAtEachOther) {
  // MIDDLE lies between the two and is attached to both, after the first and before the second.
  // All the buttons keep a fixed size here, which is what makes their edges into limits.
  records = {SplitterRecord({u"SPLIT", 100, 0, 6, 150}, part), SplitterRecord({u"SPLIT2", 200, 0, 6, 150}, part, 9),
             ButtonRecord({u"LEFT", 10, 10, 80, 100}), ButtonRecord({u"MIDDLE", 120, 10, 60, 100}),
             ButtonRecord({u"RIGHT", 220, 10, 60, 100})};
  Open();
  CSavedPositionField28 *left = Splitter(), *right = Splitter(u"SPLIT2");
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  ASSERT_EQ(left->fieldsAfter.size(), 1u);
  EXPECT_EQ(left->fieldsAfter[0], Field(u"MIDDLE"));
  ASSERT_EQ(right->fieldsBefore.size(), 1u);
  EXPECT_EQ(right->fieldsBefore[0], Field(u"MIDDLE"));
  // A position is the splitter's left edge, so its width of 6 has to fit before the other one at
  // 200: it can go to 194.
  EXPECT_EQ(left->nLargestPosition(), 200 - 6) << "up to the other splitter";
  // Fields of a fixed size bound the splitter where it would meet them.
  EXPECT_EQ(right->nSmallestPosition(), 180) << "the middle field's right edge";
  EXPECT_EQ(left->nSmallestPosition(), 90) << "the left field's right edge";
  // RIGHT ends at 280 in a window 300 wide. It can be pushed 20 further, and so can the splitter,
  // from 200 to 220.
  EXPECT_EQ(right->nLargestPosition(), 200 + (300 - 280)) << "as far as the right field has room before the edge";
}

TEST_F(SplitterTest, ThePositionIsKeptWithinTheLimitsAndTheAttachedFieldsFollow) {
  // The limits are 50 and 200, and both neighbours give way by their width, so that the settings
  // alone stop the splitter.
  records[0] = SplitterRecord({u"SPLIT", 100, 0, 6, 150}, {.smallest = 50, .largest = 200});
  records[1] = ButtonRecord({u"LEFT", 10, 10, 80, 100, CField::kAnchorGrowWidth});
  records[2] = ButtonRecord({u"RIGHT", 120, 10, 150, 100, CField::kAnchorGrowWidth});
  Open();
  CSavedPositionField28* splitter = Splitter();
  ASSERT_NE(splitter, nullptr);
  // The sizes are read after opening, because the window's opening can already have changed them
  // by their anchors.
  const int32_t leftWidth = Field(u"LEFT")->nWidth, rightX = Field(u"RIGHT")->nX;
  const int32_t rightWidth = Field(u"RIGHT")->nWidth;
  const struct {
    // The values lie on each limit, one past it and far beyond it. All are written to the same
    // splitter in turn, and the last one has to bring everything back to the start.
    int32_t written, position;
  } rows[] = {{150, 150}, {200, 200}, {201, 200}, {5000, 200}, {50, 50}, {49, 50}, {-7, 50}, {100, 100}};
  for (const auto& row : rows) {
    CTypedValue value;
    value.SetInt32(row.written);
    splitter->SetProperty1(&value);
    CTypedValue read;
    splitter->GetProperty1(&read);
    EXPECT_EQ(Int(read), row.position) << row.written;
    // Measured from the first position, not from the row before. Writing 201 gives 200, so moved
    // is 100: LEFT is 100 wider, RIGHT starts 100 further right and is 100 narrower.
    const int32_t moved = row.position - 100;
    EXPECT_EQ(Field(u"LEFT")->nWidth, leftWidth + moved) << "the field before grows with the splitter, " << row.written;
    EXPECT_EQ(Field(u"RIGHT")->nX, rightX + moved) << "the field after starts after it, " << row.written;
    EXPECT_EQ(Field(u"RIGHT")->nWidth, rightWidth - moved) << "and keeps its right edge, " << row.written;
    EXPECT_EQ(Field(u"ACROSS")->nX, 50) << "a field across stays";
  }
  // The smallest setting wins when the limits cross.
  splitter->largestSetting = 40;
  EXPECT_EQ(splitter->nLargestPosition(), 40);
  CTypedValue value;
  value.SetInt32(45);
  splitter->SetProperty1(&value);
  CTypedValue read;
  splitter->GetProperty1(&read);
  EXPECT_EQ(Int(read), 50);
}

// The fields on each side bound the limits: one that follows the splitter
// by its width down to its smallest width, one of a fixed size where the
// splitter would meet it (or the room it has before the frame's edge).
TEST_F(SplitterTest, TheAttachedFieldsRoomBoundsTheLimits) {
  // LEFT is 80 wide. With a smallest width of 50 it can lose 30, so the splitter goes down to 70;
  // with 0 it goes to 20, and with 80 it cannot go below 100. Fixed, it stops the splitter at its
  // right edge, 90. RIGHT can give up all its 150, up to 250, or when fixed move 30 from its end
  // at 270, up to 130.
  const struct {
    uint16_t leftAnchors;
    int32_t leftMinimum;
    uint16_t rightAnchors;
    int32_t smallest, largest;
  } rows[] = {
      {CField::kAnchorGrowWidth, 50, CField::kAnchorGrowWidth, 100 - 30, 100 + 150},
      {CField::kAnchorGrowWidth, 0, CField::kAnchorGrowWidth, 100 - 80, 100 + 150},
      {CField::kAnchorGrowWidth, 80, 0, 100, 100 + (300 - 270)},
      {0, 0, 0, 90, 130},
  };
  for (const auto& row : rows) {
    records[1] = ButtonRecord({u"LEFT", 10, 10, 80, 100, row.leftAnchors, row.leftMinimum});
    records[2] = ButtonRecord({u"RIGHT", 120, 10, 150, 100, row.rightAnchors});
    Open();
    CSavedPositionField28* splitter = Splitter();
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->nSmallestPosition(), row.smallest) << row.leftMinimum;
    // A field that grows with the window has its growth more room.
    int32_t dx = 0, dy = 0;
    window_->GetGrowth(&dx, &dy);
    // A RIGHT that grows has been widened by the window's growth, and the splitter can go that
    // much further. A fixed one gains nothing by it.
    const int32_t growth = row.rightAnchors & CField::kAnchorGrowWidth ? dx : 0;
    EXPECT_EQ(splitter->nLargestPosition(), row.largest + growth) << row.rightAnchors;
    CTypedValue value;
    // -50 lies below the smallest position of every row, so the splitter has to stop exactly
    // there.
    value.SetInt32(-50);
    splitter->SetProperty1(&value);
    EXPECT_EQ(splitter->nPosition(), row.smallest);
    EXPECT_GE(Field(u"LEFT")->nWidth, row.leftMinimum) << "never below its smallest width";
    Close();
  }
}

TEST_F(SplitterTest, AWindowMadeNarrowerBringsTheSplitterBackWithinItsLimits) {
  records[1] = ButtonRecord({u"LEFT", 10, 10, 80, 100, CField::kAnchorGrowWidth});
  records[2] = ButtonRecord({u"RIGHT", 120, 10, 150, 100, CField::kAnchorGrowWidth});
  Open();
  CSavedPositionField28* splitter = Splitter();
  ASSERT_NE(splitter, nullptr);
  CTypedValue value;
  // 250 is reached while the window is 300 wide. Once it is 200 wide the splitter would stand
  // outside, so the resizing itself has to bring it back.
  value.SetInt32(250);
  splitter->SetProperty1(&value);
  ASSERT_EQ(splitter->nPosition(), 250);
  ui::Rect outer{};
  ASSERT_TRUE(ui::WindowRect(window_->hWnd(), &outer));
  ui::SetWindowPosition(window_->hWnd(), 0, outer.left, outer.top, 200, outer.Height(), ui::SWP_NOZORDER);
  ui::RunUntilIdle();
  // A client width of 0 means that the window has none of its own, and its full width is used.
  const int32_t client = window_->nClientWidth ? window_->nClientWidth : window_->nWidth;
  EXPECT_LE(splitter->nPosition(), client - 6) << "within the window's new edge";
  // The splitter is moved back no further than it must be: it ends at the largest position
  // computed in this mode.
  EXPECT_EQ(splitter->nPosition(), splitter->nLargestPosition(CSavedPositionField28::kRoomKeepingLimits));
}

TEST_F(SplitterTest, ADragMovesTheSplitterAndRunsItsEventAndEndsWithTheButton) {
  records[1] = ButtonRecord({u"LEFT", 10, 10, 80, 100, CField::kAnchorGrowWidth});
  records[2] = ButtonRecord({u"RIGHT", 120, 10, 150, 100, CField::kAnchorGrowWidth});
  Open();
  CSavedPositionField28* splitter = Splitter();
  ASSERT_NE(splitter, nullptr);
  ui::Hwnd bar = splitter->hWnd();
  ASSERT_NE(bar, ui::Hwnd(0));
  // The low word of the last argument is x and the high word y, so the bar is pressed at 3, 20.
  // The 1 before it says that the left button is down.
  ui::SendMessage(bar, ui::WM_LBUTTONDOWN, 1, (20 << 16) | 3);
  // The splitter's own window moves under the pointer: its points are
  // given in its client coordinates at each step.
  const int32_t leftWidth = Field(u"LEFT")->nWidth;
  // From 3 to 43 the pointer has moved 40, and so has the splitter, from 100 to 140; LEFT grows by
  // the same amount.
  ui::SendMessage(bar, ui::WM_MOUSEMOVE, 1, (20 << 16) | (3 + 40));
  EXPECT_EQ(splitter->nPosition(), 140);
  EXPECT_EQ(Field(u"LEFT")->nWidth, leftWidth + 40);
  // A pointer far to the left has a negative x, -997. It is narrowed to 16 bits so that its sign
  // does not spill into the word that holds y.
  ui::SendMessage(bar, ui::WM_MOUSEMOVE, 1, (20 << 16) | uint16_t(int16_t(3 - 1000)));
  EXPECT_EQ(splitter->nPosition(), 20) << "not past the left field's smallest width (0)";
  // A move that says the button is up ends the drag, even though no release was ever received. The
  // next move has the button down again, but without a new press it does not take the drag up.
  ui::SendMessage(bar, ui::WM_MOUSEMOVE, 0, (20 << 16) | 60);
  EXPECT_EQ(splitter->nPosition(), 20) << "without the button the drag ends";
  ui::SendMessage(bar, ui::WM_MOUSEMOVE, 1, (20 << 16) | 60);
  EXPECT_EQ(splitter->nPosition(), 20);
}

TEST_F(SplitterTest, TheSavedPositionComesBackOnlyForTheSameLayout) {
  CApplication* application = pTheApplication();
  ASSERT_NE(application, nullptr);
  // The records were built with saving off, so the splitter's has to be built again after the
  // change.
  part.save = 1;
  records[0] = SplitterRecord({u"SPLIT", 100, 0, 6, 150}, part);
  records[2] = ButtonRecord({u"RIGHT", 120, 10, 150, 100, CField::kAnchorGrowWidth});
  Open();
  CTypedValue value;
  value.SetInt32(170);
  Splitter()->SetProperty1(&value);
  // The state is written as it is at closing and then read back from the store by its key; the
  // text begins with x and a comma.
  Splitter()->SaveClosingState(0);
  std::u16string saved;
  EXPECT_TRUE(Splitter()->bLoadState(Splitter()->GetStateKey().c_str(), u"PositionOuverture", &saved));
  EXPECT_EQ(saved.substr(0, 4), u"170,") << "x and y";
  Close();
  Open();
  EXPECT_EQ(Splitter()->nPosition(), 170) << "put back where it was";
  // Restoring is a real move: the splitter went from 100 to 170, and RIGHT goes from 120 to 190
  // with it.
  EXPECT_EQ(Field(u"RIGHT")->nX, 120 + 70) << "and its fields with it";
  Close();
  // Another identity, a moved splitter, or a damaged position: ignored.
  const std::vector<fixture::Bytes> changed[] = {
      {SplitterRecord({u"SPLIT", 100, 0, 6, 150}, part, 0x100000008ull)},
      {SplitterRecord({u"SPLIT", 101, 0, 6, 150}, part)},
  };
  for (const auto& first : changed) {
    records[0] = first[0];
    Open();
    // The saved text is still in the store and is well formed. It is passed over because it was
    // saved for another layout, by a new identity in the first case and by an x of 101 in the
    // second.
    EXPECT_EQ(Splitter()->restored, 0);
    Close();
  }
  records[0] = SplitterRecord({u"SPLIT", 100, 0, 6, 150}, part);
  Open();
  const std::u16string key = Splitter()->GetStateKey();
  // The comma is missing, then y, then x, and the last has letters for numbers. A position counts
  // when both of its numbers are there.
  for (const char16_t* damaged : {u"120", u"120,", u",40", u"a,b"}) {
    // The mark is lowered before each try, so that a restoring done earlier cannot be taken for
    // one done with the damaged text.
    Splitter()->restored = 0;
    Splitter()->SaveState(key.c_str(), u"PositionOuverture", damaged);
    Splitter()->RestoreState();
    EXPECT_EQ(Splitter()->restored, 0) << std::string(damaged, damaged + std::char_traits<char16_t>::length(damaged));
  }
}

TEST_F(SplitterTest, IdentitiesOneApartGiveChecksumsOneApart) {
  // Both splitters have the same place, size and part, so the difference in the checksum can come
  // from the identity alone.
  records = {SplitterRecord({u"SPLIT", 100, 0, 6, 150}, part, 0x500000010ull),
             SplitterRecord({u"SPLIT2", 100, 0, 6, 150}, part, 0x500000011ull)};
  Open();
  EXPECT_EQ(Splitter(u"SPLIT2")->nLayoutChecksum() - Splitter()->nLayoutChecksum(), 1);
}

// The bar's image loads through the real image component.
class SplitterImageTest : public SplitterTest {
 protected:
  // The order counts: the base SetUp starts the library, and the component manager is given to the
  // application after that. Both images are 6 x 150, the size of the bar.
  void SetUp() override {
    images_.Start("kp-splitimg");
    SplitterTest::SetUp();
    pTheApplication()->SetComponentManager(images_.pManager());
    images_.WriteBmp("red.bmp", 6, 150, imagetest::kRed);
    images_.WriteBmp("blue.bmp", 6, 150, imagetest::kBlue);
  }
  // The window and the library go first, and the image component they used is stopped after them.
  void TearDown() override {
    SplitterTest::TearDown();
    images_.Stop();
  }
  // Reads the pixel at the middle of the bar, 3 of 6 across and 75 of 150 down, well away from its
  // frame.
  uint32_t BarColour() {
    const auto shot = images_.Shot(window_->hWnd(), Splitter()->hWnd());
    return shot(3, 75);
  }
  imagetest::CImageComponentHarness images_;
};

TEST_F(SplitterImageTest, TheDescribedImageFillsTheBarAndANewNameShowsAtOnce) {
  part.image = u"red.bmp";
  records[0] = SplitterRecord({u"SPLIT", 100, 0, 6, 150}, part);
  Open();
  ASSERT_NE(Splitter(), nullptr);
  EXPECT_EQ(BarColour(), imagetest::kRed);
  CTypedValue name;
  name.SetString(u"blue.bmp");
  // No reload or repaint is asked for here: setting the name has to load the image and show it by
  // itself.
  Splitter()->SetProperty52(&name);
  EXPECT_EQ(BarColour(), imagetest::kBlue);
  // When the image does not load, the old one must not stay on the bar. The name is kept all the
  // same, as reading the property back shows.
  name.SetString(u"no-such-bar.bmp");
  Splitter()->SetProperty52(&name);
  const uint32_t colour = BarColour();
  EXPECT_NE(colour, imagetest::kBlue) << "an image that does not load shows nothing";
  EXPECT_NE(colour, imagetest::kRed);
  CTypedValue out;
  Splitter()->GetProperty52(&out);
  EXPECT_EQ(TextOf(&out), u"no-such-bar.bmp");
}

// The pattern is the image of a bar framed by images, and of no other.
TEST_F(SplitterImageTest, ThePatternOfAnImageFrameIsReadAndChangedThroughTheBar) {
  // Here the image belongs to the frame of the bar's appearance, not to the image name in its own
  // part, which stays empty. The frame has one state and a border of 1 on each side.
  fixture::StyleDescSpec look;
  look.frame.frame.shape = 24;
  look.frame.frame.imageName = "red.bmp";
  look.frame.frame.stateCount = 1;
  look.frame.frame.imageFrame.left = look.frame.frame.imageFrame.right = 1;
  look.frame.frame.imageFrame.top = look.frame.frame.imageFrame.bottom = 1;
  records[0] = SplitterRecord({u"SPLIT", 100, 0, 6, 150}, part, 0x100000007ull, look);
  // A second splitter with the default look, horizontal and with its own identity, placed below
  // the first, to try the same property on a frame that has no images.
  records.push_back(SplitterRecord({u"PLAIN", 200, 160, 90, 6}, {.vertical = 0}, 0x100000009ull));
  Open();
  ASSERT_NE(Splitter(), nullptr);
  CTypedValue out;
  Splitter()->GetProperty54(&out);
  EXPECT_EQ(TextOf(&out), u"red.bmp");
  EXPECT_EQ(BarColour(), imagetest::kRed);
  CTypedValue name;
  name.SetString(u"blue.bmp");
  // The new name goes into the frame, and the bar has to show it at once, as with property 52.
  Splitter()->SetProperty54(&name);
  Splitter()->GetProperty54(&out);
  EXPECT_EQ(TextOf(&out), u"blue.bmp");
  EXPECT_EQ(BarColour(), imagetest::kBlue);
  CSavedPositionField28* plain = Splitter(u"PLAIN");
  ASSERT_NE(plain, nullptr);
  // The value is refused without a trace: the bar answers an empty text, not the name it was
  // given.
  plain->SetProperty54(&name);
  plain->GetProperty54(&out);
  EXPECT_EQ(TextOf(&out), u"") << "a frame without images keeps no pattern";
}

}  // namespace
