// Options added at run time that run a procedure of the code: the window's
// code context is the machine's own, holding an assembled procedure; the
// option is chosen through the window's command message.
#include <gtest/gtest.h>

#include <string>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/standard/menus/AssignedProcedure.h"
#include "controls/standard/menus/Menu.h"
#include "controls/windows/events/ExecContext.h"
#include "controls/windows/opening/OpenWindow.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"
#include "tests/controls/standard/menus/MenuFixture.h"
#include "tests/controls/windows/WindowFixtures.h"
#include "tests/controls/windows/functions/FunctionCallFixture.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"

namespace {

using namespace menutest;
using functioncalls::Argument;
using functioncalls::Caller;
using functioncalls::RowOf;

// Each case calls a menu function through a table row, looks the option up by name or place in the
// window's menus and, where one was added, sends its command to the window. The window passes the
// command to machine_, which runs one of the two assembled procedures and leaves the returned
// value in the receiver that Choose sets around the message. The fixture depends on its order: the
// procedures are built and attached first, the window is opened next, and only then does it get
// the machine as its code context.
constexpr uint32_t kAddOption = 361, kInsertOption = 362, kInsertCopy = 360, kInsertItems = 253;
constexpr uint32_t kErrProcedureNotFound = 1027;

class MenuOptionProcedures : public MenuSuite {
 protected:
  // A failed assertion here skips the case's body but not TearDown, which is why TearDown tests
  // window_ before it uses it.
  void SetUp() override {
    MenuSuite::SetUp();
    ASSERT_TRUE(machine_.bReserveStack());
    // Chosen(n): n + 1, so that a run shows the argument it was given.
    project_.Add(sourcetest::Procedure(u"Chosen", u"", 1,
                                       "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_INT32 1\nOP_ADD_INT\nOP_RETURN_VALUE", 1));
    // Plain takes no argument and returns 7, which cannot be mistaken for the 0 that Choose gives
    // when nothing ran.
    project_.Add(sourcetest::Procedure(u"Plain", u"", 2, "OP_PUSH_INT32 7\nOP_RETURN_VALUE"));
    ASSERT_TRUE(project_.bBuild());
    project_.Attach(machine_);
    fixture::WindowSpec spec = windowfixtures::BasicWindow(7125);
    // The fixture's main menu without its option of the library's
    // command range, so that new options take numbers that run code.
    MenuSpec main = MainMenu();
    main.items.pop_back();
    spec.mainMenu = menurecords::MenuRecord(main);
    MenuSpec popup;
    popup.item.name = u"MENU_Popup", popup.item.command = 0;
    // Command 40 is the highest in the window's menus, so the first option added at run time gets
    // 41.
    popup.items = {{false, Option(u"OPT_Copy", u"Copy", 40)}};
    spec.popups = {menurecords::MenuRecord(popup)};
    spec.fieldList = windowfixtures::ListOf({});
    // The request holds only a pointer into these bytes, so they must live until pOpenWindow has
    // returned.
    const Bytes description = fixture::WindowDescription(spec);
    WindowOpenRequest request;
    request.description = description.data();
    request.size = uint32_t(description.size());
    request.modal = false;
    CXError openError;
    window_ = pOpenWindow(request, nullptr, &openError);
    ASSERT_NE(window_, nullptr) << TakePendingCode() << " " << openError.nCode;
    // The window's code is the machine's, from here on.
    window_->pCodeContext = static_cast<IExecContext*>(&machine_);
    platform::ui::RunUntilIdle();
    pTheApplication()->SetCurrentWindow(window_);
  }
  // The application and the window let go of each other and of the machine before the window is
  // destroyed, so nothing that runs during the destruction reaches machine_. The pointer is not
  // used after its reference is released.
  void TearDown() override {
    if (window_) {
      pTheApplication()->SetCurrentWindow(nullptr);
      window_->pCodeContext = nullptr;
      window_->DestroyOwnWindow();
      window_->nReleaseReference();
    }
    MenuSuite::TearDown();
  }
  // Gives the integer result only; the error code stays in caller_ and is read there.
  int32_t Call(uint32_t element, uint32_t syntax, const std::vector<Argument>& arguments) {
    caller_.Call(RowOf(MenuFunctionRows(), element), syntax, arguments);
    return caller_.Result().integer;
  }
  // The search goes below the top level: the cases find the menu MENU_File and the options inside
  // it in the same way. A name that no item has gives null.
  CMenuItem* Item(const char16_t* name) {
    return dynamic_cast<CMenu*>(window_->MenuBar)->pFindByName(std::u16string(name));
  }
  // Chooses the option through the window's command message: what its
  // procedure returned, 0 when nothing ran.
  int32_t Choose(CMenuItem* option) {
    CTypedValue result;
    result.SetInt32(0);
    exec_context::SetResultReceiver(static_cast<IExecContext*>(&machine_), &result);
    platform::ui::SendMessage(window_->hWnd(), platform::ui::WM_COMMAND, option->wCommand, 0);
    // result lives in this call's frame, so the machine must not keep its address after the
    // message.
    exec_context::SetResultReceiver(static_cast<IExecContext*>(&machine_), nullptr);
    int32_t answer = 0;
    CTypedValue copy(result);
    // A value that cannot be made an integer also gives 0, so the procedures are written to return
    // something else for the arguments used here.
    if (copy.nConvert(kTypeInt32, 0, nullptr) != 0 || copy.nGetInt32(&answer) != 0) return 0;
    return answer;
  }

  CExecContext machine_;
  sourcetest::CProcedureProject project_;
  CWindow* window_ = nullptr;
  Caller caller_;
};

TEST_F(MenuOptionProcedures, AnAddedOptionRunsItsProcedureWithItsValue) {
  CTypedValue value;
  value.SetInt32(41);
  EXPECT_EQ(Call(kAddOption, 1, {u"MENU_File", u"OPT_Count", u"Count", u"Chosen", &value}), 4);
  ASSERT_EQ(caller_.nErrorCode(), 0u);
  CMenuItem* option = Item(u"OPT_Count");
  ASSERT_NE(option, nullptr);
  EXPECT_EQ(option->Caption, u"Count");
  EXPECT_EQ(option->wCommand, 41) << "the last command of the window's menus is its popup's 40";
  EXPECT_EQ(Choose(option), 42) << "the value is the procedure's argument";
  CTypedValue other;
  other.SetInt32(99);
  // Only the value is replaced, the procedure stays: 99 in gives 99 + 1 = 100.
  option->SetParameter(&other);
  EXPECT_EQ(Choose(option), 100) << "the item keeps its own copy of each value";
}

TEST_F(MenuOptionProcedures, AnOptionWithoutValueRunsItsProcedureWithoutArgument) {
  CTypedValue place;
  place.SetString(u"OPT_Close");
  EXPECT_EQ(Call(kInsertOption, 0, {u"MENU_File", u"OPT_Plain", u"Plain", u"Plain", &place}), 3);
  CMenuItem* option = Item(u"OPT_Plain");
  ASSERT_NE(option, nullptr);
  EXPECT_EQ(option->pParameter(), nullptr);
  EXPECT_EQ(Choose(option), 7);
}

TEST_F(MenuOptionProcedures, AProcedureTheCodeLacksAddsNoOption) {
  CMenu* file = dynamic_cast<CMenu*>(Item(u"MENU_File"));
  ASSERT_NE(file, nullptr);
  // The count is compared as well as the name, since an item left behind without its name would
  // escape the search.
  const size_t before = file->Items.size();
  EXPECT_EQ(Call(kAddOption, 0, {u"MENU_File", u"OPT_Lost", u"Lost", u"Missing"}), -1);
  EXPECT_EQ(caller_.nErrorCode(), kErrProcedureNotFound);
  EXPECT_EQ(file->Items.size(), before);
  EXPECT_EQ(Item(u"OPT_Lost"), nullptr);
}

TEST_F(MenuOptionProcedures, ACopyOfTheOptionRunsTheSameProcedureWithTheSameValue) {
  CTypedValue value;
  value.SetInt32(9);
  ASSERT_GT(Call(kAddOption, 1, {u"MENU_File", u"OPT_Count", u"Count", u"Chosen", &value}), 0);
  ASSERT_GT(Call(kInsertCopy, 0, {u"OPT_Count", u"OPT_Again", u"Again"}), 0);
  CMenuItem* copy = Item(u"OPT_Again");
  ASSERT_NE(copy, nullptr);
  // The pointers are equal, so the copy shares the assigned procedure; its value 9 still gives 9 +
  // 1 = 10.
  EXPECT_EQ(copy->pAssignedProcedure(), Item(u"OPT_Count")->pAssignedProcedure());
  EXPECT_EQ(Choose(copy), 10);
}

TEST_F(MenuOptionProcedures, ThePopupsOptionsInsertedIntoAMenuRunTheirProceduresWithTheirValues) {
  CTypedValue value;
  value.SetInt32(5);
  ASSERT_GT(Call(kAddOption, 1, {u"MENU_Popup", u"OPT_Count", u"Count", u"Chosen", &value}), 0);
  caller_.Call(RowOf(MenuFunctionRows(), kInsertItems), 1, {u"MENU_File", u"MENU_Popup", int32_t(-1)});
  ASSERT_EQ(caller_.nErrorCode(), 0u);
  CMenu* file = dynamic_cast<CMenu*>(Item(u"MENU_File"));
  ASSERT_NE(file, nullptr);
  // The copy is fetched by its place: OPT_Count was added to the popup after OPT_Copy, so it comes
  // last here too, which the caption confirms.
  CMenuItem* copy = file->Items.back();
  ASSERT_EQ(copy->Caption, u"Count");
  ASSERT_NE(copy->pParameter(), nullptr);
  EXPECT_EQ(Choose(copy), 6) << "the copy runs the popup option's procedure with its value";
}

}  // namespace
