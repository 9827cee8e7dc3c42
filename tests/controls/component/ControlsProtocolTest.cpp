// kp200obj.so driven through the component protocol as the machine drives
// it: attach with the stand-in machine (kpcplhost), the value bindings, the
// InfoComposante answers, the objects of pQueryProxy, the message commands
// and the element check.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/component/ComponentBase.h"
#include "common/component/ProtocolRecords.h"
#include "controls/objectmodel/factory/ClassFactory.h"
#include "platform/Modules.h"

namespace {

class ControlsProtocolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetFrameworkFolder(KP_FRAMEWORK_DIR);
    host = platform::LoadModuleFile(std::string(KP_TEST_MODULE_DIR) + "/kpcplhost.so");
    ASSERT_NE(host, nullptr);
    reinterpret_cast<void (*)(platform::ModuleHandle, uintptr_t, uintptr_t)>(
        platform::GetModuleExport(host, "HostStart"))(host, 9, 20);
    controls = platform::LoadModuleFile(std::string(KP_FRAMEWORK_DIR) + "/kp200obj.so");
    ASSERT_NE(controls, nullptr);
    execution = Export<ExecutionFn>("Execution");
    info = Export<InfoComposanteFn>("InfoComposante");
    command = Export<CommandeComposanteFn>("CommandeComposante");
    query = Export<QueryProxyFn>("pQueryProxy");
    ASSERT_TRUE(execution && info && command && query);
    AttachBlock block{sizeof(AttachBlock), host, 3, 7, nullptr};
    ASSERT_EQ(execution(kExecAttach, reinterpret_cast<uintptr_t>(&block), 0), 1u);
    ASSERT_TRUE(Export<InitValueBindingFn>("bInitKSConvFromVM")(host, 2, 1));
    ASSERT_TRUE(Export<InitValueBindingFn>("bInitKSCalcFromVM")(host, 2, 1));
  }
  void TearDown() override {
    if (execution) execution(kExecDetach, 0, 0);
    if (controls) platform::FreeModule(controls);
    if (host) platform::FreeModule(host);
    platform::SetFrameworkFolder({});
  }

  template <class F>
  F Export(const char* name) {
    return reinterpret_cast<F>(platform::GetModuleExport(controls, name));
  }

  platform::ModuleHandle host = nullptr, controls = nullptr;
  ExecutionFn execution = nullptr;
  InfoComposanteFn info = nullptr;
  CommandeComposanteFn command = nullptr;
  QueryProxyFn query = nullptr;
};

TEST_F(ControlsProtocolTest, InfoComposanteAnswersItsCountsAndTables) {
  struct Row {
    uint32_t question;
    uintptr_t answer;
  };
  const Row counts[] = {
      {0, 13},   {1, 1},   {2, 3118}, {3, 1},  {14, 117},
      {32, 9},   {36, 295}, {38, 117},
      {29, 0},  // no type records
      {30, 0},   {42, 0},
  };
  for (const Row& row : counts) EXPECT_EQ(info(row.question, 0), row.answer) << "question " << row.question;
  for (uint32_t question : {13u, 31u, 35u, 37u, 40u}) EXPECT_NE(info(question, 0), 0u) << question;
  EXPECT_GT(info(41, 0), 20u);
  // Questions 4 and 39 give the settings; their first words are empty texts.
  EXPECT_EQ(*reinterpret_cast<const char16_t*>(info(4, 0)), u'\0');
  const auto* descriptors = reinterpret_cast<const char* const*>(info(31, 0));
  EXPECT_STREQ(descriptors[7], "+:000:0:VM:Cadre");
}

TEST_F(ControlsProtocolTest, PerTypeTableNamesControlTypesAndLanguageTypes) {
  struct Record {
    uint16_t kind, number;
    uint32_t reserved;
  };
  const auto* table = reinterpret_cast<const Record* const*>(info(37, 0));
  EXPECT_EQ(table[5]->kind, 813);
  EXPECT_EQ(table[5]->number, 50);
  EXPECT_EQ(table[80]->kind, 111);
  EXPECT_EQ(table[80]->number, 1);
  EXPECT_EQ(table[0]->kind, 0);
  EXPECT_EQ(table[116]->number, 116);
}

TEST_F(ControlsProtocolTest, QueryProxyMakesTheLibraryObjectAndTheGate) {
  void* library = query(kClassLibraryObject);
  ASSERT_NE(library, nullptr);
  // Operation 22 answers the address of a setting in a call's context: the
  // library's own object keeps 19 of them.
  using CallFn = uintptr_t (*)(void*, ComponentCall*);
  CallFn call = reinterpret_cast<CallFn>((*reinterpret_cast<void* const* const*>(library))[22]);
  ComponentCall first{0, 1, 0, 0}, last{0, 1, 18, 0}, past{0, 1, 19, 0};
  EXPECT_NE(call(library, &first), 0u);
  EXPECT_NE(call(library, &last), 0u);
  EXPECT_EQ(call(library, &past), 0u);
  // Operation 6 of the library object releases it.
  using ReleaseFn = uint32_t (*)(void*);
  (*reinterpret_cast<ReleaseFn* const*>(library))[6](library);
  void* gate = query(18);
  ASSERT_NE(gate, nullptr);
  using VersionFn = const char16_t* (*)(void*);
  using DestroyFn = void (*)(void*);
  EXPECT_EQ(std::u16string((*reinterpret_cast<VersionFn* const*>(gate))[5](gate)), u"20.0.250.12");
  (*reinterpret_cast<DestroyFn* const*>(gate))[0](gate);
  EXPECT_EQ(query(99), nullptr);
}

TEST_F(ControlsProtocolTest, MessageCommandsFetchTextsAndPositions) {
  char16_t buffer[128] = {};
  MessageTextRequest request{sizeof request, 10072, buffer, 128, 0};
  int32_t written = command(kCommandGetMessageText, reinterpret_cast<uintptr_t>(&request));
  EXPECT_GT(written, 0);
  EXPECT_EQ(request.result, uint32_t(written));
  EXPECT_NE(std::u16string(buffer).find(u"%1"), std::u16string::npos);
  // A buffer shorter than the text gets its length minus 1.
  MessageTextRequest shortRequest{sizeof request, 10072, buffer, 8, 0};
  EXPECT_EQ(command(kCommandGetMessageText, reinterpret_cast<uintptr_t>(&shortRequest)), 7);
  MessageTextRequest unknown{sizeof request, 12345, buffer, 128, 0};
  EXPECT_EQ(command(kCommandGetMessageText, reinterpret_cast<uintptr_t>(&unknown)), 0);
  EXPECT_GE(command(kCommandGetMessageKind, 10072), 0);
  EXPECT_EQ(command(kCommandGetMessageKind, 12345), -1);
  EXPECT_EQ(command(kCommandManagerText, 0), 0);
}

TEST_F(ControlsProtocolTest, ElementCheckPassesWhenTheMachineDoesNotAsk) {
  // The stand-in has no type registry, so the check is not asked for.
  EXPECT_EQ(execution(kExecCheckElements, 0, 0), 1u);
  EXPECT_EQ(execution(kExecSaveState, 0, 0), 0u);
}

TEST_F(ControlsProtocolTest, DeclaresNoProxies) {
  const ProvidedProxy* provided = reinterpret_cast<const ProvidedProxy*>(1);
  const RequiredProxy* required = reinterpret_cast<const RequiredProxy*>(1);
  uint16_t providedCount = 9, requiredCount = 9;
  Export<DeclareProxyFn>("DeclareProxy")(&provided, &providedCount, &required, &requiredCount);
  EXPECT_EQ(provided, nullptr);
  EXPECT_EQ(required, nullptr);
  EXPECT_EQ(providedCount, 0);
  EXPECT_EQ(requiredCount, 0);
}

}  // namespace

namespace {

// A foreign host's class factory, through the library's export.
TEST_F(ControlsProtocolTest, TheClassFactoryExportHandsOutAFactoryThatMakesNothing) {
  using FactoryFn = IClassFactory* (*)();
  auto create = Export<FactoryFn>("pclCreateFactory");
  ASSERT_NE(create, nullptr);
  IClassFactory* factory = create();
  ASSERT_NE(factory, nullptr);
  void* out = nullptr;
  EXPECT_EQ(factory->CreateInstance(nullptr, nullptr, &out), int32_t(0x80004002));
  EXPECT_EQ(factory->Release(), 0u);
}

}  // namespace
