/*
 * Feeds record bytes to ReadDescription and checks the fields read, the error code left pending
 * and, for some records, that writing gives the same bytes back. The builders in menurecords make
 * the records from specs, and damaged ones come from patching or cutting a finished record. Most
 * tests read through ReadInto, whose sentinel word reveals a reader that stops too early or too
 * late even when the values look right.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/controls/standard/menus/MenuFixture.h"

namespace menutest {
namespace {

// The fixture has the same name as the builder function and hides it in this namespace, so the
// tests have to write menurecords::MenuRecord for the builder.
class MenuRecord : public MenuSuite {};

TEST_F(MenuRecord, AMenuWithASubMenuIsWrittenBackByteForByte) {
  const Bytes bytes = menurecords::MenuRecord(MainMenu());
  CMenu* menu = NewMenu();
  const Read read = ReadInto(menu, bytes);
  // The checks below index into Items, so the test ends here if the read failed.
  ASSERT_EQ(read.code, 0u);
  EXPECT_TRUE(read.atSentinel);
  ASSERT_EQ(menu->Items.size(), 3u);
  CMenu* file = menu->Items[0]->pAsMenu();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Caption, u"&File");
  ASSERT_EQ(file->Items.size(), 3u);
  EXPECT_EQ(file->Items[0]->Caption, u"Open");
  EXPECT_TRUE(file->Items[1]->bSeparator);
  EXPECT_EQ(file->Items[2]->wCommand, 12);
  EXPECT_EQ(std::u16string(menu->Items[2]->pszGetName()), u"OPT_Quit");
  // The record stores the identity as two words, low one first: 0x00000007 and then 0x00000005.
  EXPECT_EQ(menu->Items[2]->qwUniqueId(), 0x0000000500000007ull);
  EXPECT_EQ(menu->nMenuSetting, 0x00C0FFEEu);
  // The parent of a nested item is the sub-menu that holds it, not the menu the read began with.
  EXPECT_EQ(file->Items[0]->pParent, file);
  EXPECT_EQ(Written(menu), bytes);
}

// Older records, each followed by a sentinel the reader must stop at.
TEST_F(MenuRecord, OlderItemVersionsReadWhatTheyStore) {
  struct Case {
    const char* name;
    int32_t version;
    int32_t state;
    int32_t wantState, wantVisible;
    std::u16string groups, wantGroups;
  };
  // Version 701 stores no visibility, so it comes from the state: 2 turns into state 0 and
  // invisible. From 702 on the stored word counts, which is 1 in these rows. ItemRecord compares
  // with "at least", so its bytes for 800 have the layout of 708.
  const Case cases[] = {
      {"701 state 2 is an active, initially invisible item", 701, 2, 0, 0, u"", u""},
      {"701 state 4 stays grayed and visible", 701, 4, 4, 1, u"", u""},
      {"702 stores the visibility, no groups", 702, 0, 0, 1, u"", u""},
      {"703 stores the groups", 703, 0, 0, 1, u"a,b", u"a,b"},
      {"704 has an extension of its length alone", 704, 1, 1, 1, u"g", u"g"},
      {"706 has a reserved word before the extension", 706, 3, 3, 1, u"g", u"g"},
      {"707 has one extension word", 707, 0, 0, 1, u"", u""},
      {"800 is read like 708", 800, 0, 0, 1, u"x", u"x"},
  };
  for (const Case& c : cases) {
    ItemSpec spec;
    spec.version = c.version;
    spec.state = c.state;
    spec.groups = c.groups;
    const Bytes bytes = ItemRecord(spec);
    CMenu* menu = NewMenu();
    // The item begins with an empty caption and command 0, so "Item" and 100 can only come from
    // the record.
    CMenuItem* item = menu->pInsertChild(u"", 0, false, -1);
    const Read read = ReadInto(item, bytes);
    EXPECT_EQ(read.code, 0u) << c.name;
    EXPECT_TRUE(read.atSentinel) << c.name;
    EXPECT_EQ(item->nItemState, c.wantState) << c.name;
    EXPECT_EQ(item->bItemVisible, c.wantVisible) << c.name;
    EXPECT_EQ(item->Groups, c.wantGroups) << c.name;
    EXPECT_EQ(item->Caption, u"Item") << c.name;
    EXPECT_EQ(item->wCommand, 100) << c.name;
  }
}

TEST_F(MenuRecord, OlderMenuVersionsReadTheirExtensionFromVersion705) {
  // 700 and 704 end after the items, 705 adds a length word alone, and 706 adds the setting behind
  // it. The spec holds the setting in all four cases, but it is written from 706 on, so the older
  // versions must leave 0.
  for (int32_t version : {700, 704, 705, 706}) {
    MenuSpec spec = MainMenu();
    spec.version = version;
    CMenu* menu = NewMenu();
    const Read read = ReadInto(menu, menurecords::MenuRecord(spec));
    EXPECT_EQ(read.code, 0u) << version;
    EXPECT_TRUE(read.atSentinel) << version;
    EXPECT_EQ(menu->Items.size(), 3u) << version;
    EXPECT_EQ(menu->nMenuSetting, version >= 706 ? 0x00C0FFEEu : 0u) << version;
  }
}

TEST_F(MenuRecord, DamagedRecordsAreRefusedWithTheirErrors) {
  const Bytes whole = menurecords::MenuRecord(MainMenu());
  auto withMenuVersion = [&](uint32_t version) {
    Bytes bytes = whole;
    // Patches the little-endian version word in place, for example 699 (0x02BB) as BB 02. The rest
    // keeps the layout of 706, so for version 700 bytes remain unread, which this test does not
    // look at.
    bytes[0] = uint8_t(version), bytes[1] = uint8_t(version >> 8), bytes[2] = 0, bytes[3] = 0;
    return bytes;
  };
  auto withItemVersion = [](int32_t version) {
    MenuSpec spec = MainMenu();
    // The item is built anew instead of patched, because its version decides which fields
    // ItemRecord writes.
    spec.items[1].second = [&] {
      ItemSpec item;
      item.version = version;
      return ItemRecord(item);
    }();
    return menurecords::MenuRecord(spec);
  };
  Bytes countTooLarge = menurecords::MenuRecord([] {
    MenuSpec spec;
    spec.items = {{false, Option(u"OPT_A", u"A", 1)}};
    return spec;
  }());
  // The count follows the menu version and the item part.
  const size_t countAt = 4 + ItemRecord(ItemSpec{}).size();
  // Changes the top byte of a count of 1, which makes it 0x10000001, far more items than the
  // remaining bytes can hold.
  countTooLarge[countAt + 3] = 0x10;
  struct Case {
    const char* name;
    Bytes bytes;
    uint32_t code;
  };
  // The limits are tested on both sides: too old gives 10014, too new 10084, and a record that
  // ends too soon 10011. The menu setting is the last field, so cutting four bytes removes just
  // that.
  const Case cases[] = {
      {"menu version 699", withMenuVersion(699), 10014},
      {"menu version 700 reads", withMenuVersion(700), 0},
      {"menu version 800 reads", withMenuVersion(800), 0},
      {"menu version 801", withMenuVersion(801), 10084},
      {"item version 700", withItemVersion(700), 10014},
      {"item version 701 reads", withItemVersion(701), 0},
      {"item version 801", withItemVersion(801), 10084},
      {"one byte short", Bytes(whole.begin(), whole.end() - 1), 10011},
      {"one field short (no menu setting)", Bytes(whole.begin(), whole.end() - 4), 10011},
      {"more items than bytes", countTooLarge, 10011},
  };
  for (const Case& c : cases) {
    CMenu* menu = NewMenu();
    // ReadInto is not used here, since its sentinel would supply the bytes that the shortened
    // records lack.
    CBinaryStream stream;
    stream.WriteBytes(c.bytes.data(), uint32_t(c.bytes.size()));
    stream.bSetPosition(0);
    menu->ReadDescription(stream);
    EXPECT_EQ(TakePendingCode(), c.code) << c.name;
  }
}

TEST_F(MenuRecord, SubMenusNestedTooDeeplyAreRefused) {
  // The depth counts the menus wrapped around the innermost one, so 15 levels of sub-menus are
  // read and the sixteenth is refused with 10013.
  for (const auto& [depth, code] : {std::pair{15, 0u}, std::pair{16, 10013u}}) {
    MenuSpec innermost;
    Bytes record = menurecords::MenuRecord(innermost);
    // Builds from the inside out, because an outer record contains the finished bytes of the inner
    // one.
    for (int i = 0; i < depth; ++i) {
      MenuSpec outer;
      outer.items = {{true, record}};
      record = menurecords::MenuRecord(outer);
    }
    CMenu* menu = NewMenu();
    EXPECT_EQ(ReadInto(menu, record).code, code) << depth;
  }
}

TEST_F(MenuRecord, TheAppearanceDerivesItsDropDownStylesUntilOneChanges) {
  AppearanceSpec spec = DefaultAppearance();
  spec.derive = 1;
  // Version 7201 stores just the first two styles. Both get the colour, so the drop-down styles
  // derived from them must show it too.
  spec.styles[0].font.colour = 0x000080;
  spec.styles[1].font.colour = 0x000080;
  ItemSpec item;
  item.appearance = AppearanceRecord(spec);
  const Bytes bytes = ItemRecord(item);
  CMenu* menu = NewMenu();
  CMenuItem* read = menu->pInsertChild(u"", 0, false, -1);
  ASSERT_EQ(ReadInto(read, bytes).code, 0u);
  for (int32_t style = 2; style <= 4; ++style) {
    EXPECT_EQ(read->Appearance.StyleOf(style).nFontColour, 0x000080u) << style;
    EXPECT_EQ(read->Appearance.StyleOf(style).nBackColour, CMenuItemAppearance::kColourNotSet) << style;
  }
  // StyleOf keeps the mark for "not set", whereas nBackgroundColour replaces it with the colour to
  // draw.
  EXPECT_EQ(read->nBackgroundColour(2), CMenuItemAppearance::kHighlight) << "not set: the default";
  EXPECT_EQ(Written(read), bytes) << "still derivable: written as 7201";
  // One differing colour in style 3 is enough: the styles can no longer be derived from the stored
  // two, so the writer must choose the longer form.
  read->Appearance.StyleOf(3).nBackColour = 0x00FF00;
  const Bytes changed = Written(read);
  // Adds up the fields before the appearance: name, identity (8), version (4), caption, empty
  // image (1), state (4), visibility (4), empty second string (1), command (2), and separator,
  // checked and shortcut (12). A new field in ItemRecord before the appearance must be added here.
  const size_t versionAt = fixture::StringRecord(item.name).size() + 8 + 4 +
                           fixture::StringRecord(item.caption).size() + 1 + 4 + 4 + 1 + 2 + 12;
  // The low byte comes first: 7202 is 0x1C22, stored as 22 1C.
  EXPECT_EQ(changed[versionAt] | changed[versionAt + 1] << 8, 7202) << "the tail holds styles 3 and 4";
  CMenuItem* again = menu->pInsertChild(u"", 0, false, -1);
  ASSERT_EQ(ReadInto(again, changed).code, 0u);
  EXPECT_EQ(again->Appearance.StyleOf(3).nBackColour, 0x00FF00u);
  EXPECT_EQ(Written(again), changed);
}

}  // namespace
}  // namespace menutest
