// A field that takes the focus has the outermost field group holding it,
// then its window, run event 17; an event that takes the window away ends
// the notice.
#include <gtest/gtest.h>

#include <functional>

#include "tests/controls/windows/FormWindowFixture.h"
#include "tests/controls/windows/GroupRecordFixture.h"

namespace {

using namespace windowfixtures;
namespace ui = platform::ui;

constexpr uint32_t kEvent17 = 17;

// Logs event 17 of the object it watches; `then` runs after the entry.
struct Event17Log final : IEventObserver {
  Event17Log(std::vector<std::u16string>* log, std::u16string name) : log(log), name(std::move(name)) {}
  void OnEvent(uint32_t event) noexcept override {
    if (event != kEvent17) return;
    // The name is logged before the callback runs, so the entry stands even when the callback
    // destroys the window.
    log->push_back(name);
    if (then) then();
  }
  std::vector<std::u16string>* log;
  std::u16string name;
  std::function<void()> then;
};

// EDT_First; GRP_Outer holding EDT_Middle and GRP_Inner, which holds
// EDT_Inner; BTN_OK.
fixture::WindowSpec GroupWindow() {
  fixture::WindowSpec spec = FormWindow();
  // The inner group is built first because its record is nested as an item of the outer group's
  // list.
  const Bytes inner = GroupRecord(u"GRP_Inner", 1, 10, 30, 200, {EditRecord(u"EDT_Inner", 0, 5)});
  spec.fieldList = ListOf({EditRecord(u"EDT_First", 0, 10),
                           GroupRecord(u"GRP_Outer", 1, 10, 40, 200, {EditRecord(u"EDT_Middle", 0, 5), inner}),
                           ButtonRecord(u"BTN_OK", 2, 10, ui::VK_RETURN)});
  return spec;
}

class FieldFocusNotice : public FormWindowTest {
 protected:
  void SetUp() override {
    FormWindowTest::SetUp();
    ASSERT_NE(OpenedWindow(GroupWindow()), nullptr);
    outer_ = window_->pFindField(u"GRP_Outer");
    // The inner group is looked up through the outer one that holds it. A null outer group gives
    // null here and fails the assertion below instead of crashing.
    inner_ = outer_ ? dynamic_cast<CFieldGroupField*>(outer_)->pFindField(u"GRP_Inner") : nullptr;
    ASSERT_NE(inner_, nullptr);
    Watch(window_, u"WIN_Form"), Watch(outer_, u"GRP_Outer"), Watch(inner_, u"GRP_Inner");
  }
  void TearDown() override {
    // The observers belong to this fixture, so the fields must drop their pointers before the base
    // teardown and before the list is destroyed.
    for (auto& watched : watched_) watched.first->pEventObserver = nullptr;
    FormWindowTest::TearDown();
  }
  void Watch(CField* field, const char16_t* name) {
    watched_.emplace_back(field, std::make_unique<Event17Log>(&log, name));
    field->pEventObserver = watched_.back().second.get();
  }
  // The index follows the order of the Watch calls in SetUp: 0 is the window, 1 the outer group, 2
  // the inner group.
  Event17Log& Watcher(size_t index) { return *watched_[index].second; }
  // Searches level by level: the window, the outer group, then the inner group, whose answer is
  // returned even when it is null.
  CField* Member(const char16_t* name) {
    if (CField* field = window_->pFindField(name)) return field;
    if (CField* field = dynamic_cast<CFieldGroupField*>(outer_)->pFindField(name)) return field;
    return dynamic_cast<CFieldGroupField*>(inner_)->pFindField(name);
  }
  void Take(const char16_t* name) {
    // Drops the entries of earlier focus moves, so the log holds what this one caused.
    log.clear();
    CField* field = Member(name);
    ASSERT_NE(field, nullptr);
    field->bTakeFocus(CField::kReasonUser, nullptr);
    ui::RunUntilIdle();
  }
  CField *outer_ = nullptr, *inner_ = nullptr;

 private:
  std::vector<std::pair<CField*, std::unique_ptr<Event17Log>>> watched_;
};

TEST_F(FieldFocusNotice, TheOutermostGroupHoldingTheFieldRunsItsEventBeforeTheWindow) {
  using Log = std::vector<std::u16string>;
  // EDT_Inner lies two groups deep, yet its row lists GRP_Outer alone: the inner group is watched
  // as well and must stay silent.
  struct Row {
    const char16_t* field;
    Log expected;
  } rows[] = {
      {u"EDT_Middle", {u"GRP_Outer", u"WIN_Form"}},
      {u"EDT_Inner", {u"GRP_Outer", u"WIN_Form"}},
      {u"BTN_OK", {u"WIN_Form"}},
      {u"EDT_First", {u"WIN_Form"}},
  };
  for (const Row& row : rows) {
    Take(row.field);
    // The label copies seven characters, so EDT_Middle shows as "EDT_Mid". BTN_OK has six and its
    // terminator fills the seventh place; a shorter name in the table would be read past its end.
    EXPECT_EQ(window_->pCurrentField, Member(row.field)) << std::string(row.field, row.field + 7);
    EXPECT_EQ(log, row.expected) << std::string(row.field, row.field + 7);
  }
}

TEST_F(FieldFocusNotice, AGroupEventThatDestroysTheWindowEndsTheNotice) {
  Take(u"EDT_First");
  // Watcher 1 is GRP_Outer. Its event destroys the window after logging, so WIN_Form must not
  // follow in the log.
  Watcher(1).then = [this] { ui::DestroyWindow(window_->hWnd()); };
  Take(u"EDT_Middle");
  EXPECT_EQ(log, (std::vector<std::u16string>{u"GRP_Outer"})) << "the window's event does not run";
  EXPECT_FALSE(window_->bHasLiveWindow());
}

}  // namespace
