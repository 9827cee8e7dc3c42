/*
 * Runs builtins 3, 4 and 15 on a machine whose project is read from container files, and checks
 * which library a text comes from as libraries are loaded and unloaded. SetUp writes two
 * containers below a temporary device root, starts the machine and then loads the project; nLoad,
 * Unload and TextOf each assemble one call and run it. Non-fatal errors are read from the
 * context's m_clError2, which has to be reset before a call whose error matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "common/files/PathHelpers.h"
#include "platform/DevicePaths.h"
#include "tests/vm/builtins/codecalls/RunningMachine.h"
#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "tools/fixturekit/ApplicationWriter.h"
#include "tools/fixturekit/StoredFormats.h"
#include "vm/interpreter/elements/NamedObjectCache.h"
#include "vm/code/project/Project.h"

namespace {

using namespace builtincalls;

constexpr uint32_t kLoad = 3, kUnload = 4, kText = 15;
constexpr int kWithoutLibrary = 0, kWithLibrary = 1;
constexpr int32_t kErrNoSuchText = 2504;
constexpr int32_t kFrench = 1;

std::string Text(const std::string& text) { return "OP_PUSH_TEXT t:\"" + text + "\" d:0\n"; }
std::string Int(int32_t value) { return "OP_PUSH_INT32 " + std::to_string(value) + "\n"; }

// A running project read from "\App\App.kvl", with "\App\Extra.kvl" beside
// it to load; each library has texts of its own.
class CodeLibrariesTest : public CBuiltinCallTest {
 protected:
  void SetUp() override {
    CBuiltinCallTest::SetUp();
    // The process id keeps test processes that run side by side apart, and the removal clears what
    // an interrupted run with the same id left behind.
    root = std::filesystem::temp_directory_path() / ("kp-codelibraries-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "App");
    // Root and program folder have to be set before anything is loaded: the container written to
    // root/App/App.kvl is later opened by its device path.
    platform::SetDeviceRoot(root.string());
    SetProgramFolder(u"\\App");
    // Number 1 is in both libraries with different words, so an answer tells its source; 500 and
    // 501 lie on the two sides of the limit that the case table checks.
    WriteLibrary("App", u"Demo", {{1, u"Bonjour"}, {500, u"Dernier"}, {501, u"Ailleurs"}});
    WriteLibrary("Extra", u"Extra", {{1, u"Supplément"}});
    machine = std::make_unique<CRunningMachine>();
    ASSERT_TRUE(machine->bStart(elements));
    CXError error;
    ASSERT_TRUE(Project().bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
    // WriteLibrary stores its texts under this one language, so the project has to be switched to
    // it before a text is asked for.
    Project().Texts().SetLanguage(kFrench);
  }
  void TearDown() override {
    // The result is given back while the machine still lives, and the files are removed once the
    // machine that read them is gone.
    ReleaseResult();
    machine.reset();
    SetProgramFolder(nullptr);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(root);
    CBuiltinCallTest::TearDown();
  }
  void WriteLibrary(const std::string& file, const std::u16string& name,
                    std::vector<std::pair<uint32_t, std::u16string>> texts) {
    fixture::ApplicationSpec spec;
    spec.name = name;
    spec.texts = {{kFrench, fixture::TextTableOf(std::move(texts))}};
    std::string written;
    const fixture::Bytes bytes = fixture::WriteApplicationContainer(spec, &written);
    ASSERT_FALSE(bytes.empty()) << written;
    ASSERT_TRUE(fixture::WriteFileBytes((root / "App" / (file + ".kvl")).string(), bytes));
  }
  CProject& Project() { return *machine->pProject(); }
  // The text element 15 answers, with the non-fatal error it left.
  std::u16string TextOf(const std::string& library, int32_t number, bool withLibrary, int32_t* error) {
    // After the reset the code handed out belongs to this call alone: 0 means that the text was
    // found.
    h.context.m_clError2.Reset();
    // With a library the name is pushed before the number and the count is 2; without one the
    // number stands alone.
    const std::string code = withLibrary ? CallCode(Text(library) + Int(number), 2, kText, kWithLibrary)
                                         : CallCode(Int(number), 1, kText, kWithoutLibrary);
    EXPECT_TRUE(bRunReturning(code)) << gRaised.nCode;
    *error = h.context.m_clError2.nCode;
    return ResultText();
  }
  int32_t nLoad(const std::string& path) {
    EXPECT_TRUE(bRunReturning(CallCode(Text(path), 1, kLoad, 0))) << gRaised.nCode;
    return h.result.Get<int32_t>();
  }
  void Unload(int32_t index) {
    // The value of the unload is popped unread and a 0 pushed in its place, so that the program
    // has something to return.
    ASSERT_TRUE(bRunReturning(CallCode(Int(index), 1, kUnload, 0) + "\nOP_POP\n" + Int(0))) << gRaised.nCode;
  }

  std::filesystem::path root;
  std::unique_ptr<CRunningMachine> machine;
};

TEST_F(CodeLibrariesTest, TextsComeFromTheProjectTheRunningCodeOrTheNamedLibrary) {
  struct SCase {
    const char* library;  // null: the syntax without library
    int32_t number;
    const char16_t* text;
    int32_t error;
  };
  const SCase cases[] = {
      {nullptr, 1, u"Bonjour", 0},
      {nullptr, 500, u"Dernier", 0},             // the project's last own number
      {nullptr, 501, u"", kErrNoSuchText},       // the running code's tables, not the project's: it has none
      {nullptr, 2, u"", kErrNoSuchText},
      {".", 1, u"Bonjour", 0},
      {"", 1, u"Bonjour", 0},                    // the empty name: as without library
      {"App", 500, u"Dernier", 0},
      {"App", 501, u"Ailleurs", 0},             // a named library serves every number
      {"Extra", 1, u"", kErrNoSuchText},         // not loaded yet
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.library ? c.library : "-") + "/" + std::to_string(c.number));
    int32_t error = 0;
    // A null library selects the syntax without one, and the text passed in its place is then not
    // used.
    EXPECT_EQ(TextOf(c.library ? c.library : "", c.number, c.library != nullptr, &error), c.text);
    EXPECT_EQ(error, c.error);
  }
}

TEST_F(CodeLibrariesTest, ALoadedLibraryServesItsTextsUntilItIsUnloaded) {
  // At the end the size may exceed this by one: the second load has to reuse the freed place
  // instead of adding another.
  const size_t before = Project().Libraries().size();
  const int32_t index = nLoad("Extra.kvl");
  // Place 0 belongs to the project's first library, so a loaded one gets a higher index, and -1
  // would mean failure.
  ASSERT_GT(index, 0) << h.context.m_clError2.nCode;
  ASSERT_NE(Project().pLibraryAt(uint32_t(index)), nullptr);
  EXPECT_TRUE(Project().pLibraryAt(uint32_t(index))->attached);
  EXPECT_EQ(nLoad("Extra.kvl"), index) << "a library already there keeps its index";
  int32_t error = 0;
  EXPECT_EQ(TextOf("Extra", 1, true, &error), u"Supplément");
  EXPECT_EQ(error, 0);

  Unload(index);
  EXPECT_EQ(Project().pLibraryAt(uint32_t(index)), nullptr) << "the library left the project";
  // After the unload the answer is the same as before the load: an empty text and the non-fatal
  // error.
  EXPECT_EQ(TextOf("Extra", 1, true, &error), u"");
  EXPECT_EQ(error, kErrNoSuchText);
  EXPECT_EQ(nLoad("Extra.kvl"), index) << "loaded again into the freed place";
  EXPECT_EQ(Project().Libraries().size(), before + 1);
}

TEST_F(CodeLibrariesTest, ALibraryThatCannotBeLoadedAnswersMinusOneAndTheProgramGoesOn) {
  h.context.m_clError2.Reset();
  EXPECT_EQ(nLoad("Missing.kvl"), -1);
  EXPECT_NE(h.context.m_clError2.nCode, 0);
  EXPECT_EQ(gRaised.nCount, 0) << "not fatal";
  // Without this reset the error left by the missing file would satisfy the last check.
  h.context.m_clError2.Reset();
  EXPECT_EQ(nLoad(""), -1);
  EXPECT_NE(h.context.m_clError2.nCode, 0);
}

TEST_F(CodeLibrariesTest, AnUnloadOfTheFirstLibraryOrOfNoLibraryChangesNothing) {
  const size_t before = Project().Libraries().size();
  // 0 is the first library, which stays; at -1, 1 and 99 there is none, since nothing beyond the
  // project has been loaded.
  for (int32_t index : {0, -1, 1, 99}) {
    SCOPED_TRACE(index);
    h.context.m_clError2.Reset();
    Unload(index);
    EXPECT_EQ(h.context.m_clError2.nCode, 0);
    EXPECT_NE(Project().pLibraryAt(0), nullptr);
    EXPECT_EQ(Project().Libraries().size(), before);
  }
}

// An element found by name, counted.
class CCountedElement final : public ICachedElement {
 public:
  void AddRef() noexcept override { ++refs; }
  void Release() noexcept override { --refs; }
  int32_t nNameKind(const char16_t*, void*) noexcept override { return 1; }
  void* pWindowOfKind(int32_t) noexcept override { return nullptr; }
  bool bNotCacheable() noexcept override { return false; }
  // One reference for the test itself. The element lives on the test's stack, so Release counts
  // down and deletes nothing.
  int refs = 1;
};

TEST_F(CodeLibrariesTest, AnUnloadDropsTheElementsEveryContextFoundByName) {
  const int32_t index = nLoad("Extra.kvl");
  ASSERT_GT(index, 0);
  CCountedElement element;
  CacheNamedObject(&h.context, &element, u"BTN_OK", nullptr);
  // The test's own reference and the one the cache took.
  ASSERT_EQ(element.refs, 2);
  Unload(99);  // no library there: nothing is dropped
  EXPECT_EQ(element.refs, 2);
  // The element does not come from Extra, yet it is dropped: a real unload empties the cache of
  // found elements whatever their origin.
  Unload(index);
  EXPECT_EQ(element.refs, 1) << "the cache's reference is given back";
  EXPECT_EQ(pFindCachedObject(&h.context, u"BTN_OK", nullptr), nullptr);
}

}  // namespace
