#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "controls/objectmodel/focus/FocusChange.h"
#include "platform/display/Backend.h"
#include "platform/ui/Input.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

namespace ui = platform::ui;
using namespace testkinds;

std::string gTrace, gNotices;

// A field that records its events; its exit event may ask for the focus
// elsewhere, as a field's code does.
class CTracedField final : public CTestField<kPlainKind> {
 public:
  bool bRunEvent(uint32_t event) noexcept override {
    gTrace += std::string(1, char('A' + tag)) + ":" + std::to_string(event) + " ";
    if (event == kEventExit && redirect) RequestFocus(redirect, 1);
    if (event == kEventExit && ownPart) ui::SetFocus(ownPart);
    if (event == kEventEntry && entryMovesTo)
      bChangeFocus(entryMovesTo, kReasonWindow, entryMovesTo->hWnd(), entryLeaves, entryInitiates ? this : nullptr);
    if (event == kEventExit && pWindow && pWindow->pFocusTarget)
      gTrace += "to " + std::string(1, char('A' + static_cast<CTracedField*>(pWindow->pFocusTarget)->tag)) + "/" +
                std::to_string(pWindow->nFocusReason) + " ";
    return true;
  }
  void OnFocusNotification(uint32_t flags, uint32_t, int32_t) noexcept override {
    gNotices += std::string(1, char('A' + tag)) + (flags & kFocusGained ? ":got " : ":lost ");
  }
  bool bClaimsFocusWindow(ui::Hwnd window) noexcept override { return claims && window && window == ownPart; }
  bool bInEvent() noexcept override { return inEvent; }
  int tag = 0;
  bool inEvent = false;
  CField* redirect = nullptr;
  ui::Hwnd ownPart = 0;  // a window its exit event focuses
  // Its entry event moves the focus on from the field named here.
  CField* entryMovesTo = nullptr;
  CField* entryLeaves = nullptr;
  bool entryInitiates = true;
  bool claims = true;    // which it claims as its own
};

class Focus : public KindsTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    KindsTest::SetUp();
    gTrace.clear();
    gNotices.clear();
    window_ = Make<CTestWindow>(kWindowKind);
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 200, 150}));
    for (int i = 0; i < 3; ++i) {
      IFieldWindowPart* part = nullptr;
      ASSERT_EQ(nCreateFieldOfKind<CTracedField>(&part), 0);
      fields_[i] = static_cast<CTracedField*>(pFieldOfInterface(part));
      fields_[i]->tag = i;
      fields_[i]->nDescX = 10 + 50 * i, fields_[i]->nDescY = 10, fields_[i]->nDescWidth = 40, fields_[i]->nDescHeight = 20;
      window_->AddField(fields_[i]);
      ASSERT_TRUE(fields_[i]->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    }
    ui::SetFocus(fields_[0]->hWnd());
  }
  void TearDown() override {
    FocusRequest drop;
    TakePendingFocusRequest(&drop);
    for (CField* field : fields_) field->nReleaseReference();
    window_->nReleaseReference();
    KindsTest::TearDown();
  }
  CTestWindow* window_ = nullptr;
  CTracedField* fields_[3] = {};
};

TEST_F(Focus, AMoveRunsTheExitThenTheEntryEvent) {
  EXPECT_TRUE(fields_[1]->bTakeFocus(CField::kReasonUser, nullptr));
  EXPECT_EQ(ui::GetFocus(), fields_[1]->hWnd());
  EXPECT_EQ(gTrace, "A:16 to B/1 B:15 ") << "the window knows the target and the reason while leaving";
  EXPECT_EQ(window_->pFocusTarget, nullptr) << "forgotten once the move has ended";
  // Moving to the field that has the focus only focuses its window again.
  gTrace.clear();
  EXPECT_TRUE(fields_[1]->bTakeFocus(CField::kReasonUser, nullptr));
  EXPECT_EQ(gTrace, "");
}

TEST_F(Focus, AnExitEventThatAsksForTheFocusElsewhereRefusesTheMove) {
  fields_[0]->redirect = fields_[2];
  EXPECT_FALSE(fields_[1]->bTakeFocus(CField::kReasonUser, nullptr));
  EXPECT_EQ(gTrace, "A:16 to B/1 ");
  EXPECT_EQ(ui::GetFocus(), fields_[0]->hWnd());
  EXPECT_EQ(window_->pFocusTarget, nullptr);
  FocusRequest made;
  TakePendingFocusRequest(&made);
  EXPECT_EQ(made.object, fields_[2]);
}

TEST_F(Focus, TabOrderAndStatesMoveTheFocusOn) {
  window_->SetFocusToField(fields_[0]);
  EXPECT_EQ(ui::GetFocus(), fields_[1]->hWnd());
  // Greying the field with the focus moves it to the next tab stop.
  gTrace.clear();
  fields_[1]->SetState(CField::kGreyed);
  EXPECT_EQ(ui::GetFocus(), fields_[2]->hWnd());
  EXPECT_EQ(gTrace, "C:15 ") << "a move on runs no leave handler";
  // A greyed field refuses to be entered without an error.
  EXPECT_FALSE(fields_[1]->bOnEnter(CField::kReasonUser));
  // The last tab stop moves on to the first.
  window_->SetFocusToField(fields_[2]);
  EXPECT_EQ(ui::GetFocus(), fields_[0]->hWnd());
}

// The tab order passes over the fields that take no input now: read-only
// ones, those of another plane and those of a read-only group.
TEST_F(Focus, TheTabOrderPassesOverFieldsThatTakeNoInput) {
  class CGroup final : public CTestField<31> {};
  IFieldWindowPart* part = nullptr;
  ASSERT_EQ(nCreateFieldOfKind<CGroup>(&part), 0);
  CField* group = pFieldOfInterface(part);
  window_->nShownPlane = 1;
  struct Row {
    const char* what;
    int32_t state, plane, groupState;
  } rows[] = {{"read-only", CField::kReadOnly, 0, -1},
              {"in another plane", CField::kActive, 2, -1},
              {"in a read-only group", CField::kActive, 0, CField::kReadOnly}};
  for (const Row& row : rows) {
    fields_[1]->nState = row.state;
    fields_[1]->nPlane = row.plane;
    fields_[1]->pContainerField = row.groupState < 0 ? nullptr : group;
    group->nState = row.groupState;
    EXPECT_FALSE(fields_[1]->bCanTakeFocus()) << row.what;
    window_->SetFocusToField(fields_[0]);
    EXPECT_EQ(ui::GetFocus(), fields_[2]->hWnd()) << row.what;
    ui::SetFocus(fields_[0]->hWnd());
  }
  fields_[1]->nState = CField::kActive;
  fields_[1]->nPlane = 0;
  fields_[1]->pContainerField = nullptr;
  EXPECT_TRUE(fields_[1]->bCanTakeFocus());
  group->nReleaseReference();
}

// A field that stops taking input gives up the mouse capture, read-only
// states included; one made active again keeps it.
TEST_F(Focus, AFieldThatNoLongerTakesInputGivesUpTheCapture) {
  constexpr int32_t kTreatedAsReadOnly = 5;
  struct Row {
    int32_t from, to;
    bool kept;
  } rows[] = {{CField::kActive, CField::kReadOnly, false},
              {CField::kActive, CField::kReadOnlyGreyed, false},
              {CField::kActive, CField::kGreyed, false},
              {CField::kActive, kTreatedAsReadOnly, false},
              {CField::kReadOnly, CField::kActive, true}};
  for (const Row& row : rows) {
    CField* field = fields_[2];
    field->SetState(row.from);
    ui::SetCapture(field->hWnd());
    field->SetState(row.to);
    EXPECT_EQ(ui::GetCapture() == field->hWnd(), row.kept) << row.from << " -> " << row.to;
    ui::ReleaseCapture();
    field->SetState(CField::kActive);
  }
}

TEST_F(Focus, PlanesDecideWhereAFieldExists) {
  CField* field = fields_[0];
  struct Row {
    int32_t plane;
    std::vector<int32_t> extra;
    int32_t asked;
    bool exists;
  } rows[] = {{0, {}, 7, true}, {2, {3, 5}, 2, true}, {2, {3, 5}, 5, true}, {2, {3, 5}, 4, false}, {2, {}, 1, false}};
  for (const Row& row : rows) {
    field->nPlane = row.plane;
    field->pExtraPlanes = row.extra;
    EXPECT_EQ(field->bExistsInPlane(row.asked, 0), row.exists) << row.plane << " asked " << row.asked;
  }
  // Inside a group of type 31 the group's plane counts, not the window's.
  class CGroup final : public CTestField<31> {} ;
  IFieldWindowPart* part = nullptr;
  ASSERT_EQ(nCreateFieldOfKind<CGroup>(&part), 0);
  CField* group = pFieldOfInterface(part);
  field->pContainerField = group;
  field->nPlane = 3, field->pExtraPlanes.clear();
  window_->nShownPlane = 1;
  group->nShownPlane = 3;
  EXPECT_TRUE(field->bIsVisibleInPlane());
  group->nShownPlane = 1;
  EXPECT_FALSE(field->bIsVisibleInPlane());
  field->pContainerField = nullptr;
  group->nReleaseReference();
}

TEST_F(Focus, ShortcutsAndTabStops) {
  CField* field = fields_[0];
  field->nShortcut = 0x5000FFFF;
  EXPECT_TRUE(field->bHasNoShortcut());
  field->nShortcut = 103;
  EXPECT_FALSE(field->bHasNoShortcut());
  EXPECT_TRUE(field->bShortcutMatches(55, 0));
  class CStatic final : public CTestField<3> {};
  IFieldWindowPart* part = nullptr;
  ASSERT_EQ(nCreateFieldOfKind<CStatic>(&part), 0);
  CField* text = pFieldOfInterface(part);
  text->SetTabStop(true);
  EXPECT_FALSE(text->bTabStop) << "static text is never a tab stop";
  text->nReleaseReference();
}

// A move the leaving field caused itself (the window's reason) runs that
// field's leave only while one of its events runs.
TEST_F(Focus, AMoveCausedByTheLeavingFieldRunsItsLeaveOnlyDuringItsEvent) {
  for (bool inEvent : {false, true}) {
    SCOPED_TRACE(inEvent);
    ui::SetFocus(fields_[0]->hWnd());
    gTrace.clear();
    fields_[0]->inEvent = inEvent;
    EXPECT_TRUE(bChangeFocus(fields_[1], CField::kReasonWindow, fields_[1]->hWnd(), fields_[0], fields_[0]));
    EXPECT_EQ(gTrace, inEvent ? "A:16 to B/4 B:15 " : "B:15 ");
    EXPECT_EQ(ui::GetFocus(), fields_[1]->hWnd());
  }
}

// The entered field's code moves the focus on while it is being entered:
// the field the move in progress left is not left a second time; a move
// that the entered field did not start leaves it again.
TEST_F(Focus, AMoveMadeWhileAFieldIsEnteredDoesNotLeaveTheLeftFieldAgain) {
  fields_[1]->entryMovesTo = fields_[2];
  fields_[1]->entryLeaves = fields_[0];
  struct Row {
    bool initiates;
    const char* trace;
  } rows[] = {{true, "A:16 to B/1 B:15 C:15 "},
              {false, "A:16 to B/1 B:15 A:16 to C/4 C:15 "}};
  for (const Row& row : rows) {
    ui::SetFocus(fields_[0]->hWnd());
    gTrace.clear();
    fields_[1]->entryInitiates = row.initiates;
    EXPECT_TRUE(fields_[1]->bTakeFocus(CField::kReasonUser, nullptr)) << row.initiates;
    EXPECT_EQ(gTrace, row.trace) << "moved by the entered field: " << row.initiates;
    EXPECT_EQ(ui::GetFocus(), fields_[2]->hWnd());
  }
  fields_[1]->entryMovesTo = fields_[1]->entryLeaves = nullptr;
}

// The focus going meanwhile to a window the leaving field claims as its
// own does not overtake the move; any other window does.
TEST_F(Focus, AFocusWindowClaimedByTheLeavingFieldDoesNotStopTheMove) {
  const ui::Hwnd part = ui::CreateWindow(0, u"STATIC", u"", ui::WS_CHILD | ui::WS_VISIBLE, 0, 0, 5, 5,
                                         fields_[0]->hWnd(), 0, nullptr, nullptr);
  fields_[0]->ownPart = part;
  EXPECT_TRUE(fields_[1]->bTakeFocus(CField::kReasonUser, nullptr));
  EXPECT_EQ(ui::GetFocus(), fields_[1]->hWnd());
  EXPECT_EQ(gTrace, "A:16 to B/1 B:15 ");
  ui::SetFocus(fields_[0]->hWnd());
  gTrace.clear();
  fields_[0]->claims = false;
  EXPECT_FALSE(fields_[1]->bTakeFocus(CField::kReasonUser, nullptr));
  EXPECT_EQ(ui::GetFocus(), part);
  EXPECT_EQ(gTrace, "A:16 to B/1 ") << "overtaken: no entry";
  EXPECT_EQ(window_->pFocusTarget, nullptr);
  fields_[0]->ownPart = 0;
  ui::DestroyWindow(part);
}

// A group (kind 31) that records being entered and left, and may refuse.
// A field takes input when its state, its window's state, the plane shown
// and its container field all allow it; a read-only table lets its cell
// fields take input.
TEST_F(Focus, AFieldIsEnabledWhenItsStateItsContainerAndItsWindowAllowIt) {
  class CGroup final : public CTestField<31> {};
  class CTable final : public CTestField<9> {};
  IFieldWindowPart* part = nullptr;
  ASSERT_EQ(nCreateFieldOfKind<CGroup>(&part), 0);
  CField* group = pFieldOfInterface(part);
  ASSERT_EQ(nCreateFieldOfKind<CTable>(&part), 0);
  CField* table = pFieldOfInterface(part);
  CField* field = fields_[0];
  struct Row {
    const char* what;
    int32_t state;
    CField* container;
    int32_t containerState;
    int32_t windowState;
    int32_t plane;
    bool enabled;
  } rows[] = {
      {"active", 0, nullptr, 0, 0, 0, true},
      {"read-only", 1, nullptr, 0, 0, 0, false},
      {"greyed", 4, nullptr, 0, 0, 0, false},
      {"marked read-only", 5, nullptr, 0, 0, 0, false},
      {"window read-only", 0, nullptr, 0, 1, 0, false},
      {"in the plane shown", 0, nullptr, 0, 0, 1, true},
      {"in another plane", 0, nullptr, 0, 0, 2, false},
      {"in an active group", 0, group, 0, 0, 0, true},
      {"in a read-only group", 0, group, 1, 0, 0, false},
      {"in a greyed group", 0, group, 4, 0, 0, false},
      {"in a read-only table", 0, table, 1, 0, 0, true},
      {"in a greyed table", 0, table, 4, 0, 0, false},
  };
  window_->nShownPlane = 1;
  for (const Row& row : rows) {
    field->nState = row.state;
    field->pContainerField = row.container;
    if (row.container) row.container->nState = row.containerState;
    window_->nState = row.windowState;
    field->nPlane = row.plane;
    EXPECT_EQ(field->bIsEnabled(), row.enabled) << row.what;
  }
  field->pContainerField = nullptr;
  field->nState = window_->nState = field->nPlane = 0;
  // The window itself answers for its system window.
  EXPECT_TRUE(window_->bIsEnabled());
  ui::EnableWindow(window_->hWnd(), false);
  EXPECT_FALSE(window_->bIsEnabled());
  ui::EnableWindow(window_->hWnd(), true);
  group->nReleaseReference();
  table->nReleaseReference();
}

// A shown field is read-only by its own state or its container's; a table
// in state 1 leaves its fields alone, and a table's fields of type 110
// keep their own answer.
TEST_F(Focus, AFieldIsReadOnlyByItsStateOrItsContainers) {
  class CGroup final : public CTestField<31> {};
  class CTable final : public CTestField<9> {};
  class CTextField final : public CTestField<110> {};
  IFieldWindowPart* part = nullptr;
  ASSERT_EQ(nCreateFieldOfKind<CGroup>(&part), 0);
  CField* group = pFieldOfInterface(part);
  ASSERT_EQ(nCreateFieldOfKind<CTable>(&part), 0);
  CField* table = pFieldOfInterface(part);
  ASSERT_EQ(nCreateFieldOfKind<CTextField>(&part), 0);
  CField* text = pFieldOfInterface(part);
  struct Row {
    const char* what;
    CField* field;
    int32_t state;
    CField* container;
    int32_t containerState;
    int32_t plane;
    bool readOnly;
  } rows[] = {
      {"active", fields_[0], 0, nullptr, 0, 0, false},
      {"read-only", fields_[0], 1, nullptr, 0, 0, true},
      {"read-only and greyed", fields_[0], 3, nullptr, 0, 0, true},
      {"greyed", fields_[0], 4, nullptr, 0, 0, false},
      {"marked read-only", fields_[0], 5, nullptr, 0, 0, true},
      {"read-only in the plane shown", fields_[0], 1, nullptr, 0, 1, true},
      {"read-only in another plane", fields_[0], 1, nullptr, 0, 2, false},
      {"in an active group", fields_[0], 0, group, 0, 0, false},
      {"in a read-only group", fields_[0], 0, group, 1, 0, true},
      {"in a read-only table", fields_[0], 0, table, 1, 0, false},
      {"in a read-only greyed table", fields_[0], 0, table, 3, 0, true},
      {"of type 110 in a read-only greyed table", text, 0, table, 3, 0, false},
      {"of type 110 in a read-only group", text, 0, group, 1, 0, true},
  };
  window_->nShownPlane = 1;
  for (const Row& row : rows) {
    row.field->nState = row.state;
    row.field->pContainerField = row.container;
    if (row.container) row.container->nState = row.containerState;
    row.field->nPlane = row.plane;
    EXPECT_EQ(row.field->bIsReadOnly(), row.readOnly) << row.what;
    row.field->pContainerField = nullptr;
  }
  fields_[0]->nState = fields_[0]->nPlane = 0;
  group->nReleaseReference();
  table->nReleaseReference();
  text->nReleaseReference();
}

// A field is shown when it lies in the plane its holder shows: a table's
// column in the table's, a field of a group in the group's.
TEST_F(Focus, AFieldIsShownInThePlaneItsHolderShows) {
  class CTable final : public CTestField<9> {};
  IFieldWindowPart* part = nullptr;
  ASSERT_EQ(nCreateFieldOfKind<CTable>(&part), 0);
  CField* table = pFieldOfInterface(part);
  CField* field = fields_[0];
  window_->nShownPlane = 1;
  struct Row {
    const char* what;
    int32_t plane;
    bool shown;
  } rows[] = {{"every plane", 0, true}, {"the plane shown", 1, true}, {"another plane", 2, false}};
  for (const Row& row : rows) {
    field->nPlane = row.plane;
    EXPECT_EQ(field->bIsShown(), row.shown) << row.what;
  }
  field->bVisible = 0;
  field->nPlane = 1;
  EXPECT_TRUE(field->bIsShown()) << "its own visibility aside";
  EXPECT_FALSE(field->bIsVisibleInPlane());
  field->bVisible = 1;
  // A column lies where its table lies.
  field->pContainerField = table;
  table->pWindow = window_;
  table->nPlane = 2;
  EXPECT_FALSE(field->bIsShown());
  EXPECT_FALSE(field->bExistsInPlane(1, 0));
  table->nPlane = 0;
  field->nPlane = 2;
  EXPECT_TRUE(field->bIsShown());
  EXPECT_TRUE(field->bExistsInPlane(1, 0));
  field->pContainerField = nullptr;
  field->nPlane = 0;
  table->nReleaseReference();
}

class CTracedGroup final : public CTestField<31> {
 public:
  bool bOnEnter(int32_t reason) noexcept override {
    gTrace += "G:enter ";
    return refuses ? false : CField::bOnEnter(reason);
  }
  bool bOnLeave() noexcept override {
    gTrace += "G:leave ";
    return !refuses;
  }
  bool refuses = false;
};

// The group a field lies in is entered with it when the focus comes from
// outside the group, and left with it when the focus went outside.
TEST_F(Focus, TheGroupOfAFieldIsEnteredAndLeftWhenTheFocusCrossesItsEdge) {
  IFieldWindowPart* part = nullptr;
  ASSERT_EQ(nCreateFieldOfKind<CTracedGroup>(&part), 0);
  auto* group = static_cast<CTracedGroup*>(pFieldOfInterface(part));
  group->nDescX = 0, group->nDescY = 100, group->nDescWidth = 20, group->nDescHeight = 20;
  ASSERT_TRUE(group->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  fields_[1]->pContainerField = fields_[2]->pContainerField = group;

  EXPECT_TRUE(fields_[1]->bTakeFocus(CField::kReasonUser, nullptr));
  EXPECT_EQ(gTrace, "A:16 to B/1 G:enter B:15 ");
  gTrace.clear();
  EXPECT_TRUE(fields_[2]->bTakeFocus(CField::kReasonUser, nullptr));
  EXPECT_EQ(gTrace, "B:16 to C/1 C:15 ") << "a move inside the group";
  // The system moved the focus out of the group already.
  gTrace.clear();
  ui::SetFocus(fields_[0]->hWnd());
  EXPECT_TRUE(bChangeFocus(fields_[0], CField::kReasonWindow, fields_[0]->hWnd(), fields_[2], nullptr));
  EXPECT_EQ(gTrace, "C:16 to A/4 G:leave A:15 ");

  // A group that refuses to be entered keeps the focus out.
  gTrace.clear();
  group->refuses = true;
  EXPECT_FALSE(fields_[1]->bTakeFocus(CField::kReasonUser, nullptr));
  EXPECT_EQ(ui::GetFocus(), fields_[0]->hWnd());
  EXPECT_EQ(gTrace, "A:16 to B/1 G:enter ");
  fields_[1]->pContainerField = fields_[2]->pContainerField = nullptr;
  group->nReleaseReference();
}

// From the field's container, or from that container's container, the
// focus only moves; from a repeater (kind 30) the move runs in full.
TEST_F(Focus, FromItsContainerTheFocusOnlyMovesUnlessTheContainerIsARepeater) {
  auto made = [this](auto* kind, int32_t y) {
    IFieldWindowPart* part = nullptr;
    EXPECT_EQ(nCreateFieldOfKind<std::remove_pointer_t<decltype(kind)>>(&part), 0);
    CField* field = pFieldOfInterface(part);
    field->nDescX = 0, field->nDescY = y, field->nDescWidth = 20, field->nDescHeight = 20;
    window_->AddField(field);
    EXPECT_TRUE(field->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    return field;
  };
  CField* outer = made(static_cast<CTestField<31>*>(nullptr), 100);
  CField* group = made(static_cast<CTestField<31>*>(nullptr), 120);
  CField* repeater = made(static_cast<CTestField<30>*>(nullptr), 140);
  group->pContainerField = outer;
  struct Case {
    const char* what;
    CField* container;
    CField* focused;
    std::string trace;
  } cases[] = {
      {"its container", group, group, ""},
      {"its container's container", group, outer, ""},
      {"a repeater", repeater, repeater, "B:15 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fields_[1]->pContainerField = c.container;
    ui::SetFocus(c.focused->hWnd());
    gTrace.clear();
    EXPECT_TRUE(fields_[1]->bTakeFocus(CField::kReasonUser, nullptr));
    EXPECT_EQ(ui::GetFocus(), fields_[1]->hWnd());
    EXPECT_EQ(gTrace, c.trace);
  }
  fields_[1]->pContainerField = nullptr;
  for (CField* field : {group, outer, repeater}) field->nReleaseReference();
}

// A move that went through tells the field left that it lost the focus and
// the field entered that it got it; a selection move tells only the former.
TEST_F(Focus, AFocusMoveNotifiesTheFieldLeftAndTheFieldEntered) {
  struct Case {
    int32_t reason;
    const char* notices;
  } cases[] = {{CField::kReasonUser, "A:lost B:got "}, {CField::kReasonSelect, "A:lost "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    ui::SetFocus(fields_[0]->hWnd());
    gNotices.clear();
    CField* previous = nullptr;
    EXPECT_TRUE(fields_[1]->bTakeFocus(c.reason, &previous));
    EXPECT_EQ(previous, fields_[0]);
    EXPECT_EQ(gNotices, c.notices);
  }
  // A refused move tells nobody.
  ui::SetFocus(fields_[0]->hWnd());
  fields_[0]->redirect = fields_[2];
  gNotices.clear();
  EXPECT_FALSE(fields_[1]->bTakeFocus(CField::kReasonUser, nullptr));
  EXPECT_EQ(gNotices, "");
}

}  // namespace
