#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/heapstrings/HeapString.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/savedstate/SavedState.h"
#include "controls/windows/events/EventCode.h"
#include "controls/windows/modal/MessagePumps.h"
#include "controls/windows/modal/RestrictedPump.h"
#include "controls/windows/modal/Waits.h"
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
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/windows/FakeContext.h"
#include "tests/controls/windows/OpeningFixture.h"
#include "tests/controls/windows/WindowFixtures.h"

namespace {

namespace ui = platform::ui;
using namespace windowfixtures;

class ModalRun : public WindowOpening {};

// The first window shown tells the launcher, which closes its wait window.
struct Notice {
  static inline int calls = 0;
  static void Tell(uintptr_t, uint32_t, const char16_t*) noexcept { ++calls; }
};

TEST_F(ModalRun, TheModalRunEndsWhenItsWindowIsDestroyedAndRestoresTheCurrentWindow) {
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

// A window closed while it opened (an end of the program from its
// initialisation code) has no loop to run: nothing would ever end it.
TEST_F(ModalRun, AWindowClosedBeforeItsRunReturnsAtOnce) {
  CWindow* window = Loaded(BasicWindow(7126));
  ASSERT_TRUE(Open(window, true));
  ui::SendMessage(window->hWnd(), ui::WM_CLOSE, 0, 0);
  ASSERT_EQ(window->hWnd(), 0u);
  EXPECT_EQ(window->RunModal(), 1);
  EXPECT_EQ(pTheApplication()->pCurrentWindow(), nullptr);
}

TEST_F(ModalRun, LoopOwnerClosedEndsTheLoopOnlyWhenNoWindowWaits) {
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

TEST_F(ModalRun, AnEndedLoopPassesToAWindowThatStillWaits) {
  CWindow* head = Loaded(BasicWindow(7125));
  ASSERT_TRUE(Open(head, true));
  fixture::WindowSpec memberSpec = BasicWindow(7125);
  memberSpec.base.name = u"WIN_Member";
  CWindow* member = Loaded(memberSpec);
  member->pParentWindow = head;
  ASSERT_TRUE(Open(member, false));
  ASSERT_EQ(member->pLoopOwner, head);
  ASSERT_EQ(head->nWaitCount, 1) << "the member entered the head's wait when its system window was made";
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
  // Each run gives back what it found: the member, made current by its
  // opening over the head, gives the head back.
  EXPECT_EQ(pTheApplication()->pCurrentWindow(), head);
}

TEST_F(ModalRun, ThePumpsStopAfterTheirMessageLimit) {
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

// During a restricted wait the window paints; of the input, only the keys
// that leave a window and what reaches the default button are carried out,
// and the rest is taken from the queue and dropped.
TEST_F(ModalRun, ARestrictedWaitLetsThroughOnlyTheKeysThatLeaveAndTheDefaultButtonsInput) {
  CWindow* window = Loaded(BasicWindow(7125));
  ASSERT_TRUE(Open(window, false));
  ui::RunUntilIdle();
  pTheApplication()->SetCurrentWindow(window);
  CField* edit = window->pFindField(u"EDT_Name");
  CField* button = window->pFindField(u"BTN_OK");
  window->pDefaultButton = button;
  ASSERT_EQ(hRestrictedWaitButton(window), button->hWnd());
  ui::MessageSpy spy;
  spy.SetHandler([](const ui::MessageSpy::Entry& entry) -> std::optional<int32_t> {
    if (entry.message == ui::WM_PAINT) return std::nullopt;
    return 0;  // the input goes no further than the record
  });
  spy.Watch(edit->hWnd());
  spy.Watch(button->hWnd());
  constexpr int32_t kAlt = 1 << 29;
  constexpr uint32_t kF4 = 0x73;
  const struct {
    const char* why;
    CField* field;
    uint32_t message, key;
    int32_t context;
    bool dispatched;
  } cases[] = {
      {"a letter on another field", edit, ui::WM_KEYDOWN, 'A', 0, false},
      {"Escape", edit, ui::WM_KEYDOWN, ui::VK_ESCAPE, 0, true},
      {"Return", edit, ui::WM_KEYDOWN, ui::VK_RETURN, 0, true},
      {"Alt+F4", edit, ui::WM_SYSKEYDOWN, kF4, kAlt, true},
      {"F4 without Alt", edit, ui::WM_SYSKEYDOWN, kF4, 0, false},
      {"Space on another field", edit, ui::WM_KEYDOWN, ui::VK_SPACE, 0, false},
      {"Space on the default button", button, ui::WM_KEYDOWN, ui::VK_SPACE, 0, true},
      {"a letter on the default button", button, ui::WM_KEYDOWN, 'A', 0, false},
      {"a key release on another field", edit, ui::WM_KEYUP, 'A', 0, false},
      {"a key release on the default button", button, ui::WM_KEYUP, 'A', 0, true},
      {"a click on another field", edit, ui::WM_LBUTTONDOWN, 0, 0, false},
      {"a click on the default button", button, ui::WM_LBUTTONDOWN, 0, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    spy.Clear();
    ui::PostMessage(c.field->hWnd(), c.message, c.key, c.context);
    EXPECT_TRUE(WaitWithPolicy(0, kWaitRestricted));
    EXPECT_EQ(spy.Count(c.field->hWnd(), c.message), c.dispatched ? 1u : 0u);
    ui::Message left{};
    EXPECT_FALSE(ui::PeekMessage(&left, 0, c.message, c.message, ui::PM_REMOVE)) << "taken from the queue";
  }
  spy.Clear();
  ui::InvalidateRect(edit->hWnd(), nullptr, true);
  EXPECT_TRUE(WaitWithPolicy(0, kWaitRestricted));
  EXPECT_EQ(spy.Count(edit->hWnd(), ui::WM_PAINT), 1u) << "the window paints during the wait";
  window->pDefaultButton = nullptr;
  EXPECT_EQ(hRestrictedWaitButton(window), 0u) << "no default and no cancel button";
  EXPECT_EQ(hRestrictedWaitButton(nullptr), 0u);
  pTheApplication()->SetCurrentWindow(nullptr);
}

// A field kind that takes its keys untranslated.
class CRawKeysField final : public testkinds::CTestField<testkinds::kPlainKind> {
 public:
  bool bTakesKeysUntranslated() noexcept override { return true; }
};

TEST_F(ModalRun, KeysOfAFieldThatTakesThemUntranslatedMakeNoCharacter) {
  CWindow* window = Loaded(BasicWindow(7125));
  ASSERT_TRUE(Open(window, false));
  IFieldWindowPart* made = nullptr;
  ASSERT_EQ(nCreateFieldOfKind<CRawKeysField>(&made), 0);
  CField* raw = pFieldOfInterface(made);
  raw->SetName(u"RAW");
  raw->nDescWidth = 40, raw->nDescHeight = 20;
  window->AddField(raw);
  ASSERT_TRUE(raw->bCreateFieldWindow(window->hWnd(), true, nullptr, nullptr));
  struct Case {
    const char* name;
    CField* field;
    uint32_t key;
    bool character;
  } cases[] = {
      {"an ordinary field", window->pFindField(u"EDT_Name"), 'A', true},
      {"a field taking raw keys", raw, 'A', false},
  };
  for (const Case& c : cases) {
    ui::RunUntilIdle();
    ui::SetFocus(c.field->hWnd());
    ui::InjectKey(c.key, true, u'a');
    ui::Message message{};
    ASSERT_TRUE(ui::PeekMessage(&message, 0, ui::WM_KEYDOWN, ui::WM_KEYDOWN, ui::PM_REMOVE)) << c.name;
    EXPECT_EQ(TranslateAndDispatch(message), 1) << c.name;
    ui::Message character{};
    EXPECT_EQ(ui::PeekMessage(&character, 0, ui::WM_CHAR, ui::WM_CHAR, ui::PM_REMOVE), c.character) << c.name;
    ui::InjectKey(c.key, false, 0);
  }
  raw->nReleaseReference();
}

TEST_F(ModalRun, TheFirstWindowShownIsToldSoAndABoxWindowIsNot) {
  struct Case {
    const char16_t* name;
    size_t told;
    bool stillPending;
  } cases[] = {{u"KelvaraMessageBox", 0, true}, {u"WIN_Main", 1, false}};
  ApplicationHostState& host = pTheApplication()->Host();
  host.noticePending = true;
  for (const Case& c : cases) {
    fixture::WindowSpec spec = BasicWindow(7125);
    spec.base.name = c.name;
    CWindow* window = Loaded(spec);
    ASSERT_TRUE(Open(window, true));
    ui::MessageSpy spy;
    spy.Watch(window->hWnd());
    const ui::Hwnd handle = window->hWnd();
    // Closed by a timer: timer messages come after the posted ones.
    MemberTimer::member = window;
    ui::SetTimer(handle, 5, 0, &MemberTimer::Fire);
    window->RunModal();
    EXPECT_EQ(spy.Count(handle, kMsgFirstWindowShown), c.told);
    EXPECT_EQ(host.noticePending, c.stillPending);
  }
}

}  // namespace
