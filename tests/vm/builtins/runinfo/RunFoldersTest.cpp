// The folders of the run asked through byte code of a run of the machine's
// own kp200vm.so: the program's file and the folder the launcher gave.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/RunRoad.h"

namespace {

using namespace builtincalls;

constexpr uint32_t kProjectFolder = 86, kExecutableFolder = 97, kProgramFolder = 292;
constexpr uint32_t kTestRunFlag = 0x10;

class RunFoldersTest : public CBuiltinCallTest {
 protected:
  void SetUp() override {
    CBuiltinCallTest::SetUp();
    m_module = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m_module, nullptr) << dlerror();
    m_vm = std::make_unique<CVM>(m_module);
    CVM::Publish(m_vm.get());
  }
  void TearDown() override {
    CVM::Publish(nullptr);
    m_vm.reset();
    if (m_module) dlclose(m_module);
    CBuiltinCallTest::TearDown();
  }
  std::u16string Folder(uint32_t element) {
    EXPECT_TRUE(bRunReturning(CallCode("", 0, element, 0)));
    return ResultText();
  }

  void* m_module = nullptr;
  std::unique_ptr<CVM> m_vm;
};

TEST_F(RunFoldersTest, TheFoldersComeFromTheProgramsFileAndTheLaunchersFolder) {
  const struct {
    const char16_t* program;
    const char16_t* given;
    uint32_t startFlags;
    std::u16string project, executable;
  } cases[] = {
      {u"\\Apps\\Demo\\Demo.exe", u"", 0, u"\\Apps\\Demo", u"\\Apps\\Demo"},
      {u"\\Apps\\Demo\\Demo.exe", u"\\Data\\", 0, u"\\Apps\\Demo", u"\\Data"},
      {u"\\Apps\\Demo\\Demo.exe", u"\\Data", kTestRunFlag, u"\\Apps\\Demo", u"\\Data"},
      {u"\\Apps\\Demo\\\\Demo.exe", u"\\Data\\\\", 0, u"\\Apps\\Demo", u"\\Data"},
      {u"Demo.exe", u"", 0, u"", u""},
      {u"", u"", kTestRunFlag, u"", u""},
  };
  for (const auto& c : cases) {
    m_vm->Run().programPath = c.program;
    m_vm->dataFolder = c.given;
    m_vm->nStartFlags = c.startFlags;
    const std::string what(c.program, c.program + std::char_traits<char16_t>::length(c.program));
    EXPECT_EQ(Folder(kProjectFolder), c.project) << what;
    EXPECT_EQ(Folder(kProgramFolder), c.project) << what;
    EXPECT_EQ(Folder(kExecutableFolder), c.executable) << what;
  }
}

TEST_F(RunFoldersTest, AFolderAtTheLengthLimitIsAnsweredWhole) {
  const std::u16string folder = u"\\" + std::u16string(259, u'f');
  for (const auto& [given, answer] : {std::pair{folder, folder}, std::pair{folder + u"g", folder}}) {
    m_vm->Run().programPath = u"\\Demo.exe";
    m_vm->dataFolder = given;
    EXPECT_EQ(Folder(kExecutableFolder), answer) << given.size();
  }
}

}  // namespace
