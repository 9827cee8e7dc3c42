/*
 * Checks what happens to menu items when they are written out, converted, copied or merged, and
 * what stays shared between a copy and its source. Most tests build small menus in memory, run one
 * operation and compare the captions, commands and flags that result. A copy made in the
 * source-keeping mode stays tied to its source: colours, check marks and visibility set on the
 * copy are expected on the source as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "controls/standard/menus/AssignedProcedure.h"
#include "platform/ui/Menu.h"
#include "tests/controls/standard/menus/MenuFixture.h"

namespace menutest {
namespace {

namespace ui = platform::ui;

class MenuCopies : public MenuSuite {
 protected:
  // Appends one option per caption and numbers them upwards from firstCommand, so A, B and C
  // starting at 1 get the commands 1, 2 and 3. The position -1 means the end.
  CMenu* WithItems(std::initializer_list<const char16_t*> captions, uint32_t firstCommand) {
    CMenu* menu = NewMenu();
    for (const char16_t* caption : captions) menu->pInsertChild(caption, firstCommand++, false, -1);
    return menu;
  }
  // Puts the order of a menu into one string, with a dash for a separator. Each item is followed
  // by a space, the last one too, so expected texts end in a space.
  static std::u16string Captions(CMenu* menu) {
    std::u16string out;
    for (CMenuItem* item : menu->Items) out += (item->bSeparator ? u"-" : item->Caption) + u" ";
    return out;
  }
};

TEST_F(MenuCopies, TheBufferHoldsTheRecord) {
  const Bytes record = menurecords::MenuRecord(MainMenu());
  CMenu* menu = NewMenu();
  // Reading and writing must be exact inverses: the buffer has to equal the record byte for byte,
  // so a field that is read but not written back fails here.
  menu->ReadFromBuffer(record);
  ASSERT_EQ(TakePendingCode(), 0u);
  std::vector<uint8_t> buffer;
  ASSERT_TRUE(menu->WriteToBuffer(buffer));
  EXPECT_EQ(buffer, record);
}

TEST_F(MenuCopies, AnOptionBecomesASubMenuInItsPlace) {
  CMenu* menu = WithItems({u"A", u"B", u"C"}, 1);
  // Groups serves as a marker: it is not passed to the conversion, so finding it in the new menu
  // shows that the item's other data was carried over.
  menu->Items[1]->Groups = u"g";
  // The sub-menu is a new object at the old index, so a pointer to the option taken earlier must
  // not be used after this.
  CMenu* converted = menu->Items[1]->pConvertToMenu();
  ASSERT_NE(converted, nullptr);
  ASSERT_EQ(menu->Items.size(), 3u);
  EXPECT_EQ(menu->Items[1], converted);
  EXPECT_EQ(converted->pParent, menu);
  EXPECT_EQ(converted->Caption, u"B");
  EXPECT_EQ(converted->Groups, u"g") << "the item's record came along";
  EXPECT_EQ(converted->wCommand, 2);
  EXPECT_EQ(converted->pConvertToMenu(), converted) << "a menu is already one";
  CMenuItem* option = converted->pInsertChild(u"Inside", 9, false, -1);
  // The search starts at the outer menu and finds the option one level down, so the converted menu
  // is properly linked in.
  EXPECT_EQ(menu->pFindByCommand(9), option);
}

TEST_F(MenuCopies, CopiedItemsAreNumberedAndBringTheirSubMenus) {
  CMenu* source = WithItems({u"X", u"Y"}, 1);
  source->Items[1]->bItemVisible = 0;
  CMenu* sub = source->pInsertChild(u"Sub", 3, true, -1)->pAsMenu();
  sub->pInsertChild(u"Deep", 4, false, -1);
  CMenu* target = WithItems({u"A"}, 1);
  // The native menu is built before the copy, so copying has to add entries to a menu that already
  // exists.
  ASSERT_TRUE(target->bBuildNativeDefault());
  uint32_t counter = 50;
  target->CopyItemsFrom(*source, -1, CMenu::kCopyKeepingSource, &counter);
  EXPECT_EQ(Captions(target), u"A X Y Sub ");
  // X, Y and Sub take one number each, which moves the counter from 50 to 53. Deep lies one level
  // further down and takes none.
  EXPECT_EQ(counter, 53u);
  EXPECT_EQ(target->Items[1]->wCommand, 50);
  EXPECT_EQ(target->Items[1]->pSourceItem, source->Items[0]) << "mode 3 remembers the source";
  EXPECT_EQ(target->Items[2]->bItemVisible, 0) << "each copy keeps the source's visibility";
  CMenu* copiedSub = target->Items[3]->pAsMenu();
  ASSERT_NE(copiedSub, nullptr);
  ASSERT_EQ(copiedSub->Items.size(), 1u);
  EXPECT_EQ(copiedSub->Items[0]->Caption, u"Deep");
  const ui::Hmenu handle = target->Native().hGetHandle();
  // The target has four items but three native entries, because Y is hidden. Positions therefore
  // differ: Sub is Items[3], yet it stands at native position 2.
  ASSERT_EQ(ui::MenuItemCount(handle), 3) << "the visible copies got native entries";
  EXPECT_EQ(ui::MenuItemId(handle, 1), 50);
  EXPECT_NE(ui::SubMenu(handle, 2), 0u);
}

TEST_F(MenuCopies, MergingPutsASeparatorBetween) {
  CMenu* source = WithItems({u"X", u"Y"}, 10);
  CMenu* atEnd = WithItems({u"A", u"B"}, 1);
  atEnd->MergeMenu(*source, true);
  EXPECT_EQ(Captions(atEnd), u"A B - X Y ");
  CMenu* atStart = WithItems({u"A", u"B"}, 1);
  atStart->MergeMenu(*source, false);
  EXPECT_EQ(Captions(atStart), u"X Y - A B ");
  CMenu* empty = NewMenu();
  // With nothing to merge no separator may be added either, so the five items X, Y, separator, A
  // and B stay as they are.
  atStart->MergeMenu(*empty, true);
  EXPECT_EQ(atStart->Items.size(), 5u) << "an empty source adds nothing";
}

TEST_F(MenuCopies, ColoursSetOnACopyReachItsSource) {
  CMenu* source = WithItems({u"X"}, 1);
  CMenu* target = NewMenu();
  target->CopyItemsFrom(*source, -1, CMenu::kCopyKeepingSource, nullptr);
  CMenuItem* copy = target->Items[0];
  CTypedValue value, out;
  int32_t rgb = 0;
  copy->GetProperty20(&out);
  out.nGetInt32(&rgb);
  EXPECT_EQ(rgb, -1) << "not set";
  value.SetInt32(0x0000FF);
  // The colour is set on the copy alone and checked on both items. It applies to the bar and to
  // the drop-down; the selected bar style keeps the highlight colour.
  copy->SetProperty20(&value);
  for (CMenuItem* item : {copy, source->Items[0]}) {
    EXPECT_EQ(item->nTextColour(CMenuItemAppearance::kBar), 0x0000FFu);
    EXPECT_EQ(item->nTextColour(CMenuItemAppearance::kDropDown), 0x0000FFu);
    EXPECT_EQ(item->nTextColour(CMenuItemAppearance::kBarSelected), CMenuItemAppearance::kHighlightText);
  }
  copy->GetProperty20(&out);
  out.nGetInt32(&rgb);
  EXPECT_EQ(rgb, 0x0000FF);
  value.SetInt32(0x00FF00);
  // Here the colour is set on the menu and read from its item, so it travels downwards as well.
  target->SetProperty21(&value);
  EXPECT_EQ(copy->nBackgroundColour(CMenuItemAppearance::kDropDown), 0x00FF00u) << "a menu colours its items";
}

// The copy holds its source: the checked and visible flags set on the copy
// reach it, and a copy outliving the source's menu still sets them safely.
TEST_F(MenuCopies, ACopyChecksAndHidesItsSourceAndKeepsItAlive) {
  CMenu* source = NewMenu();
  source->pInsertChild(u"X", 1, false, -1);
  CMenu* target = NewMenu();
  target->CopyItemsFrom(*source, -1, CMenu::kCopyKeepingSource, nullptr);
  CMenuItem* copy = target->Items[0];
  CMenuItem* original = source->Items[0];
  CTypedValue on, off;
  on.SetBoolean(1), off.SetBoolean(0);
  copy->SetProperty133(&on);
  EXPECT_EQ(original->bChecked, 1u);
  copy->SetProperty73(&off);
  EXPECT_EQ(original->bItemVisible, 0);
  // This takes the item out of its own menu. The pointer to it stays valid for the last check just
  // because the copy holds a reference.
  source->DeleteItem(0);
  copy->SetProperty133(&off);
  EXPECT_EQ(original->bChecked, 0u) << "the source lives as long as its copy";
}

// A copied sub-menu's options keep the procedures assigned to the source's.
TEST_F(MenuCopies, ACopiedSubMenusOptionsKeepTheirAssignedProcedures) {
  CMenu* source = NewMenu();
  CMenu* sub = source->pInsertChild(u"S", 1, true, -1)->pAsMenu();
  CMenuItem* option = sub->pInsertChild(u"O", 2, false, -1);
  CNamedProcedure* procedure = CNamedProcedure::pCreate(u"Chosen");
  ASSERT_NE(procedure, nullptr);
  option->AssignProcedure(procedure);
  // The option has its own hold on the procedure by now, so the test gives up the one it got from
  // pCreate. The pointer is used later only for comparing.
  procedure->Release();
  CMenu* target = NewMenu();
  target->CopyItemsFrom(*source, -1, CMenu::kCopyWhole, nullptr);
  CMenu* copied = target->Items[0]->pAsMenu();
  ASSERT_NE(copied, nullptr);
  ASSERT_EQ(copied->Items.size(), 1u);
  EXPECT_EQ(copied->Items[0]->pAssignedProcedure(), procedure);
}

// A menu without parent shows or hides its items with itself.
TEST_F(MenuCopies, ATopMenuHidesItsItemsWithItself) {
  CMenu* menu = WithItems({u"A", u"B"}, 1);
  CTypedValue off;
  off.SetBoolean(0);
  menu->SetProperty73(&off);
  EXPECT_EQ(menu->bItemVisible, 0);
  for (CMenuItem* item : menu->Items) EXPECT_EQ(item->bItemVisible, 0);
  // The sub-menu is added after the menu was hidden, so its option starts out visible. Hiding the
  // sub-menu must not change that, because it has a parent.
  CMenu* sub = menu->pInsertChild(u"S", 3, true, -1)->pAsMenu();
  sub->pInsertChild(u"C", 4, false, -1);
  sub->SetProperty73(&off);
  EXPECT_EQ(sub->Items[0]->bItemVisible, 1) << "a sub-menu leaves its items";
}

TEST_F(MenuCopies, ImagesThatCannotLoadLeaveNoImage) {
  CMenu* menu = NewMenu();
  CMenuItem* item = menu->pInsertChild(u"Item", 1, false, -1);
  // One item goes through all four names, and no image may remain after any of them. The second
  // literal is split because a hexadecimal escape takes in every hex digit that follows, and the B
  // would become part of it.
  for (const char16_t* name : {u"", u"\x1b" u"B<b>x</b>", u"/nowhere/missing.png", CMenuItem::kResourceImage}) {
    item->ImageName = name;
    item->LoadImage();
    EXPECT_EQ(item->pImage(), nullptr);
  }
}

}  // namespace
}  // namespace menutest
