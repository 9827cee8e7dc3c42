// What a field reaches through its window's code context: the current
// event record that a context-menu message and event procedures fill, the
// answer a procedure stores there, and the information message box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fields/EventProcedures.h"
#include "controls/objectmodel/fields/FieldCodeContext.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/standard/image/ImageField.h"
#include "controls/windows/window/Window.h"
#include "platform/MessageBox.h"
#include "platform/display/Backend.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/fields/TestKinds.h"
#include "tests/controls/windows/FakeContext.h"

namespace {

namespace ui = platform::ui;
using testkinds::CPlainField;

// The number of the Windows message WM_CONTEXTMENU, whose lParam packs a screen point: x in the
// low 16 bits, y in the high 16.
constexpr uint32_t kContextMenu = 0x007B;

// Takes the place of the system's message box: Show counts the call, keeps its arguments and
// returns 1. The hook takes a plain function, so the state is static and outlives a test; SetUp
// zeroes the count, while the other members keep the values of the last call.
struct ShownBox {
  static inline int shown = 0;
  static inline uint32_t owner = 0, flags = 0;
  static inline std::u16string text, caption;
  static int32_t Show(void*, uint32_t o, std::u16string_view t, std::u16string_view c, uint32_t f) {
    ++shown, owner = o, flags = f, text = t, caption = c;
    return 1;
  }
};

class FieldCodeContext : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(nStartControlsLibrary(reinterpret_cast<void*>(0x7751)), 1);
    SetKindCreator(testkinds::kPlainKind, nCreateFieldOfKind<CPlainField>);
    // The context gets its function table here but is not yet given to the window, so each test
    // starts without a code context.
    context.table = kTable.entries;
    IFieldWindowPart* made = nullptr;
    ASSERT_EQ(nCreateObjectOfType(CWindow::kControlType, &made), 0);
    // The factory hands out the window part interface; pFieldOfInterface leads from it to the
    // field object, which is then cast to its class.
    window = dynamic_cast<CWindow*>(pFieldOfInterface(made));
    ASSERT_TRUE(testkinds::bOpenTopLevel(window, {0, 0, 100, 100}));
    window->SetName(u"FEN_A");
    // The title differs from the name FEN_A, so the message box test can tell which of the two
    // becomes the caption.
    ui::SetWindowText(window->hWnd(), u"Orders");
    ASSERT_EQ(nCreateObjectOfType(testkinds::kPlainKind, &made), 0);
    field = static_cast<CPlainField*>(pFieldOfInterface(made));
    field->SetName(u"BTN_OK");
    window->AddField(field);
    ASSERT_TRUE(field->bCreateFieldWindow(window->hWnd(), true, nullptr, nullptr));
    ShownBox::shown = 0;
    previous_ = platform::InstallMessageBoxHook({ShownBox::Show, nullptr, nullptr});
  }
  void TearDown() override {
    platform::InstallMessageBoxHook(previous_);
    pTheApplication()->SetCurrentWindow(nullptr);
    // The context is a member of the fixture, so the window is made to forget it before the
    // window's reference is given back.
    window->pCodeContext = nullptr;
    field->nReleaseReference();
    window->nReleaseReference();
    // Lets queued messages run out before the kind creator is taken away and the library ends.
    ui::RunUntilIdle();
    SetKindCreator(testkinds::kPlainKind, nullptr);
    // Takes an error a test may have left pending, so that the next test starts without one.
    testkinds::TakePendingCode();
    nEndControlsLibrary();
  }
  // Tests call this midway to compare the same action without and with a code context.
  void GiveContext() {
    window->pCodeContext = &context;
    exec_context::AddRef(&context);
  }
  FakeContext context;
  CWindow* window = nullptr;
  CPlainField* field = nullptr;
  platform::MessageBoxHook previous_;
};

// A procedure that reads the record and may answer through it.
class CRecordReader final : public IEventProcedure {
 public:
  // The procedures here are local variables of a test, so counting references would have nothing
  // to free.
  void AddReference() noexcept override {}
  void Release() noexcept override {}
  // Copies the record before writing to it, so seen.answer shows what the field had put there. The
  // return value is false either way and the int32_t pointer is unused: an answer travels only
  // through the record.
  bool bRun(CField& field, uint32_t, uint32_t, int32_t, int32_t*) noexcept override {
    CurrentEventRecord* record = nFieldCodeContextEvent(&field);
    if (!record) return false;
    seen = *record;
    // An answer of 0 means that the reader stores nothing.
    if (answer) record->answer = answer;
    return false;
  }
  CurrentEventRecord seen;
  uint32_t answer = 0;
};

TEST_F(FieldCodeContext, TheRecordIsTheHoldingWindowsWhileItHasACodeContext) {
  EXPECT_EQ(nFieldCodeContextEvent(field), nullptr);
  EXPECT_EQ(nFieldCodeContextEvent(window), nullptr);
  EXPECT_EQ(nFieldCodeContextEvent(nullptr), nullptr);
  GiveContext();
  EXPECT_EQ(nFieldCodeContextEvent(field), &window->CurrentEvent);
  EXPECT_EQ(nFieldCodeContextEvent(window), &window->CurrentEvent);
  // The window still has its code context here, so the null that follows shows that the lookup
  // goes through the holding window. The fixture's own reference keeps the field alive meanwhile.
  window->bRemoveField(field);
  EXPECT_EQ(nFieldCodeContextEvent(field), nullptr) << "a field no window holds has no code context";
  window->AddField(field);
}

TEST_F(FieldCodeContext, AContextMenuMessageBecomesTheCurrentEvent) {
  GiveContext();
  // A leftover answer is planted first; bAnswered() being false at the end shows that a new
  // message clears it.
  window->CurrentEvent.answer = 5;
  // Packs x 30 and y 40: 40 * 65536 + 30 = 2621470.
  const int32_t point = int32_t((40u << 16) | 30u);
  ui::SendMessage(field->hWnd(), kContextMenu, field->hWnd(), point);
  const CurrentEventRecord& record = window->CurrentEvent;
  EXPECT_EQ(record.message, kContextMenu);
  EXPECT_EQ(record.wParam, field->hWnd());
  EXPECT_EQ(record.lParam, point);
  EXPECT_EQ(record.fieldName, u"BTN_OK");
  EXPECT_EQ(record.window, field->hWnd());
  EXPECT_FALSE(record.bAnswered());
}

TEST_F(FieldCodeContext, AProcedureReadsItsMessageAndItsAnswerIsTheResult) {
  CRecordReader reader;
  // The field's answer before a procedure is attached is the baseline for the two unanswered sends
  // below.
  const int32_t own = ui::SendMessage(field->hWnd(), ui::WM_GETDLGCODE, 7, 9);
  ASSERT_TRUE(AddEventProcedure(field, ui::WM_GETDLGCODE, &reader));
  // Without a code context the procedure sees no record and answers nothing.
  EXPECT_EQ(ui::SendMessage(field->hWnd(), ui::WM_GETDLGCODE, 7, 9), own);
  // The reader returned before its copy, so seen still has the 0 it was constructed with.
  EXPECT_EQ(reader.seen.message, 0u);
  GiveContext();
  const int32_t unanswered = ui::SendMessage(field->hWnd(), ui::WM_GETDLGCODE, 7, 9);
  EXPECT_EQ(reader.seen.message, uint32_t(ui::WM_GETDLGCODE));
  EXPECT_EQ(reader.seen.wParam, 7u);
  EXPECT_EQ(reader.seen.lParam, 9);
  EXPECT_EQ(reader.seen.fieldName, u"BTN_OK");
  // kNoAnswer in the record tells the field that no procedure has answered, and its own result
  // stands.
  EXPECT_EQ(reader.seen.answer, CurrentEventRecord::kNoAnswer);
  EXPECT_EQ(unanswered, own);
  reader.answer = 0x44;
  EXPECT_EQ(ui::SendMessage(field->hWnd(), ui::WM_GETDLGCODE, 7, 9), 0x44);
  // The reader ends with this function while the field lives on until TearDown, so it has to be
  // detached here.
  EXPECT_EQ(bRemoveEventProcedure(field, kNoIdentifier), 1);
}

// A procedure that ends the field's window.
class CWindowCloser final : public IEventProcedure {
 public:
  void AddReference() noexcept override {}
  void Release() noexcept override {}
  // Returns false just as the reader does, so the skipped handler in the test below is due to the
  // destroyed window and not to the return value.
  bool bRun(CField& field, uint32_t, uint32_t, int32_t, int32_t*) noexcept override {
    field.DestroyOwnWindow();
    return false;
  }
};

TEST_F(FieldCodeContext, AMessageWhoseWindowTheProcedureEndedIsHandled) {
  const int32_t own = ui::SendMessage(field->hWnd(), ui::WM_GETDLGCODE, 7, 9);
  // Only if the field's own answer is not 0 can the 0 below show that its handler was skipped.
  ASSERT_NE(own, 0) << "the field's own answer";
  CWindowCloser closer;
  ASSERT_TRUE(AddEventProcedure(field, ui::WM_GETDLGCODE, &closer));
  // The handle is kept because the field loses its window during the call.
  const ui::Hwnd handle = field->hWnd();
  EXPECT_EQ(ui::SendMessage(handle, ui::WM_GETDLGCODE, 7, 9), 0) << "the field's own handler did not run";
  EXPECT_FALSE(field->bHasLiveWindow());
  EXPECT_EQ(bRemoveEventProcedure(field, kNoIdentifier), 1);
}

TEST_F(FieldCodeContext, AnInformationMessageNeedsACodeContextAndIsOwnedByTheWindow) {
  EXPECT_EQ(ShowFieldInfo(field, u"Saved."), 0);
  EXPECT_EQ(ShownBox::shown, 0);
  GiveContext();
  EXPECT_EQ(ShowFieldInfo(field, u"Saved."), 1);
  EXPECT_EQ(ShownBox::shown, 1);
  EXPECT_EQ(ShownBox::text, u"Saved.");
  // The owner is the window that holds the field, not the field on which the call was made.
  EXPECT_EQ(ShownBox::owner, window->hWnd());
  // The mask keeps the icon bits of the flags; 64 is 0x40, MB_ICONINFORMATION. The other flags are
  // left unchecked.
  EXPECT_EQ(ShownBox::flags & 0xF0u, 64u) << "the information icon";
  EXPECT_EQ(ShownBox::caption, u"Orders");
}

// An image without click behaviour lets its double clicks fall through to
// the window below, unless its code has a double-click event.
TEST_F(FieldCodeContext, ADoubleClickRunsItsEventWhenTheImageIsClickableOrHasCodeForIt) {
  constexpr uint32_t kDoubleClickEvent = 31;
  ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
  GiveContext();
  struct Case {
    int32_t clickable;
    bool coded;
    bool runs;
  };
  // Only the image that is neither clickable nor coded stays silent; either condition alone is
  // enough for the event to run.
  for (const Case& c : {Case{0, false, false}, Case{0, true, true}, Case{1, false, true}}) {
    // The context serves all three rounds, so the events and the coded list of the round before
    // must go.
    context.events.clear();
    context.coded.clear();
    if (c.coded) context.coded.push_back(kDoubleClickEvent);
    IFieldWindowPart* part = nullptr;
    ASSERT_EQ(nCreateFieldOfKind<CImageField>(&part), 0);
    auto* image = static_cast<CImageField*>(pFieldOfInterface(part));
    image->bClickable = c.clickable;
    image->nDescX = 10, image->nDescY = 10, image->nDescWidth = 40, image->nDescHeight = 30;
    window->AddField(image);
    ASSERT_TRUE(image->bCreateFieldWindow(window->hWnd(), true, nullptr, nullptr));
    // A point in the image's client area, inside its 40 by 30. Both taps land on the same spot so
    // that they count as a double click.
    ui::Point at{5, 5};
    ASSERT_TRUE(ui::ClientToScreen(image->hWnd(), &at));
    ui::Tap(at);
    ui::Tap(at);
    ui::RunUntilIdle();
    // Exactly one event counts as run, so an event delivered twice fails the rows that expect it.
    const bool ran = std::count(context.events.begin(), context.events.end(), kDoubleClickEvent) == 1;
    EXPECT_EQ(ran, c.runs) << c.clickable << c.coded;
    // The next image is made at the same place, so this one is cleared away before the next taps.
    image->DestroyOwnWindow();
    window->bRemoveField(image);
    image->nReleaseReference();
  }
}

}  // namespace
