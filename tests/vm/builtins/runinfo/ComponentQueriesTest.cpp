// The component questions of the language asked through byte code of a run
// whose component manager is the machine's own kp200vm.so with the managed
// test component, loaded by number when a question needs it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/text/Utf8.h"
#include "platform/DevicePaths.h"
#include "tests/component/managed/ManagedProbe.h"
#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "tests/vm/startup/support/StartupBytes.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/messages/VmMessages.h"

namespace {

using namespace builtincalls;

constexpr uint32_t kTranslationFile = 46, kComponentFiles = 140, kComponentMessage = 164;
constexpr uint16_t kManaged = uint16_t(kManagedComponentNumber);
constexpr uint16_t kXml = 4, kAbsent = 91;
constexpr uint8_t kUsedByProject = 4;
constexpr uint32_t kListsEveryComponent = 0x10;

class ComponentQueriesTest : public CBuiltinCallTest {
 protected:
  void SetUp() override {
    CBuiltinCallTest::SetUp();
    m_vmModule = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m_vmModule, nullptr) << dlerror();
    m_vm = std::make_unique<CVM>(m_vmModule);
    const auto block = DllListBlock({{kUsedByProject, "kp200tcm.dll", kManaged, kManaged},
                                     {0, "kp200xml.dll", kXml, kXml},
                                     {kUsedByProject, "kp200absent.dll", kAbsent, kAbsent}});
    CXError error;
    m_manager = m_vm->pCreateComponentManager(kManagerForLauncher, block.data(), block.size(),
                                              Utf8ToUtf16(KP_FRAMEWORK_DIR).c_str(), &error);
    ASSERT_NE(m_manager, nullptr) << error.nCode;
    m_manager->SetFolders(Utf8ToUtf16(KP_FRAMEWORK_DIR), Utf8ToUtf16(KP_TEST_MODULE_DIR), u"");
    CVM::Publish(m_vm.get());
  }
  void TearDown() override {
    CVM::Publish(nullptr);
    m_vm.reset();
    if (m_vmModule) dlclose(m_vmModule);
    if (!m_deviceRoot.empty()) {
      platform::SetDeviceRoot("");
      std::filesystem::remove_all(m_deviceRoot);
    }
    CBuiltinCallTest::TearDown();
  }

  std::u16string Message(int32_t component, int32_t number) {
    const std::string arguments =
        "OP_PUSH_INT32 " + std::to_string(component) + "\nOP_PUSH_INT32 " + std::to_string(number);
    EXPECT_TRUE(bRunReturning(CallCode(arguments, 2, kComponentMessage, 0)));
    return ResultText();
  }
  int32_t nNameFile(const std::string& name) {
    EXPECT_TRUE(bRunReturning(CallCode("OP_PUSH_TEXT t:\"" + name + "\" d:0", 1, kTranslationFile, 0)));
    return h.result.Get<int32_t>();
  }

  void* m_vmModule = nullptr;
  std::unique_ptr<CVM> m_vm;
  CComponentManager* m_manager = nullptr;
  std::filesystem::path m_deviceRoot;
};

TEST_F(ComponentQueriesTest, TheFileListNamesTheProjectsComponentsOrAllOfThem) {
  const std::u16string folder = Utf8ToUtf16(KP_FRAMEWORK_DIR) + u"/";
  const struct {
    uint32_t startFlags;
    bool xmlListed;
  } cases[] = {{0, false}, {~kListsEveryComponent, false}, {kListsEveryComponent, true}};
  for (const auto& c : cases) {
    m_vm->nStartFlags = c.startFlags;
    ASSERT_TRUE(bRunReturning(CallCode("", 0, kComponentFiles, 0)));
    const std::u16string list = ResultText();
    EXPECT_EQ(list.rfind(folder + u"kp200vm.dll\t", 0), 0u) << "the machine first, always";
    EXPECT_NE(list.find(u"\r\n" + folder + u"kp200tcm.dll\t"), std::u16string::npos);
    EXPECT_NE(list.find(u"kp200absent.dll\t"), std::u16string::npos) << "listed, loaded or not";
    EXPECT_EQ(list.find(u"kp200xml.dll\t") != std::u16string::npos, c.xmlListed) << c.startFlags;
    EXPECT_NE(list.substr(list.size() - 2), u"\r\n");
  }
}

TEST_F(ComponentQueriesTest, AComponentsMessageComesFromItsOwnTable) {
  std::u16string machineText;
  ASSERT_TRUE(bVmMessageText(33007, machineText));
  const struct {
    const char* what;
    int32_t component, number;
    std::u16string text;
  } cases[] = {
      {"the machine's own", 0, 33007, machineText},
      {"a component loaded for the question", kManaged, int32_t(kManagedMessage), u"Texte du composant"},
      {"a message the component lacks", kManaged, 1, u""},
      {"a component whose file is missing", kAbsent, int32_t(kManagedMessage), u""},
      {"a number without a component", 200, 33007, u""},
      {"a negative number", -1, 33007, u""},
  };
  for (const auto& c : cases) EXPECT_EQ(Message(c.component, c.number), c.text) << c.what;
  EXPECT_NE(m_manager->hGetLoadedModule(kManaged), nullptr);
}

TEST_F(ComponentQueriesTest, TheNamedTextsFileTranslatesTheComponentsMessages) {
  m_deviceRoot = std::filesystem::temp_directory_path() / ("kp_component_texts_" + std::to_string(getpid()));
  std::filesystem::create_directories(m_deviceRoot);
  platform::SetDeviceRoot(m_deviceRoot.string());
  const auto bytes = MessageFile(2, {{kManagedMessage, "Component text"}});
  std::ofstream(m_deviceRoot / "english.kmf", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  std::ofstream(m_deviceRoot / "broken.kmf", std::ios::binary).write("not a message file", 18);
  const std::string longText(3000, 'x');
  const auto longBytes = MessageFile(2, {{kManagedMessage, longText}});
  std::ofstream(m_deviceRoot / "long.kmf", std::ios::binary)
      .write(reinterpret_cast<const char*>(longBytes.data()), std::streamsize(longBytes.size()));
  ASSERT_EQ(Message(kManaged, kManagedMessage), u"Texte du composant");

  const struct {
    const char* name;
    int32_t answer;
    std::u16string text;
  } cases[] = {
      {"\\english.kmf", 0, u"Component text"},
      {"", 0, u"Texte du composant"},
      {"\\english.kmf", 0, u"Component text"},
      {"\\no\\such.kmf", 1, u"Texte du composant"},
      {"\\broken.kmf", 2, u"Texte du composant"},
      {"\\long.kmf", 0, std::u16string(2048, u'x')},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nNameFile(c.name), c.answer) << c.name;
    EXPECT_EQ(Message(kManaged, kManagedMessage), c.text) << c.name;
  }
}

}  // namespace
