/*
 * Writes window descriptions with the fixture kit, loads them into new windows and checks what
 * each window took from them. A case starts from BasicWindow and changes either items of the spec
 * or the finished bytes. The outcome is read from two places: the error code, which Load takes out
 * of the pending state, and the window's own members, with bLoaded telling whether the description
 * was accepted. Accepted forms and settled sizes come first, then damaged input, then the pass
 * that drops a single field. Some cases cut or patch the bytes at fixed offsets, so they depend on
 * the layout the writer produces.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/windows/window/Window.h"
#include "platform/display/Backend.h"
#include "tests/controls/fields/TestKinds.h"
#include "tests/controls/windows/WindowFixtures.h"

namespace {

using namespace windowfixtures;

// The suite has the same name as the writer's function, so the function has to be called with its
// namespace, as fixture::WindowDescription.
class WindowDescription : public WindowSuite {};

TEST_F(WindowDescription, EveryFormReadsTheWindowItsMenusAndItsFields) {
  struct Case {
    const char* name;
    int32_t version;
    bool packed;
    bool sizedList;
    // BasicWindow sets value A to 77 and value C to 5 for every case. A 0 here means that the form
    // of that version does not bring the item to the window, as with value C in 7008 and value A
    // in 7115.
    int32_t valueA, valueC;  // as read
  } cases[] = {
      {"newest, sized list", 7125, false, true, 77, 5},
      {"newest, packed", 7125, true, true, 77, 5},
      {"7001 is always packed", 7001, false, false, 0, 0},
      {"7008 keeps no third value", 7008, false, true, 0, 0},
      {"7116 stores value A after the menus", 7116, false, true, 77, 5},
      {"7115 never stores value A", 7115, false, true, 0, 5},
      {"7117 stores it at item 56", 7117, false, true, 77, 5},
  };
  for (const Case& c : cases) {
    fixture::WindowSpec spec = BasicWindow(c.version);
    spec.packed = c.packed;
    // BasicWindow's own list is always a sized one, so the same two fields are written again in
    // the form the case asks for.
    spec.fieldList =
        ListOf({FieldEntry(testkinds::kPlainKind, u"EDT_Name"), FieldEntry(testkinds::kPlainKind, u"BTN_OK")},
               c.sizedList);
    uint32_t code = 0;
    CWindow* window = Load(fixture::WindowDescription(spec), &code);
    EXPECT_EQ(code, 0u) << c.name;
    EXPECT_EQ(window->bLoaded, 1u) << c.name;
    EXPECT_EQ(window->bLoading, 0u) << c.name;
    EXPECT_EQ(std::u16string(window->pszGetName()), u"WIN_Main") << c.name;
    EXPECT_EQ(window->pszDescTitle, u"Main window") << c.name;
    EXPECT_EQ(window->bStatusBar, 1u) << c.name;
    EXPECT_EQ(window->bMaximizeBox, 0u) << c.name;
    EXPECT_EQ(window->nBorderStyle, 1) << c.name;
    EXPECT_EQ(window->nDescValueA, c.valueA) << c.name;
    EXPECT_EQ(window->nDescValueC, c.valueC) << c.name;
    // Asserted, not just expected: the next line reads through the pointer. A failure here ends
    // the test, and the remaining cases do not run.
    ASSERT_NE(window->MenuBar, nullptr) << c.name;
    EXPECT_EQ(std::u16string(window->MenuBar->pszGetName()), u"MENU_Main") << c.name;
    ASSERT_EQ(window->PopupMenus.size(), 1u) << c.name;
    ASSERT_EQ(window->Fields.size(), 2u) << c.name;
    EXPECT_NE(window->pFindField(u"BTN_OK"), nullptr) << c.name;
    EXPECT_EQ(window->Fields[0]->pWindow, window) << c.name;
  }
}

TEST_F(WindowDescription, DescribedClientSizeSettlesTheWindowSize) {
  struct Case {
    const char* name;
    int32_t version, handheld, clientWidth, clientHeight;
    int32_t maxHeight;
    bool clientKept;
    // -1 stands for a maximum that moves with the height; it is worked out from the settled height
    // below.
    int32_t wantMaxHeight;
  } cases[] = {
      {"the client size gives the window size", 7125, 0, 220, 150, 20000, true, 20000},
      {"a maximum height moves with the height", 7125, 0, 220, 150, 400, true, -1},
      {"handheld mode derives the client size", 7125, 1, 220, 150, 20000, false, 20000},
      {"before 7006 the window size gives it", 7005, 0, 0, 0, 20000, false, 20000},
  };
  for (const Case& c : cases) {
    fixture::WindowSpec spec = BasicWindow(c.version);
    spec.handheldMode = c.handheld;
    spec.clientWidth = c.clientWidth, spec.clientHeight = c.clientHeight;
    spec.base.minHeight = 100, spec.base.maxHeight = c.maxHeight;
    uint32_t code = 0;
    CWindow* window = Load(fixture::WindowDescription(spec), &code);
    ASSERT_EQ(code, 0u) << c.name;
    if (c.clientKept) {
      EXPECT_EQ(window->nClientWidth, 220) << c.name;
      EXPECT_EQ(window->nClientHeight, 150) << c.name;
      EXPECT_GT(window->nWidth, 220) << c.name << ": the frame comes around the client area";
      // The described height is 180 and the minimum 100, and the distance of 80 is kept: if the
      // frame brings the height to 190, the minimum becomes 110.
      EXPECT_EQ(window->nMinHeight, window->nHeight - (180 - 100)) << c.name;
    } else {
      // Without a client size to go by, the window keeps its described width of 240 and the client
      // size follows from it.
      EXPECT_EQ(window->nWidth, 240) << c.name;
      EXPECT_EQ(window->nClientWidth2, window->nClientWidth) << c.name;
      if (c.handheld) EXPECT_EQ(window->nClientHeight, 180) << c.name << ": the whole window height";
    }
    // For a described maximum of 400 the difference is 180 - 400 = -220, so the maximum stays 220
    // above the height: a height of 190 gives 410. A maximum of 20000 is expected unchanged,
    // although the height moves there too.
    const int32_t wantMax = c.wantMaxHeight >= 0 ? c.wantMaxHeight : window->nHeight - (180 - c.maxHeight);
    EXPECT_EQ(window->nMaxHeight, wantMax) << c.name;
  }
}

// Sizes at the ends of the 32-bit range, as a damaged description may hold
// them, settle without overflow: the sums saturate.
TEST_F(WindowDescription, ExtremeSizesSaturate) {
  const struct Case {
    const char* name;
    int32_t clientWidth, clientHeight, minHeight, maxHeight;
  } cases[] = {
      {"the largest client size", INT32_MAX, INT32_MAX, 0, 400},
      {"the smallest minimum and maximum", 220, 150, INT32_MIN, INT32_MIN},
      {"a negative client size", -5, INT32_MIN + 1, INT32_MAX, INT32_MAX},
  };
  for (const Case& c : cases) {
    fixture::WindowSpec spec = BasicWindow(7125);
    spec.clientWidth = c.clientWidth, spec.clientHeight = c.clientHeight;
    spec.base.minHeight = c.minHeight, spec.base.maxHeight = c.maxHeight;
    uint32_t code = 0;
    CWindow* window = Load(fixture::WindowDescription(spec), &code);
    EXPECT_EQ(code, 0u) << c.name;
    // The frame is added to the client width, and INT32_MAX plus a frame does not fit in 32 bits,
    // so the sum has to stay at INT32_MAX. The other cases only ask that loading ends without an
    // error.
    if (c.clientWidth == INT32_MAX) EXPECT_EQ(window->nWidth, INT32_MAX) << c.name;
  }
}

TEST_F(WindowDescription, TheSizedPartIsPassedOverToItsEnd) {
  fixture::WindowSpec spec = BasicWindow(7125);
  spec.sizedTail = {1, 2, 3, 4, 5, 6, 7};  // items of a newer writer
  uint32_t code = 0;
  CWindow* window = Load(fixture::WindowDescription(spec), &code);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(window->bLoaded, 1u);
  // The field list comes after the sized part. A reader that went on from the last item it knows,
  // and not from the end given by the length, would start the list seven bytes too early and miss
  // the two fields.
  EXPECT_EQ(window->Fields.size(), 2u);
}

TEST_F(WindowDescription, DamagedDescriptionsLeaveTheWindowUnloaded) {
  const Bytes good = fixture::WindowDescription(BasicWindow(7125));
  // Each change is made to a fresh spec, so a case carries its own damage and no other.
  auto with = [](auto change) {
    fixture::WindowSpec spec = BasicWindow(7125);
    change(spec);
    return fixture::WindowDescription(spec);
  };
  // The code tells what was wrong with a number: below the accepted range gives 10014, above it
  // 10084. Version 7000, for instance, is one step below 7001, which loads. Data that ends before
  // an item is complete gives 10011, and an unknown description kind 10013.
  struct Case {
    const char* name;
    Bytes bytes;
    uint32_t code;
  } cases[] = {
      {"kind 3", with([](fixture::WindowSpec& s) { s.kind = 3; }), 10013},
      {"format major 5", with([](fixture::WindowSpec& s) { s.format = 0x00050007; }), 10014},
      {"format minor 5", with([](fixture::WindowSpec& s) { s.format = 0x00060005; }), 10014},
      {"format minor 8", with([](fixture::WindowSpec& s) { s.format = 0x00060008; }), 10084},
      {"part version 7000", with([](fixture::WindowSpec& s) { s.version = 7000; }), 10014},
      {"part version 7251", with([](fixture::WindowSpec& s) { s.version = 7251; }), 10084},
      {"named record version -1", with([](fixture::WindowSpec& s) { s.namedRecordVersions = {-1}; }), 10014},
      {"named record version 101", with([](fixture::WindowSpec& s) { s.namedRecordVersions = {0, 101}; }), 10084},
      {"the sized part longer than the data", with([](fixture::WindowSpec& s) { s.sizedLength = 1u << 30; }),
       10011},
      {"cut inside the window part", Bytes(good.begin(), good.begin() + 200), 10011},
      {"one field short: no field list", with([](fixture::WindowSpec& s) { s.fieldList.clear(); }), 10011},
      {"an old list cut inside its second field",
       with([](fixture::WindowSpec& s) {
         s.fieldList = ListOf({FieldEntry(testkinds::kPlainKind, u"A"), FieldEntry(testkinds::kPlainKind, u"B")},
                              false);
         // One byte less leaves the second record incomplete while the first is still whole.
         s.fieldList.resize(s.fieldList.size() - 1);
       }),
       10011},
  };
  for (const Case& c : cases) {
    uint32_t code = 0;
    CWindow* window = Load(c.bytes, &code);
    EXPECT_EQ(code, c.code) << c.name;
    EXPECT_EQ(window->bLoaded, 0u) << c.name;
  }
}

TEST_F(WindowDescription, RepeatedItemsStopAtTheEndOfTheirBlock) {
  Bytes huge = fixture::WindowDescription(BasicWindow(7125));
  // The popup menu count sits right after the main menu: claim a million.
  fixture::WindowSpec spec = BasicWindow(7125);
  spec.popups.clear();
  // With neither popup menus nor a field list, the written bytes end with the popup menu count, a
  // four-byte 0 that the next lines replace.
  spec.fieldList.clear();
  Bytes head = fixture::WindowDescription(spec);
  head.resize(head.size() - 4);
  // The count is now the last thing in the data, so not even the first of the million menus has a
  // byte to read.
  fixture::AppendU32(head, 1000000);
  fixture::WindowSpec pairs = BasicWindow(7125);
  pairs.pairs = {1, 2};
  Bytes pairBytes = fixture::WindowDescription(pairs);
  struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"a million popup menus", head},
      {"the pair list cut", Bytes(pairBytes.begin(), pairBytes.begin() + 400)},
  };
  for (const Case& c : cases) {
    uint32_t code = 0;
    CWindow* window = Load(c.bytes, &code);
    EXPECT_EQ(code, 10011u) << c.name;
    EXPECT_EQ(window->bLoaded, 0u) << c.name;
    // BasicWindow describes one popup menu, so a window may hold one at most. More would mean that
    // menus were made from the claimed count after the data had ended.
    EXPECT_LE(window->PopupMenus.size(), 1u) << c.name;
  }
}

TEST_F(WindowDescription, APackedPartThatCannotBeUnpackedIsRefused) {
  fixture::WindowSpec spec = BasicWindow(7125);
  spec.packed = true;
  Bytes bytes = fixture::WindowDescription(spec);
  // The sum is 17: the block's length takes bytes 17 to 20, and the packed data starts at byte 21.
  const size_t lengthAt = 4 + 4 + 4 + 4 + 1;  // kind, format, version, flag, block kind
  struct Case {
    const char* name;
    // The whole size is 21 more than what follows the length. The second case is the closest wrong
    // value: in a description of 100 bytes, 79 follow the length and the case claims 80.
    uint32_t length;
  } cases[] = {{"the block longer than the data", uint32_t(bytes.size())},
               {"the block one byte past the data", uint32_t(bytes.size() - lengthAt - 4 + 1)}};
  for (const Case& c : cases) {
    Bytes damaged = bytes;
    // Written with the lowest byte first: a length of 0x0150 becomes 50 01 00 00.
    for (int i = 0; i < 4; ++i) damaged[lengthAt + i] = uint8_t(c.length >> (8 * i));
    uint32_t code = 0;
    CWindow* window = Load(damaged, &code);
    EXPECT_EQ(code, 10013u) << c.name;
    EXPECT_EQ(window->bLoaded, 0u) << c.name;
  }
}

TEST_F(WindowDescription, TheLenientPassKeepsTheOtherFieldsAndReportsTheDroppedOne) {
  fixture::WindowSpec spec = BasicWindow(7125);
  // The suite installs no creator for kind 93, so the middle record cannot become a field.
  spec.fieldList = ListOf({FieldEntry(testkinds::kPlainKind, u"EDT_First"), FieldEntry(93, u"UNKNOWN"),
                           FieldEntry(testkinds::kPlainKind, u"EDT_Third")});
  uint32_t code = 0;
  CWindow* window = Load(fixture::WindowDescription(spec), &code);
  EXPECT_EQ(code, 0u) << "the lenient pass clears the error";
  EXPECT_EQ(window->bLoaded, 1u);
  ASSERT_EQ(window->Fields.size(), 2u);
  EXPECT_NE(window->pFindField(u"EDT_First"), nullptr);
  EXPECT_NE(window->pFindField(u"EDT_Third"), nullptr);
  ASSERT_EQ(window->DroppedEntries.size(), 1u);
  // Counted from 0 in the described list, not in Fields, where index 1 is now EDT_Third. The error
  // that was cleared from the pending state is kept here with the entry.
  EXPECT_EQ(window->DroppedEntries[0].entry, 1u);
  EXPECT_EQ(window->DroppedEntries[0].error, 10012u);
}

}  // namespace
