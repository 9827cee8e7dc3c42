/*
 * Loads the built machine and launcher libraries and checks both directions between them: the
 * export table and client link the launcher makes from a machine module, then the entry points the
 * launcher library itself exports. The first group works on state that outlives a test, the bound
 * table and the link that component::Link returns, so its fixture clears both before unloading the
 * module. The second group calls through pointers looked up by name, so the signatures cast in its
 * fixture must match the library's.
 */
#include <gtest/gtest.h>

#include "common/component/ComponentGlue.h"
#include "launcher/binding/LauncherComponent.h"
#include "launcher/binding/VmExports.h"
#include "platform/DevicePaths.h"
#include "platform/MessageBox.h"
#include "platform/Modules.h"

namespace {

// The framework's machine library, loaded as the launcher loads it.
class MachineBinding : public ::testing::Test {
 protected:
  void SetUp() override {
    vm_ = platform::LoadModuleFile(KP_FRAMEWORK_DIR "/kp200vm.so");
    ASSERT_NE(vm_, nullptr);
  }
  // The link and the table both hold the module's handle, so they go before the module is freed.
  // GoogleTest runs this even after a failed SetUp, and not every test attaches, so
  // DestroyLauncherLink is also called with no link present.
  void TearDown() override {
    launcher::DestroyLauncherLink();
    launcher::BindVmExports(nullptr);
    platform::FreeModule(vm_);
  }
  platform::ModuleHandle vm_ = nullptr;
};

TEST_F(MachineBinding, BindsEveryExportTheMachineHasByNameAndLeavesTheOthersNull) {
  const launcher::VmExports& t = launcher::BindVmExports(vm_);
  EXPECT_EQ(t.module, vm_);
  const struct {
    const char* name;
    const void* entry;
  } rows[] = {
      {"KS_Run_Res_W", reinterpret_cast<const void*>(t.runRes)},
      {"KS_Run_Res_Cmd_W", reinterpret_cast<const void*>(t.runResCmd)},
      {"KS_Run_Service_W", reinterpret_cast<const void*>(t.runService)},
      {"KS_Run_Service_Cmd_W", reinterpret_cast<const void*>(t.runServiceCmd)},
      {"KS_Term_Service", reinterpret_cast<const void*>(t.termService)},
      {"KS_TestEx_W", reinterpret_cast<const void*>(t.testEx)},
      {"KS_ListeDLL_W", reinterpret_cast<const void*>(t.listeDll)},
      {"KS_CheminDLL_W", reinterpret_cast<const void*>(t.cheminDll)},
      {"KS_DonneKVL_W", reinterpret_cast<const void*>(t.donneKvl)},
      {"KS_DonneREP_W", reinterpret_cast<const void*>(t.donneRep)},
      {"KS_DonneZRM_W", reinterpret_cast<const void*>(t.donneZrm)},
      {"KS_DonneFinInit", reinterpret_cast<const void*>(t.donneFinInit)},
      {"KS_InitGoRequete", reinterpret_cast<const void*>(t.initGoRequete)},
      {"KS_ListeKVL_W", reinterpret_cast<const void*>(t.listeKvl)},
      {"KS_SetParam", reinterpret_cast<const void*>(t.setParam)},
  };
  // A fresh lookup by name is the reference: an export the machine lacks gives null on both sides
  // and passes, while a field bound to another export's address fails. A wholly empty table could
  // pass too if every lookup failed, hence the non-null checks below.
  for (const auto& row : rows) EXPECT_EQ(row.entry, platform::GetModuleExport(vm_, row.name)) << row.name;
  // These exist in every machine build.
  EXPECT_NE(t.listeDll, nullptr);
  EXPECT_NE(t.setParam, nullptr);
  EXPECT_EQ(t.testEx, nullptr) << "this machine never exports it";
  // Rebinding comes last because t is a reference, and nothing may rely on its entries afterwards.
  EXPECT_EQ(launcher::BindVmExports(nullptr).setParam, nullptr);
}

TEST_F(MachineBinding, AttachesAsAClientOnceAndTakesTheMachineServices) {
  ASSERT_TRUE(launcher::bAttachAsClient(vm_));
  CComponentLink* link = component::Link();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->vmModule, vm_);
  EXPECT_NE(component::Services().stringAllocator, nullptr);
  EXPECT_NE(component::Services().typeRegistry, nullptr);
  EXPECT_TRUE(launcher::bAttachAsClient(vm_));
  EXPECT_EQ(component::Link(), link) << "a second attach keeps the link";
  launcher::DestroyLauncherLink();
  EXPECT_EQ(component::Link(), nullptr);
}

TEST(MachineBindingRefusal, AModuleWithoutExecutionIsRefused) {
  platform::ModuleHandle notAMachine = platform::LoadModuleFile(KP_FRAMEWORK_DIR "/kpplatform.so");
  ASSERT_NE(notAMachine, nullptr);
  // Guards the premise: the refusal below proves something only while this library really lacks
  // the export.
  ASSERT_EQ(platform::GetModuleExport(notAMachine, "Execution"), nullptr);
  EXPECT_FALSE(launcher::bAttachAsClient(notAMachine));
  EXPECT_EQ(component::Link(), nullptr) << "a refused attach keeps no link";
  platform::FreeModule(notAMachine);
}

// The launcher's own protocol exports, as the machine calls them.
class LauncherExports : public ::testing::Test {
 protected:
  void SetUp() override {
    library_ = platform::LoadModuleFile(KP_FRAMEWORK_DIR "/appcentre200.so");
    ASSERT_NE(library_, nullptr);
    execution_ = reinterpret_cast<uintptr_t (*)(uint32_t, uintptr_t, uintptr_t)>(
        platform::GetModuleExport(library_, "Execution"));
    command_ = reinterpret_cast<int32_t (*)(uint32_t, uintptr_t)>(
        platform::GetModuleExport(library_, "CommandeComposante"));
    release_ = reinterpret_cast<uintptr_t (*)(uintptr_t)>(platform::GetModuleExport(library_, "LibereMutex"));
    vm_ = platform::LoadModuleFile(KP_FRAMEWORK_DIR "/kp200vm.so");
    // Stops the test here if a lookup failed, since the bodies call these pointers without
    // checking them.
    ASSERT_TRUE(execution_ && command_ && release_ && vm_);
  }
  void TearDown() override {
    platform::FreeModule(vm_);
    platform::FreeModule(library_);
  }
  platform::ModuleHandle library_ = nullptr, vm_ = nullptr;
  uintptr_t (*execution_)(uint32_t, uintptr_t, uintptr_t) = nullptr;
  int32_t (*command_)(uint32_t, uintptr_t) = nullptr;
  uintptr_t (*release_)(uintptr_t) = nullptr;
};

TEST_F(LauncherExports, CountAttachesAndDetachesAndAnswerTheProtocol) {
  AttachBlock block{sizeof(AttachBlock), vm_, 6, 0, nullptr};
  const uintptr_t blockArg = reinterpret_cast<uintptr_t>(&block);
  // Two attaches bring the count to 2; the detaches below take it to 1, then 0, and the third
  // finds it at 0 yet still answers 1.
  EXPECT_EQ(execution_(kExecAttach, blockArg, 0), 1u);
  EXPECT_EQ(execution_(kExecAttach, blockArg, 0), 1u);
  EXPECT_EQ(execution_(kExecSaveState, 0, 0), 0u) << "the launcher saves no state";
  EXPECT_EQ(execution_(kExecChange, 1, 2), 1u);
  EXPECT_EQ(execution_(kExecDetach, 0, 0), 1u);
  EXPECT_EQ(execution_(kExecDetach, 0, 0), 1u);
  EXPECT_EQ(execution_(kExecDetach, 0, 0), 1u) << "a detach at 0 only destroys what is left";
  EXPECT_EQ(execution_(12345, 0, 0), 0u);
  MessageTextRequest request{sizeof(MessageTextRequest), 1, nullptr, 0, 99};
  char16_t text[8] = {};
  request.buffer = text;
  // Counted in char16_t elements, not bytes: 8 for the 16-byte array.
  request.bufferLength = 8;
  EXPECT_EQ(command_(kCommandGetMessageText, reinterpret_cast<uintptr_t>(&request)), 0) << "no string table";
  // The request was built with 99 as its result, so reading 0 shows that the command wrote it.
  EXPECT_EQ(request.result, 0u);
  EXPECT_EQ(command_(kCommandGetMessageKind, 0), -1);
  EXPECT_EQ(command_(kCommandGetMessageKind, 77), -1);
  EXPECT_EQ(command_(9, 0), 0);
  EXPECT_EQ(release_(1234), 1234u) << "without a current start nothing is released";
}

// The context is the test's vector. Each text is copied into an owned string, as a view need not
// outlive the call, and the OK result lets the caller go on without a user.
int32_t Capture(void* context, uint32_t, std::u16string_view text, std::u16string_view, uint32_t) {
  static_cast<std::vector<std::u16string>*>(context)->emplace_back(text);
  return platform::kMessageBoxResultOk;
}

// Run starts the process's own program file: this test program carries no
// application, so the start stops with its message.
TEST_F(LauncherExports, RunStartsTheProcessProgramAndStopsWithoutARecord) {
  auto run = reinterpret_cast<int32_t (*)(uint32_t, uint32_t, uint32_t, uint32_t)>(
      platform::GetModuleExport(library_, "Run"));
  ASSERT_NE(run, nullptr);
  std::vector<std::u16string> messages;
  const platform::MessageBoxHook previous = platform::InstallMessageBoxHook({Capture, &messages});
  EXPECT_EQ(run(1, 2, 3, 4), -1);
  // Restored before any assertion that can leave the test early, because the hook holds a pointer
  // to the local vector.
  platform::InstallMessageBoxHook(previous);
  platform::SetDeviceRoot("");  // the start took the program's folder as the device root
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], u"Le fichier ex\u00e9cutable n'est pas valide.\r\nInvalid program file.");
}

}  // namespace
