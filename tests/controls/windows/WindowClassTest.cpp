#include <gtest/gtest.h>

#include "common/heapstrings/HeapString.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/contextmenu/AutoFeatures.h"
#include "controls/objectmodel/application/WindowPart.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fields/WindowFieldList.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/objectmodel/tooltip/ToolTipPopup.h"
#include "controls/standard/windowhandler/WindowEventHandler.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

namespace ui = platform::ui;
using testkinds::CPlainField;

// The library as it starts, with only the plain stand-in field installed:
// kind 1 is the library's own window object.
class WindowClass : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(nStartControlsLibrary(reinterpret_cast<void*>(0x7701)), 1);
    testkinds::TakePendingCode();
    SetKindCreator(testkinds::kPlainKind, nCreateFieldOfKind<CPlainField>);
  }
  void TearDown() override {
    ui::RunUntilIdle();
    SetKindCreator(testkinds::kPlainKind, nullptr);
    testkinds::TakePendingCode();
    nEndControlsLibrary();
  }
  CWindow* MakeWindow() {
    IFieldWindowPart* made = nullptr;
    EXPECT_EQ(nCreateObjectOfType(CWindow::kControlType, &made), 0);
    return dynamic_cast<CWindow*>(pFieldOfInterface(made));
  }
  CPlainField* MakeField() {
    IFieldWindowPart* made = nullptr;
    EXPECT_EQ(nCreateObjectOfType(testkinds::kPlainKind, &made), 0);
    return static_cast<CPlainField*>(pFieldOfInterface(made));
  }
};

TEST_F(WindowClass, TheFactoryMakesTheWindowObjectWithItsInitialMembers) {
  CWindow* window = MakeWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->nGetControlType(), 1u);
  EXPECT_EQ(window->nMaxWidth, 20000);
  EXPECT_EQ(window->nMaxHeight, 20000);
  EXPECT_EQ(window->nOpenPosition, CWindow::kOwnerCentre);
  EXPECT_EQ(window->bTitleBar + window->bSystemMenu + window->bMinimizeBox + window->bMaximizeBox +
                window->bResizable + uint32_t(window->nDescValueC) + window->bShowCountdown,
            7u);
  EXPECT_EQ(window->nCountdownStart, -1);
  EXPECT_EQ(window->nCreationColour, 0xFBADC0DEu);
  EXPECT_EQ(window->nCreationColour2, 0xFBADC0DEu);
  EXPECT_GT(window->nDpiX, 0);
  EXPECT_GT(window->nDpiY, 0);
  EXPECT_TRUE(window->vReturnValue.bIsEmpty());
  window->nReleaseReference();
}

TEST_F(WindowClass, DestroyingAWindowReleasesItsFieldsAndItsSystemWindow) {
  CWindow* window = MakeWindow();
  ASSERT_TRUE(testkinds::bOpenTopLevel(window, {0, 0, 120, 80}));
  const ui::Hwnd handle = window->hWnd();
  CPlainField* field = MakeField();
  window->AddField(field);
  field->nAddReference();  // kept to look at after the window is gone
  field->nReleaseReference();
  ASSERT_EQ(window->Fields.size(), 1u);
  EXPECT_EQ(field->pWindow, window);
  window->pCurrentField = field;
  // Activated when it was made, the window holds the application's
  // reference as its current window too.
  ASSERT_EQ(pTheApplication()->pCurrentWindow(), window);
  pTheApplication()->SetCurrentWindow(nullptr);
  window->nReleaseReference();
  EXPECT_FALSE(ui::IsWindow(handle));
  EXPECT_EQ(field->pWindow, nullptr);
  field->nReleaseReference();
}

// The application's reference on its current window may be the last one:
// the window's destruction runs to its end before the object goes.
TEST_F(WindowClass, ACurrentWindowHeldByTheApplicationAloneIsDestroyedWhole) {
  CWindow* window = MakeWindow();
  ASSERT_TRUE(testkinds::bOpenTopLevel(window, {0, 0, 120, 80}));
  ASSERT_EQ(pTheApplication()->pCurrentWindow(), window);
  const ui::Hwnd handle = window->hWnd();
  window->nReleaseReference();
  ASSERT_TRUE(ui::IsWindow(handle)) << "the application keeps it";
  ui::DestroyWindow(handle);
  EXPECT_FALSE(ui::IsWindow(handle));
  EXPECT_EQ(pTheApplication()->pCurrentWindow(), nullptr);
}

TEST_F(WindowClass, AWindowThatNeverHadASystemWindowIsReleasedCleanly) {
  CWindow* window = MakeWindow();
  CPlainField* field = MakeField();
  window->AddField(field);
  field->nReleaseReference();
  EXPECT_TRUE(window->bRemoveField(field));
  EXPECT_TRUE(window->Fields.empty());
  window->nReleaseReference();
}

TEST_F(WindowClass, TheExternalNameIsTheAliasUnlessEmptyOrMarked) {
  struct Case {
    const char16_t* alias;
    const char16_t* expected;
  } cases[] = {{u"", u"FEN_Main"}, {u"ALIAS_Other", u"FEN_Main"}, {u"Outside", u"Outside"},
               {u"ALIAS", u"ALIAS"}};
  CWindow* window = MakeWindow();
  window->SetName(u"FEN_Main");
  for (const Case& c : cases) {
    window->pszAliasName = c.alias;
    EXPECT_EQ(std::u16string(window->pszExternalName()), std::u16string(c.expected));
  }
  window->nReleaseReference();
}

TEST_F(WindowClass, WaitCountsKeepTheLoopOwnersLoopAlive) {
  CWindow* owner = MakeWindow();
  CWindow* child = MakeWindow();
  ASSERT_TRUE(testkinds::bOpenTopLevel(child, {0, 0, 50, 50}));
  owner->pLoopOwner = owner;
  owner->EnterWait();  // its own: no reference
  EXPECT_EQ(owner->nWaitCount, 1);
  EXPECT_EQ(owner->nReferenceCount(), 1u);
  child->pLoopOwner = owner;
  child->EnterWait();
  EXPECT_EQ(owner->nWaitCount, 2);
  EXPECT_EQ(owner->nReferenceCount(), 2u);
  child->LeaveWait();
  EXPECT_EQ(owner->nWaitCount, 1);
  EXPECT_EQ(owner->nReferenceCount(), 1u);
  ui::Message message{};
  EXPECT_TRUE(ui::PeekMessage(&message, child->hWnd(), CWindow::kMsgLoopOwnerClosed,
                              CWindow::kMsgLoopOwnerClosed, ui::PM_REMOVE));
  // A window kept out of the application's list does nothing and posts nothing.
  child->bNotRegistered = 1;
  child->LeaveWait();
  EXPECT_EQ(owner->nWaitCount, 1);
  EXPECT_FALSE(ui::PeekMessage(&message, child->hWnd(), CWindow::kMsgLoopOwnerClosed,
                               CWindow::kMsgLoopOwnerClosed, ui::PM_REMOVE));
  owner->LeaveWait();
  EXPECT_EQ(owner->nWaitCount, 0);
  child->nReleaseReference();
  owner->nReleaseReference();
}

// A command's bits in one window's style words leave another window alone;
// the application's switched-off bits count for every window not bare.
TEST_F(WindowClass, ACommandIsAllowedWhileNeitherTheWindowNorTheApplicationSetItsBits) {
  constexpr uint32_t kCode = 31941;
  const int32_t bit = nAutoFeatureBit(kCode);
  ASSERT_NE(bit, kNoFeatureBit);
  CWindow* window = MakeWindow();
  CWindow* other = MakeWindow();
  EXPECT_TRUE(window->bCommandAllowed(kCode));
  CPlainField* field = MakeField();
  window->AddField(field);
  field->nReleaseReference();
  window->SetCommandAllowed(kCode, false);
  EXPECT_FALSE(window->bCommandAllowed(kCode));
  EXPECT_FALSE(bIsAutoFeatureEnabled(field, kCode)) << "the window's fields lose the feature";
  EXPECT_TRUE(other->bCommandAllowed(kCode));
  window->SetCommandAllowed(kCode, true);
  EXPECT_TRUE(window->bCommandAllowed(kCode));
  EXPECT_TRUE(bIsAutoFeatureEnabled(field, kCode));
  EXPECT_TRUE(window->bCommandAllowed(29899)) << "a code without bits is always allowed";
  ASSERT_NE(pTheApplication(), nullptr);
  pTheApplication()->DisabledFeatures().SwitchOff(uint32_t(bit), true);
  EXPECT_FALSE(other->bCommandAllowed(kCode));
  other->bBareWindow = 1;
  EXPECT_TRUE(other->bCommandAllowed(kCode)) << "a bare window ignores the application's words";
  pTheApplication()->DisabledFeatures().SwitchOff(uint32_t(bit), false);
  other->nReleaseReference();
  window->nReleaseReference();
}

// Kind 0 is accepted even by a window whose initialisation is over again.
TEST_F(WindowClass, AWindowAcceptsRequestsOfKindZeroAlwaysAndOthersOnceItsInitialisationStarted) {
  CWindow* window = MakeWindow();
  EXPECT_TRUE(window->bAcceptsRequest(0));
  EXPECT_FALSE(window->bAcceptsRequest(3));
  window->bInitStarted = 1;
  EXPECT_TRUE(window->bAcceptsRequest(3));
  window->bClosing = 1;
  window->bInitStarted = 0;
  EXPECT_TRUE(window->bAcceptsRequest(0));
  window->nReleaseReference();
}

TEST_F(WindowClass, TheOwnerIsTheForcedOwnerElseTheParentsWindow) {
  CWindow* parent = MakeWindow();
  CWindow* window = MakeWindow();
  ASSERT_TRUE(testkinds::bOpenTopLevel(parent, {0, 0, 50, 50}));
  EXPECT_EQ(window->hGetOwnerWindow(), ui::Hwnd(0));
  window->pParentWindow = parent;
  EXPECT_EQ(window->hGetOwnerWindow(), parent->hWnd());
  SetForcedOwnerWindow(ui::Hwnd(0x4242));
  EXPECT_EQ(window->hGetOwnerWindow(), ui::Hwnd(0x4242));
  SetForcedOwnerWindow(0);
  window->nReleaseReference();
  parent->nReleaseReference();
}

TEST_F(WindowClass, TheActiveFieldIsTheOneTheActiveElementReports) {
  struct Pane final : IActiveElement {
    CField* field = nullptr;
    CField* pActivePartField() noexcept override { return field; }
  } pane;
  CWindow* window = MakeWindow();
  EXPECT_EQ(window->pGetActiveField(), nullptr);
  CPlainField* field = MakeField();
  pane.field = field;
  window->pActiveElement = &pane;
  EXPECT_EQ(window->pGetActiveField(), field);
  field->nReleaseReference();
  window->nReleaseReference();
}

TEST_F(WindowClass, TheCurrentFieldIsAnsweredOnlyWhileItIsOneOfTheWindowsFields) {
  CWindow* window = MakeWindow();
  CWindow* other = MakeWindow();
  CPlainField* field = MakeField();
  CPlainField* stranger = MakeField();
  window->AddField(field);
  other->AddField(stranger);
  EXPECT_EQ(window->pGetCurrentField(), nullptr) << "none yet";
  window->pCurrentField = field;
  EXPECT_EQ(window->pGetCurrentField(), field);
  window->pCurrentField = stranger;
  EXPECT_EQ(window->pGetCurrentField(), nullptr) << "a field of another window";
  window->pCurrentField = field;
  field->nAddReference();
  window->bRemoveField(field, 0);
  EXPECT_EQ(window->pGetCurrentField(), nullptr) << "a field that left";
  field->nReleaseReference();
  for (CField* f : {static_cast<CField*>(field), static_cast<CField*>(stranger)}) f->nReleaseReference();
  other->nReleaseReference();
  window->nReleaseReference();
}

TEST_F(WindowClass, TheWindowsKindIsNamedByItsOwnMessage) {
  CWindow* window = MakeWindow();
  EXPECT_EQ(window->nKindMessage(), 737u);
  EXPECT_EQ(window->nTypeNameMessage(), 737u);
  char16_t* text = nullptr;
  window->GetTypeName(&text);
  EXPECT_EQ(std::u16string(text ? text : u""), u"window");
  HStrFree(&text);
  window->nReleaseReference();
}

TEST_F(WindowClass, TheTooltipPopupIsMadeAgainWhenItsSystemWindowHasGone) {
  CWindow* window = MakeWindow();
  ASSERT_TRUE(testkinds::bOpenTopLevel(window, {0, 0, 120, 80}));
  CPlainField* field = MakeField();
  window->AddField(field);
  field->nDescX = 10, field->nDescY = 10, field->nDescWidth = 40, field->nDescHeight = 20;
  ASSERT_TRUE(field->bCreateFieldWindow(window->hWnd(), true, nullptr, nullptr));
  field->SetToolTipDesc(u"Quantity");
  CToolTipPopup* first = window->pToolTipPopup;
  ASSERT_NE(first, nullptr) << "a field's tooltip makes its window's popup";
  EXPECT_EQ(window->pGetToolTip(), first) << "kept while it lives";
  ui::DestroyWindow(first->hWnd());
  CToolTipPopup* second = window->pGetToolTip();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(ui::IsWindow(second->hWnd())) << "a new popup with its own system window";
  EXPECT_EQ(window->pToolTipPopup, second);
  field->nReleaseReference();
  window->nReleaseReference();
}

// The operations without work of their own answer their first argument,
// on a window as on any field.
TEST_F(WindowClass, TheSharedDefaultOperationsAnswerTheirFirstArgument) {
  CWindow* window = MakeWindow();
  CPlainField* field = MakeField();
  for (ILanguageObject* object : {static_cast<ILanguageObject*>(window), static_cast<ILanguageObject*>(field)}) {
    EXPECT_EQ(object->Reserved1(41, 7), 41u);
    EXPECT_EQ(object->Reserved13(0, 7), 0u);
    EXPECT_EQ(object->Reserved42(uintptr_t(-1), 7), uintptr_t(-1));
    EXPECT_EQ(object->Reserved506(9, 0), 9u);
  }
  field->nReleaseReference();
  window->nReleaseReference();
}

TEST_F(WindowClass, OnlyKindOneMakesACompanionTheEventHandler) {
  CWindow* window = MakeWindow();
  CWindowEventHandler* handler = window->pCreateCompanion(CWindow::kEventHandlerKind);
  EXPECT_NE(handler, nullptr);
  EXPECT_NE(handler, window->pEventHandler()) << "each call makes a new one; the window keeps its own";
  delete handler;
  for (int32_t kind : {0, 2, -1}) EXPECT_EQ(window->pCreateCompanion(kind), nullptr) << kind;
  window->nReleaseReference();
}

// A window answers its field list and its window part; a plain field and
// a null object answer none.
TEST_F(WindowClass, TheFieldListAndTheSecondaryInterfaceOfAWindowOnly) {
  CWindow* window = MakeWindow();
  CPlainField* field = MakeField();
  EXPECT_EQ(pFieldList(window), static_cast<CWindowFieldList*>(window));
  EXPECT_EQ(pSecondaryInterface(window), static_cast<IWindowPart*>(window));
  EXPECT_EQ(pFieldList(field), nullptr);
  EXPECT_EQ(pSecondaryInterface(field), nullptr);
  EXPECT_EQ(pFieldList(nullptr), nullptr);
  EXPECT_EQ(pSecondaryInterface(nullptr), nullptr);
  field->nReleaseReference();
  window->nReleaseReference();
}

// The walk over the fields a name selects: all for an empty name, the
// field of the name (case and accents ignored), none for a name no field
// has; a step that answers false ends it.
TEST_F(WindowClass, TheFieldsOfANameRunTheStepUntilOneRefuses) {
  CWindow* window = MakeWindow();
  for (const char16_t* name : {u"EDT_Town", u"EDT_Name", u"EDT_Zip"}) {
    CPlainField* field = MakeField();
    field->SetName(name);
    window->AddField(field);
    field->nReleaseReference();
  }
  struct Case {
    const char16_t* pattern;
    const char16_t* refusing;
    bool answer;
    std::u16string visited;
  } cases[] = {
      {u"", nullptr, true, u"EDT_Town EDT_Name EDT_Zip "},
      {u"edt_name", nullptr, true, u"EDT_Name "},
      {u"EDT_Nàme", nullptr, true, u"EDT_Name "},
      {u"EDT_Nam", nullptr, true, u""},
      {u"", u"EDT_Name", false, u"EDT_Town EDT_Name "},
      {u"EDT_Zip", u"EDT_Zip", false, u"EDT_Zip "},
  };
  for (const Case& entry : cases) {
    std::u16string visited;
    const bool answer = window->bForEachMatchingField(entry.pattern, [&](CField& field) {
      visited += std::u16string(field.pszGetName()) + u' ';
      return !entry.refusing || std::u16string(field.pszGetName()) != entry.refusing;
    });
    EXPECT_EQ(answer, entry.answer);
    EXPECT_EQ(visited, entry.visited);
  }
  window->nReleaseReference();
}

}  // namespace
