#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/heapstrings/HeapString.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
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
#include "tests/controls/windows/OpeningFixture.h"
#include "tests/controls/windows/WindowFixtures.h"

namespace {

namespace ui = platform::ui;
using namespace windowfixtures;

// The window's event when one of its fields took the focus.
constexpr uint32_t kEventFieldFocused = 17;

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
                                       kEventAfterOpening,   kEventFocusGained,    CField::kEventEntry,
                                       kEventFieldFocused};
  EXPECT_EQ(context.events, order) << "the fields' initialisation code, the window's, each field's opening step, "
                                      "the opening events, the focus of the window that became active, then "
                                      "the entry of its first field and the window's notice of it";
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
  ASSERT_GE(context.events.size(), 4u);
  const std::vector<uint32_t> last(context.events.end() - 4, context.events.end());
  EXPECT_EQ(last, (std::vector<uint32_t>{kEventFocusLost, kEventFocusGained, CField::kEventEntry, kEventFieldFocused}));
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
  // Opened first, the first window is the current one, which would be the
  // loop owner of the next.
  pTheApplication()->SetCurrentWindow(first->pLoopOwner);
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

// The counts of values the initialisation runs received.
std::vector<uint32_t> initialisationCounts;
void NoteInitialisation(FakeContext* context, uint32_t event) {
  if (event == kEventInitialisation) initialisationCounts.push_back(context->lastCount);
}

TEST_F(OpenRequests, TheCallsValuesBecomeTheParametersOfTheWindowsOwnInitialisation) {
  const Bytes description = fixture::WindowDescription(BasicWindow(7125));
  initialisationCounts.clear();
  context.code = &NoteInitialisation;
  std::vector<CTypedValue> arguments(2);
  arguments[0].SetString(u"Dupont");
  arguments[1].SetInt32(3);
  WindowOpenRequest request;
  request.description = description.data();
  request.size = uint32_t(description.size());
  request.codeContext = &context;
  request.arguments = &arguments;
  request.modal = false;
  CWindow* window = pOpenWindow(request, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  windows.push_back(window);
  ASSERT_FALSE(initialisationCounts.empty());
  EXPECT_EQ(initialisationCounts.back(), 2u) << "the window's own initialisation runs last, with the values";
  for (size_t i = 0; i + 1 < initialisationCounts.size(); ++i) EXPECT_EQ(initialisationCounts[i], 0u) << "field " << i;
  ASSERT_EQ(context.pushed.size(), 2u);
  const char16_t* name = nullptr;
  ASSERT_EQ(context.pushed[0].nGetTextW(&name), 0);
  EXPECT_EQ(std::u16string(name), u"Dupont");
  EXPECT_TRUE(window->OpenArguments.empty()) << "the values are let go once given";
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

TEST_F(WindowOpening, TheVisiblePropertyHidesAndShowsTheWindow) {
  CWindow* window = Loaded(BasicWindow(7125));
  ASSERT_TRUE(Open(window, false));
  ILanguageObject* object = window;
  for (bool visible : {false, true, false}) {
    CTypedValue value;
    value.SetBoolean(visible);
    object->SetProperty73(&value);
    EXPECT_EQ(ui::IsWindowVisible(window->hWnd()), visible) << visible;
    EXPECT_EQ(window->bVisible != 0, visible) << visible;
  }
}

TEST_F(WindowOpening, HidingAWindowNeverShownCreatesItsTooltip) {
  CWindow* window = Loaded(BasicWindow(7125));
  ASSERT_TRUE(window->CreateSystemWindow(false));
  ASSERT_EQ(window->bShown, 0u);
  ASSERT_EQ(window->pToolTipPopup, nullptr);
  window->SetVisible(false);
  EXPECT_FALSE(ui::IsWindowVisible(window->hWnd()));
  EXPECT_NE(window->pToolTipPopup, nullptr);
}

TEST_F(WindowOpening, ShowingAHiddenWindowAppliesItsPlaneAgain) {
  CWindow* window = Loaded(BasicWindow(7125));
  ASSERT_TRUE(Open(window, false));
  CField* field = window->Fields[0];
  field->nPlane = window->nShownPlane;
  window->SetVisible(false);
  ui::ShowWindow(field->hWnd(), ui::SW_HIDE);
  window->SetVisible(true);
  EXPECT_NE(ui::WindowWord(field->hWnd(), ui::GWL_STYLE) & ui::WS_VISIBLE, 0u);
}

TEST_F(WindowOpening, TheStatusBarLiesBelowTheFieldsWindows) {
  CWindow* window = Loaded(BasicWindow(7125));  // with a status bar
  ASSERT_TRUE(window->CreateSystemWindow(false));
  const ui::Hwnd bar = window->hStatusBar();
  ASSERT_NE(bar, 0u);
  EXPECT_EQ(ui::RelatedWindow(bar, ui::GW_HWNDLAST), bar);
}

TEST_F(WindowOpening, AModalWindowStartsWithoutTheBusyFlagAndIsCurrent) {
  CApplication* application = pTheApplication();
  application->BeginBusy();
  ASSERT_TRUE(application->bIsBusy());
  CWindow* window = Loaded(BasicWindow(7125));
  ASSERT_TRUE(window->CreateSystemWindow(true));
  EXPECT_FALSE(application->bIsBusy());
  EXPECT_EQ(application->pCurrentWindow(), window);
  application->bRestoreSavedCursor();
}

TEST_F(WindowOpening, TheCaptionPropertyIsTheWindowsTitle) {
  CWindow* window = Loaded(BasicWindow(7125));
  ASSERT_TRUE(Open(window, false));
  CTypedValue title;
  title.SetString(u"Notes");
  ASSERT_TRUE(bSetProperty(window, 5, &title, nullptr));
  EXPECT_EQ(ui::WindowTextOf(window->hWnd()), u"Notes");
  CTypedValue read;
  ASSERT_TRUE(bGetProperty(window, 5, &read, nullptr));
  EXPECT_EQ(TextOf(&read), u"Notes");
}

// The program's end closes every window the application lists.
TEST_F(WindowOpening, ClosingAllTheApplicationsWindowsClosesAnOpenedOne) {
  CWindow* window = Loaded(BasicWindow(7125));
  ASSERT_TRUE(Open(window, false));
  const ui::Hwnd handle = window->hWnd();
  ASSERT_TRUE(ui::IsWindow(handle));
  pTheApplication()->CloseAllWindows();
  EXPECT_FALSE(ui::IsWindow(handle));
}

// A description's countdown starts when the window has opened; without one
// no timer runs.
TEST_F(WindowOpening, TheCountdownOfTheDescriptionStartsAtOpening) {
  for (int32_t delay : {0, 1, 2000}) {
    SCOPED_TRACE(delay);
    fixture::WindowSpec spec = BasicWindow(7125);
    spec.countdownDelay = delay;
    CWindow* window = Loaded(spec);
    ASSERT_TRUE(Open(window, false));
    EXPECT_EQ(window->idCountdownTimer != 0, delay > 0);
    EXPECT_EQ(window->nCountdownDelay, delay);
    window->DestroyOwnWindow();
  }
}

}  // namespace
