#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/heapstrings/HeapString.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/savedstate/SavedState.h"
#include "controls/windows/events/EventCode.h"
#include "controls/windows/modal/MessagePumps.h"
#include "controls/windows/opening/OpenWindow.h"
#include "platform/controls/CommonControls.h"
#include "platform/display/Backend.h"
#include "platform/display/Png.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Paint.h"
#include "controls/windows/window/Window.h"
#include "platform/Threads.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Queue.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "tests/controls/windows/FakeContext.h"
#include "tests/controls/windows/WindowFixtures.h"

namespace {

namespace ui = platform::ui;
using namespace windowfixtures;

class WindowOpening : public WindowSuite {
 protected:
  void SetUp() override {
    WindowSuite::SetUp();
    context.table = kTable.entries;
  }
  void TearDown() override {
    for (CWindow* window : windows) window->pCodeContext = nullptr;
    pTheApplication()->Host().initialisationNotice = nullptr;
    pTheApplication()->Host().noticePending = false;
    WindowSuite::TearDown();
  }
  CWindow* Loaded(const fixture::WindowSpec& spec) {
    uint32_t code = 0;
    CWindow* window = Load(fixture::WindowDescription(spec), &code);
    EXPECT_EQ(code, 0u);
    return window;
  }
  // The opening request's steps after loading.
  bool Open(CWindow* window, bool modal) {
    if (!window->CreateSystemWindow(modal) || !window->RunInitCode(nullptr)) return false;
    window->RunOpening();
    return true;
  }
  FakeContext context;
};

TEST_F(WindowOpening, ALoadedWindowOpensWithItsFieldsAndRunsItsCodeInOrder) {
  CWindow* window = Loaded(BasicWindow(7125));
  window->pCodeContext = &context;
  for (CField* field : window->Fields) field->pCodeOwner = &context;
  ASSERT_TRUE(Open(window, true));
  ASSERT_NE(window->hWnd(), 0u);
  EXPECT_EQ(ui::WindowTextOf(window->hWnd()), u"Main window");
  const uint32_t style = ui::WindowWord(window->hWnd(), ui::GWL_STYLE);
  for (uint32_t bit : {ui::WS_POPUP, ui::WS_BORDER, ui::WS_CLIPCHILDREN, ui::WS_SYSMENU, ui::WS_VISIBLE})
    EXPECT_EQ(style & bit, bit) << std::hex << bit;
  for (CField* field : window->Fields) {
    ASSERT_NE(field->hWnd(), 0u);
    EXPECT_EQ(ui::ParentOf(field->hWnd()), window->hWnd());
  }
  constexpr uint32_t kFieldOpening = CField::kEventRegistered;
  const std::vector<uint32_t> order = {kEventInitialisation, kEventInitialisation, kEventInitialisation,
                                       kFieldOpening,        kFieldOpening,        kEventOpened,
                                       kEventAfterOpening,   kEventFocusGained};
  EXPECT_EQ(context.events, order) << "the fields' initialisation code, the window's, each field's opening step, "
                                      "the opening events, then the focus of the window that became active";
  EXPECT_EQ(window->bInitDone, 1u);
  EXPECT_EQ(window->bOpened, 1u);
  EXPECT_EQ(pTheApplication()->pCurrentWindow(), window) << "a modal window is current from its creation";
  const auto& listed = pTheApplication()->Windows();
  EXPECT_NE(std::find(listed.begin(), listed.end(), window), listed.end());
}

TEST_F(WindowOpening, AWindowOpenedOverAnActiveOneTakesTheFocusFromIt) {
  CWindow* first = Loaded(BasicWindow(7125));
  first->pCodeContext = &context;
  ASSERT_TRUE(Open(first, false));
  ASSERT_EQ(pWindowFromHwnd(ui::GetActiveWindow()), first);
  fixture::WindowSpec spec = BasicWindow(7125);
  spec.base.name = u"WIN_Second";
  CWindow* second = Loaded(spec);
  second->pCodeContext = &context;
  context.events.clear();
  ASSERT_TRUE(Open(second, false));
  ASSERT_GE(context.events.size(), 2u);
  const std::vector<uint32_t> last(context.events.end() - 2, context.events.end());
  EXPECT_EQ(last, (std::vector<uint32_t>{kEventFocusLost, kEventFocusGained}));
  EXPECT_EQ(pWindowFromHwnd(ui::GetActiveWindow()), second);
}

TEST_F(WindowOpening, TheOpeningRectangleFollowsTheOpenPosition) {
  const int32_t screenWidth = ui::SystemMetric(ui::SM_CXSCREEN), screenHeight = ui::SystemMetric(ui::SM_CYSCREEN);
  struct Case {
    const char* name;
    int32_t position, x, y, height;
    bool centred;
    int32_t wantTop;  // -1: not checked
  } cases[] = {
      {"owner centre without owner: the screen's centre", 3, 10, 20, 100, true, -1},
      {"offset from a parent without parent: the described position", 1, 10, 20, 100, false, 20},
      {"taller than the screen: its top at 0", 0, 10, 20, screenHeight + 50, false, 0},
      {"below the screen: moved up by the excess", 0, 10, screenHeight - 40, 100, false, -1},
  };
  for (const Case& c : cases) {
    fixture::WindowSpec spec = BasicWindow(7125);
    spec.openPosition = c.position;
    spec.base.x = c.x, spec.base.y = c.y, spec.base.height = c.height;
    spec.clientWidth = 0;
    CWindow* window = Loaded(spec);
    const ui::Rect rect = window->ComputeCreateRect();
    EXPECT_EQ(rect.Height(), window->nHeight) << c.name;
    if (c.centred) {
      EXPECT_EQ(rect.left, (screenWidth - window->nWidth) / 2) << c.name;
      EXPECT_EQ(rect.top, (screenHeight - window->nHeight) / 2) << c.name;
    } else {
      EXPECT_EQ(rect.left, c.x) << c.name;
    }
    if (c.wantTop >= 0) EXPECT_EQ(rect.top, c.wantTop) << c.name;
    if (std::string(c.name).find("below") == 0) EXPECT_EQ(rect.bottom, screenHeight) << c.name;
  }
  fixture::WindowSpec parked = BasicWindow(7125);
  parked.openPosition = 5;
  parked.clientWidth = 0;
  CWindow* window = Loaded(parked);
  const ui::Rect rect = window->ComputeCreateRect();
  EXPECT_EQ(rect.left, -4000);
  EXPECT_EQ(rect.right, window->nWidth - 4000);
}

TEST_F(WindowOpening, ASecondWindowOfTheSameNameCascades) {
  fixture::WindowSpec spec = BasicWindow(7125);
  spec.openPosition = 0;
  spec.clientWidth = 0;
  spec.base.width = 100, spec.base.height = 100;
  CWindow* first = Loaded(spec);
  ASSERT_TRUE(Open(first, false));
  CWindow* second = Loaded(spec);
  second->pLoopOwner = first->pLoopOwner;
  const ui::Rect rect = second->ComputeCreateRect();
  EXPECT_EQ(rect.left, 10 + 26);
  EXPECT_EQ(rect.top, 20 + 26);
  ASSERT_TRUE(Open(second, false));
  CWindow* third = Loaded(spec);
  third->pLoopOwner = first->pLoopOwner;
  EXPECT_EQ(third->ComputeCreateRect().left, 10 + 52) << "past both";
}

TEST_F(WindowOpening, TheProjectNameMarkersBecomeTheProjectTitle) {
  CWindow* window = Loaded(BasicWindow(7125));
  ASSERT_TRUE(Open(window, false));
  HStrAssign(&pTheApplication()->Host().projectName, u"Orders");
  window->SetTitle(u"[%Project Name%] - [%Nom du Projet%] - [%Project Name%]");
  EXPECT_EQ(window->pszTitle, u"Orders - Orders - Orders");
  EXPECT_EQ(ui::WindowTextOf(window->hWnd()), u"Orders - Orders - Orders");
  HStrFree(&pTheApplication()->Host().projectName);
}

// The first window shown tells the launcher, which closes its wait window.
struct Notice {
  static inline int calls = 0;
  static void Tell(uintptr_t, uint32_t, const char16_t*) noexcept { ++calls; }
};

TEST_F(WindowOpening, TheModalRunEndsWhenItsWindowIsDestroyedAndRestoresTheCurrentWindow) {
  Notice::calls = 0;
  ApplicationHostState& host = pTheApplication()->Host();
  host.initialisationNotice = &Notice::Tell;
  host.noticePending = true;
  CWindow* window = Loaded(BasicWindow(7125));
  ASSERT_TRUE(Open(window, true));
  EXPECT_EQ(Notice::calls, 1) << "the first window shown took the notice";
  EXPECT_EQ(host.noticeName, u"WIN_Main");
  EXPECT_FALSE(host.noticePending);
  ui::PostMessage(window->hWnd(), ui::WM_CLOSE, 0, 0);
  EXPECT_EQ(window->RunModal(), 1);
  EXPECT_EQ(window->hWnd(), 0u);
  EXPECT_EQ(pTheApplication()->pCurrentWindow(), nullptr);
  const auto& listed = pTheApplication()->Windows();
  EXPECT_EQ(std::find(listed.begin(), listed.end(), window), listed.end());
  EXPECT_EQ(Notice::calls, 1);
}

TEST_F(WindowOpening, LoopOwnerClosedEndsTheLoopOnlyWhenNoWindowWaits) {
  struct Case {
    int32_t waiting;
    bool destroyed;  // the loop went on to the close message
  } cases[] = {{0, false}, {1, true}, {2, true}};
  for (const Case& c : cases) {
    CWindow* window = Loaded(BasicWindow(7125));
    ASSERT_TRUE(Open(window, true));
    window->nWaitCount = c.waiting;
    ui::PostMessage(window->hWnd(), CWindow::kMsgLoopOwnerClosed, 0, 0);
    ui::PostMessage(window->hWnd(), ui::WM_CLOSE, 0, 0);
    window->RunModal();
    EXPECT_EQ(window->hWnd() == 0, c.destroyed) << c.waiting;
    window->nWaitCount = 0;
    ui::RunUntilIdle();
  }
}

// Destroys the member window from its timer, which ends the member's loop.
struct MemberTimer {
  static inline CWindow* member = nullptr;
  static void Fire(ui::Hwnd window, uint32_t, uint32_t id, uint32_t) {
    ui::KillTimer(window, id);
    member->DestroyOwnWindow();
  }
};

TEST_F(WindowOpening, AnEndedLoopPassesToAWindowThatStillWaits) {
  CWindow* head = Loaded(BasicWindow(7125));
  ASSERT_TRUE(Open(head, true));
  fixture::WindowSpec memberSpec = BasicWindow(7125);
  memberSpec.base.name = u"WIN_Member";
  CWindow* member = Loaded(memberSpec);
  member->pParentWindow = head;
  ASSERT_TRUE(Open(member, false));
  ASSERT_EQ(member->pLoopOwner, head);
  member->EnterWait();
  ASSERT_EQ(head->nWaitCount, 1);
  // The head's loop ends on a quit while the member still waits on it;
  // the member runs its own loop next, which its timer ends.
  MemberTimer::member = member;
  ui::SetTimer(member->hWnd(), 5, 0, &MemberTimer::Fire);
  ui::PostQuitMessage(0);
  head->RunModal();
  EXPECT_EQ(member->pLoopOwner, member);
  EXPECT_EQ(head->pLoopOwner, member);
  EXPECT_EQ(head->nWaitCount, 0);
  EXPECT_EQ(member->hWnd(), 0u) << "the member's loop ran until its window went";
  EXPECT_EQ(member->nWaitCount, 0) << "its own leaving counted down what it took over";
  EXPECT_EQ(pTheApplication()->pCurrentWindow(), nullptr);
}

TEST_F(WindowOpening, ThePumpsStopAfterTheirMessageLimit) {
  const uint32_t thread = platform::CurrentThreadId();
  constexpr uint32_t kPosted = 1500, kNote = 0x0401;
  for (uint32_t i = 0; i < kPosted; ++i) ui::PostThreadMessage(thread, kNote, i, 0);
  PumpMessagesFor(kPumpNoTimeLimit);
  uint32_t left = 0;
  ui::Message message{};
  while (ui::PeekMessage(&message, 0, kNote, kNote, ui::PM_REMOVE)) ++left;
  EXPECT_EQ(left, kPosted - 1001);
  PumpPaintMessages();  // an empty queue: returns at once
}

}  // namespace

namespace {

uint32_t ScreenPixel(int32_t x, int32_t y) {
  const ui::Hdc screen = ui::ClientDc(0);
  const uint32_t colour = platform::gdi::GetPixel(screen, x, y);
  ui::ReleaseDc(0, screen);
  return colour;
}

class OpenRequests : public WindowOpening {};

// The window's code: after its opening (event 34) the current window gets a
// return value and closes.
void CloseAfterOpening(FakeContext*, uint32_t event) {
  if (event != kEventAfterOpening) return;
  auto* window = dynamic_cast<CWindow*>(pTheApplication()->pCurrentWindow());
  ASSERT_NE(window, nullptr);
  window->vReturnValue.SetInt32(42);
  ui::PostMessage(window->hWnd(), ui::WM_CLOSE, 0, 0);
}

TEST_F(OpenRequests, AModalWindowRunsUntilItsCodeClosesItAndGivesItsReturnValue) {
  const Bytes description = fixture::WindowDescription(BasicWindow(7125));
  context.code = &CloseAfterOpening;
  WindowOpenRequest request;
  request.description = description.data();
  request.size = uint32_t(description.size());
  request.codeContext = &context;
  request.openName = u"WIN_Main";
  CTypedValue returned;
  CXError error;
  CWindow* window = pOpenWindow(request, &returned, &error);
  ASSERT_NE(window, nullptr);
  windows.push_back(window);
  EXPECT_FALSE(error.bIsError());
  EXPECT_EQ(window->hWnd(), 0u) << "the run ended with its window";
  int32_t value = 0;
  EXPECT_EQ(returned.nGetInt32(&value), 0);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(pTheApplication()->pCurrentWindow(), nullptr);
}

TEST_F(OpenRequests, AnOpenedWindowPaintsItsBackgroundAndItsFields) {
  fixture::WindowSpec spec = BasicWindow(7125);
  fixture::ImagePairDescSpec appearance;
  appearance.base.frame.frame.background = 0x000000FF;  // red, as a colour reference
  spec.appearance = fixture::WriteImagePairDescRecord(appearance);
  spec.openPosition = 0;
  spec.base.x = 0, spec.base.y = 0;
  spec.borderStyle = 2;  // no frame: the client area starts at 0, 0
  spec.titleBar = 0;
  spec.clientWidth = 0;
  fixture::FieldRecordSpec field;
  field.kind = testkinds::kPlainKind;
  field.appearance = testkinds::AppearancePart(0x00FF0000);  // blue
  field.base.name = u"EDT_Name";
  field.base.x = 20, field.base.y = 30, field.base.width = 50, field.base.height = 20;
  spec.fieldList = ListOf({fixture::FieldRecord(field)});
  const Bytes description = fixture::WindowDescription(spec);
  WindowOpenRequest request;
  request.description = description.data();
  request.size = uint32_t(description.size());
  request.modal = false;
  CWindow* window = pOpenWindow(request, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  windows.push_back(window);
  ui::RunUntilIdle();
  ui::Rect client{};
  ui::WindowRect(window->hWnd(), &client);
  // Pixels read back as colour references.
  EXPECT_EQ(ScreenPixel(client.left + 150, client.top + 100), 0x000000FFu) << "the window's background";
  EXPECT_EQ(ScreenPixel(client.left + 30, client.top + 40), 0x00FF0000u) << "the field";
  EXPECT_EQ(ScreenPixel(client.left + 19, client.top + 40), 0x000000FFu) << "left of the field";
}

TEST_F(OpenRequests, AFailedStepLeavesNoWindowBehind) {
  const Bytes good = fixture::WindowDescription(BasicWindow(7125));
  struct Case {
    const char* name;
    Bytes description;
    bool failCode;
  } cases[] = {{"a description one byte short", Bytes(good.begin(), good.end() - 1), false},
               {"initialisation code that fails", good, true}};
  for (const Case& c : cases) {
    context.failRun = c.failCode;
    WindowOpenRequest request;
    request.description = c.description.data();
    request.size = uint32_t(c.description.size());
    request.codeContext = &context;
    CXError error;
    const int references = context.references;
    EXPECT_EQ(pOpenWindow(request, nullptr, &error), nullptr) << c.name;
    EXPECT_TRUE(pTheApplication()->Windows().empty()) << c.name;
    EXPECT_EQ(pTheApplication()->pCurrentWindow(), nullptr) << c.name;
    EXPECT_EQ(context.references, references) << c.name << ": the context's reference given back";
    EXPECT_TRUE(error.bIsError() || TakePendingCode() != 0) << c.name;
    TakePendingCode();
  }
}

}  // namespace

namespace {

class WindowNames : public WindowSuite {};

TEST_F(WindowNames, TheRuntimesOwnWindowsAreKnownByName) {
  struct Case {
    const char16_t* name;
    bool message, display;
  } cases[] = {
      {u"KelvaraMessageBox", true, false},   {u"kelvaramessagebox", true, false},
      {u"KelvaraQuestionDefaut", true, false}, {u"KelvaraDialogBox", true, false},
      {u"KelvaraMessageBo", false, false},   {u"KV_DisplayError", false, true},
      {u"kv_displayerror", false, true},     {u"KV_AffichéErreur", false, true},
      {u"KV_AfficheException", false, true}, {u"KV_DisplayAssert", false, true},
      {u"KV_DisplayErrors", false, false},   {u"", false, false},
      {u"WIN_Main", false, false},
  };
  for (const Case& c : cases) {
    fixture::WindowSpec spec = BasicWindow(7125);
    spec.base.name = c.name;
    uint32_t code = 0;
    CWindow* window = Load(fixture::WindowDescription(spec), &code);
    ASSERT_EQ(code, 0u);
    EXPECT_EQ(window->bIsMessageWindow(), c.message) << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
    EXPECT_EQ(window->bIsDisplayWindow(), c.display);
  }
}

TEST_F(WindowNames, AMessageBoxShownFirstLeavesTheStartUpNoticeToTheNextWindow) {
  ApplicationHostState& host = pTheApplication()->Host();
  host.noticePending = true;
  fixture::WindowSpec box = BasicWindow(7125);
  box.base.name = u"KelvaraMessageBox";
  uint32_t code = 0;
  CWindow* message = Load(fixture::WindowDescription(box), &code);
  ASSERT_TRUE(message->CreateSystemWindow(false));
  message->RunOpening();
  EXPECT_TRUE(host.noticePending);
  CWindow* window = Load(fixture::WindowDescription(BasicWindow(7125)), &code);
  ASSERT_TRUE(window->CreateSystemWindow(false));
  window->RunOpening();
  EXPECT_FALSE(host.noticePending);
  EXPECT_EQ(host.noticeName, u"WIN_Main");
}

}  // namespace

namespace {

class StatusBar : public WindowOpening {
 protected:
  static std::u16string BarText(ui::Hwnd bar) {
    char16_t text[128] = {};
    ui::SendMessage(bar, ui::SB_GETTEXTW, 0, int32_t(reinterpret_cast<uintptr_t>(text)));
    return text;
  }
};

TEST_F(StatusBar, ADescribedStatusBarSitsAtTheBottomAndShowsTheTexts) {
  CWindow* window = Loaded(BasicWindow(7125));  // with a status bar
  ASSERT_TRUE(Open(window, false));
  const ui::Hwnd bar = window->hStatusBar();
  ASSERT_NE(bar, 0u);
  EXPECT_EQ(ui::ParentOf(bar), window->hWnd());
  ui::Rect rect{}, client{};
  const int32_t height = window->nStatusBarRect(&rect);
  ui::ClientRect(window->hWnd(), &client);
  EXPECT_GT(height, 0);
  EXPECT_EQ(rect.bottom, client.bottom);
  EXPECT_EQ(rect.top, client.bottom - height);
  window->SetStatusText(u"Ready", false);
  EXPECT_EQ(BarText(bar), u"Ready");
  // A field's message shows in its window's bar when it is entered.
  CField* field = window->pFindField(u"EDT_Name");
  field->pszBaseText4 = u"Type the name";
  field->ShowStatusMessage();
  EXPECT_EQ(BarText(bar), u"Type the name");
  // An empty text after a kept one changes nothing.
  window->SetStatusText(u"Saving", true);
  window->SetStatusText(u"", false);
  EXPECT_EQ(BarText(bar), u"Saving");
}

TEST_F(StatusBar, AWindowWithoutStatusBarMakesNone) {
  fixture::WindowSpec spec = BasicWindow(7125);
  spec.statusBar = 0;
  CWindow* window = Loaded(spec);
  ASSERT_TRUE(Open(window, false));
  EXPECT_EQ(window->hStatusBar(), 0u);
  window->SetStatusText(u"Ready", false);
  EXPECT_EQ(window->hStatusBar(), 0u);
  ui::Rect rect{};
  EXPECT_EQ(window->nStatusBarRect(&rect), 0);
}

}  // namespace

namespace {

TEST_F(OpenRequests, AnOpenedWindowMatchesItsGolden) {
  const ui::Hdc screenDc = ui::ClientDc(0);
  platform::gdi::FillRect(screenDc, {0, 0, 240, 320}, platform::gdi::StockObject(platform::gdi::BLACK_BRUSH));
  ui::ReleaseDc(0, screenDc);
  fixture::WindowSpec spec = BasicWindow(7125);
  fixture::ImagePairDescSpec appearance;
  appearance.base.frame.frame.background = 0x00E0E0E0;
  spec.appearance = fixture::WriteImagePairDescRecord(appearance);
  spec.title = u"Orders";
  spec.clientWidth = 0;
  spec.base.width = 200, spec.base.height = 160;
  std::vector<Bytes> fields;
  const std::pair<ui::Rect, uint32_t> described[] = {{{10, 10, 110, 30}, 0x00FFFFFF}, {{120, 90, 180, 115}, 0x00C08040}};
  for (const auto& [rect, colour] : described) {
    fixture::FieldRecordSpec field;
    field.kind = testkinds::kPlainKind;
    field.appearance = testkinds::AppearancePart(colour);
    field.base.name = u"FIELD_" + std::u16string(1, char16_t(u'A' + fields.size()));
    field.base.x = rect.left, field.base.y = rect.top;
    field.base.width = rect.Width(), field.base.height = rect.Height();
    fields.push_back(fixture::FieldRecord(field));
  }
  spec.fieldList = ListOf(fields);
  const Bytes description = fixture::WindowDescription(spec);
  WindowOpenRequest request;
  request.description = description.data();
  request.size = uint32_t(description.size());
  request.modal = false;
  CWindow* window = pOpenWindow(request, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  windows.push_back(window);
  window->SetStatusText(u"Ready", false);
  ui::RunUntilIdle();
  std::shared_ptr<platform::gdi::Surface> screen = platform::display::ScreenCopy();
  const std::string golden = std::string(KP_SOURCE_DIR) + "/tests/controls/windows/goldens/opened-window.png";
  if (std::getenv("KP_UPDATE_GOLDENS")) ASSERT_TRUE(platform::display::WritePng(*screen, golden));
  std::shared_ptr<platform::gdi::Surface> expected = platform::display::ReadPng(golden);
  ASSERT_TRUE(expected);
  ASSERT_EQ(expected->Width(), screen->Width());
  ASSERT_EQ(expected->Height(), screen->Height());
  int32_t differing = 0;
  for (int32_t y = 0; y < screen->Height(); ++y)
    for (int32_t x = 0; x < screen->Width(); ++x) differing += screen->Read(x, y) != expected->Read(x, y);
  if (differing) platform::display::WritePng(*screen, "/tmp/kp-opened-window-actual.png");
  EXPECT_EQ(differing, 0);
}

}  // namespace

namespace {

TEST_F(StatusBar, TheStatusBarAndTheAnchoredFieldsFollowTheWindowsSize) {
  fixture::WindowSpec spec = BasicWindow(7125);
  fixture::FieldRecordSpec fixed, anchored;
  for (fixture::FieldRecordSpec* field : {&fixed, &anchored}) {
    field->kind = testkinds::kPlainKind;
    field->appearance = testkinds::AppearancePart(0);
    field->base.x = 10, field->base.y = 10, field->base.width = 40, field->base.height = 20;
  }
  fixed.base.name = u"EDT_Fixed";
  anchored.base.name = u"EDT_Anchored";
  anchored.anchorFlags = CField::kAnchorMoveX;
  spec.fieldList = ListOf({fixture::FieldRecord(fixed), fixture::FieldRecord(anchored)});
  CWindow* window = Loaded(spec);
  ASSERT_TRUE(Open(window, false));
  auto positionOf = [&](const char16_t* name) {
    ui::Rect rect{};
    ui::WindowRect(window->pFindField(name)->hWnd(), &rect);
    ui::MapPoints(0, window->hWnd(), reinterpret_cast<ui::Point*>(&rect), 2);
    return rect;
  };
  const ui::Rect before = positionOf(u"EDT_Anchored");
  EXPECT_EQ(positionOf(u"EDT_Fixed").left, before.left) << "opening moves no field";
  ui::Rect outer{};
  ui::WindowRect(window->hWnd(), &outer);
  ui::SetWindowPosition(window->hWnd(), 0, 0, 0, outer.Width() - 30, outer.Height() - 40,
                        ui::SWP_NOMOVE | ui::SWP_NOZORDER);
  ui::RunUntilIdle();
  EXPECT_EQ(positionOf(u"EDT_Anchored").left, before.left - 30);
  EXPECT_EQ(positionOf(u"EDT_Fixed").left, before.left);
  ui::Rect bar{}, client{};
  ui::WindowRect(window->hStatusBar(), &bar);
  ui::MapPoints(0, window->hWnd(), reinterpret_cast<ui::Point*>(&bar), 2);
  ui::ClientRect(window->hWnd(), &client);
  EXPECT_EQ(bar.bottom, client.bottom);
  EXPECT_EQ(bar.Width(), client.Width());
}

}  // namespace

namespace {

class Handheld : public WindowOpening {};

TEST_F(Handheld, AHandheldWindowTakesTheScreenWhenShown) {
  const int32_t width = ui::SystemMetric(ui::SM_CXSCREEN), height = ui::SystemMetric(ui::SM_CYSCREEN);
  struct Case {
    int32_t mode;
    bool wholeScreen;
  } cases[] = {{0, false}, {1, false}, {3, true}};
  for (const Case& c : cases) {
    fixture::WindowSpec spec = BasicWindow(7125);
    spec.handheldMode = c.mode;
    spec.clientWidth = 0;
    spec.base.width = 120, spec.base.height = 100;
    CWindow* window = Loaded(spec);
    ASSERT_TRUE(Open(window, false));
    ui::Rect rect{};
    ui::WindowRect(window->hWnd(), &rect);
    if (c.wholeScreen) {
      EXPECT_EQ(rect.left, 0) << c.mode;
      EXPECT_EQ(rect.top, 0) << c.mode;
      EXPECT_EQ(rect.Width(), width) << c.mode;
      EXPECT_EQ(rect.Height(), height) << c.mode;
    } else if (c.mode == 0) {
      EXPECT_EQ(rect.Width(), 120) << "a window without handheld mode keeps its size";
    } else {
      EXPECT_EQ(rect.Width(), width) << "the shell sizes the dialog to the screen's width";
    }
    window->DestroyOwnWindow();
  }
}

}  // namespace

namespace {

// The machine's persistence store: values in a map.
class CMapStore final : public IPersistenceStore {
 public:
  void Release() noexcept override {}
  void Write(const char16_t* key, const char16_t* name, const char16_t* text, uintptr_t, uint32_t) noexcept override {
    values[std::u16string(key) + u"|" + name] = text;
  }
  uint32_t nRead(const char16_t* key, const char16_t* name, const char16_t** out, const char16_t*, uintptr_t,
                 void*) noexcept override {
    auto at = values.find(std::u16string(key) + u"|" + name);
    if (at == values.end()) return 0;
    *out = at->second.c_str();
    return 1;
  }
  void Free(const char16_t*) noexcept override {}
  std::map<std::u16string, std::u16string> values;
};

class RememberedValues : public WindowOpening {
 protected:
  void SetUp() override {
    WindowOpening::SetUp();
    pTheApplication()->SavedState().SetPersistence(&store);
  }
  static void Put(CField* field, const char16_t* text) {
    CTypedValue value;
    value.SetString(text);
    field->SetProperty1(&value);
  }
  CMapStore store;
};

TEST_F(RememberedValues, TheWindowListsItsRememberingFieldsAndTheNextOpeningRestoresThem) {
  CWindow* first = Loaded(BasicWindow(7125));
  ASSERT_TRUE(Open(first, false));
  CField* name = first->pFindField(u"EDT_Name");
  CField* ok = first->pFindField(u"BTN_OK");
  name->nRememberMode = ok->nRememberMode = 1;
  Put(name, u"Ada");
  Put(ok, u"yes");
  name->SaveValue();
  name->SaveValue();
  ok->SaveValue();
  EXPECT_EQ(store.values[u"WIN_Main|ListeMemoriserValeur"], u"BTN_OK\nEDT_Name")
      << "one entry per field, the latest first";
  first->DestroyOwnWindow();
  CWindow* second = Loaded(BasicWindow(7125));
  for (CField* field : second->Fields) field->nRememberMode = 1;
  ASSERT_TRUE(Open(second, false));
  CTypedValue value;
  second->pFindField(u"EDT_Name")->GetProperty1(&value);
  const char16_t* text = nullptr;
  ASSERT_EQ(value.nGetTextW(&text), 0);
  EXPECT_EQ(std::u16string(text), u"Ada");
}

}  // namespace

namespace {

class ScrollArea : public WindowOpening {};

TEST_F(ScrollArea, ATallWindowGetsAVerticalBarAndScrollsAFieldIntoView) {
  fixture::WindowSpec spec = BasicWindow(7125);
  spec.scrollBars = 1;
  spec.statusBar = 0;
  spec.openPosition = 0;
  spec.base.x = 0, spec.base.y = 0, spec.base.width = 200, spec.base.height = 630;
  spec.clientWidth = 194, spec.clientHeight = 600;
  fixture::FieldRecordSpec low;
  low.kind = testkinds::kPlainKind;
  low.appearance = testkinds::AppearancePart(0);
  low.base.name = u"EDT_Low";
  low.base.x = 10, low.base.y = 500, low.base.width = 60, low.base.height = 20;
  spec.fieldList = ListOf({fixture::FieldRecord(low)});
  uint32_t code = 0;
  CWindow* window = Load(fixture::WindowDescription(spec), &code);
  ASSERT_EQ(code, 0u);
  window->pCodeContext = &context;
  ASSERT_TRUE(Open(window, false));
  EXPECT_TRUE(window->bScrollAreaActive());
  EXPECT_EQ(window->bVerticalBarShown, 1u);
  EXPECT_NE(ui::WindowWord(window->hWnd(), ui::GWL_STYLE) & ui::WS_VSCROLL, 0u);
  ui::Rect outer{};
  ui::WindowRect(window->hWnd(), &outer);
  EXPECT_LE(outer.Height(), ui::SystemMetric(ui::SM_CYSCREEN)) << "the window fits the screen";
  ui::ScrollInfo info{sizeof(ui::ScrollInfo), ui::SIF_RANGE, 0, 0, 0, 0, 0};
  ASSERT_TRUE(ui::ScrollInfoOf(window->hWnd(), ui::SB_VERT, &info));
  EXPECT_EQ(info.maximum, 599);
  CField* field = window->pFindField(u"EDT_Low");
  window->ScrollFieldIntoView(field);
  ui::Rect rect{}, client{};
  ui::WindowRect(field->hWnd(), &rect);
  ui::MapPoints(0, window->hWnd(), reinterpret_cast<ui::Point*>(&rect), 2);
  ui::ClientRect(window->hWnd(), &client);
  EXPECT_GE(rect.top, 0);
  EXPECT_LE(rect.bottom, client.bottom);
  EXPECT_EQ(window->nScrollY, ui::ScrollPosition(window->hWnd(), ui::SB_VERT));
  EXPECT_GT(window->nScrollY, 0);
  window->pCodeContext = nullptr;
}

TEST_F(ScrollArea, AWindowWithoutCodeContextOrBarsHasNoScrollArea) {
  fixture::WindowSpec spec = BasicWindow(7125);
  spec.scrollBars = 1;
  CWindow* window = Loaded(spec);
  ASSERT_TRUE(Open(window, false));
  EXPECT_FALSE(window->bScrollAreaActive());
  EXPECT_EQ(ui::WindowWord(window->hWnd(), ui::GWL_STYLE) & ui::WS_VSCROLL, 0u);
}

}  // namespace
