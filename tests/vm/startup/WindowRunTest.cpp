// An application whose project names a first window, run as the launcher
// runs it on the headless display: the machine asks the control library to
// open the window (its element 1), the library asks the machine for the
// window's description by name from the application's container, the
// window gets a code context of its own, and its event code (byte code in
// the window's element) runs on the machine.
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/startup/PackedRun.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tools/fixturekit/StandardPartsWriter.h"
#include "tools/fixturekit/WindowDescriptionWriter.h"

namespace {

constexpr uint64_t kWindowIdentity = 0x0000000200007101ull;
constexpr uint64_t kButtonIdentity = kWindowIdentity + 1;
constexpr uint64_t kSecondIdentity = 0x0000000300007101ull;
constexpr uint32_t kInitialisationEvent = 0, kClickEvent = 18;
constexpr uint32_t kButtonKind = 4;

constexpr char kTraceTop[] = "OP_PUSH_INT32 1\nOP_CALL_FUNCTION 0 169 0 0 0\n";

std::string Trace(const std::string& text) {
  return "OP_PUSH_EMPTY\nOP_PUSH_TEXT t:\"" + text + "\" d:0\n" + kTraceTop;
}

// The program's end asked by the code (no end value, no message).
constexpr char kEndProgram[] = "OP_PUSH_EMPTY\nOP_PUSH_INT32 0\nOP_CALL_FUNCTION 0 17 0 0 0\n";

fixture::ProjectCodeSpec EventCode(uint64_t identity, uint32_t event, const std::string& text) {
  fixture::ProjectCodeSpec code;
  code.objectId = identity;
  code.codeId = event;
  code.text = text + "OP_RETURN\n";
  return code;
}

// A window with one push button that its countdown presses after 300 ms
// (without a button, the countdown closes the window).
fixture::Bytes HelloWindow(const std::u16string& name = u"WIN_Hello", uint64_t identity = kWindowIdentity,
                           const std::u16string& countdownButton = u"BTN_OK") {
  fixture::FieldRecordSpec button;
  button.kind = kButtonKind;
  button.base.name = u"BTN_OK";
  button.base.identity = identity + 1;
  button.base.x = 10, button.base.y = 10, button.base.width = 80, button.base.height = 24;
  button.caption = u"OK";
  button.order = 1;
  button.appearance = fixture::WriteStateSetDescRecord({});
  fixture::FieldListSpec list;
  list.entries.push_back({fixture::FieldRecord(button), {}, {}});
  fixture::WindowSpec window;
  window.base.name = name;
  window.base.identity = identity;
  window.base.width = 200, window.base.height = 120;
  window.appearance = fixture::WriteImagePairDescRecord({});
  window.title = u"Hello";
  window.clientWidth = 180, window.clientHeight = 100;
  window.countdownDelay = 300;
  window.countdownButton = countdownButton;
  window.mainMenu = fixture::EmptyMenuRecord(u"MENU_Main", identity + 2);
  window.fieldList = fixture::FieldList(list);
  return fixture::WindowDescription(window);
}

class WindowRunTest : public CPackedRunTest {
 protected:
  WindowRunTest() { runSettings_.clear(); }

  static fixture::ApplicationSpec Application(const std::u16string& name, const std::u16string& firstWindow,
                                              const std::string& click = Trace("button clicked") + kEndProgram) {
    fixture::ApplicationSpec spec;
    spec.name = name;
    spec.firstWindow = firstWindow;
    fixture::ProjectCodeSpec main;
    main.text = Trace("project started") + "OP_RETURN\n";
    spec.code.push_back(main);
    spec.windows.push_back({u"WIN_Hello", HelloWindow(),
                            {EventCode(kWindowIdentity, kInitialisationEvent, Trace("window opened")),
                             EventCode(kButtonIdentity, kClickEvent, click)}});
    return spec;
  }
};

// The window opens, its initialisation code runs, its countdown presses
// the button, whose click code ends the program: the windows close and the
// run ends.
TEST_F(WindowRunTest, TheFirstWindowOpensAndItsEventCodeRuns) {
  std::string output;
  const int status = nRun(Application(u"HelloRun", u"WIN_Hello"), &output);
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(output, "project started\nwindow opened\nbutton clicked\n");
}

// Code opens another window by its name (the library's element 11): it runs
// modally until its countdown closes it, and the code goes on after it.
TEST_F(WindowRunTest, CodeOpensAnotherWindowByNameAndGoesOnWhenItCloses) {
  const std::string openSecond = "OP_PUSH_EMPTY\nOP_PUSH_TEXT t:\"WIN_Second\" d:0\nOP_PUSH_INT32 1\n"
                                 "OP_CALL_FUNCTION 1 11 0 0 0\n";
  fixture::ApplicationSpec spec =
      Application(u"SecondRun", u"WIN_Hello", Trace("button clicked") + openSecond + Trace("back") + kEndProgram);
  spec.windows.push_back({u"WIN_Second", HelloWindow(u"WIN_Second", kSecondIdentity, u""),
                          {EventCode(kSecondIdentity, kInitialisationEvent, Trace("second window opened"))}});
  std::string output;
  const int status = nRun(spec, &output);
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(output, "project started\nwindow opened\nbutton clicked\nsecond window opened\nback\n");
}

// A window element whose description is cut short inside its head (after
// the kind word, after the format word, one byte short of the version):
// the library's reader refuses it and the opening fails with its error.
TEST_F(WindowRunTest, AFirstWindowWhoseDescriptionIsCutIsNotOpened) {
  const fixture::Bytes whole = HelloWindow();
  for (size_t length : {size_t(4), size_t(8), size_t(11)}) {
    SCOPED_TRACE(length);
    fixture::ApplicationSpec spec = Application(u"CutRun" + std::u16string(1, u'A' + char16_t(length % 26)), u"WIN_Hello");
    spec.windows[0].description.assign(whole.begin(), whole.begin() + std::ptrdiff_t(length));
    std::string output;
    nRun(spec, &output);
    EXPECT_EQ(output.find("window opened"), std::string::npos) << output;
    EXPECT_NE(output.find("Error code: 1319"), std::string::npos) << output;
    EXPECT_NE(output.find("KVOBJ"), std::string::npos) << "the description's own error\n" << output;
    EXPECT_NE(output.find("CVM::bFirstWindow()"), std::string::npos) << output;
  }
}

// A first window that no container holds: the library's request for its
// description (a window, kind 2) fails with the machine's error, which the
// run shows as the first window's failure.
TEST_F(WindowRunTest, AFirstWindowThatNoContainerHoldsIsNotOpened) {
  std::string output;
  nRun(Application(u"MissingRun", u"WIN_Missing"), &output);
  EXPECT_EQ(output.rfind("project started\n", 0), 0u) << output;
  EXPECT_EQ(output.find("window opened"), std::string::npos) << output;
  for (const char* line : {"<WIN_Missing>", "Nom logique : WIN_Missing", "Type cherche : 2", "CVM::bFirstWindow()"})
    EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
}

}  // namespace
