/*
 * Checks the items of menus built in memory: finding them by shortcut, command, name and group,
 * their state and visibility rules, the numbered properties, and the native menu that follows
 * changes. The tests fill a menu from NewMenu through pInsertChild, change its fields or
 * properties and compare what the lookups or the native handle then report. The fixture releases
 * the menus in TearDown, so a test keeps plain pointers and releases nothing itself. The last two
 * tests put their own component manager into the application, so that image loads record what was
 * asked for, count the images alive and can be made to fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/component/ComponentManager.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/images/ImageComponents.h"
#include "controls/objectmodel/images/ModuleImageList.h"
#include "controls/objectmodel/properties/PropertyTable.h"
#include "platform/ui/Menu.h"
#include "tests/controls/standard/menus/MenuFixture.h"
#include "tests/support/DrawingStubs.h"

namespace menutest {
namespace {

namespace ui = platform::ui;

class MenuItems : public MenuSuite {
 protected:
  // A popup menu of options A (1), B (2, invisible), C (3) and a sub-menu
  // D (4) holding E (5).
  CMenu* Sample() {
    CMenu* menu = NewMenu();
    menu->pInsertChild(u"&Alpha", 1, false, -1);
    // Beta stays at index 1 of Items while it is invisible, so Gamma is Items[2] but the second
    // visible entry. Several tests depend on that gap between the two counts.
    menu->pInsertChild(u"Beta", 2, false, -1)->bItemVisible = 0;
    menu->pInsertChild(u"Gamma", 3, false, -1);
    // The third argument makes the new item a sub-menu, and pAsMenu gives the menu that takes its
    // children. Position -1 appends, so Delta is Items[3].
    auto* sub = menu->pInsertChild(u"Delta", 4, true, -1)->pAsMenu();
    sub->pInsertChild(u"Epsilon", 5, false, -1);
    return menu;
  }
};

// Each row asks a fresh one-item menu for a key. A row with found false proves just that this item
// was not returned, because the result is compared with the item and not with null.
TEST_F(MenuItems, ShortcutsAndMnemonicsFindTheirOption) {
  constexpr uint32_t kMark = CMenuItem::kMnemonicMark;
  struct Case {
    const char* name;
    std::u16string caption;
    uint32_t shortcut, key, flags;
    bool found;
  };
  // A mnemonic is the character after the ampersand, and the key asking for it carries
  // kMnemonicMark unless kUnmarked is given. The two accented rows match the French keyboard,
  // where these small letters share the keys of 2 and 9. Key 99 is the virtual key of keypad 3 (96
  // + 3), so it must find "&3 items".
  const Case cases[] = {
      {"the shortcut key", u"Save", 'S' | 0x08000000, 'S' | 0x08000000, 0, true},
      {"another key", u"Save", 'S', 'T', 0, false},
      {"a mnemonic, upper-cased", u"&save", 0, 'S' | kMark, CMenuItem::kByMnemonic, true},
      {"the mark removed with flag 8", u"&Save", 0, 'S', CMenuItem::kByMnemonic | CMenuItem::kUnmarked, true},
      {"small e acute is the digit 2", u"&\u00E9t\u00E9", 0, '2' | kMark, CMenuItem::kByMnemonic, true},
      {"c cedilla is the digit 9", u"&\u00E7a", 0, '9' | kMark, CMenuItem::kByMnemonic, true},
      {"an accented capital gives no mnemonic", u"&\u00C9t\u00E9", 0, u'\u00C9' | kMark, CMenuItem::kByMnemonic, false},
      {"a keypad digit is its digit", u"&3 items", 0, 99 | kMark, CMenuItem::kByMnemonic, true},
      {"no ampersand, no mnemonic", u"Save", 0, 0, CMenuItem::kByMnemonic, false},
  };
  for (const Case& c : cases) {
    // A new menu for each row keeps an item of an earlier row, which has the same command 7, from
    // answering.
    CMenu* menu = NewMenu();
    CMenuItem* item = menu->pInsertChild(c.caption, 7, false, -1);
    item->nShortcutKey = c.shortcut;
    EXPECT_EQ(menu->pFindByShortcut(c.key, c.flags | CMenuItem::kNotSelf) == item, c.found) << c.name;
  }
}

TEST_F(MenuItems, AGrayedOrInvisibleOptionAndItsMenuAnswerNoShortcut) {
  CMenu* menu = Sample();
  CMenuItem* alpha = menu->Items[0];
  const uint32_t key = 'A' | CMenuItem::kMnemonicMark;
  // This first lookup proves that the key does reach Alpha, so the null after greying comes from
  // the state alone.
  EXPECT_EQ(menu->pFindByShortcut(key, CMenuItem::kByMnemonic | CMenuItem::kNotSelf), alpha);
  alpha->nItemState = CMenuItem::kGreyed;
  EXPECT_EQ(menu->pFindByShortcut(key, CMenuItem::kByMnemonic | CMenuItem::kNotSelf), nullptr);
  alpha->nItemState = CMenuItem::kActive;
  CMenu* delta = menu->Items[3]->pAsMenu();
  // Epsilon lies one level down, in Delta. The plain search descends to it, while kOneLevel stops
  // at the items of the menu asked.
  delta->Items[0]->nShortcutKey = 'E';
  EXPECT_EQ(menu->pFindByShortcut('E', CMenuItem::kNotSelf), delta->Items[0]) << "depth first";
  EXPECT_EQ(menu->pFindByShortcut('E', CMenuItem::kNotSelf | CMenuItem::kOneLevel), nullptr) << "one level only";
}

TEST_F(MenuItems, CommandsFindItemsAndTheSoftKeysTheVisibleOnes) {
  CMenu* menu = Sample();
  // Command 5 belongs to Epsilon inside Delta, so a search by command has to go into sub-menus.
  EXPECT_EQ(menu->pFindByCommand(5), menu->Items[3]->pAsMenu()->Items[0]);
  // 1001 and 1002 stand for the first and second visible item and not for stored command ids. With
  // Beta invisible, 1002 gives Gamma, which is Items[2].
  EXPECT_EQ(menu->pFindByCommand(1001), menu->Items[0]);
  EXPECT_EQ(menu->pFindByCommand(1002), menu->Items[2]) << "the invisible item is passed over";
  EXPECT_EQ(menu->pFindByCommand(77), nullptr);
  // The index counts visible items from zero: Alpha is 0 and Gamma is 1, though Gamma is at 2 in
  // Items.
  EXPECT_EQ(menu->nVisibleIndexOfCommand(3), 1);
  EXPECT_EQ(menu->nVisibleIndexOfCommand(2), -1) << "invisible";
  // The largest command is Epsilon's 5 and not Delta's 4, so the maximum includes the sub-menu's
  // items.
  EXPECT_EQ(menu->nMaxCommand(), 5);
  CMenu* single = NewMenu();
  single->pInsertChild(u"Only", 9, false, -1);
  EXPECT_EQ(single->pFindByCommand(1002), nullptr) << "soft key 2 of a one-item menu is empty";
}

TEST_F(MenuItems, ASubMenuIsDisabledWhenGrayedOrWithoutVisibleItems) {
  CMenu* menu = Sample();
  CMenu* delta = menu->Items[3]->pAsMenu();
  EXPECT_FALSE(delta->bIsDisabled());
  // Epsilon is Delta's one item, so hiding it leaves a sub-menu with nothing to show, which counts
  // as disabled although its own state is still active.
  delta->Items[0]->bItemVisible = 0;
  EXPECT_TRUE(delta->bIsDisabled());
  CMenu* empty = menu->pInsertChild(u"Empty", 6, true, -1)->pAsMenu();
  EXPECT_TRUE(empty->bIsDisabled());
  // Epsilon is shown again first, so that the greyed state is the one reason left for Delta to be
  // disabled.
  delta->Items[0]->bItemVisible = 1;
  delta->nItemState = CMenuItem::kGreyed;
  EXPECT_TRUE(delta->bIsDisabled());
}

TEST_F(MenuItems, ItemsAndMenusHaveTheSelectionEventOnly) {
  CMenu* menu = NewMenu();
  CMenuItem* item = menu->pInsertChild(u"Open", 1, false, -1);
  // The casts to the common base let one loop ask the menu and the item the same questions.
  for (ILanguageObject* object : {static_cast<ILanguageObject*>(menu), static_cast<ILanguageObject*>(item)}) {
    EXPECT_TRUE(object->bInElementList(CMenuItem::kSelectionEvent, 0));
    EXPECT_FALSE(object->bInElementList(33, 0));
  }
}

// The font properties read the first state style's font and change the
// font of all four.
TEST_F(MenuItems, TheFontPropertiesChangeTheFontOfEveryStateStyle) {
  CMenuItem* item = NewMenu()->pInsertChild(u"Open", 1, false, -1);
  // The flag starts at -1, so a read that delivers no number cannot pass for 0 or 1.
  const auto bold = [item] {
    CTypedValue read;
    item->GetProperty115(&read);
    int32_t flag = -1;
    read.nGetInt32(&flag);
    return flag;
  };
  EXPECT_EQ(bold(), 0);
  CTypedValue value;
  value.SetBoolean(1);
  item->SetProperty115(&value);
  // The loop includes both ends, so the bar styles and the drop-down styles are all checked. 700
  // is the usual weight of a bold font.
  for (int32_t n = CMenuItemAppearance::kBar; n <= CMenuItemAppearance::kDropDownSelected; ++n)
    EXPECT_EQ(nFontWeight(item->Appearance.StyleOf(n).font), 700) << "style " << n;
  EXPECT_EQ(bold(), 1);
}

TEST_F(MenuItems, TheStatePropertyShowsInTheNativeMenu) {
  CMenu* menu = Sample();
  // The native menu has to exist before its handle is taken. The same handle is used to the end of
  // the test, so the property changes must alter this menu in place.
  ASSERT_TRUE(menu->bBuildNativeDefault());
  const ui::Hmenu handle = menu->Native().hGetHandle();
  ASSERT_EQ(ui::MenuItemCount(handle), 3) << "the invisible item has no entry";
  // The entries are the commands 1, 3 and 4, so position 1 holds Gamma and not Beta.
  EXPECT_EQ(ui::MenuItemId(handle, 1), 3);
  CMenuItem* gamma = menu->Items[2];
  CTypedValue value;
  // Setting the state to 2 acts on the visibility: the entry leaves the native menu, while Gamma
  // keeps its place in Items.
  value.SetInt32(2);
  gamma->SetProperty22(&value);
  EXPECT_EQ(gamma->bItemVisible, 0) << "state 2 makes it invisible";
  EXPECT_EQ(ui::MenuItemCount(handle), 2);
  value.SetInt32(0x4000 | 4);
  gamma->SetProperty22(&value);
  EXPECT_EQ(gamma->bItemVisible, 1);
  EXPECT_EQ(gamma->nItemState, CMenuItem::kGreyed);
  // An ASSERT, because the position read next means nothing if the entry did not come back.
  ASSERT_EQ(ui::MenuItemCount(handle), 3);
  EXPECT_EQ(ui::MenuItemId(handle, 1), 3) << "back at its visible position";
  // With MF_BYCOMMAND the 3 is Gamma's command id, whereas the 1 in the line before is a position.
  EXPECT_TRUE(ui::MenuItemState(handle, 3, ui::MF_BYCOMMAND) & ui::MF_GRAYED);
  CMenuItem* beta = menu->Items[1];
  // Beta had no native entry when the menu was built. Showing it must insert one between Alpha and
  // Gamma, giving 1, 2, 3, 4.
  value.SetBoolean(1);
  beta->SetProperty73(&value);
  ASSERT_EQ(ui::MenuItemCount(handle), 4);
  EXPECT_EQ(ui::MenuItemId(handle, 1), 2);
  // Deleting index 0 removes Alpha from Items and from the native menu, and Beta moves up to
  // position 0.
  menu->DeleteItem(0);
  EXPECT_EQ(ui::MenuItemCount(handle), 3) << "a deleted item leaves the native menu";
  EXPECT_EQ(ui::MenuItemId(handle, 0), 2);
  // -1 and the size are the nearest indices outside the range. Here -1 does not mean the end, as
  // it does for pInsertChild.
  menu->DeleteItem(-1);
  menu->DeleteItem(int32_t(menu->Items.size()));
  EXPECT_EQ(menu->Items.size(), 3u) << "indices outside do nothing";
}

TEST_F(MenuItems, SeparatorsAndItemsGoWhereTheirPositionSays) {
  CMenu* menu = NewMenu();
  menu->pInsertChild(u"A", 1, false, -1);
  // Position 5 is past the end of a one-item menu, so C is appended. B then goes in at index 1,
  // before C, which gives A, B, C.
  menu->pInsertChild(u"C", 3, false, 5);
  menu->pInsertChild(u"B", 2, false, 1);
  // A separator goes behind the item at the given index: 0 puts it after A and not at the top. The
  // 10 is past the end and puts the second one last.
  menu->InsertSeparator(0);
  menu->InsertSeparator(10);
  std::u16string dump;
  menu->AppendDump(dump, 0);
  // A dump line starts with the command and ends with the caption, so the separators show as
  // command 0 without text.
  EXPECT_EQ(dump, u"\r\n1,1,A\r\n0,1,\r\n2,1,B\r\n3,1,C\r\n0,1,");
  EXPECT_EQ(menu->nIndexOf(menu->Items[2]), 2);
  // This menu never had its native menu built, and a handle of 0 must still match nothing.
  EXPECT_EQ(menu->pFindMenuOfHandle(0), nullptr);
}

TEST_F(MenuItems, DropDownCaptionsSplitForTheShortcutColumn) {
  CMenu* menu = NewMenu();
  struct Case {
    std::u16string caption, label, key;
    bool split;
  };
  // The first tab or backspace splits the caption and is dropped; a later one stays in the key
  // part, as "B\tC" shows. Without either character the call returns false and leaves both strings
  // empty.
  const Case cases[] = {
      {u"Open\tCtrl+O", u"Open", u"Ctrl+O", true},
      {u"A\bB\tC", u"A", u"B\tC", true},
      {u"Plain", u"", u"", false},
  };
  for (const Case& c : cases) {
    CMenuItem* item = menu->pInsertChild(c.caption, 1, false, -1);
    std::u16string label, key;
    EXPECT_EQ(item->bSplitCaption(&label, &key), c.split);
    EXPECT_EQ(label, c.label);
    EXPECT_EQ(key, c.key);
  }
  // Items[0] is the "Open\tCtrl+O" item that was split above. Changing its menu from popup to bar
  // is enough to make the same call return false.
  menu->bPopup = 0;
  std::u16string label, key;
  EXPECT_FALSE(menu->Items[0]->bSplitCaption(&label, &key)) << "a bar item uses its whole caption";
}

TEST_F(MenuItems, GroupsCollectTheirItems) {
  CMenu* menu = Sample();
  // Groups is a list of names separated by commas, compared whole and without regard to case:
  // "VIEW" matches "View" and "view" but not "review". The result follows menu order and includes
  // items of sub-menus.
  menu->Items[0]->Groups = u"edit,View";
  menu->Items[3]->pAsMenu()->Items[0]->Groups = u"view";
  menu->Items[2]->Groups = u"review";
  std::vector<CMenuItem*> found;
  menu->CollectByGroup(u"VIEW", found);
  EXPECT_EQ(found, (std::vector<CMenuItem*>{menu->Items[0], menu->Items[3]->pAsMenu()->Items[0]}));
}

TEST_F(MenuItems, TheLanguageReachesTheItemsProperties) {
  struct Row {
    uint32_t id;
    bool read, write;
  };
  // Each row is asked twice, with the third argument true for reading and false for writing.
  // Property 4 is neither, and 0, 1, 26 and 136 can just be read.
  const Row rows[] = {{0, true, false}, {1, true, false}, {3, true, true},   {4, false, false}, {26, true, false},
                      {73, true, true}, {133, true, true}, {143, true, true}, {211, true, true}, {136, true, false}};
  for (const Row& row : rows) {
    EXPECT_EQ(bIsPropertyAvailable(CMenuItem::kControlType, row.id, true, false, false), row.read) << row.id;
    EXPECT_EQ(bIsPropertyAvailable(CMenuItem::kControlType, row.id, false, false, false), row.write) << row.id;
  }
  CMenu* menu = Sample();
  EXPECT_EQ(menu->nTypeNameMessage(), 739u);
  EXPECT_EQ(menu->Items[0]->nTypeNameMessage(), 7266u);
  CTypedValue out;
  int32_t number = -1;
  // The count is 4 because it includes the invisible Beta but not Epsilon, which belongs to Delta.
  menu->GetProperty26(&out);
  out.nGetInt32(&number);
  EXPECT_EQ(number, 4) << "the item count";
  menu->Items[0]->GetProperty1(&out);
  out.nGetInt32(&number);
  EXPECT_EQ(number, 1) << "the command id";
}

TEST_F(MenuItems, TheGrayedSwitchKeepsWhetherTheItemRefusesInput) {
  struct Case {
    int32_t state;
    bool grayed;
    int32_t want;
  };
  // The switch moves between 0 and 4 and between 1 and 3, so turning it on and off again returns
  // to the state it began with. A state already on the wanted side stays: 3 grayed is 3, and 1 not
  // grayed is 1.
  const Case cases[] = {{0, true, 4}, {1, true, 3}, {3, true, 3}, {4, false, 0}, {3, false, 1}, {1, false, 1}};
  CMenu* menu = NewMenu();
  CMenuItem* item = menu->pInsertChild(u"Item", 1, false, -1);
  for (const Case& c : cases) {
    // The state is set straight into the field, so the rows do not depend on the result of the one
    // before.
    item->nItemState = c.state;
    CTypedValue value;
    value.SetBoolean(c.grayed);
    item->SetProperty211(&value);
    EXPECT_EQ(item->nItemState, c.want) << c.state << " " << c.grayed;
    CTypedValue out;
    int32_t grayed = -1;
    item->GetProperty211(&out);
    out.nGetInt32(&grayed);
    // Reading the property back reports grayed for states 3 and 4 and not for 0 and 1.
    EXPECT_EQ(grayed != 0, c.want >= 3) << c.state;
  }
}

TEST_F(MenuItems, TheLanguageFindsItemsByName) {
  CMenu* menu = Sample();
  menu->SetName(u"MENU_Top");
  menu->Items[0]->SetName(u"OPT_Alpha");
  CMenu* delta = menu->Items[3]->pAsMenu();
  delta->Items[0]->SetName(u"OPT_Epsilon");
  struct Case {
    ILanguageObject* from;
    const char16_t* name;
    uint32_t kind;
    ILanguageObject* found;
  };
  // In these rows kind 0 finds a direct item but not Epsilon one level down, kind 1 also finds
  // Epsilon and the starting object itself, kind 2 finds the menu that holds the item, and kind 4
  // does not find the starting object. Names match without regard to case. An empty name finds
  // nothing, although Beta, Gamma and Delta were never named.
  const Case cases[] = {
      {menu, u"opt_alpha", 0, menu->Items[0]},   {menu, u"OPT_Epsilon", 0, nullptr},
      {menu, u"OPT_Epsilon", 1, delta->Items[0]}, {menu, u"MENU_Top", 1, menu},
      {menu, u"MENU_Top", 4, nullptr},            {menu, u"", 1, nullptr},
      {menu->Items[0], u"OPT_Alpha", 1, menu->Items[0]}, {menu->Items[0], u"OPT_Alpha", 4, nullptr},
      {delta->Items[0], u"MENU_Top", 1, nullptr}, {menu->Items[0], u"MENU_Top", 2, menu},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].from->pFindByName(cases[i].name, cases[i].kind), cases[i].found) << "case " << i;
}

// The drawing component as a resource image load sees it: the module and
// the name each load asked for, and whether the loads succeed.
class CResourceImages final : public IComponentManager {
 public:
  // An image counts in owner.alive from its construction to its Release. It keeps no reference
  // count: the first Release deletes it, so a holder must release it exactly once.
  class CImage final : public CPictureStub {
   public:
    explicit CImage(CResourceImages& owner) : owner(owner) { ++owner.alive; }
    int32_t Release() noexcept override {
      // The count goes down before the delete, because owner is a member and cannot be used
      // afterwards.
      --owner.alive;
      delete this;
      return 0;
    }
    int32_t nCellWidth() noexcept override { return 16; }
    int32_t nCellHeight() noexcept override { return owner.height; }
    // Records the request and answers with the result the test chose. The cast requires that the
    // list passed is a CModuleImageList, and the name is copied into the owner's string for the
    // later comparison.
    bool bLoadFromListProvider(CImageListProvider* list, const char16_t* name, int32_t, CXError*) noexcept override {
      owner.module = static_cast<CModuleImageList*>(list)->hModule();
      owner.name = name;
      return owner.succeeds;
    }
    CResourceImages& owner;
  };
  class CGate final : public CDrawingGateStub {
   public:
    explicit CGate(CResourceImages& owner) : owner(owner) {}
    IPicture* pCreateMultiFormatPicture(ISurface*, uint32_t) noexcept override { return new CImage(owner); }
    CResourceImages& owner;
  };
  // Answers with the gate for the drawing factory and with null for any other class or component.
  // The cast to the interface matters because the result is a void pointer: a caller who turns it
  // back into that interface needs the address of exactly this base.
  void* pclCreateObject(uint32_t classId, uint32_t component, const char16_t*, CXError*) noexcept override {
    return classId == kDrawingFactoryClass && component == kDrawingComponentNumber
               ? static_cast<IDrawingObjectFactory*>(&gate)
               : nullptr;
  }
  platform::ModuleHandle hGetModule(uint32_t, CXError*) noexcept override { return nullptr; }
  // The gate is constructed before the members below, so its constructor may keep the reference
  // but must not read them.
  CGate gate{*this};
  platform::ModuleHandle module = nullptr;
  std::u16string name;
  int alive = 0;
  bool succeeds = true;
  int32_t height = 16;
};

// The application loads its images through CResourceImages.
class MenuItemImages : public MenuItems {
 protected:
  void SetUp() override {
    // The base SetUp starts the library, and the application is taken from it afterwards.
    MenuItems::SetUp();
    application = pTheApplication();
    ASSERT_NE(application, nullptr);
    previous = application->pComponentManager();
    application->SetComponentManager(&images);
  }
  void TearDown() override {
    // The former manager goes back while the application still exists. GoogleTest runs TearDown
    // even after a failed SetUp, hence the null check.
    if (application) application->SetComponentManager(previous);
    MenuItems::TearDown();
  }
  // Images still held by a menu refer to this object when TearDown releases them, so it must live
  // as long as the fixture.
  CResourceImages images;
  CApplication* application = nullptr;
  IComponentManager* previous = nullptr;
  const platform::ModuleHandle module = reinterpret_cast<platform::ModuleHandle>(uintptr_t(0x4000));
};

TEST_F(MenuItemImages, AResourceImageLoadsByItsNumberAndLeavesNoImageWhenItFails) {
  CMenuItem* item = NewMenu()->pInsertChild(u"Print", 1, false, -1);
  // A file name is set beforehand to show that the resource load replaces it with the marker.
  item->ImageName = u"print.png";
  item->SetImageFromResource(module, 212);
  EXPECT_NE(item->pImage(), nullptr);
  EXPECT_EQ(item->ImageName, CMenuItem::kResourceImage);
  EXPECT_EQ(images.module, module);
  EXPECT_EQ(images.name, u"#212");
  item->LoadImage();
  EXPECT_NE(item->pImage(), nullptr) << "the resource marker keeps the resource image";
  images.succeeds = false;
  item->SetImageFromResource(module, 213);
  EXPECT_EQ(item->pImage(), nullptr);
  // The image of 212 and the one created for 213 both counted as alive; zero proves that neither
  // is kept after the failure.
  EXPECT_EQ(images.alive, 0) << "the old image and the failed one are released";
}

TEST_F(MenuItemImages, ADropDownItemIsAsHighAsItsImageAndItsFrame) {
  CMenuItem* item = NewMenu()->pInsertChild(u"Print", 1, false, -1);
  int32_t width = 0, plain = 0;
  // The first measurement has no image and gives the height that the rows are built from.
  item->Measure(ui::Hdc(0), &width, &plain, true);
  struct Row {
    int32_t imageHeight, height;
  } rows[] = {{plain - 3, plain}, {plain - 2, plain}, {plain - 1, plain + 1}, {60, 62}};
  for (const Row& row : rows) {
    images.height = row.imageHeight;
    item->SetImageFromResource(module, 212);
    int32_t height = 0;
    item->Measure(ui::Hdc(0), &width, &height, true);
    EXPECT_EQ(height, row.height) << "image height " << row.imageHeight;
  }
  images.succeeds = false;
  item->SetImageFromResource(module, 213);
  // Four images were loaded in turn and a fifth failed; zero shows that each replaced one was
  // released.
  EXPECT_EQ(images.alive, 0);
}

}  // namespace
}  // namespace menutest
