#pragma once
// A window of three edit fields and two buttons, loaded from its
// description and opened on the headless display, whose fields log the
// events they run; keys are typed as a person types them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/standard/StandardKinds.h"
#include "controls/standard/button/Button.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/menus/Menu.h"
#include "controls/windows/events/EventCode.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/windows/OpeningFixture.h"
#include "tools/fixturekit/StandardPartsWriter.h"

namespace windowfixtures {

namespace formui = platform::ui;

inline constexpr int32_t kAltHeld = 1 | (1 << 29);

// The events a field runs, in order, into a log shared by the window's fields.
struct EventLog final : IEventObserver {
  EventLog(std::vector<std::u16string>* log, std::u16string name) : log(log), name(std::move(name)) {}
  void OnEvent(uint32_t event) noexcept override {
    if (event == CField::kEventEntry) log->push_back(u"enter " + name);
    if (event == CField::kEventExit) log->push_back(u"leave " + name);
    if (event == CButton::kEventClick) log->push_back(u"click " + name);
    if (event == CMenuItem::kSelectionEvent) log->push_back(u"run " + name);
  }
  std::vector<std::u16string>* log;
  std::u16string name;
};

inline Bytes EditRecord(const std::u16string& name, int32_t tabIndex, int32_t y, int32_t multiline = 0,
                        int32_t plane = 0, int32_t height = 22) {
  fixture::FieldRecordSpec record;
  record.plane = plane;
  record.kind = CEdit::kControlType;
  record.base.name = name;
  record.base.x = 10, record.base.y = y, record.base.width = 120, record.base.height = height;
  record.tabIndex = tabIndex;
  record.order = tabIndex + 1;
  record.appearance = fixture::DefaultAppearanceRecord(CEdit::kControlType);
  fixture::EditPartSpec edit;
  edit.maxLength = 0;
  edit.multiline = multiline;
  edit.settings[9] = 0;  // not mandatory: an empty field may be left
  edit.mask = edit.minimum = edit.maximum = edit.hint = u"";
  record.kindPart = fixture::EditPart(edit);
  return fixture::FieldRecord(record);
}

inline Bytes ButtonRecord(const std::u16string& name, int32_t tabIndex, int32_t x, uint32_t shortcut) {
  fixture::FieldRecordSpec record;
  record.kind = CButton::kControlType;
  record.base.name = name;
  record.base.x = x, record.base.y = 110, record.base.width = 60, record.base.height = 26;
  record.caption = name;
  record.tabIndex = tabIndex;
  record.order = tabIndex + 1;
  record.shortcut = int32_t(shortcut);
  record.appearance = fixture::WriteStateSetDescRecord({});
  return fixture::FieldRecord(record);
}

// EDT_First, EDT_Second and EDT_Third in that tab order, then BTN_OK
// (its shortcut is Enter) and BTN_Cancel (Escape); an empty main menu and
// an empty popup menu, MENU_Context.
inline fixture::WindowSpec FormWindow(int32_t thirdMultiline = 0) {
  fixture::WindowSpec spec;
  spec.base.name = u"WIN_Form";
  spec.base.identity = 0x500;
  spec.base.width = 240, spec.base.height = 160;
  spec.appearance = fixture::WriteImagePairDescRecord({});
  spec.title = u"Form";
  spec.clientWidth = 240, spec.clientHeight = 160;
  spec.mainMenu = fixture::EmptyMenuRecord(u"MENU_Form", 0x501);
  spec.popups = {fixture::EmptyMenuRecord(u"MENU_Context", 0x502)};
  spec.fieldList = ListOf({EditRecord(u"EDT_First", 0, 10), EditRecord(u"EDT_Second", 1, 40),
                           EditRecord(u"EDT_Third", 2, 70, thirdMultiline),
                           ButtonRecord(u"BTN_OK", 3, 10, formui::VK_RETURN),
                           ButtonRecord(u"BTN_Cancel", 4, 90, formui::VK_ESCAPE)});
  return spec;
}

class FormWindowTest : public WindowOpening {
 protected:
  void SetUp() override {
    WindowOpening::SetUp();
    InstallStandardKinds();
  }
  void TearDown() override {
    for (auto& logger : loggers_) logger.second->pEventObserver = nullptr;
    WindowOpening::TearDown();
  }
  CWindow* Opened(int32_t thirdMultiline = 0) {
    window_ = Loaded(FormWindow(thirdMultiline));
    EXPECT_TRUE(Open(window_, false));
    for (const char16_t* name : {u"EDT_First", u"EDT_Second", u"EDT_Third", u"BTN_OK", u"BTN_Cancel"}) {
      CField* field = Field(name);
      EXPECT_NE(field, nullptr) << "no field " << std::string(name, name + 3);
      if (!field) continue;
      loggers_.emplace_back(std::make_unique<EventLog>(&log, name), field);
      field->pEventObserver = loggers_.back().first.get();
    }
    formui::RunUntilIdle();
    return window_;
  }
  // The window of the description, opened and run until idle (null when
  // it does not load or open).
  CWindow* OpenedWindow(const fixture::WindowSpec& spec) {
    window_ = Loaded(spec);
    if (!window_ || !Open(window_, false)) return nullptr;
    formui::RunUntilIdle();
    return window_;
  }
  CField* Field(const char16_t* name) { return window_->pFindField(name); }
  // An option of a menu of the window, whose runs are logged.
  CMenuItem* Option(CField* menu, const char16_t* caption, uint32_t shortcut) {
    CMenuItem* option = dynamic_cast<CMenu*>(menu)->pInsertChild(caption, 50 + uint32_t(loggers_.size()), false, -1);
    option->nShortcutKey = shortcut;
    loggers_.emplace_back(std::make_unique<EventLog>(&log, caption), option);
    option->pEventObserver = loggers_.back().first.get();
    return option;
  }
  std::u16string FocusName() {
    CField* field = window_->pKeyFocusField();
    return field ? field->pszGetName() : u"(none)";
  }
  void Focus(const char16_t* name) {
    Field(name)->bTakeFocus(CField::kReasonUser, nullptr);
    formui::RunUntilIdle();
    log.clear();
  }
  static void Press(uint32_t key) {
    formui::Key(key);
    formui::RunUntilIdle();
  }
  static void PressWith(uint32_t modifier, uint32_t key) {
    formui::InjectKey(modifier, true, 0);
    Press(key);
    formui::InjectKey(modifier, false, 0);
    formui::RunUntilIdle();
  }
  static void PressWithShift(uint32_t key) { PressWith(formui::VK_SHIFT, key); }
  // A key-down as the system gives it with Alt held, to the focus window.
  static void PressWithAlt(uint32_t key) {
    formui::SendMessage(formui::GetFocus(), formui::WM_SYSKEYDOWN, key, kAltHeld);
    formui::RunUntilIdle();
  }

  CWindow* window_ = nullptr;
  std::vector<std::u16string> log;

 private:
  std::vector<std::pair<std::unique_ptr<EventLog>, CField*>> loggers_;
};

}  // namespace windowfixtures
