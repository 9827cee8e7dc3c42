// The code library functions of the language asked through byte code of a
// run whose project is the machine's own running project, opened on a
// fixture application that declares components on a temporary device root.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/DevicePaths.h"
#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "tests/vm/builtins/runinfo/MachineWithProject.h"
#include "tests/vm/code/project/ProjectFixture.h"
#include "vm/startup/identity/ProjectElementWalk.h"
#include "vm/code/containers/ContainerFormat.h"
#include "vm/code/project/Project.h"

namespace {

using namespace builtincalls;

constexpr uint32_t kCodeLibraries = 141, kLoadCodeLibrary = 154, kCheckCodeLibrary = 156,
                   kLoadEveryCodeLibrary = 232;

std::string Text(const std::string& text) { return "OP_PUSH_TEXT t:\"" + text + "\" d:0\n"; }

// A component without a project of its own, of a version and an oldest
// accepted version.
fixture::Bytes Component(const std::u16string& version, const std::u16string& oldest) {
  fixture::KvlContainer component;
  component.flags = 0x400;
  component.texts[4] = version;
  component.texts[6] = oldest;
  return fixture::WriteContainer(component);
}

class ProjectComponentsTest : public CBuiltinCallTest {
 protected:
  void SetUp() override {
    CBuiltinCallTest::SetUp();
    m_root = std::filesystem::temp_directory_path() /
             ("kp-code-libraries-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_root / "App" / "Libs");
    platform::SetDeviceRoot(m_root.string());
    m_machine = std::make_unique<CMachineWithProject>();
    ASSERT_TRUE(m_machine->bStart(u"\\App"));
    InterpreterHooks().NotifyFatalError = RecordRaised;  // the machine installed its own display
  }
  void TearDown() override {
    m_machine.reset();
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(m_root);
    CBuiltinCallTest::TearDown();
  }

  void Write(const std::string& relative, const fixture::Bytes& bytes) {
    ASSERT_TRUE(fixture::WriteFileBytes((m_root / relative).string(), bytes));
  }
  // The running project opens an application that declares these
  // components, each at \App\<name>.kvl with its declared version.
  void OpenApplication(const std::vector<std::pair<std::u16string, std::u16string>>& components) {
    std::vector<fixture::LibraryListRecord> records;
    for (const auto& [name, declared] : components) {
      fixture::LibraryListRecord record;
      record.name = name;
      record.path = u"\\App\\" + name + u".kvl";
      record.third = declared;
      records.push_back(record);
    }
    fixture::ProjectDescriptionSpec description;
    description.name = u"Demo";
    description.folder = u"\\App";
    fixture::KvlContainer app;
    app.elements.push_back(projecttest::Element(u"Demo", 4097, fixture::WriteProjectDescription(description)));
    app.libraryList = fixture::WriteLibraryList(3, records);
    Write("App/App.kvl", fixture::WriteContainer(app));
    CXError error;
    bool attached = false;
    ASSERT_NE(Project().pOpenProjectLibrary(u"\\App\\App.kvl", attached, error), nullptr) << error.nCode;
  }
  CProject& Project() { return *pRunningProject(); }

  // Runs the call, then gives back its result; a fatal error stops the run.
  struct SOutcome {
    bool ran;
    int32_t result;
    int32_t nonFatal;  // the code of the non-fatal error left, 0 none
  };
  SOutcome Call(const std::string& arguments, int count, uint32_t element, int syntax) {
    h.context.m_clError2.Reset();
    const bool ran = bRunReturning(CallCode(arguments, count, element, syntax));
    return {ran, ran ? h.result.Get<int32_t>() : -1, h.context.m_clError2.nCode};
  }

  // The load of every library, with the options when the syntax takes them.
  SOutcome LoadEvery(int syntax, int32_t options) {
    const std::string pushed = syntax ? "OP_PUSH_INT32 " + std::to_string(options) + "\n" : "";
    return Call(pushed, syntax, kLoadEveryCodeLibrary, syntax);
  }

  std::filesystem::path m_root;
  std::unique_ptr<CMachineWithProject> m_machine;
};


TEST_F(ProjectComponentsTest, LoadingALibraryAnswersItsStatusAndANonFatalErrorForTheKnownFailures) {
  OpenApplication(
      {{u"Good", u"9.5"}, {u"Old", u"9.5"}, {u"TooOld", u"8.0"}, {u"Missing", u"9.5"}, {u"Broken", u"9.5"}});
  Write("App/Good.kvl", Component(u"10.0", u"9.0"));
  Write("App/Old.kvl", Component(u"9.0", u"9.0"));
  Write("App/TooOld.kvl", Component(u"10.0", u"9.0"));
  Write("App/Broken.kvl", {'n', 'o', 't', ' ', 'a', ' ', 'l', 'i', 'b'});
  const struct {
    const char* name;
    int syntax;
    std::string more;
    int32_t status, nonFatal;
  } cases[] = {
      {"Good", 0, "", 5, 0},
      {"Good", 2, Text("code") + "OP_PUSH_INT32 1\n", 5, 0},  // loaded already: the same status
      {"Old", 0, "", 2, int32_t(kErrLibraryOlder)},
      {"TooOld", 1, Text("code"), 3, int32_t(kErrDeclaredTooOld)},
      {"Missing", 0, "", 1, int32_t(kvl::kErrOpenFailed)},
      {"Nope", 0, "", 0, int32_t(kErrComponentNameUnknown)},
  };
  for (const auto& c : cases) {
    const SOutcome outcome = Call(Text(c.name) + c.more, 1 + c.syntax, kLoadCodeLibrary, c.syntax);
    ASSERT_TRUE(outcome.ran) << c.name << " " << gRaised.nCode;
    EXPECT_EQ(outcome.result, c.status) << c.name;
    EXPECT_EQ(outcome.nonFatal, c.nonFatal) << c.name;
  }
  EXPECT_NE(Project().pFindComponentLink(u"Good"), nullptr);
  EXPECT_EQ(Project().pFindComponentLink(u"Old"), nullptr);
  // A file that is no library: status 0 and the open error stays fatal.
  const SOutcome broken = Call(Text("Broken"), 1, kLoadCodeLibrary, 0);
  EXPECT_FALSE(broken.ran) << broken.result << " " << broken.nonFatal;
  EXPECT_EQ(gRaised.nCode, int32_t(kvl::kErrOpenFailed)) << gRaised.nCount;
}

TEST_F(ProjectComponentsTest, CheckingALibraryComparesItsVersionsAtTheDeclaredPathOrTheGivenFolder) {
  OpenApplication(
      {{u"Good", u"9.5"}, {u"Old", u"9.5"}, {u"TooOld", u"8.0"}, {u"Moved", u"9.5"}, {u"Broken", u"9.5"}});
  Write("App/Broken.kvl", {'n', 'o', 't', ' ', 'a', ' ', 'l', 'i', 'b'});
  Write("App/Good.kvl", Component(u"10.0", u"9.0"));
  Write("App/Old.kvl", Component(u"9.0", u"9.0"));
  Write("App/TooOld.kvl", Component(u"10.0", u"9.0"));
  Write("App/Libs/Moved.kvl", Component(u"10.0", u"9.0"));
  const struct {
    const char* name;
    const char* folder;
    int32_t status, nonFatal;
  } cases[] = {
      {"Good", "", 4, 0},
      {"Old", "", 2, int32_t(kErrLibraryOlder)},
      {"TooOld", "", 3, int32_t(kErrDeclaredTooOld)},
      {"Moved", "", 1, int32_t(kvl::kErrOpenFailed)},
      {"Moved", "\\App\\Libs", 4, 0},
  };
  for (const auto& c : cases) {
    const SOutcome outcome = Call(Text(c.name) + Text(c.folder), 2, kCheckCodeLibrary, 0);
    ASSERT_TRUE(outcome.ran) << c.name << " " << gRaised.nCode;
    EXPECT_EQ(outcome.result, c.status) << c.name << c.folder;
    EXPECT_EQ(outcome.nonFatal, c.nonFatal) << c.name;
  }
  EXPECT_EQ(Project().pFindComponentDeclaration(u"Moved")->secondText, u"\\App\\Libs") << "the folder is kept";
  EXPECT_EQ(Project().pFindComponentLink(u"Good"), nullptr) << "checked, not loaded";
  ASSERT_EQ(Call(Text("Good"), 1, kLoadCodeLibrary, 0).result, 5);
  EXPECT_EQ(Call(Text("Good") + Text(""), 2, kCheckCodeLibrary, 0).result, 5) << "loaded: accepted at once";
  // A file that is no library: status 0 and the open error stays fatal.
  EXPECT_FALSE(Call(Text("Broken") + Text(""), 2, kCheckCodeLibrary, 0).ran);
  EXPECT_EQ(gRaised.nCode, int32_t(kvl::kErrOpenFailed));
  // An undeclared name: status 0 and its error stays fatal too.
  EXPECT_FALSE(Call(Text("Nope") + Text(""), 2, kCheckCodeLibrary, 0).ran);
  EXPECT_EQ(gRaised.nCode, int32_t(kErrComponentNameUnknown));
}

TEST_F(ProjectComponentsTest, LoadingEveryLibraryStopsAtTheFirstFailureWithANonFatalError) {
  OpenApplication({{u"Good", u"9.5"}, {u"Missing", u"9.5"}, {u"Later", u"9.5"}});
  Write("App/Good.kvl", Component(u"10.0", u"9.0"));
  Write("App/Later.kvl", Component(u"10.0", u"9.0"));
  const struct {
    int syntax;
    int32_t options;
  } cases[] = {{0, 3}, {1, 0}, {1, 1}, {1, 4}};
  for (const auto& c : cases) {
    const SOutcome outcome = LoadEvery(c.syntax, c.options);
    ASSERT_TRUE(outcome.ran) << c.options << " " << gRaised.nCode;
    EXPECT_EQ(outcome.result, 0) << c.options;
    EXPECT_EQ(outcome.nonFatal, int32_t(kvl::kErrOpenFailed)) << c.options;
  }
  EXPECT_NE(Project().pFindComponentLink(u"Good"), nullptr);
  EXPECT_EQ(Project().pFindComponentLink(u"Later"), nullptr) << "not reached after the failure";
  Write("App/Missing.kvl", Component(u"10.0", u"9.0"));
  const SOutcome outcome = LoadEvery(0, 0);
  EXPECT_EQ(outcome.result, 1);
  EXPECT_EQ(outcome.nonFatal, 0);
  for (const char16_t* name : {u"Good", u"Missing", u"Later"}) EXPECT_NE(Project().pFindComponentLink(name), nullptr);
}

TEST_F(ProjectComponentsTest, OptionBitZeroLoadsTheComponentsOfTheComponentsProjects) {
  // Outer has a project of its own that declares Inner, loaded on demand
  // only, whose library is missing.
  fixture::ProjectDescriptionSpec description;
  description.name = u"Outer";
  fixture::KvlContainer outer;
  outer.texts[4] = u"10.0";
  outer.elements.push_back(projecttest::Element(u"Outer", 4097, fixture::WriteProjectDescription(description)));
  fixture::LibraryListRecord inner;
  inner.name = u"Inner";
  inner.path = u"\\App\\Inner.kvl";
  inner.number = 1;
  outer.libraryList = fixture::WriteLibraryList(3, {inner});
  Write("App/Outer.kvl", fixture::WriteContainer(outer));
  OpenApplication({{u"Outer", u"9.5"}});
  const struct {
    int syntax;
    int32_t options;
    int32_t result, nonFatal;
  } cases[] = {{1, 0, 1, 0},
               {1, 4, 1, 0},
               {1, 1, 0, int32_t(kErrComponentLibraryMissing)},
               {0, 3, 0, int32_t(kErrComponentLibraryMissing)}};
  for (const auto& c : cases) {
    const SOutcome outcome = LoadEvery(c.syntax, c.options);
    ASSERT_TRUE(outcome.ran) << c.options << " " << gRaised.nCode;
    EXPECT_EQ(outcome.result, c.result) << c.options;
    EXPECT_EQ(outcome.nonFatal, c.nonFatal) << c.options;
  }
}

// Two shared components whose projects declare each other: the recursive
// load visits each project once and ends.
TEST_F(ProjectComponentsTest, RecursiveLoadingEndsOnComponentsThatDeclareEachOther) {
  const struct {
    const char16_t* name;
    const char16_t* other;
    const char16_t* identity;
  } sides[] = {{u"Left", u"Right", u"0102030405060708090A0B0C0D0E0F10"},
               {u"Right", u"Left", u"1112131415161718191A1B1C1D1E1F20"}};
  for (const auto& side : sides) {
    fixture::ProjectDescriptionSpec description;
    description.name = side.name;
    fixture::KvlContainer component;
    component.flags = 0x1000000;
    component.identity = side.identity;
    component.texts[4] = u"10.0";
    component.elements.push_back(projecttest::Element(side.name, 4097, fixture::WriteProjectDescription(description)));
    fixture::LibraryListRecord other;
    other.name = side.other;
    other.path = u"\\App\\" + std::u16string(side.other) + u".kvl";
    other.number = 1;
    component.libraryList = fixture::WriteLibraryList(3, {other});
    Write("App/" + std::string(side.name, side.name + std::char_traits<char16_t>::length(side.name)) + ".kvl",
          fixture::WriteContainer(component));
  }
  OpenApplication({{u"Left", u"9.5"}});
  const SOutcome outcome = LoadEvery(1, 1);
  ASSERT_TRUE(outcome.ran) << gRaised.nCode;
  EXPECT_EQ(outcome.result, 1) << outcome.nonFatal;
}

TEST_F(ProjectComponentsTest, TheLibraryListGivesEachNameAndItsResolvedPath) {
  OpenApplication({{u"Here", u"9.5"}, {u"Moved", u"9.5"}});
  Write("App/Libs/Moved.kvl", Component(u"10.0", u"9.0"));
  // A check at a folder leaves it as the library's alternate folder.
  ASSERT_EQ(Call(Text("Moved") + Text("\\App\\Libs"), 2, kCheckCodeLibrary, 0).result, 4);
  ASSERT_TRUE(bRunReturning(CallCode("", 0, kCodeLibraries, 0)));
  const std::u16string list = ResultText();
  const size_t lineBreak = list.find(u"\r\n");
  ASSERT_NE(lineBreak, std::u16string::npos) << "one line each";
  EXPECT_EQ(list.substr(0, lineBreak), u"Here\t\\App\\Here.kvl\t");
  const std::u16string moved = list.substr(lineBreak + 2);
  EXPECT_TRUE(bSameText(moved.c_str(), u"Moved\t\\App\\Libs\\Moved.kvl\t")) << std::string(moved.begin(), moved.end());
}

TEST_F(ProjectComponentsTest, AProjectWithoutLibrariesListsNothing) {
  OpenApplication({});
  ASSERT_TRUE(bRunReturning(CallCode("", 0, kCodeLibraries, 0)));
  EXPECT_EQ(ResultText(), u"");
  const SOutcome outcome = LoadEvery(0, 0);
  EXPECT_EQ(outcome.result, 1);
}

}  // namespace
