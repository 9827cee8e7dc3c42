// A host program in C of its own embeds the machine and opens the
// application's window through the control library's exports: the window's
// countdown presses its button, whose code closes it with a number, which
// comes back in the host's call record.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tools/fixturekit/ApplicationWriter.h"
#include "tools/fixturekit/StandardPartsWriter.h"
#include "tools/fixturekit/WindowDescriptionWriter.h"

namespace {

constexpr uint64_t kWindowIdentity = 0x0000000200007101ull;
constexpr uint32_t kClickEvent = 18, kButtonKind = 4;

// A window whose countdown presses BTN_OK after 200 ms.
fixture::Bytes TimedWindow() {
  fixture::FieldRecordSpec button;
  button.kind = kButtonKind;
  button.base.name = u"BTN_OK";
  button.base.identity = kWindowIdentity + 1;
  button.base.x = 10, button.base.y = 10, button.base.width = 80, button.base.height = 24;
  button.caption = u"OK";
  button.order = 1;
  button.appearance = fixture::WriteStateSetDescRecord({});
  fixture::FieldListSpec list;
  list.entries.push_back({fixture::FieldRecord(button), {}, {}});
  fixture::WindowSpec window;
  window.base.name = u"WIN_Host";
  window.base.identity = kWindowIdentity;
  window.base.width = 200, window.base.height = 120;
  window.appearance = fixture::WriteImagePairDescRecord({});
  window.title = u"Host";
  window.clientWidth = 180, window.clientHeight = 100;
  window.countdownDelay = 200;
  window.countdownButton = u"BTN_OK";
  window.mainMenu = fixture::EmptyMenuRecord(u"MENU_Main", kWindowIdentity + 2);
  window.fieldList = fixture::FieldList(list);
  return fixture::WindowDescription(window);
}

// The click closes the window with the number 5 (the library's element 2
// with its window name and return value).
fixture::ApplicationSpec Application() {
  fixture::ApplicationSpec spec;
  spec.name = u"App";
  fixture::ProjectCodeSpec main;
  main.text = "OP_RETURN\n";
  spec.code.push_back(main);
  fixture::ProjectCodeSpec click;
  click.objectId = kWindowIdentity + 1;
  click.codeId = kClickEvent;
  click.text = "OP_PUSH_EMPTY\nOP_PUSH_TEXT t:\"WIN_Host\" d:0\nOP_PUSH_INT32 5\nOP_PUSH_INT32 2\n"
               "OP_CALL_FUNCTION 1 2 2 0 0\nOP_RETURN\n";
  spec.windows.push_back({u"WIN_Host", TimedWindow(), {click}});
  return spec;
}

TEST(HostProgram, AProgramInCOpensRunsAndFindsTheApplicationsWindow) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("kp-windowhost-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "App");
  std::string error;
  const fixture::Bytes bytes = fixture::WriteApplicationContainer(Application(), &error);
  ASSERT_FALSE(bytes.empty()) << error;
  ASSERT_TRUE(fixture::WriteFileBytes((root / "App" / "App.kvl").string(), bytes));
  const std::string command = "KP_DEVICE_ROOT='" + root.string() + "' '" KP_WINDOW_HOST "' " KP_FRAMEWORK_DIR
                              "/kp200vm.so '\\App\\App.kvl' " KP_FRAMEWORK_DIR "/kp200obj.so WIN_Host 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char line[512];
  while (fgets(line, sizeof line, pipe)) output += line;
  EXPECT_EQ(pclose(pipe), 0) << output;
  std::filesystem::remove_all(root);
  EXPECT_EQ(output,
            "init=0\nopen=0\nproject=0\nparent=0\ncontrols=1 context=1\n"
            "modal=1 kind=1 integer=5 error=0\n"
            "modeless=1 kind=0 integer=0 error=0\n"
            "handle=1\n"
            "run=1 kind=1 integer=5 error=0\n"
            "again=1 kind=1 integer=5 error=1\n"
            "end=0\n");
}

}  // namespace
