/*
 * Shows message boxes and dialog boxes on a headless display and checks their answers, along with
 * the parts they are built from: captions, delays, button numbers, wait policies and the
 * hourglass. nShowBox blocks until the box is answered, so a test sets up beforehand what will
 * happen: a hook that stands in for the system box, a timer that fires inside the modal loop, or a
 * clock moved on by another thread. The delay, the hook and the box state are shared by the whole
 * process. Tests that change them put them back, or leave it to the Boxes fixture.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "common/values/ValueOperationLink.h"
#include "controls/objectmodel/component/FunctionTable.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/windows/boxes/BoxCountdown.h"
#include "controls/windows/boxes/BoxDialogWindow.h"
#include "controls/windows/boxes/BoxElements.h"
#include "controls/windows/boxes/BoxState.h"
#include "controls/windows/boxes/BoxWindowEvents.h"
#include "controls/windows/boxes/BuiltInElements.h"
#include "controls/windows/boxes/DialogRequest.h"
#include "controls/windows/boxes/MessageBoxWindow.h"
#include "controls/windows/boxes/ShowBox.h"
#include "controls/windows/modal/Waits.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/controls/Dialog.h"
#include "platform/display/Backend.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/windows/FakeContext.h"

namespace {

namespace ui = platform::ui;

// A machine whose project knows no element: the message boxes are the
// system's.
FakeContext gMachine{kTable.entries};
void* const kContext = &gMachine;

// A person answers the boxes: the system box answers with its default
// button, the dialog boxes wait for the keys the tests give them.
int32_t AnswerWithTheDefault(void*, uint32_t, std::u16string_view, std::u16string_view, uint32_t flags) {
  return platform::DefaultMessageBoxAnswer(flags);
}

class Boxes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    ASSERT_EQ(nStartControlsLibrary(reinterpret_cast<void*>(0x7704)), 1);
    // A delay left over from another test would start a countdown on the first box shown here.
    TheBoxState().delay = 0;
    previousHook_ = platform::InstallMessageBoxHook({AnswerWithTheDefault, nullptr, nullptr});
  }
  void TearDown() override {
    platform::InstallMessageBoxHook(previousHook_);
    TheBoxState().delay = 0;
    // The messages still queued are handled while the library is running, before it is ended on
    // the next line.
    ui::RunUntilIdle();
    nEndControlsLibrary();
  }

 private:
  platform::MessageBoxHook previousHook_;
};

// Runs `action` once from inside the box's modal loop.
struct ScriptedInput {
  static inline std::function<void()> action;
  static void Fire(ui::Hwnd, uint32_t, uint32_t id, uint32_t) {
    ui::KillTimer(0, id);
    if (action) action();
  }
  // Has to be made before nShowBox and outlive it. The zero-delay timer cannot fire until messages
  // are pumped, and the first loop to do that is the box's own. The timer would repeat, so Fire
  // kills it before running the action.
  explicit ScriptedInput(std::function<void()> what) {
    action = std::move(what);
    ui::SetTimer(0, 0, 0, Fire);
  }
  // The actions capture locals of the test by reference, so none may stay behind in the static
  // field.
  ~ScriptedInput() { action = nullptr; }
};

// Taps the middle of a button of the active window, which must be the box. Buttons are numbered
// from 1 and their control identifier is the base plus that number.
void TapButton(uint32_t number) {
  const ui::Hwnd box = ui::GetActiveWindow();
  ui::Rect rect{};
  ASSERT_TRUE(ui::WindowRect(ui::DialogItem(box, kBoxButtonIdBase + number), &rect));
  ui::Tap({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

// The button numbers passed here count from 1, while the request keeps them as indexes from 0. A
// cancel button of -1 stands for the last one.
CDialogRequest Request(std::u16string_view captions, int32_t defaultButton = 1, int32_t cancelButton = -1) {
  CDialogRequest request;
  AddCaptions(request, captions);
  PlaceDefaultAndCancel(request, defaultButton, cancelButton);
  return request;
}

// The test clock moves on from another thread while the box waits.
class MovingClock {
 public:
  // Members are built in the order they are declared, so the clock, its scope and the stop flag
  // exist before the thread that uses them starts. About every 2 ms of real time the test clock
  // moves on by 100, so a countdown of seconds takes a fraction of one.
  MovingClock() : clock_(0, 0), scoped_(clock_), mover_([this] {
      while (!stop_) {
        ui::AdvanceClock(clock_, 100);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }) {}
  // The thread has to end before the clock it advances is destroyed, and a thread that is still
  // joinable when destroyed would terminate the program.
  ~MovingClock() {
    stop_ = true;
    mover_.join();
  }
  uint64_t Elapsed() { return clock_.MonotonicTicks() / 10000; }  // ms

 private:
  platform::TestClock clock_;
  platform::ScopedClock scoped_;
  std::atomic<bool> stop_{false};
  std::thread mover_;
};

TEST(DialogRequest, DefaultAndCancelAreClampedToTheButtons) {
  struct Case {
    int32_t defaultButton, cancelButton, wantDefault, wantCancel;
  };
  // With three buttons, a default of 5 is cut to the third, index 2, and a default of 0 is raised
  // to index 0. For the cancel button 0 also gives index 0, but -1 gives index 2, so -1 is not
  // simply clamped.
  for (const Case& c : {Case{5, 0, 2, 0}, Case{1, -1, 0, 2}, Case{0, 3, 0, 2}, Case{3, 4, 2, 2}, Case{2, 1, 1, 0}}) {
    const CDialogRequest request = Request(u"A\r\nB\r\nC", c.defaultButton, c.cancelButton);
    EXPECT_EQ(request.defaultButton, c.wantDefault) << c.defaultButton;
    EXPECT_EQ(request.cancelButton, c.wantCancel) << c.cancelButton;
  }
}

TEST(DialogRequest, CaptionsAreNumberedFromOneAndIconsChosenByText) {
  // Both kinds of line break separate captions and neither stays in the text. The break at the end
  // opens a third button, with an empty caption.
  CDialogRequest request = Request(u"Yes\nNo\r\n");
  ASSERT_EQ(request.buttons.size(), 3u);
  EXPECT_EQ(request.buttons[1].caption, u"No");
  EXPECT_EQ(request.buttons[2].value, 3);
  struct Case {
    const char16_t* icon;
    int32_t kind;
    uint32_t flags;
  };
  for (const Case& c : {Case{u"@1", 1, 0x20}, Case{u"@2", 2, 0x30}, Case{u"@3", 3, 0x40}, Case{u"@4", 0, 0},
                        Case{u"logo.png", 0, 0}}) {
    // One request takes the icons in turn, so "@4" after "@3" also shows that an earlier kind does
    // not linger.
    SetIcon(request, c.icon);
    EXPECT_EQ(request.iconKind, c.kind) << std::string(c.icon, c.icon + 2);
    EXPECT_EQ(nIconFlags(request.iconKind), c.flags);
  }
  EXPECT_EQ(request.image, u"logo.png");
}

TEST_F(Boxes, WithoutCaptionsTheBoxHasTheTwoMessageButtons) {
  CDialogRequest request;
  // The given numbers do not survive here: 5 is not cut to the last button as it is with captions
  // of the caller's own, and 1 does not make the first button the cancel one.
  PrepareBox(request, u"", 5, 1, u"@2");
  ASSERT_EQ(request.buttons.size(), 2u);
  EXPECT_EQ(request.buttons[0].caption, u"OK");
  EXPECT_EQ(request.buttons[0].value, 1);
  EXPECT_EQ(request.buttons[1].caption, u"Cancel");
  EXPECT_EQ(request.buttons[1].value, 2);
  EXPECT_EQ(request.defaultButton, 0) << "the default becomes 1";
  EXPECT_EQ(request.cancelButton, 1) << "the cancel becomes the last";
  EXPECT_EQ(request.iconKind, 2);
}

int32_t nRefusedConversion(const void*, uint32_t, void*, uint32_t, uint32_t, const uint32_t*) { return 106; }
void NothingToFinish(void*, uint32_t) {}

// The texts of other values come from the machine's conversion, reached by
// the language programs; here it refuses every value.
TEST(ValueCaptions, EachValueGivesItsTextOrTheMarkOfItsState) {
  const SValueOperationLink bound = BoundValueOperations();
  SValueOperationLink refusing = bound;
  // The other operations stay as they were bound, so values can still be set and copied while
  // conversion fails.
  refusing.pConversion = nRefusedConversion;
  refusing.pFinConversion = NothingToFinish;
  BindValueOperations(refusing);
  CTypedValue empty;
  CTypedValue null;
  null.SetInt32(7);
  // The mark is set on a value that already holds 7, and the mark decides the caption, not the
  // number.
  null.SetMarkerBits(kTypeNullBit);
  CTypedValue number;
  number.SetInt32(3);
  CTypedValue text;
  text.SetUnicodeString(u"Red");
  struct Case {
    const CTypedValue* value;
    std::u16string caption;
  };
  // The text needs no conversion and so comes through unharmed, while the number needs one and
  // gets the error mark.
  for (const Case& c :
       {Case{&empty, u"<Empty>"}, Case{&null, u"<NULL>"}, Case{&number, u"<ERROR>"}, Case{&text, u"Red"}})
    EXPECT_EQ(ValueCaption(*c.value), c.caption) << c.value->nType();
  // The binding is shared by the whole process, and later tests need the real conversion back.
  BindValueOperations(bound);
}

TEST(BoxDelay, TheDelayIsKeptInMillisecondsAndReadInHundredths) {
  TheBoxState().delay = 0;
  EXPECT_EQ(nSetBoxDelay(250), 0);
  EXPECT_EQ(TheBoxState().delay, 2500);
  // The setter answers in hundredths as well: the 2500 ms kept before come back as 250, and 30 is
  // then kept as 300 ms.
  EXPECT_EQ(nSetBoxDelay(30), 250) << "the previous delay";
  EXPECT_EQ(nTakeBoxDelay(), 30);
  EXPECT_EQ(TheBoxState().delay, 0) << "reading resets it";
  // Ten times this value does not fit in 32 bits, so the kept delay stops at the highest integer.
  nSetBoxDelay(INT32_MAX);
  EXPECT_EQ(TheBoxState().delay, INT32_MAX) << "saturated, not wrapped";
  TheBoxState().delay = 0;
}

TEST(FunctionTable, TheBoxElementsHaveTheirSyntaxesAndNames) {
  const ControlsElementRecord* table = ControlsFunctionTable();
  ASSERT_NE(table, nullptr);
  ASSERT_GT(nControlsFunctionCount(), kElementWait);
  struct Case {
    uint32_t element, syntaxes, name;
  };
  for (const Case& c : {Case{kElementInfo, 4, 601}, Case{kElementYesNo, 2, 603}, Case{kElementDialog, 8, 265},
                        Case{kElementWait, 2, 290}, Case{kElementTakeBoxDelay, 1, 606}, Case{283, 5, 284},
                        Case{13, 0, 0}}) {
    // An identifier packs two numbers: the count of syntaxes in the top byte and the element's own
    // number in the low 16 bits. The last row is an entry with neither syntaxes nor a name, which
    // still carries its number.
    EXPECT_EQ(table[c.element].id >> 24, c.syntaxes) << c.element;
    EXPECT_EQ(table[c.element].id & 0xFFFF, c.element);
    EXPECT_EQ(table[c.element].name, c.name) << c.element;
  }
}

TEST_F(Boxes, AScriptedTapOnAButtonAnswersTheDialogBoxWithItsValue) {
  CDialogRequest request = Request(u"Red\nGreen\nBlue");
  ScriptedInput input([] { TapButton(2); });
  BoxCall call{kContext, {}};
  // The answer is the value of the button, counted from 1, and not its index. The title goes in as
  // the last argument and is found again in the request.
  EXPECT_EQ(nShowBox(call, u"Colour?", 0, 0, nullptr, &request, u"Paint"), 2);
  EXPECT_EQ(request.title, u"Paint");
  EXPECT_FALSE(TheBoxState().boxInProgress);
}

TEST_F(Boxes, EnterPressesTheDefaultButtonAndEscapeTheCancelOne) {
  struct Case {
    uint32_t key;
    int32_t want;
  };
  for (const Case& c : {Case{ui::VK_RETURN, 2}, Case{ui::VK_ESCAPE, 3}}) {
    // The default is the middle button and the cancel one falls on the last, so the two keys give
    // different answers, and neither is the first button's.
    CDialogRequest request = Request(u"A\nB\nC", 2, -1);
    ScriptedInput input([key = c.key] { ui::Key(key); });
    BoxCall call{kContext, {}};
    EXPECT_EQ(nShowBox(call, u"Which?", 0, 0, nullptr, &request, nullptr), c.want) << c.key;
  }
}

// Nobody at the screen and no scripted input: the dialog box answers with
// its default button at once, as a plain message box does.
TEST_F(Boxes, ADialogBoxThatNobodyAnswersGivesItsDefaultButton) {
  // An empty hook takes away the person whom the fixture's hook stands for. With that hook in
  // place and no input, the box would wait for keys that never come.
  const platform::MessageBoxHook previous = platform::InstallMessageBoxHook({});
  for (int32_t defaultButton : {1, 3}) {
    CDialogRequest request = Request(u"A\nB\nC", defaultButton);
    BoxCall call{kContext, {}};
    EXPECT_EQ(nShowBox(call, u"Which?", 0, 0, nullptr, &request, nullptr), defaultButton);
  }
  platform::InstallMessageBoxHook(previous);
}

TEST_F(Boxes, TheInputIsReadBackBeforeTheBoxEnds) {
  BoxInput variable;
  variable.value.SetString(u"ab");
  CDialogRequest request = Request(u"OK\nCancel");
  // The request holds a pointer, so the variable has to live until nShowBox returns. The box then
  // writes the field's value into it.
  request.input = &variable;
  ScriptedInput input([] {
    ui::TypeText(u"c");
    ui::Key(ui::VK_RETURN);
  });
  BoxCall call{kContext, {}};
  EXPECT_EQ(nShowBox(call, u"Name?", 0, 0, nullptr, &request, nullptr), 1);
  ASSERT_TRUE(variable.readBack);
  const char16_t* read = nullptr;
  ASSERT_EQ(variable.value.nGetTextW(&read), 0);
  const std::u16string text = read ? read : u"";
  EXPECT_NE(text.find(u'c'), std::u16string::npos) << std::string(text.begin(), text.end());
  // Where the caret stood is left open: the test asks for three characters with a "c" among them,
  // and not for "abc".
  EXPECT_EQ(text.size(), 3u);
  EXPECT_EQ(variable.field, nullptr) << "the field is given back with the box";
}

TEST_F(Boxes, AClickOutsideTheButtonsIsIgnored) {
  CDialogRequest request = Request(u"A\nB\nC");
  std::vector<bool> answers;
  ScriptedInput input([&answers] {
    const ui::Hwnd box = ui::GetActiveWindow();
    // The three numbers without a button have to leave the box open, or the press of button 3 that
    // follows in the same loop would find nothing to press.
    for (uint32_t number : {0u, 4u, 9u, 3u}) answers.push_back(bPressBoxButton(box, number));
  });
  BoxCall call{kContext, {}};
  EXPECT_EQ(nShowBox(call, u"?", 0, 0, nullptr, &request, nullptr), 3);
  EXPECT_EQ(answers, (std::vector<bool>{false, false, false, true}));
}

TEST_F(Boxes, WithoutAnExecutionContextTheDialogBoxIsNotShown) {
  CDialogRequest request = Request(u"A");
  BoxCall call{nullptr, {}};
  // Button values start at 1, so -1 cannot be mistaken for an answer.
  EXPECT_EQ(nShowBox(call, u"?", 0, 0, nullptr, &request, nullptr), -1);
}

TEST_F(Boxes, TheCountdownPressesTheDialogBoxsDefaultButton) {
  MovingClock clock;
  nSetBoxDelay(150);
  CDialogRequest request = Request(u"Now\nLater\nNever", 2);
  BoxCall call{kContext, {}};
  EXPECT_EQ(nShowBox(call, u"When?", 0, 0, nullptr, &request, nullptr), 2);
  // A lower bound is all that can be checked, because the clock's thread goes on moving while the
  // box closes.
  EXPECT_GE(clock.Elapsed(), 1000u) << "1.5 s shows 1, then 0 a second later, and presses";
  EXPECT_EQ(pRunningCountdown(), nullptr);
}

// The system's boxes shown as windows, as on a real display.
int32_t ShowAsWindow(void*, uint32_t owner, std::u16string_view text, std::u16string_view caption, uint32_t flags) {
  // The views need not end in a zero, which the called function expects, so they are copied into
  // strings that live until it returns. This box runs a modal loop of its own, in which a
  // countdown can press a button.
  return ui::MessageBox(owner, std::u16string(text).c_str(), std::u16string(caption).c_str(), flags);
}

// The default button's captions while the countdown runs, in order: the
// first one, then each text set on it.
struct CaptionSampler {
  static inline std::vector<std::u16string> captions;
  static inline ui::MessageSpy* spy = nullptr;
  static void Watch(ui::Hwnd, uint32_t, uint32_t id, uint32_t) {
    // Until the box is the active window there is no such button, and the timer is left running to
    // look again.
    const ui::Hwnd button = ui::DialogItem(ui::GetActiveWindow(), kBoxButtonIdBase + 1);
    if (!button) return;
    ui::KillTimer(0, id);
    // The caption is taken before the spy is attached, since the spy reports later changes and not
    // the text already there.
    captions.push_back(ui::WindowTextOf(button));
    spy->Watch(button);
  }
};

TEST_F(Boxes, TheCountdownShowsTheSecondsLeftOnTheDefaultButtonThenPressesIt) {
  struct Case {
    int32_t hundredths;
    std::vector<std::u16string> captions;
  };
  // Whole seconds are shown and the fraction is dropped: 250 hundredths start at 2, and 50 start
  // at 0. The plain caption comes first, as it is read before the countdown sets a text.
  for (const Case& c : {Case{300, {u"Go", u"Go (3 s)", u"Go (2 s)", u"Go (1 s)", u"Go (0 s)"}},
                        Case{250, {u"Go", u"Go (2 s)", u"Go (1 s)", u"Go (0 s)"}},
                        Case{50, {u"Go", u"Go (0 s)"}}}) {
    CaptionSampler::captions.clear();
    ui::MessageSpy spy;
    spy.SetHandler([](const ui::MessageSpy::Entry& entry) -> std::optional<int32_t> {
      // The message carries a pointer to the new text, so it is copied here while the message is
      // being handled. The empty result lets the button process the message as usual.
      if (entry.message == ui::WM_SETTEXT)
        CaptionSampler::captions.push_back(reinterpret_cast<const char16_t*>(uintptr_t(entry.lParam)));
      return std::nullopt;
    });
    CaptionSampler::spy = &spy;
    MovingClock clock;
    ui::SetTimer(0, 0, 0, CaptionSampler::Watch);
    nSetBoxDelay(c.hundredths);
    CDialogRequest request = Request(u"Go\nStay");
    BoxCall call{kContext, {}};
    EXPECT_EQ(nShowBox(call, u"Ready?", 0, 0, nullptr, &request, nullptr), 1) << c.hundredths;
    EXPECT_EQ(CaptionSampler::captions, c.captions) << c.hundredths;
  }
}

TEST_F(Boxes, ABoxOpenedDuringAnotherBoxsCountdownHasItsOwnCount) {
  MovingClock clock;
  nSetBoxDelay(100);
  int32_t inner = 0;
  BoxCountdown* outerRecord = nullptr;
  ScriptedInput input([&] {
    outerRecord = pRunningCountdown();
    // The outer box has taken its own delay by now, so this one goes to the inner box.
    nSetBoxDelay(50);
    CDialogRequest request = Request(u"Inner");
    BoxCall call{kContext, {}};
    inner = nShowBox(call, u"Inner?", 0, 0, nullptr, &request, nullptr);
    EXPECT_EQ(pRunningCountdown(), outerRecord) << "the first box's count goes on";
  });
  CDialogRequest request = Request(u"Outer\nOther", 2);
  BoxCall call{kContext, {}};
  // The outer default is the second button and the inner box has a single one, so answers of 2 and
  // 1 show that each count pressed a button of its own box.
  EXPECT_EQ(nShowBox(call, u"Outer?", 0, 0, nullptr, &request, nullptr), 2);
  EXPECT_EQ(inner, 1);
  EXPECT_NE(outerRecord, nullptr);
  EXPECT_EQ(pRunningCountdown(), nullptr);
}

TEST_F(Boxes, TheCountdownAnswersASystemBoxByItsType) {
  const platform::MessageBoxHook previous = platform::InstallMessageBoxHook({ShowAsWindow, nullptr, nullptr});
  struct Case {
    int32_t type, want;
  };
  // The hundreds digit picks the default button: 0x34 and 0x134 are the same Yes/No box, but the
  // second starts on No, and that is what the countdown answers.
  for (const Case& c : {Case{0x134, ui::IDNO}, Case{0x34, ui::IDYES}, Case{0x40, ui::IDOK}, Case{0x131, ui::IDNO},
                        Case{0x231, ui::IDCANCEL}, Case{0x33, ui::IDYES}}) {
    MovingClock clock;
    nSetBoxDelay(50);
    BoxCall call{kContext, {}};
    EXPECT_EQ(nShowBox(call, u"Go on?", c.type, 0, nullptr, nullptr, u"Run"), c.want) << c.type;
    EXPECT_EQ(pRunningCountdown(), nullptr);
  }
  platform::InstallMessageBoxHook(previous);
}

// What a message box would have shown.
struct ShownBox {
  static inline std::u16string text, caption;
  static inline uint32_t flags = 0;
  // Ignores the owner and answers Yes, so a test that gets Yes back knows the hook was reached.
  static int32_t Show(void*, uint32_t, std::u16string_view t, std::u16string_view c, uint32_t f) {
    text = t;
    caption = c;
    flags = f;
    return ui::IDYES;
  }
};

TEST_F(Boxes, AMessageBoxShowsAtMost4096CharactersWithItsTitleOnTopmost) {
  const platform::MessageBoxHook previous = platform::InstallMessageBoxHook({ShownBox::Show, nullptr, nullptr});
  BoxCall call{kContext, u"One shot"};
  EXPECT_EQ(nShowBox(call, std::u16string(5000, u'x'), 0x34, 0, nullptr, nullptr, nullptr), ui::IDYES);
  EXPECT_EQ(ShownBox::text.size(), kBoxMessageLimit);
  EXPECT_EQ(ShownBox::caption, u"One shot");
  // The box adds 0x50000 to the 0x34 it was given, which are the foreground and topmost flags of a
  // Windows message box.
  EXPECT_EQ(ShownBox::flags, 0x50034u);
  EXPECT_TRUE(call.oneShotTitle.empty()) << "the one-shot title is used by one box";
  // A text of exactly 4096 characters is not cut. The one-shot title is used up by now, and the
  // title passed in the call is shown.
  EXPECT_EQ(nShowBox(call, std::u16string(4096, u'y'), 0x40, 0, nullptr, nullptr, u"Given"), ui::IDYES);
  EXPECT_EQ(ShownBox::text.size(), 4096u);
  EXPECT_EQ(ShownBox::caption, u"Given");
  platform::InstallMessageBoxHook(previous);
}

TEST(BoxKinds, TheTypeGivesTheMessageBoxWindowItsKindAndDefaultButton) {
  struct Case {
    int32_t type, kind, defaultButton;
  };
  // The hundreds digit gives the default button, from the first for 0 to the third for 0x200. The
  // rest mostly gives the kind, but 0x231 becomes kind 3 where 0x31 and 0x131 are kind 5. A type
  // that matches no kind, such as 0x24, falls back to 0.
  for (const Case& c : {Case{0x40, 0, 1}, Case{0x10, 1, 1}, Case{0x34, 2, 1}, Case{0x134, 2, 2}, Case{0x23, 3, 1},
                        Case{0x123, 3, 2}, Case{0x223, 3, 3}, Case{0x30, 4, 1}, Case{0x31, 5, 1}, Case{0x131, 5, 2},
                        Case{0x231, 3, 3}, Case{0x24, 0, 1}, Case{0, 0, 1}}) {
    const BoxKind box = BoxKindOf(c.type);
    EXPECT_EQ(box.kind, c.kind) << std::hex << c.type;
    EXPECT_EQ(box.defaultButton, c.defaultButton) << std::hex << c.type;
  }
}

TEST(BoxWindowButtons, AClickPressesTheNumberedButtonOrTheCancelOneAndNothingOutsideTheButtons) {
  const CDialogRequest request = Request(u"A\r\nB\r\nC", 1, 2);
  struct Case {
    const char16_t* name;
    uint32_t number;
  };
  // The result 0 means no button. The prefix has to be in capitals, and the rest has to be a whole
  // number from 1 to 3 or "esc" in either case. "BTN_2x" is refused for its tail, and a number too
  // long for 32 bits is refused and not wrapped into range.
  for (const Case& c : {Case{u"BTN_1", 1}, Case{u"BTN_3", 3}, Case{u"BTN_esc", 2}, Case{u"BTN_ESC", 2}, Case{u"btn_esc", 0},
                        Case{u"BTN_0", 0}, Case{u"BTN_4", 0}, Case{u"BTN_9", 0}, Case{u"BTN_", 0},
                        Case{u"BTN_2x", 0}, Case{u"btn_2", 0}, Case{u"BTN_99999999999", 0}, Case{u"EDT_1", 0}})
    EXPECT_EQ(nBoxButtonNumber(request, c.name), c.number) << std::u16string(c.name).size();
  const CDialogRequest noCancel = Request(u"A\r\nB", 1, -1);
  EXPECT_EQ(nBoxButtonNumber(noCancel, u"BTN_ESC"), 2u) << "the last button cancels by default";
}

TEST_F(Boxes, AProjectWithoutTheMessageBoxWindowGetsTheSystemBoxAndIsAskedOnce) {
  const platform::MessageBoxHook previous = platform::InstallMessageBoxHook({ShownBox::Show, nullptr, nullptr});
  gMachine.elementRequests = 0;
  BoxCall call{kContext, {}};
  // The direct call makes the one request to the project and gets -1 for no such window. The box
  // below relies on that remembered result and goes straight to the system.
  EXPECT_EQ(nRunMessageBoxWindow(kContext, u"Title", u"Text", 0x40, 0), -1);
  EXPECT_EQ(nShowBox(call, u"Go on?", 0x34, 0, nullptr, nullptr, nullptr), ui::IDYES);
  EXPECT_EQ(ShownBox::text, u"Go on?");
  EXPECT_EQ(gMachine.elementRequests, 1) << "the project is asked once per application";
  EXPECT_FALSE(TheBoxState().boxInProgress);
  platform::InstallMessageBoxHook(previous);
}

// Built-in elements that the machine refuses (a damaged block): the
// message box is the system's, and the machine is handed them only once.
TEST_F(Boxes, RefusedBuiltInElementsLeaveTheSystemBox) {
  const platform::MessageBoxHook previous = platform::InstallMessageBoxHook({ShownBox::Show, nullptr, nullptr});
  // Static, so the bytes stay in place for as long as the library may hold the pointer.
  static const uint8_t kDamaged[] = {'K', 'V', 'L'};
  SetBuiltInElements(kDamaged, sizeof kDamaged);
  gMachine.libraryAttaches = 0;
  BoxCall call{kContext, {}};
  EXPECT_EQ(nShowBox(call, u"Go on?", 0x34, 0, nullptr, nullptr, nullptr), ui::IDYES);
  EXPECT_EQ(ShownBox::text, u"Go on?");
  // A second box is shown to prove that the refusal is remembered: the count of attaches below
  // must still be 1.
  nShowBox(call, u"Saved", 0x40, 0, nullptr, nullptr, nullptr);
  EXPECT_EQ(ShownBox::text, u"Saved");
  EXPECT_EQ(gMachine.libraryAttaches, 1);
  // The elements are set for the whole process, so they are taken out again for the tests that
  // follow.
  SetBuiltInElements(nullptr, 0);
  platform::InstallMessageBoxHook(previous);
}

TEST_F(Boxes, TheBoxParentOwnsTheNextBoxAndIsClearedAfterIt) {
  const platform::MessageBoxHook previous = platform::InstallMessageBoxHook({ShownBox::Show, nullptr, nullptr});
  // The parent holds for one box: nShowBox sets it back to 0, so the next box does not inherit it.
  TheBoxState().boxParent = ui::DesktopWindow();
  BoxCall call{kContext, {}};
  nShowBox(call, u"Hello", 0x40, 0, nullptr, nullptr, nullptr);
  EXPECT_EQ(TheBoxState().boxParent, 0u);
  platform::InstallMessageBoxHook(previous);
}

// A box that takes the focus while it is up.
int32_t TakeTheFocus(void*, uint32_t, std::u16string_view, std::u16string_view, uint32_t) {
  // Dropping the focus makes sure that, if the field has it afterwards, nShowBox put it back.
  ui::SetFocus(0);
  return ui::IDOK;
}

TEST_F(Boxes, TheFocusGoesBackToTheWindowThatHadItUnlessItsTopWindowIsDisabled) {
  const platform::MessageBoxHook previous = platform::InstallMessageBoxHook({TakeTheFocus, nullptr, nullptr});
  const ui::Hwnd top = ui::CreateWindow(0, u"STATIC", u"Top", ui::WS_POPUP | ui::WS_VISIBLE, 0, 0, 100, 100, 0, 0,
                                        nullptr, nullptr);
  const ui::Hwnd field = ui::CreateWindow(0, u"EDIT", u"", ui::WS_CHILD | ui::WS_VISIBLE, 0, 0, 50, 20, top, 1,
                                          nullptr, nullptr);
  ASSERT_TRUE(top && field);
  ui::SetFocus(field);
  BoxCall call{kContext, {}};
  nShowBox(call, u"Saved", 0x40, 0, nullptr, nullptr, nullptr);
  EXPECT_EQ(ui::GetFocus(), field);
  ui::SetFocus(field);
  // The field itself stays enabled. Its top window decides whether the focus is returned.
  ui::EnableWindow(top, false);
  nShowBox(call, u"Saved", 0x40, 0, nullptr, nullptr, nullptr);
  EXPECT_NE(ui::GetFocus(), field) << "a disabled top window gets no focus back";
  EXPECT_EQ(hFindOwnedPopup(top), 0u) << "the application has no window owned by it";
  ui::DestroyWindow(top);
  platform::InstallMessageBoxHook(previous);
}

TEST(Waits, APolicyOutsideTheTableIsRefusedAndANegativeWaitReturnsAtOnce) {
  // Values just beside the accepted ones are tried: 4 and -1 around 0 to 3, and 709 and 711 around
  // 710.
  for (int32_t policy : {4, -1, 709, 711}) EXPECT_FALSE(WaitWithPolicy(1, policy)) << policy;
  EXPECT_TRUE(WaitWithPolicy(-5, 9)) << "a negative wait returns before the policy is looked at";
  for (int32_t policy : {0, 1, 2, 3, 710}) EXPECT_TRUE(WaitWithPolicy(0, policy)) << policy;
}

TEST_F(Boxes, TwoNestedHourglassesNeedTwoOffsAndPutTheFirstCursorBack) {
  const ui::Hcursor arrow = ui::LoadCursor(nullptr, ui::IDC_ARROW);
  ui::SetCursor(arrow);
  SetHourglass(false);
  // SetCursor returns the cursor it replaces, which makes it the way to read the current one.
  // Passing the cursor that is expected leaves the state as it was when the check holds.
  EXPECT_EQ(ui::SetCursor(arrow), arrow) << "an off without an on changes nothing";
  SetHourglass(true);
  SetHourglass(true);
  const ui::Hcursor wait = ui::LoadCursor(nullptr, ui::IDC_WAIT);
  SetHourglass(false);
  EXPECT_EQ(ui::SetCursor(wait), wait) << "still the hourglass after one off";
  SetHourglass(false);
  EXPECT_EQ(ui::SetCursor(arrow), arrow) << "the cursor before the first on is back";
}

TEST_F(Boxes, APumpPostsAQuitMessageAgainAndEnds) {
  ui::PostQuitMessage(3);
  // A pump that swallowed the quit message would keep the loops around it running. It takes the
  // message, ends, and posts it again with the same exit code, 3.
  PumpMessages(0);
  ui::Message message{};
  ASSERT_TRUE(ui::PeekMessage(&message, 0, 0, 0, ui::PM_REMOVE));
  EXPECT_EQ(message.message, ui::WM_QUIT);
  EXPECT_EQ(message.wParam, 3u);
}

}  // namespace
