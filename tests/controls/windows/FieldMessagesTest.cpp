/*
 * Sends messages to the system window of a plain field and checks the answers and the state the
 * field keeps from them. The fixture opens a test window and puts one field in it, at 10,10 with a
 * size of 40 by 20, and many expected numbers follow from that. Most tests send a message
 * directly; those about threads call from a second thread while the test's thread serves its
 * messages. Event procedures and owner-drawn items live on a test's stack, so the field or the
 * registry has to let go of them before the test returns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "common/values/TypeCodes.h"
#include "controls/objectmodel/fields/EventProcedures.h"
#include "controls/objectmodel/windows/LiveRegistry.h"
#include "platform/Threads.h"
#include "controls/objectmodel/windows/PrivateMessages.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

namespace ui = platform::ui;
using namespace testkinds;

// Packs a pointer into a 32-bit message parameter. The upper half of a wider pointer is cut off,
// so it survives the trip only where addresses fit in 32 bits.
int32_t Word(const void* p) { return int32_t(reinterpret_cast<uintptr_t>(p)); }

class FieldMessages : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    window_ = Make<CTestWindow>(kWindowKind);
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 120, 100}));
    field_ = Make();
    field_->nDescX = 10, field_->nDescY = 10, field_->nDescWidth = 40, field_->nDescHeight = 20;
    window_->AddField(field_);
    ASSERT_TRUE(field_->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  }
  void TearDown() override {
    // The field is null here when the test has already ended it with EndField.
    if (field_) field_->nReleaseReference();
    window_->nReleaseReference();
    KindsTest::TearDown();
  }
  // Ends the field before what lives on the test's stack.
  void EndField() {
    // First the window lets go of the field, then the test gives up its own reference. The null
    // afterwards keeps TearDown from releasing a second time.
    window_->ClearFields();
    field_->nReleaseReference();
    field_ = nullptr;
  }
  // Runs work on another thread while this one serves its messages.
  template <class Work>
  void OnAnotherThread(Work work) {
    // Work on the other thread may wait for an answer from this one. Joining at once would block
    // both, so messages are served until the flag is set, and the join comes after.
    std::atomic<bool> done{false};
    std::thread other([&] {
      work();
      done = true;
    });
    while (!done) ui::RunUntilIdle();
    other.join();
  }

  CTestWindow* window_ = nullptr;
  CPlainField* field_ = nullptr;
};

TEST_F(FieldMessages, TheFieldBaseAnswersItsFixedMessages) {
  const ui::Hwnd window = field_->hWnd();
  // One notification names the field's own window as sender, the other its parent window. They get
  // different answers, 4 and 0.
  ui::NotifyHeader own{window, 0, -12}, other{window_->hWnd(), 0, 1000};
  // The object query answers an address as CWindowObject. The cast in that row matters, since a
  // base part may lie at another address than the whole field.
  struct Row {
    const char* what;
    uint32_t message;
    uint32_t wParam;
    int32_t lParam;
    int32_t answer;
  } rows[] = {
      {"erase", ui::WM_ERASEBKGND, 0, 0, 1},
      {"dialog code", ui::WM_GETDLGCODE, 0, 0, 7},
      {"custom draw of its own window", ui::WM_NOTIFY, 0, Word(&own), 4},
      {"notification 1000", ui::WM_NOTIFY, 0, Word(&other), 0},
      {"its own static colour", ui::WM_CTLCOLORSTATIC, 0, int32_t(window), 0},
      {"object query", kMsgObjectOfWindow2, 0, 0, Word(static_cast<CWindowObject*>(field_))},
  };
  for (const Row& row : rows)
    EXPECT_EQ(ui::SendMessage(window, row.message, row.wParam, row.lParam), row.answer) << row.what;
}

TEST_F(FieldMessages, MovingTheWindowUpdatesTheFieldsPosition) {
  // The first call changes just the position and the second just the size, so each update is
  // checked apart from the other.
  ui::MoveWindow(field_->hWnd(), 30, 40, 40, 20, false);
  EXPECT_EQ(field_->nX, 30);
  EXPECT_EQ(field_->nY, 40);
  ui::MoveWindow(field_->hWnd(), 30, 40, 60, 25, false);
  EXPECT_EQ(field_->nClientWidth, 60);
  EXPECT_EQ(field_->nClientHeight, 25);
}

TEST_F(FieldMessages, APendingErrorRefusesTheWindowsCreation) {
  CPlainField* late = Make();
  late->nDescWidth = late->nDescHeight = 5;
  SetPendingError(10012, 1);
  EXPECT_FALSE(late->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  EXPECT_EQ(late->hWnd(), 0u);
  // The refused creation leaves the error pending. Taking it here checks the code and keeps it
  // from reaching a later test.
  EXPECT_EQ(TakePendingCode(), 10012u);
  late->nReleaseReference();
}

// A menu option drawn by its owner, registered while it lives.
class CDrawnItem final : public IOwnerDrawnItem {
 public:
  // Registering in the constructor and removing in the destructor ties the registry entry to the
  // item's lifetime.
  CDrawnItem() { LiveOwnerDrawnItems().Add(this); }
  ~CDrawnItem() { LiveOwnerDrawnItems().Remove(this); }
  void Draw(uint32_t, const int32_t*, bool selected) noexcept override { drawn = selected ? 2 : 1; }
  void Measure(uint32_t* width, uint32_t* height) noexcept override { *width = 33, *height = 44; }
  int drawn = 0;
};

TEST_F(FieldMessages, OwnerDrawnItemDataIsUsedOnlyForALiveItem) {
  CDrawnItem item;
  // An address eight bytes into a live item. It must be refused like the other wrong values, so
  // the lookup has to match the registered address exactly.
  const uint32_t forged = uint32_t(reinterpret_cast<uintptr_t>(&item)) + 8;
  struct Row {
    uint32_t itemData;
    int32_t answer;
  } rows[] = {{0xDEADBEEF, 0}, {forged, 0}, {0, 0}, {uint32_t(reinterpret_cast<uintptr_t>(&item)), 1}};
  for (const Row& row : rows) {
    ui::DrawItemStruct draw{};
    draw.controlType = ui::ODT_MENU;
    draw.itemState = ui::ODS_SELECTED;
    draw.itemData = row.itemData;
    EXPECT_EQ(ui::SendMessage(field_->hWnd(), ui::WM_DRAWITEM, 0, Word(&draw)), row.answer) << row.itemData;
    // Zeroed first, so a width of 0 shows that Measure was not called, while the live item gives
    // 33.
    ui::MeasureItemStruct measure{};
    measure.controlType = ui::ODT_MENU;
    measure.itemData = row.itemData;
    EXPECT_EQ(ui::SendMessage(field_->hWnd(), ui::WM_MEASUREITEM, 0, Word(&measure)), row.answer);
    EXPECT_EQ(measure.itemWidth, row.answer ? 33u : 0u);
  }
  // 2 stands for a selected drawing, so the selected state in the draw message was passed on to
  // the item.
  EXPECT_EQ(item.drawn, 2);
}

TEST_F(FieldMessages, PrivateMessagesCarryingPointersAreRefusedFromOtherSenders) {
  CTypedValue value;
  value.SetInt32(5);
  // The request is well formed but was sent directly, without being registered as a live one. It
  // must be answered with 0 and its value must not reach the field.
  PropertyRequest forged{&value, nullptr};
  for (uint32_t message : {uint32_t(kMsgWriteProperty), uint32_t(kMsgReadProperty)})
    EXPECT_EQ(ui::SendMessage(field_->hWnd(), message, 1, Word(&forged)), 0) << message;
  EXPECT_EQ(ui::SendMessage(field_->hWnd(), kMsgWriteProperty, 1, 0x1234), 0);
  EXPECT_EQ(ui::SendMessage(window_->hWnd(), kMsgCreateChildWindow, uint32_t(Word(field_)), 1), 0);
  EXPECT_TRUE(field_->Value.bIsEmpty()) << "nothing was written";
  // Refused messages must not leave an entry behind in the registry of live requests.
  EXPECT_EQ(LivePrivateRequests().nCount(), 0u);
}

TEST_F(FieldMessages, AnotherThreadReadsAndWritesPropertiesThroughTheWindowsThread) {
  bool wrote = false, read = false;
  int32_t seen = 0;
  OnAnotherThread([&] {
    CTypedValue value;
    value.SetInt32(41);
    wrote = bWriteFieldProperty(field_, 1, &value, nullptr);
    // A fresh value receives the answer, so the 41 seen later comes from the field and not from
    // the value written.
    CTypedValue out;
    read = bReadFieldProperty(field_, 1, &out, nullptr);
    out.nGetInt32(&seen);
  });
  EXPECT_TRUE(wrote);
  EXPECT_TRUE(read);
  EXPECT_EQ(seen, 41);
  int32_t stored = 0;
  field_->Value.nGetInt32(&stored);
  EXPECT_EQ(stored, 41);
}

TEST_F(FieldMessages, AnotherThreadHasAChildWindowMadeOnTheWindowsThread) {
  // The child object is made on the test's thread; just the creation of its window is asked for
  // from the other one.
  CPlainField* child = Make();
  child->nDescWidth = child->nDescHeight = 8;
  bool made = false;
  OnAnotherThread([&] { made = bCreateChildFieldWindow(window_, child, true); });
  EXPECT_TRUE(made);
  ASSERT_NE(child->hWnd(), 0u);
  // A system window belongs to the thread that creates it. Created directly by the other thread,
  // it would lose its owner as soon as that thread ends.
  EXPECT_EQ(ui::WindowThread(child->hWnd()), ui::WindowThread(window_->hWnd()));
  EXPECT_EQ(ui::ParentOf(child->hWnd()), window_->hWnd());
  child->nReleaseReference();
}

}  // namespace

namespace {

// A procedure that answers a fixed result for the messages it runs for.
class CAnswer final : public IEventProcedure {
 public:
  explicit CAnswer(int32_t answer) : answer_(answer) {}
  // The references are merely counted and nothing is deleted at zero, because these procedures
  // live on the stack.
  void AddReference() noexcept override { ++references; }
  void Release() noexcept override { --references; }
  bool bRun(CField&, uint32_t message, uint32_t, int32_t, int32_t* result) noexcept override {
    ++runs;
    // The result is written for this one message. For others false is returned, which lets the
    // field's own handler answer.
    if (message == ui::WM_GETDLGCODE) *result = answer_;
    return message == ui::WM_GETDLGCODE;
  }
  int references = 1;  // the test's own
  int runs = 0;

 private:
  int32_t answer_;
};

TEST_F(FieldMessages, EventProceduresRunBeforeTheFieldsOwnHandler) {
  field_->SetName(u"Field");
  CAnswer first(99), second(55), every(11);
  // The test gives up its own references, so from here each count is exactly what the field holds.
  for (CAnswer* procedure : {&first, &second, &every}) procedure->Release();  // only the field holds them
  EXPECT_TRUE(AddEventProcedure(field_, ui::WM_GETDLGCODE, &first));
  // The call succeeds although a procedure for this message exists already. The second one is
  // dropped: it holds no reference, and the message below still answers 99.
  EXPECT_TRUE(AddEventProcedure(field_, ui::WM_GETDLGCODE, &second));
  EXPECT_EQ(second.references, 0) << "the second procedure for a message was not kept";
  EXPECT_EQ(ui::SendMessage(field_->hWnd(), ui::WM_GETDLGCODE, 0, 0), 99);
  // Entries of the language's registration have identifiers and queue up.
  auto* entry = new EventProcedureEntry{&every, 7, platform::CurrentThreadId(), nullptr};
  // The entry carries a counted pointer, so it needs a reference of its own. Removing identifier 7
  // below gives it back and brings the count to 0.
  every.AddReference();
  EXPECT_EQ(bRegisterEventProcedure(field_, kEveryMessage, entry, 0), 1);
  EXPECT_EQ(ui::SendMessage(field_->hWnd(), ui::WM_ERASEBKGND, 0, 0), 1) << "not handled: the field answers";
  EXPECT_EQ(every.runs, 1);
  EXPECT_EQ(bRemoveEventProcedure(field_, 7), 1);
  EXPECT_EQ(bRemoveEventProcedure(field_, 7), 0);
  EXPECT_EQ(every.references, 0);
  // The first procedure is still registered but skipped, so the field's own answer 7 comes back
  // instead of 99.
  field_->SetName(u"");
  EXPECT_EQ(ui::SendMessage(field_->hWnd(), ui::WM_GETDLGCODE, 0, 0), 7) << "a field without a name runs none";
  // Has to happen before the three procedures leave the stack, since the field still holds the
  // first one.
  EndField();
  EXPECT_EQ(first.references + second.references + every.references, 0) << "the field released its procedures";
}

TEST_F(FieldMessages, AnEventProcedureRunsOnlyOnItsRegisteringThread) {
  field_->SetName(u"Field");
  CAnswer answer(99);
  answer.Release();
  // The procedure is tied to the thread that adds it, which has ended after the join. The message
  // below runs on the test's thread, so the procedure is passed over and the field answers 7.
  std::thread([&] { AddEventProcedure(field_, ui::WM_GETDLGCODE, &answer); }).join();
  EXPECT_EQ(ui::SendMessage(field_->hWnd(), ui::WM_GETDLGCODE, 0, 0), 7);
  EXPECT_EQ(answer.runs, 0);
  EndField();
  EXPECT_EQ(answer.references, 0);
}

}  // namespace

namespace {

TEST_F(FieldMessages, SmallAnswersOfTheFieldWindowOperations) {
  EXPECT_EQ(field_->nGetWindowDpi(), 96);
  CPlainField* loose = Make();
  EXPECT_EQ(loose->nGetWindowDpi(), 96) << "no window holds it";
  // The limits contradict each other on purpose: a width of 40 is above the maximum 30 and below
  // the minimum 50, and the minimum decides. The height of 40 is simply cut to 10.
  loose->nMinWidth = 50, loose->nMaxWidth = 30, loose->nMaxHeight = 10;
  ui::Rect rect{0, 0, 40, 40};
  loose->ClampToLimits(rect);
  EXPECT_EQ(rect.right, 50) << "the minimum wins";
  EXPECT_EQ(rect.bottom, 10);
  loose->nReleaseReference();
  EXPECT_TRUE(field_->bHitTest(0, 0));
  // The last point inside a field of 40 by 20. The right and bottom edges are outside, so x 40 no
  // longer hits.
  EXPECT_TRUE(field_->bHitTest(39, 19));
  EXPECT_FALSE(field_->bHitTest(40, 0));
  EXPECT_FALSE(field_->bHitTest(0, -1));
}

}  // namespace

namespace {

TEST_F(FieldMessages, StatesShowHideAndEnableTheWindow) {
  CPlainField* hidden = Make();
  hidden->nDescWidth = hidden->nDescHeight = 5;
  hidden->nBaseInt1 = CField::kHidden;
  ASSERT_TRUE(hidden->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  EXPECT_FALSE(ui::IsWindowVisible(hidden->hWnd())) << "state 2 makes it hidden although shown was asked";
  EXPECT_EQ(hidden->bVisible, 0u);
  hidden->nReleaseReference();

  // Disables the system window behind the field's back, so the check shows that applying the
  // read-only state enables it again.
  ui::EnableWindow(field_->hWnd(), false);
  field_->ApplyState(CField::kReadOnly);
  EXPECT_TRUE(ui::IsWindowEnabled(field_->hWnd()));
  field_->ApplyState(CField::kHidden);
  EXPECT_FALSE(ui::IsWindowVisible(field_->hWnd()));
  field_->ShowField(true);
  EXPECT_FALSE(ui::IsWindowVisible(field_->hWnd())) << "its state keeps it hidden";
  // The hidden state has to be replaced first, since ShowField alone could not override it above.
  field_->ApplyState(CField::kActive);
  field_->ShowField(true);
  EXPECT_TRUE(ui::IsWindowVisible(field_->hWnd()));
}

}  // namespace

namespace {

// A window that takes one key as its shortcut.
class CShortcutWindow final : public CTestField<kWindowKind> {
 public:
  bool bWindowTakesKey(uint32_t key, int32_t) noexcept override { return key == 'S'; }
};

class CKeyField final : public CTestField<kPlainKind> {
 public:
  int32_t nOnKey(uint32_t key, int32_t, uint32_t message) noexcept override {
    keys.push_back(key);
    // The different answers tell which message brought the key: 2 for a system key, 1 for an
    // ordinary one.
    return message == ui::WM_SYSKEYDOWN ? 2 : 1;
  }
  std::vector<uint32_t> keys;
};

TEST_F(FieldMessages, KeysGoToTheWindowsShortcutsFirstThenToTheField) {
  // Serves just as the window asked for shortcuts and is not opened; the system parent is window_.
  // The field keeps a pointer to it and is therefore released before the test returns.
  CShortcutWindow shortcuts;
  auto* field = new CKeyField;
  field->nInitialise();
  field->nDescWidth = field->nDescHeight = 5;
  field->pWindow = &shortcuts;
  ASSERT_TRUE(field->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  // The shortcut window takes 'S', so the answer is 0 and the key is missing from the field's
  // list. 'A' and 'B' get through with 1 and 2.
  EXPECT_EQ(ui::SendMessage(field->hWnd(), ui::WM_KEYDOWN, 'S', 0), 0);
  EXPECT_EQ(ui::SendMessage(field->hWnd(), ui::WM_KEYDOWN, 'A', 0), 1);
  EXPECT_EQ(ui::SendMessage(field->hWnd(), ui::WM_SYSKEYDOWN, 'B', 0), 2);
  EXPECT_EQ(field->keys, (std::vector<uint32_t>{'A', 'B'}));
  EXPECT_EQ(ui::SendMessage(field->hWnd(), ui::WM_SYSKEYUP, 18, 0), 0);
  field->nReleaseReference();
}

}  // namespace

namespace {

TEST_F(FieldMessages, FieldCoordinatesConvertToTheWindowAndTheScreen) {
  // Moves the window off the origin so that window and screen coordinates differ. With the field
  // at 10,10 the point 1,2 becomes 11,12 in the window, and the field's corner lies at 5+10=15 and
  // 7+10=17 on the screen.
  ui::MoveWindow(window_->hWnd(), 5, 7, 120, 100, false);
  const ui::Point inWindow = field_->FieldPointToWindow({1, 2});
  EXPECT_EQ(inWindow.x, 11);
  EXPECT_EQ(inWindow.y, 12);
  const ui::Rect screen = field_->FieldRectToScreen({0, 0, 4, 4});
  EXPECT_EQ(screen.left, 15);
  EXPECT_EQ(screen.top, 17);
  // Converting back must undo the first conversion: the bottom edge 17+4=21 returns to 4.
  const ui::Rect back = field_->ScreenRectToField(screen);
  EXPECT_EQ(back.left, 0);
  EXPECT_EQ(back.bottom, 4);
}

}  // namespace
