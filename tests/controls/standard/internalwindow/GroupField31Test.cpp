/*
 * Exercises CGroupField31, the control behind types 31 and 32, by loading and opening windows on a
 * headless display and checking the fields, names, menus and pixels that result. A test registers
 * source descriptions through GiveSource or Give, then Open loads the host window, binds it to the
 * shared context and makes its system window, which is when an internal field asks the context for
 * its source. A source must therefore be registered before the request that needs it. The context
 * keeps its event list and request count for the whole test, so tests that compare events clear
 * the list after opening.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/focus/FocusChange.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/internalwindow/GroupFieldInterface.h"
#include "controls/standard/StandardKinds.h"
#include "controls/standard/menus/Menu.h"
#include "platform/display/Backend.h"
#include "platform/display/Png.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "tests/controls/fields/KindNames.h"
#include "tests/controls/standard/internalwindow/GroupField31Fixture.h"

namespace internalwindow {
namespace {

namespace ui = platform::ui;

// The test suite, not the control, which is CGroupField31. The context belongs to the base class,
// so a description registered once serves a test that opens several windows.
class GroupField31 : public InternalWindowTest {
 protected:
  // A source window SRC of two static texts, the second on plane 2.
  void GiveSource(const std::u16string& name = u"SRC", const std::u16string& first = u"LBL_One") {
    // The inline field CONTENT around the two texts is what makes the window usable as a source.
    // Sources are matched by name, so SRC and OTHER can be registered side by side.
    Give(name, Window(name, {InlineRecord({StaticRecord(first, 5), StaticRecord(u"LBL_Two", 80, 2)})}));
  }
  // A null field, or one without a system window, counts as not shown, so the result of a failed
  // lookup can be passed in directly.
  static bool bShown(CField* field) { return field && field->hWnd() && ui::IsWindowVisible(field->hWnd()); }
  // bSetSourceWindow takes the source name as a language value, while bChangeSourceWindow takes a
  // plain string and reports through a CXError.
  static CTypedValue Text(const char16_t* text) {
    CTypedValue value;
    value.SetString(text);
    return value;
  }
};

TEST_F(GroupField31, AWindowDescriptionOpensTheFieldWithTheSourceWindowsContentInside) {
  GiveSource();
  CWindow* window = Open(Window(u"WIN_Main", {InternalRecord(u"IW", u"SRC")}));
  CGroupField31* field = Internal(window);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->nGetControlType(), 31u);
  EXPECT_TRUE(field->bHasContent());
  // The source's inline field does not stay as a level of its own: the type-31 field takes over
  // its children and keeps its name here, so the field answers to both CONTENT and IW.
  EXPECT_EQ(field->adoptedName, u"CONTENT");
  ILanguageObject* object = field;
  EXPECT_TRUE(object->bIsNamed(u"content")) << "the language's name test, case aside";
  EXPECT_TRUE(object->bIsNamed(u"IW"));
  EXPECT_FALSE(object->bIsNamed(u"LBL_One"));
  EXPECT_EQ(field->pFindByName(u"CONTENT", 1), object) << "its own lookup answers to the content's name";
  EXPECT_EQ(field->pFindByName(u"CONTENT", 0), object) << "a child of any kind: the content's name";
  EXPECT_EQ(field->pFindByName(u"IW", 0), object) << "a child of any kind: its own name";
  EXPECT_EQ(field->pFindByName(u"LBL_One", 0), field->pFieldAt(0)) << "a child first";
  EXPECT_EQ(field->pFindByName(u"WIN_Main", 0), nullptr);
  EXPECT_EQ(field->pFindByName(u"CONTENT", 4), nullptr) << "a column is not the field";
  // Its identifier plus the character codes of its name.
  const uint64_t derived = field->qwUniqueId() + u'I' + u'W';
  EXPECT_TRUE(object->bHasIdentity(uint32_t(derived), uint32_t(derived >> 32))) << "the language's identity test";
  EXPECT_FALSE(object->bHasIdentity(uint32_t(derived) + 1, uint32_t(derived >> 32)));
  EXPECT_EQ(window->pFindField(u"CONTENT"), field) << "the window knows it by its content's name too";
  // The count takes in the text on plane 2 as well, although that plane is not shown when the
  // window opens.
  ASSERT_EQ(field->nCount(), 2u);
  CField* inner = field->pFieldAt(0);
  // The children hang directly under the type-31 field and belong to the host window, not to the
  // source window they were described in.
  EXPECT_EQ(inner->pContainerField, field);
  EXPECT_EQ(inner->pWindow, window);
  EXPECT_EQ(window->pFindField(u"LBL_One"), inner) << "the window knows the content's names";
  ASSERT_TRUE(inner->hWnd());
  EXPECT_EQ(ui::ParentOf(inner->hWnd()), field->hWnd());
}

// FieldRecord uses the name as the caption too, so a name of eight wide letters puts plenty of
// dark pixels inside the 60 x 20 text.
TEST_F(GroupField31, TheContentIsPaintedInsideTheFieldOnTheScreenshot) {
  GiveSource(u"SRC", u"WWWWWWWW");
  CWindow* window = Open(Window(u"WIN_Main", {InternalRecord(u"IW", u"SRC")}));
  CGroupField31* field = Internal(window);
  ASSERT_TRUE(field && field->nCount() == 2);
  CField* inner = field->pFieldAt(0);
  // The whole tree is invalidated and the queue drained first, because the screenshot can only
  // show what has already been painted.
  ui::RedrawWindow(window->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
  ui::RunUntilIdle();
  // The process id keeps test processes that run at the same time from writing to one file.
  const std::string path = "/tmp/kp-internal-window-" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(platform::display::WriteScreenshot(path));
  auto shot = platform::display::ReadPng(path);
  // The file is removed before the result is checked, so a picture that cannot be read does not
  // leave it behind.
  unlink(path.c_str());
  ASSERT_NE(shot, nullptr);
  ui::Point corner{0, 0};
  // The screenshot is in screen coordinates, so the text's top left corner is converted before its
  // pixels are read.
  ui::ClientToScreen(inner->hWnd(), &corner);
  int inked = 0;
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 60; ++x) inked += shot->Read(corner.x + x, corner.y + y) == 0 ? 1 : 0;
  EXPECT_GT(inked, 20) << "the content's caption";
}

// Covers a direct cycle, where the window shows itself, and an indirect one through two sources.
// The refusal belongs to the field that would close the cycle; the fields above it keep their
// content.
TEST_F(GroupField31, AWindowThatIncludesItselfIsRefusedWith10157AndNoContent) {
  // A shows A; B shows C, which shows B; D shows E, which shows D again.
  Give(u"A", Window(u"A", {InternalRecord(u"IW", u"A")}));
  Give(u"B", Window(u"B", {InlineRecord({InternalRecord(u"IW_C", u"C")})}));
  Give(u"C", Window(u"C", {InlineRecord({InternalRecord(u"IW_B", u"B")})}));
  struct Row {
    std::u16string opened, shown;
  };
  for (const Row& row : {Row{u"A", u"A"}, Row{u"WIN_Main", u"B"}}) {
    // The open name matters here: a host opened as A is recognised as the window its own field
    // asks for.
    CWindow* window = Open(Window(row.opened, {InternalRecord(u"IW", row.shown)}), row.opened);
    CGroupField31* field = Internal(window);
    ASSERT_NE(field, nullptr);
    if (row.opened == u"A") {
      EXPECT_FALSE(field->bHasContent());
      // A is registered, so a request for it would be answered; the code shows that the cycle is
      // the reason for the refusal.
      EXPECT_EQ(field->loadError.nCode, kErrWindowIncludesItself);
      EXPECT_EQ(field->pszCaption, u"The window A would show itself: an internal window cannot show a window it lies in.");
      EXPECT_EQ(field->nCount(), 0u);
      continue;
    }
    // B and C load once each; B inside C is refused.
    ASSERT_TRUE(field->bHasContent());
    auto* c = dynamic_cast<CGroupField31*>(field->pFieldAt(0));
    ASSERT_TRUE(c && c->bHasContent());
    auto* b = dynamic_cast<CGroupField31*>(c->pFieldAt(0));
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->bHasContent());
    EXPECT_EQ(b->loadError.nCode, kErrWindowIncludesItself);
  }
  // The count runs over both rows. B and C need one request each, so the bound leaves a little
  // room but fails if the cycle is followed round again.
  EXPECT_LT(context.requests, 6);
}

TEST_F(GroupField31, AWindowShownByTheWindowItShowsIsRefusedInsideIt) {
  // WIN_A shows B, which shows WIN_A again: that inner field stays empty,
  // and B is asked for once.
  Give(u"B", Window(u"B", {InlineRecord({InternalRecord(u"IW_A", u"WIN_A")})}));
  // WIN_A can be supplied by the context, so the single request counted at the end shows that the
  // inner field was refused without asking for it. The host itself is loaded straight from its
  // description and adds no request.
  Give(u"WIN_A", Window(u"WIN_A", {InternalRecord(u"IW", u"B")}));
  CWindow* window = Open(Window(u"WIN_A", {InternalRecord(u"IW", u"B")}), u"WIN_A");
  CGroupField31* field = Internal(window);
  ASSERT_TRUE(field && field->bHasContent());
  auto* inner = dynamic_cast<CGroupField31*>(field->pFieldAt(0));
  ASSERT_NE(inner, nullptr);
  EXPECT_FALSE(inner->bHasContent());
  EXPECT_EQ(inner->loadError.nCode, kErrWindowIncludesItself);
  EXPECT_EQ(inner->nCount(), 0u);
  EXPECT_EQ(context.requests, 1);
}

// NONE fails in the context, TWO is found but holds two texts instead of one inline field. On
// opening, the first keeps the context's own error code and the second gets the field's refusal
// code.
TEST_F(GroupField31, ASourceThatIsMissingOrNotOneInlineFieldLeavesItsErrorAsTheCaption) {
  Give(u"TWO", Window(u"TWO", {StaticRecord(u"LBL_A", 5), StaticRecord(u"LBL_B", 80)}));
  for (const char16_t* source : {u"NONE", u"TWO"}) {
    CWindow* window = Open(Window(u"WIN_Main", {InternalRecord(u"IW", source)}));
    CGroupField31* field = Internal(window);
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->bHasContent()) << std::string(source, source + 0);
    EXPECT_EQ(field->nCount(), 0u);
    EXPECT_EQ(field->loadError.nCode, std::u16string(source) == u"NONE" ? kNotFound : uint32_t(kErrFieldRefused));
  }
}

TEST_F(GroupField31, SettingTheSourceSwapsTheContentBetweenEvents174And173) {
  GiveSource(u"SRC", u"LBL_One");
  GiveSource(u"OTHER", u"LBL_Other");
  CWindow* window = Open(Window(u"WIN_Main", {InternalRecord(u"IW", u"SRC")}));
  CGroupField31* field = Internal(window);
  ASSERT_TRUE(field && field->bHasContent());
  // Opening has already run events for SRC; without this they would come before the 174 expected
  // first.
  context.events.clear();
  // Event 174 comes before the old content is touched, since it can still stop the change. Each of
  // the two new texts then contributes 0 and 14, the field its own 14, and 173 closes the list
  // once the content is in place.
  EXPECT_TRUE(field->bSetSourceWindow(Text(u"OTHER")));
  // The new content's two fields initialise, then the field runs event 14.
  EXPECT_EQ(context.events, (std::vector<uint32_t>{174, 0, 14, 0, 14, 14, 173}));
  EXPECT_EQ(field->SourceWindowName(), u"OTHER");
  EXPECT_EQ(window->pFindField(u"LBL_One"), nullptr) << "the old content's names go";
  CField* inner = window->pFindField(u"LBL_Other");
  // Names must leave and enter the window's lookup together with the content, or the window would
  // find fields that are gone or miss those that arrived.
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->pContainerField, field);
  EXPECT_TRUE(bShown(inner));
}

TEST_F(GroupField31, TheFocusInTheOldContentGoesIntoTheNewOne) {
  InstallEditKind();
  const auto edit = [](const std::u16string& name, int32_t x, int32_t tab) {
    fixture::EditPartSpec part;
    part.settings[9] = 0;  // an empty field may be left
    part.mask = part.minimum = part.maximum = part.hint = u"";
    return FieldRecord(CEdit::kControlType, name, fixture::EditPart(part), x, 5, 60, 20, 0, tab);
  };
  Give(u"SRC", Window(u"SRC", {InlineRecord({edit(u"EDT_One", 5, 0)})}));
  // The records are deliberately out of tab order: EDT_Late comes first with tab index 1 and
  // EDT_Early second with 0. Expecting EDT_Early shows that the focus follows the tab index, not
  // the record order.
  Give(u"OTHER", Window(u"OTHER", {InlineRecord({edit(u"EDT_Late", 80, 1), edit(u"EDT_Early", 5, 0)})}));
  // With the focus inside the old content it must move into the new one; with the focus on the
  // host's own edit field the change must not take it away.
  for (bool inside : {true, false}) {
    CWindow* window = Open(Window(u"WIN_Main", {InternalRecord(u"IW", u"SRC"), edit(u"EDT_Host", 220, 5)}));
    CGroupField31* field = Internal(window);
    ASSERT_TRUE(field && field->bHasContent());
    CField* start = window->pFindField(inside ? u"EDT_One" : u"EDT_Host");
    ASSERT_TRUE(start && start->bTakeFocus(CField::kReasonUser, nullptr));
    ASSERT_TRUE(field->bSetSourceWindow(Text(u"OTHER")));
    // The queue is run before the focus is read, so work posted by the change is included in the
    // result.
    ui::RunUntilIdle();
    CField* expected = window->pFindField(inside ? u"EDT_Early" : u"EDT_Host");
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(ui::GetFocus(), expected->hWnd()) << (inside ? "inside" : "outside");
    if (inside) {
      EXPECT_EQ(window->pCurrentField, expected);
    }
    ASSERT_TRUE(field->bSetSourceWindow(Text(u"SRC")));
  }
}

TEST_F(GroupField31, TheNamesOfAGroupInTheOldContentGoWithIt) {
  fixture::FieldGroupPartSpec group;
  group.children = windowfixtures::ListOf({StaticRecord(u"LBL_Deep", 5)});
  // Type 40 is a field group, which puts LBL_Deep one level below the content's direct children.
  // Dropping only the direct children's names would leave LBL_Deep registered.
  const Bytes inner = FieldRecord(40, u"GRP_In", fixture::FieldGroupPart(group), 5, 5, 150, 60);
  Give(u"SRC", Window(u"SRC", {InlineRecord({inner})}));
  GiveSource(u"OTHER", u"LBL_Other");
  CWindow* window = Open(Window(u"WIN_Main", {InternalRecord(u"IW", u"SRC")}));
  CGroupField31* field = Internal(window);
  ASSERT_TRUE(field && field->bHasContent());
  CField* deep = window->pFindField(u"LBL_Deep");
  ASSERT_NE(deep, nullptr) << "the window knows the group's child";
  ASSERT_TRUE(field->bSetSourceWindow(Text(u"OTHER")));
  EXPECT_EQ(window->pFindField(u"GRP_In"), nullptr);
  EXPECT_EQ(window->pFindField(u"LBL_Deep"), nullptr) << "no name left to a field that went";
  ASSERT_TRUE(field->bSetSourceWindow(Text(u"SRC")));
  // Returning to SRC loads it again, and the nested name has to be registered again too.
  EXPECT_NE(window->pFindField(u"LBL_Deep"), nullptr);
}

// The window holds plain pointers to its current and previous fields, so closing the content must
// clear those that point into it. A lost current field falls back to the previous one if that
// survives.
TEST_F(GroupField31, TheWindowForgetsAFieldOfTheOldContentAsItsCurrentOrPreviousField) {
  GiveSource(u"SRC", u"LBL_One");
  GiveSource(u"OTHER", u"LBL_Other");
  CWindow* window = Open(Window(u"WIN_Main", {InternalRecord(u"IW", u"SRC")}));
  CGroupField31* field = Internal(window);
  ASSERT_TRUE(field && field->nCount() == 2);
  // 0 and 1: the content's fields, 2: the internal field, 3: none.
  struct Row {
    int current, previous, expected;
  };
  // Row one loses the current field and falls back to the internal field. Row two keeps the
  // internal field and drops only the previous one. Row three loses both and ends with none.
  for (const Row& row : {Row{0, 2, 2}, Row{2, 1, 2}, Row{0, 1, 3}}) {
    // Collected again on each pass, since the content is new each time. After the close only
    // entries 2 and 3 are compared; the first two point to fields of the closed content.
    CField* const fields[] = {field->pFieldAt(0), field->pFieldAt(1), field, nullptr};
    window->pCurrentField = fields[row.current];
    window->pPreviousField = fields[row.previous];
    ASSERT_TRUE(field->bCloseContent());
    // The adopted name belongs to the content, so the field stops answering to it once the content
    // is closed.
    EXPECT_EQ(window->pFindField(u"CONTENT"), nullptr);
    EXPECT_EQ(window->pCurrentField, fields[row.expected]);
    EXPECT_TRUE(window->pPreviousField == nullptr || window->pPreviousField == field);
    // From the second pass on the source is already called OTHER, so this also shows that setting
    // the same name fills an emptied field again.
    ASSERT_TRUE(field->bSetSourceWindow(Text(u"OTHER")));
    ASSERT_EQ(field->nCount(), 2u);
  }
  // Both pointers were set by hand without a focus change, so they are reset by hand before
  // teardown.
  window->pCurrentField = window->pPreviousField = nullptr;
}

// RefuseChange receives only the context and the event number, so the field reaches it through
// this global, which must be set before the handler is installed.
CField* gRefuser = nullptr;
void RefuseChange(FakeContext*, uint32_t event) {
  // A handler refuses the change by leaving a focus request pending when event 174 returns;
  // bSetSourceWindow then gives false.
  if (event == CGroupField31::kEventChanging) RequestFocus(gRefuser, 1);
}

TEST_F(GroupField31, AChangeRefusedByEvent174KeepsTheOldContent) {
  GiveSource(u"SRC", u"LBL_One");
  GiveSource(u"OTHER", u"LBL_Other");
  CWindow* window = Open(Window(u"WIN_Main", {InternalRecord(u"IW", u"SRC")}));
  CGroupField31* field = Internal(window);
  ASSERT_TRUE(field && field->bHasContent());
  gRefuser = field;
  context.code = RefuseChange;
  context.events.clear();
  EXPECT_FALSE(field->bSetSourceWindow(Text(u"OTHER")));
  context.code = nullptr;
  // The request made by the handler is still pending after the refused change, so it is taken and
  // dropped here rather than left for later code to act on.
  FocusRequest dropped;
  TakePendingFocusRequest(&dropped);
  // Nothing after 174 may run: no initialisation of new fields and no 173.
  EXPECT_EQ(context.events, (std::vector<uint32_t>{174}));
  EXPECT_EQ(field->SourceWindowName(), u"SRC");
  EXPECT_TRUE(bShown(window->pFindField(u"LBL_One")));
  EXPECT_EQ(window->pFindField(u"LBL_Other"), nullptr);
}

// Unlike a refusal by event 174, a change that fails on its source leaves the field empty: it
// holds SRC before the first row and nothing after it.
TEST_F(GroupField31, AChangeToAnEmptyOrUnknownSourceFailsWithItsError) {
  GiveSource();
  CWindow* window = Open(Window(u"WIN_Main", {InternalRecord(u"IW", u"SRC")}));
  CGroupField31* field = Internal(window);
  ASSERT_NE(field, nullptr);
  struct Row {
    std::u16string name;
    uint32_t code;
    std::u16string text;  // the message's start
  };
  // For NONE the message wraps the underlying reason after the colon, so only its start is
  // compared. The code here is the field's refusal code, not the context's code that an opening
  // window keeps in loadError.
  for (const Row& row : {Row{u"", kErrEmptySourceName, u"No source window is given to IW."},
                         Row{u"NONE", kErrFieldRefused, u"The field IW (NONE) was refused: "}}) {
    CXError error;
    EXPECT_FALSE(field->bChangeSourceWindow(row.name, error));
    EXPECT_EQ(error.nCode, row.code);
    ASSERT_NE(error.pszMessage, nullptr);
    EXPECT_EQ(std::u16string(error.pszMessage).substr(0, row.text.size()), row.text);
    EXPECT_FALSE(field->bHasContent());
  }
  // While a change is under way another one is refused.
  field->changing = 1;
  // The flag was set by hand to stand for a running change. SRC is a registered source, so the
  // flag alone causes the refusal.
  CXError error;
  EXPECT_FALSE(field->bChangeSourceWindow(u"SRC", error));
  EXPECT_EQ(error.nCode, kErrChangeUnderWay);
  ASSERT_NE(error.pszMessage, nullptr);
  EXPECT_EQ(std::u16string(error.pszMessage), u"The source window of IW is already being changed.");
  field->changing = 0;
}

TEST_F(GroupField31, ThePlanePropertyChangesThePlaneShownInsideNotTheFieldsOwn) {
  GiveSource();
  // A type-31 field showing SRC, and an inline field holding the same two.
  const Bytes inlineField = InlineRecord({StaticRecord(u"LBL_One", 5), StaticRecord(u"LBL_Two", 80, 2)});
  struct Row {
    Bytes field;
    const char16_t* name;
  };
  // Both kinds of field must behave alike, whether the two texts come from a source window or from
  // the field's own record.
  for (const Row& row : {Row{InternalRecord(u"IW", u"SRC"), u"IW"}, Row{inlineField, u"CONTENT"}}) {
    CWindow* window = Open(Window(u"WIN_Main", {row.field}));
    CGroupField31* field = Internal(window, row.name);
    ASSERT_TRUE(field && field->nCount() == 2);
    CField* second = field->pFieldAt(1);
    EXPECT_FALSE(bShown(second)) << "plane 2 is not shown at first";
    CTypedValue two;
    two.SetInt32(2);
    // The third argument chooses the direction: true writes property 36 and false reads it, and
    // both return 1 when handled.
    ASSERT_EQ(field->nGetPropertyThroughTable(36, &two, true, nullptr), 1);
    // Were the field's own plane changed to 2, the field would leave the plane its window shows
    // and take its content with it.
    EXPECT_EQ(field->nPlane, 0) << "the field's own plane";
    EXPECT_EQ(field->nShownPlane, 2);
    EXPECT_TRUE(bShown(second));
    EXPECT_TRUE(bShown(field));
    CTypedValue read;
    ASSERT_EQ(field->nGetPropertyThroughTable(36, &read, false, nullptr), 1);
    int32_t plane = 0;
    read.nGetInt32(&plane);
    EXPECT_EQ(plane, 2);
  }
}

TEST_F(GroupField31, TheShapeAndTheInternalWindowNameTheirKinds) {
  EXPECT_EQ(KindNameOfType(20), u"shape");
  // Types 31 and 32 share one kind name, so the name cannot tell them apart; use the type number
  // for that.
  EXPECT_EQ(KindNameOfType(31), u"internal window");
  EXPECT_EQ(KindNameOfType(32), u"internal window");
}

// Being the same class is not enough: a lone type-31 field does not count, only a lone type-32
// one. On a false result the output pointer is still null.
TEST_F(GroupField31, AWindowIsMadeOfOneGroupChildOnlyWhenItsOnlyFieldIsInline) {
  struct Row {
    const char* what;
    std::vector<Bytes> fields;
    bool single;
  } rows[] = {
      {"one inline field", {InlineRecord({StaticRecord(u"LBL_A", 5)})}, true},
      {"an inline field and another", {InlineRecord({}), StaticRecord(u"LBL_B", 80)}, false},
      {"one static text", {StaticRecord(u"LBL_A", 5)}, false},
      {"one internal window", {InternalRecord(u"IW", u"ELSEWHERE")}, false},
      {"no field", {}, false},
  };
  for (const Row& row : rows) {
    uint32_t code = 0;
    // The window is only loaded, without a context or a system window, so the source ELSEWHERE is
    // not needed.
    CWindow* window = Load(Window(u"WIN_Source", row.fields), &code);
    ASSERT_NE(window, nullptr) << row.what;
    CField* part = nullptr;
    EXPECT_EQ(window->bSingleGroupChild(&part), row.single) << row.what;
    EXPECT_EQ(part, row.single ? window->pFieldAt(0) : nullptr) << row.what;
  }
}

TEST_F(GroupField31, TheExternalInterfaceSetsTheSourceAndTheContentSize) {
  GiveSource(u"SRC", u"LBL_One");
  GiveSource(u"OTHER", u"LBL_Other");
  CWindow* window = Open(Window(u"WIN_Main", {InternalRecord(u"IW", u"SRC")}));
  CGroupField31* field = Internal(window);
  ASSERT_NE(field, nullptr);
  ILanguageObject* object = field->pGetLanguageObject();
  ASSERT_NE(object, nullptr);
  // The language object comes with a reference that the caller must give back. Asking for it has
  // also made the external interface, which stays available afterwards.
  object->nReleaseReference();
  CGroupFieldInterface* face = field->pExternalInterface();
  ASSERT_NE(face, nullptr) << "made with the field's language object";
  EXPECT_EQ(field->pGetExternalInterface(), face) << "made once";
  EXPECT_TRUE(face->bSetSourceWindow(u"OTHER"));
  EXPECT_EQ(face->SourceWindow(), u"OTHER");
  EXPECT_NE(face->pFindChild(u"LBL_Other"), nullptr);
  EXPECT_TRUE(bShown(face->pFindChild(u"LBL_Other")));
  ILanguageObject* child = face->pChildObjectAt(0);
  ASSERT_NE(child, nullptr);
  dynamic_cast<CField*>(child)->nReleaseReference();
  face->SetContentSize(400, 300);
  // -1 leaves a dimension as it was: 400 x 300 followed by -1 x 250 gives 400 x 250.
  face->SetContentSize(-1, 250);
  int32_t width = 0, height = 0;
  face->GetContentSize(&width, &height);
  EXPECT_EQ(width, 400);
  EXPECT_EQ(height, 250);
  // An inline field stores the name and loads nothing.
  face->SetInline(1);
  EXPECT_EQ(field->nGetControlType(), 32u);
  // The count is taken just before the call, so it shows that an inline field makes no request
  // even though SRC is registered.
  const int before = context.requests;
  EXPECT_TRUE(face->bSetSourceWindow(u"SRC"));
  EXPECT_EQ(context.requests, before);
  EXPECT_EQ(field->sourceName, u"SRC");
  face->SetInline(0);
  face->Release();
}

TEST_F(GroupField31, TheContentsAnchoredChildrenFollowTheFieldsDifferenceFromItsSourceWindow) {
  // SRC is designed 300 x 200; its texts are 60 wide at y 5 and 30.
  const auto anchored = [](const std::u16string& name, int32_t y, uint16_t anchors) {
    return FieldRecord(kStaticKind, name, fixture::PlainStaticPart(), 5, y, 60, 20, 0, 0, anchors);
  };
  // The difference is measured from the source window's 300 x 200, not from the inline record's
  // 200 x 100. A field 400 wide therefore widens LBL_Wide by 100, from 60 to 160; measured from
  // 200 it would reach 260.
  Give(u"SRC", Window(u"SRC", {InlineRecord({anchored(u"LBL_Wide", 5, CField::kAnchorGrowWidth),
                                             anchored(u"LBL_Low", 30, CField::kAnchorMoveY)})}));
  struct Row {
    int32_t width, height, scroll;
    int32_t wide, low;  // LBL_Wide's width, LBL_Low's y
  } rows[] = {
      {400, 300, 0, 160, 130},  // larger than the design
      {300, 200, 0, 60, 30},    // the design's size
      {250, 150, 0, 10, -20},   // smaller
      {250, 150, 1, 60, 30},    // smaller, but the content scrolls
  };
  // The difference can be negative and is not clamped: at 250 x 150, LBL_Wide shrinks from 60 to
  // 10 and LBL_Low moves from 30 to -20. With the scroll flag the content keeps its designed size
  // instead.
  for (const Row& row : rows) {
    PartSpec spec;
    spec.source = u"SRC";
    spec.scroll = row.scroll;
    CWindow* window = Open(Window(u"WIN_Main", {FieldRecord(CGroupField31::kControlType, u"IW", Part(spec), 10, 10,
                                                            row.width, row.height)}));
    CGroupField31* field = Internal(window);
    ASSERT_TRUE(field && field->bHasContent());
    // The second pass loads SRC again and must give the same numbers, so the difference is applied
    // once to fresh fields and does not add up. The children are looked up again because the
    // change replaced them.
    for (bool changed : {false, true}) {
      CField *wide = window->pFindField(u"LBL_Wide"), *low = window->pFindField(u"LBL_Low");
      ASSERT_TRUE(wide && low);
      EXPECT_EQ(wide->nWidth, row.wide) << row.width << " x " << row.height << (changed ? " changed" : " opened");
      EXPECT_EQ(low->nY, row.low) << row.width << " x " << row.height << (changed ? " changed" : " opened");
      if (!changed) {
        CXError error;
        ASSERT_TRUE(field->bChangeSourceWindow(u"SRC", error));
      }
    }
  }
}

TEST_F(GroupField31, AContentSizeGivenByTheLanguageScrollsAFieldWithItsScrollFlag) {
  GiveSource();
  for (int32_t scroll : {1, 0}) {
    PartSpec spec;
    spec.source = u"SRC";
    spec.scroll = scroll;
    CWindow* window = Open(Window(u"WIN_Main", {FieldRecord(CGroupField31::kControlType, u"IW", Part(spec), 10, 10, 200, 100)}));
    CGroupField31* field = Internal(window);
    ASSERT_TRUE(field && field->bHasContent());
    CGroupFieldInterface* face = field->pGetExternalInterface();
    ASSERT_NE(face, nullptr);
    int32_t width = 0, height = 0;
    face->GetContentSize(&width, &height);
    EXPECT_EQ(width, field->nWidth) << "the field's own size until one is given";
    // Only the height is given, so the width still follows the field. That is why no horizontal
    // bar appears, while 300 exceeds the field's height of 100 and brings the vertical one.
    face->SetContentSize(-1, 300);
    face->GetContentSize(&width, &height);
    EXPECT_EQ(width, field->nWidth) << "-1 keeps the width";
    EXPECT_EQ(height, 300);
    EXPECT_EQ(field->Scrolling.bVerticalShown, scroll == 1);
    EXPECT_FALSE(field->Scrolling.bHorizontalShown);
    // Without the scroll flag the size is stored and can be read back, but there is no bar to
    // move.
    if (scroll == 0) continue;
    CField* inner = field->pFieldAt(0);
    const int32_t y = inner->nY;
    ui::SendMessage(field->hWnd(), ui::WM_VSCROLL, 7, 0);
    // Rows run from 0 to 299, so the end position plus the client height is 299. A client height
    // of 100 would give 199, and a child at y 5 would end at -194.
    const int32_t bottom = 299 - field->nClientHeight;
    EXPECT_EQ(field->Scrolling.nVerticalPosition, bottom);
    EXPECT_EQ(inner->nY, y - bottom) << "the content moves with the bar";
  }
}

// A child's window need not stand at its nX and nY, as with an edit field inside its frame.
// Scrolling must shift the window by the step; placing it at nX and nY would also change its left
// edge.
TEST_F(GroupField31, ScrollingMovesEachChildsWindowByTheStepFromWhereItStood) {
  // SRC is designed 300 x 200; the field is 100 wider, so LBL_Right moves
  // from x 5 to 105; EDT_Framed's window sits inside its frame.
  InstallEditKind();
  fixture::EditPartSpec edit;
  edit.mask = edit.minimum = edit.maximum = edit.hint = u"";
  Give(u"SRC", Window(u"SRC", {InlineRecord({FieldRecord(kStaticKind, u"LBL_Right", fixture::PlainStaticPart(), 5, 5,
                                                         60, 20, 0, 0, CField::kAnchorMoveX),
                                             FieldRecord(CEdit::kControlType, u"EDT_Framed", fixture::EditPart(edit),
                                                         5, 40, 60, 20, 0, 1)})}));
  PartSpec spec;
  spec.source = u"SRC";
  spec.scroll = 1;
  CWindow* window = Open(Window(u"WIN_Main", {FieldRecord(CGroupField31::kControlType, u"IW", Part(spec), 10, 10, 400, 100)}));
  CGroupField31* field = Internal(window);
  ASSERT_TRUE(field && field->bHasContent());
  field->pGetExternalInterface()->SetContentSize(-1, 300);
  const auto placed = [&](CField* child) {
    ui::Rect rect{};
    ui::WindowRect(child->hWnd(), &rect);
    // Maps the rectangle from screen coordinates into the field's, treating it as two points: top
    // left and bottom right.
    ui::MapPoints(0, field->hWnd(), reinterpret_cast<ui::Point*>(&rect), 2);
    return rect;
  };
  CField* right = window->pFindField(u"LBL_Right");
  ASSERT_TRUE(right && right->hWnd());
  // The scroll flag does not stop growth: with a field 400 wide against a design of 300, the text
  // moves from 5 to 105.
  EXPECT_EQ(placed(right).left, 105);
  for (const char16_t* name : {u"LBL_Right", u"EDT_Framed"}) {
    CField* child = window->pFindField(name);
    ASSERT_TRUE(child && child->hWnd());
    const ui::Rect before = placed(child);
    // Position and nY are read again for each child, because the second pass starts from a field
    // already scrolled by 10.
    const int32_t y = child->nY, position = field->Scrolling.nVerticalPosition;
    ui::SendMessage(field->hWnd(), ui::WM_VSCROLL, 1, 0);
    const int32_t step = field->Scrolling.nVerticalPosition - position;
    ASSERT_EQ(step, 10);
    const ui::Rect after = placed(child);
    EXPECT_EQ(after.left, before.left) << std::string(name, name + 3);
    EXPECT_EQ(after.top, before.top - step) << std::string(name, name + 3);
    EXPECT_EQ(child->nY, y - step);
  }
  // Growing the scrolled field by 50 moves LBL_Right on from where it is.
  const ui::Rect scrolled = placed(right);
  // The resize must build on the current place: LBL_Right goes from 105 to 155 and keeps the 20 it
  // has been scrolled up. Working from the designed position would undo the scrolling.
  field->ResizeTo(field->nWidth + 50, field->nHeight);
  EXPECT_EQ(placed(right).left, scrolled.left + 50);
  EXPECT_EQ(placed(right).top, scrolled.top);
}

// A window of the fields whose popup menus are empty menus of these names.
Bytes WindowWithPopups(const std::u16string& name, const std::vector<Bytes>& fields,
                       const std::vector<std::u16string>& popups, uint64_t identity) {
  fixture::WindowSpec spec = windowfixtures::BasicWindow(7125);
  spec.base.name = name;
  spec.base.width = 300, spec.base.height = 200;
  spec.clientWidth = 300, spec.clientHeight = 200;
  spec.statusBar = 0;
  // The identity counts up from the main menu through the popups: with 0x...100 the main menu gets
  // that value, PM_Src 0x...101 and PM_Both 0x...102. Callers pass start values far enough apart
  // to keep menus of different windows distinct.
  spec.mainMenu = fixture::EmptyMenuRecord(u"MENU_Main", identity++);
  spec.popups.clear();
  for (const std::u16string& popup : popups) spec.popups.push_back(fixture::EmptyMenuRecord(popup, identity++));
  spec.fieldList = windowfixtures::ListOf(fields);
  return fixture::WindowDescription(spec);
}

TEST_F(GroupField31, TheContentsPopupMenusMoveToTheWindowBoundToTheFieldAndGoWithTheContent) {
  InstallStandardKinds();
  Give(u"SRC", WindowWithPopups(u"SRC", {InlineRecord({StaticRecord(u"LBL_One", 5)})}, {u"PM_Src", u"PM_Both"},
                                0x0000000700000100ull));
  Give(u"OTHER", WindowWithPopups(u"OTHER", {InlineRecord({StaticRecord(u"LBL_Other", 5)})}, {}, 0));
  CWindow* window = Open(WindowWithPopups(u"WIN_Main", {InternalRecord(u"IW", u"SRC"), StaticRecord(u"LBL_Host", 220)},
                                          {u"PM_Both"}, 0x0000000700000200ull));
  CGroupField31* field = Internal(window);
  ASSERT_TRUE(field && field->bHasContent());
  // A nonzero loadError does not mean that the field is empty: the name clash is recorded while
  // the content and both menus are still taken over.
  EXPECT_EQ(field->loadError.nCode, 10136u) << "the name both windows use is kept as the load error";
  EXPECT_FALSE(bHasPendingError());
  ASSERT_EQ(window->PopupMenus.size(), 3u);
  auto* own = dynamic_cast<CMenu*>(window->PopupMenus[0]);
  auto* moved = window->pFindPopupMenu(u"PM_Src");
  auto* movedBoth = dynamic_cast<CMenu*>(window->PopupMenus[2]);
  ASSERT_TRUE(own && moved && movedBoth);
  // The window's own menus come first in the list and moved ones are added behind them, so a
  // shared name leads to the window's own menu.
  EXPECT_EQ(window->pFindPopupMenu(u"PM_Both"), own) << "the window's own menu is still found first";
  for (CMenu* menu : {moved, movedBoth}) {
    EXPECT_EQ(menu->pWindow, window);
    EXPECT_EQ(menu->nOwnerMode, 2);
    EXPECT_EQ(menu->pContextField, field);
    EXPECT_GT(menu->wCommand, own->nMaxCommand()) << "numbered above the window's own commands";
  }
  // Moved menus must also differ from each other in their command numbers, or a command could not
  // be traced to one menu.
  EXPECT_NE(moved->wCommand, movedBoth->wCommand);
  // A field of the window shows the moved menu: it stays, bound to that field.
  CField* host = window->pFindField(u"LBL_Host");
  ASSERT_NE(host, nullptr);
  host->pszBaseText9 = u"PM_Src+";
  // The search matches PM_Src in a field's text even with the trailing plus sign. The second
  // argument names a field to leave out, so passing the host itself finds no owner.
  EXPECT_EQ(window->pFindPopupMenuOwner(moved, nullptr), host);
  EXPECT_EQ(window->pFindPopupMenuOwner(moved, host), nullptr);
  EXPECT_EQ(window->pFindPopupMenuOwner(movedBoth, nullptr), nullptr) << "another menu of the same name";
  // OTHER brings no popups, so the list goes from three to two: the moved PM_Both leaves with the
  // old content, while PM_Src stays because LBL_Host still uses it and becomes its context field.
  EXPECT_TRUE(field->bSetSourceWindow(Text(u"OTHER")));
  ASSERT_EQ(window->PopupMenus.size(), 2u);
  EXPECT_EQ(window->PopupMenus[0], own);
  EXPECT_EQ(window->PopupMenus[1], moved);
  EXPECT_EQ(moved->pContextField, host);
  EXPECT_EQ(own->pContextField, nullptr);
}

}  // namespace
}  // namespace internalwindow
