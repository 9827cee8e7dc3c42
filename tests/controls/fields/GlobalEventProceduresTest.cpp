// Event procedures registered for many fields at once: which fields and
// windows each kind of target reaches, the message filter, the order after
// a field's own procedures, the first handler ending the run, and removal.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fields/EventProcedures.h"
#include "controls/objectmodel/fields/GlobalEventProcedures.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Testing.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

namespace ui = platform::ui;
using testkinds::CPlainField;

constexpr uint32_t kMessage = ui::WM_GETDLGCODE;

// Counts the fields it runs for, in order; may handle the message.
class CCounter final : public IEventProcedure {
 public:
  explicit CCounter(std::vector<std::u16string>* log, std::u16string tag, bool handles = false)
      : log_(log), tag_(std::move(tag)), handles_(handles) {}
  void AddReference() noexcept override { ++references; }
  void Release() noexcept override { --references; }
  void* pCodeContext() const noexcept override { return context; }
  bool bRun(CField& field, uint32_t, uint32_t, int32_t, int32_t* result) noexcept override {
    log_->push_back(tag_ + u":" + field.pszGetName());
    if (handles_) *result = 7;
    return handles_;
  }
  int references = 0;
  void* context = nullptr;

 private:
  std::vector<std::u16string>* log_;
  std::u16string tag_;
  bool handles_;
};

class GlobalEventProcedures : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(nStartControlsLibrary(reinterpret_cast<void*>(0x7751)), 1);
    SetKindCreator(testkinds::kPlainKind, nCreateFieldOfKind<CPlainField>);
    first = OpenWindow(u"FEN_A", {0, 0, 100, 100});
    second = OpenWindow(u"FEN_B", {0, 120, 100, 220});
    ok = AddField(first, u"BTN_OK");
    note = AddField(first, u"EDT_Note");
    other = AddField(second, u"EDT_Other");
    note->pszNote = u"Inputs,Extra";
  }
  void TearDown() override {
    ReleaseGlobalEventProcedures();
    for (CField* field : {ok, note, other}) field->nReleaseReference();
    for (CWindow* window : {first, second}) window->nReleaseReference();
    ui::RunUntilIdle();
    SetKindCreator(testkinds::kPlainKind, nullptr);
    nEndControlsLibrary();
  }
  CWindow* OpenWindow(const char16_t* name, ui::Rect rect) {
    IFieldWindowPart* made = nullptr;
    EXPECT_EQ(nCreateObjectOfType(CWindow::kControlType, &made), 0);
    auto* window = dynamic_cast<CWindow*>(pFieldOfInterface(made));
    EXPECT_TRUE(testkinds::bOpenTopLevel(window, rect));
    window->SetName(name);
    return window;
  }
  CField* AddField(CWindow* window, const char16_t* name) {
    IFieldWindowPart* made = nullptr;
    EXPECT_EQ(nCreateObjectOfType(testkinds::kPlainKind, &made), 0);
    CField* field = pFieldOfInterface(made);
    field->SetName(name);
    window->AddField(field);
    EXPECT_TRUE(field->bCreateFieldWindow(window->hWnd(), true, nullptr, nullptr));
    return field;
  }
  // The message sent to the window and each field, in that order.
  void SendToAll(uint32_t message = kMessage) {
    for (CField* target : std::vector<CField*>{first, ok, note, second, other})
      ui::SendMessage(target->hWnd(), message, 0, 0);
  }
  std::vector<std::u16string> log;
  CWindow *first = nullptr, *second = nullptr;
  CField *ok = nullptr, *note = nullptr, *other = nullptr;
};

TEST_F(GlobalEventProcedures, EachKindOfTargetReachesItsFieldsOnly) {
  struct Case {
    const char* what;
    EventTargetKind kind;
    bool onFirst;
    const char16_t* group;
    std::vector<std::u16string> reached;
  } cases[] = {
      {"every field and window", kEventEveryField, false, u"",
       {u"p:FEN_A", u"p:BTN_OK", u"p:EDT_Note", u"p:FEN_B", u"p:EDT_Other"}},
      {"the fields of one window", kEventWindowFields, true, u"", {u"p:BTN_OK", u"p:EDT_Note"}},
      {"the window itself", kEventWindowItself, true, u"", {u"p:FEN_A"}},
      {"the fields of a group", kEventWindowGroup, true, u"extra", {u"p:EDT_Note"}},
      {"a group no field is in", kEventWindowGroup, true, u"Outputs", {}},
  };
  for (const Case& c : cases) {
    CCounter procedure(&log, u"p");
    GlobalEventTarget target{c.kind, c.onFirst ? first : nullptr, c.group};
    ASSERT_TRUE(bAddGlobalEventProcedure(&procedure, 0x4001, kMessage, target)) << c.what;
    log.clear();
    SendToAll();
    EXPECT_EQ(log, c.reached) << c.what;
    EXPECT_TRUE(bRemoveGlobalEventProcedure(0x4001)) << c.what;
    EXPECT_EQ(procedure.references, 0) << c.what << ": every reference given back";
  }
}

TEST_F(GlobalEventProcedures, OnlyItsMessageOrEveryMessageRunsIt) {
  CCounter procedure(&log, u"p");
  ASSERT_TRUE(bAddGlobalEventProcedure(&procedure, 0x4001, kMessage, {kEventWindowItself, second, u""}));
  ASSERT_TRUE(bAddGlobalEventProcedure(&procedure, 0x4002, kEveryMessage, {kEventWindowItself, first, u""}));
  SendToAll(ui::WM_USER + 5);
  EXPECT_EQ(log, std::vector<std::u16string>{u"p:FEN_A"});
  log.clear();
  SendToAll();
  EXPECT_EQ(log, (std::vector<std::u16string>{u"p:FEN_A", u"p:FEN_B"}));
  ReleaseGlobalEventProcedures();
  EXPECT_EQ(procedure.references, 0);
}

TEST_F(GlobalEventProcedures, TheyRunAfterTheFieldsOwnAndTheFirstHandlerEndsTheRun) {
  CCounter own(&log, u"own"), firstGlobal(&log, u"g1", true), secondGlobal(&log, u"g2");
  ASSERT_TRUE(AddEventProcedure(ok, kMessage, &own));
  ASSERT_TRUE(bAddGlobalEventProcedure(&firstGlobal, 0x4001, kMessage, {kEventEveryField, nullptr, u""}));
  ASSERT_TRUE(bAddGlobalEventProcedure(&secondGlobal, 0x4002, kMessage, {kEventEveryField, nullptr, u""}));
  EXPECT_EQ(ui::SendMessage(ok->hWnd(), kMessage, 0, 0), 7) << "the handler's result";
  EXPECT_EQ(log, (std::vector<std::u16string>{u"own:BTN_OK", u"g1:BTN_OK"}));
  EXPECT_TRUE(bRemoveGlobalEventProcedure(0x4001));
  log.clear();
  ui::SendMessage(ok->hWnd(), kMessage, 0, 0);
  EXPECT_EQ(log, (std::vector<std::u16string>{u"own:BTN_OK", u"g2:BTN_OK"}));
  ReleaseGlobalEventProcedures();
  EXPECT_EQ(bRemoveEventProcedure(ok, kNoIdentifier), 1);
  EXPECT_EQ(own.references, 0);
  EXPECT_EQ(secondGlobal.references, 0);
  EXPECT_EQ(firstGlobal.references, 0);
}

TEST_F(GlobalEventProcedures, ARegistrationGoesOnceAndHoldsItsWindow) {
  CCounter procedure(&log, u"p");
  const uint32_t windowReferences = first->nReferenceCount();
  ASSERT_TRUE(bAddGlobalEventProcedure(&procedure, 0x4003, kMessage, {kEventWindowFields, first, u""}));
  EXPECT_EQ(procedure.references, 1);
  EXPECT_EQ(first->nReferenceCount(), windowReferences + 1);
  EXPECT_FALSE(bRemoveGlobalEventProcedure(0x4004));
  EXPECT_TRUE(bRemoveGlobalEventProcedure(0x4003));
  EXPECT_FALSE(bRemoveGlobalEventProcedure(0x4003));
  EXPECT_EQ(procedure.references, 0);
  EXPECT_EQ(first->nReferenceCount(), windowReferences);
}

// A closing window takes with it what is aimed at it or its fields, and
// what its own code (or its fields') attached to every field; the rest stays.
TEST_F(GlobalEventProcedures, AClosingWindowTakesItsRegistrationsWithIt) {
  int code = 0, otherCode = 0;
  CCounter atWindow(&log, u"w"), atFields(&log, u"f"), fromItsCode(&log, u"c"), fromOtherCode(&log, u"o");
  fromItsCode.context = &code;
  fromOtherCode.context = &otherCode;
  ASSERT_TRUE(bAddGlobalEventProcedure(&atWindow, 0x4001, kMessage, {kEventWindowItself, second, u""}));
  ASSERT_TRUE(bAddGlobalEventProcedure(&atFields, 0x4002, kMessage, {kEventWindowFields, second, u""}));
  ASSERT_TRUE(bAddGlobalEventProcedure(&fromItsCode, 0x4003, kMessage, {kEventEveryField, nullptr, u""}));
  ASSERT_TRUE(bAddGlobalEventProcedure(&fromOtherCode, 0x4004, kMessage, {kEventEveryField, nullptr, u""}));
  first->pCodeContext = &code;
  EXPECT_TRUE(bRemoveRegistrationOf(first));
  EXPECT_FALSE(bRemoveRegistrationOf(first)) << "one registration came from its code";
  first->pCodeContext = nullptr;
  EXPECT_EQ(fromItsCode.references, 0);
  ui::DestroyWindow(second->hWnd());
  ui::RunUntilIdle();
  EXPECT_EQ(atWindow.references, 0) << "the destroyed window's own registrations went";
  EXPECT_EQ(atFields.references, 0);
  EXPECT_EQ(fromOtherCode.references, 1) << "another window's code keeps its registration";
  log.clear();
  ui::SendMessage(ok->hWnd(), kMessage, 0, 0);
  EXPECT_EQ(log, std::vector<std::u16string>{u"o:BTN_OK"});
  ReleaseGlobalEventProcedures();
}

// Past the counter's first 16384 values the numbers skip those with the
// application-wide bit: masking it off would give the numbers of earlier
// registrations again, and a removal would take the wrong one.
TEST(EventNumbers, NeverRepeatAndNeverCarryTheApplicationWideBit) {
  std::set<uint32_t> seen;
  for (int i = 0; i < 3 * int(kGlobalEventBit); ++i) {
    const uint32_t number = nNextEventNumber();
    ASSERT_NE(number, 0u);
    ASSERT_EQ(number & kGlobalEventBit, 0u) << number;
    ASSERT_TRUE(seen.insert(number).second) << number << " came twice";
  }
}

}  // namespace
