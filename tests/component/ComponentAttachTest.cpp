#include <cstring>

#include "common/component/ComponentBase.h"
#include "tests/component/ComponentFixture.h"

namespace {

using ComponentAttach = ComponentFixture;

TEST_F(ComponentAttach, LoadsBindsAndDetachesAsTheMachineDoes) {
  Load();
  const ProvidedProxy* provided = nullptr;
  const RequiredProxy* required = nullptr;
  uint16_t providedCount = 9, requiredCount = 9;
  declare(&provided, &providedCount, &required, &requiredCount);
  ASSERT_EQ(providedCount, 1);
  EXPECT_EQ(provided[0].classId, 1u);
  EXPECT_EQ(provided[0].versionMajor, 22);
  EXPECT_EQ(required, nullptr);
  EXPECT_EQ(requiredCount, 0);

  ASSERT_EQ(Attach(), 1u);
  // Services are asked in the machine's order; the manager comes from the
  // block, so service 7 is not asked.
  EXPECT_EQ(VmLog(), (std::vector<uint32_t>{9, 10, 12, 13, 15, 1, 5, 2, 3, 4, 8, 14}));
  EXPECT_EQ(services->manager, &ownManager);
  EXPECT_EQ(services->flags, 0x40u);
  EXPECT_EQ(services->service14, 1414u);
  EXPECT_NE(services->typeRegistry, nullptr);
  EXPECT_EQ(probe->inits, 1u);
  EXPECT_EQ(probe->lastMode, 3u);
  EXPECT_EQ(probe->lastPlatform, 7u);

  EXPECT_EQ(command(kCommandManagerText, 0), 0);
  EXPECT_EQ(command(kCommandMessageCallback, 0), 0);  // this component keeps no callback
  EXPECT_TRUE(initConv(vm, 2, 1));
  EXPECT_TRUE(initCalc(vm, 2, 1));
  int32_t sum = 0;
  EXPECT_EQ(Export<int32_t (*)(int32_t, int32_t, int32_t*)>(component, "TestComponentAdd")(40, 2, &sum), 0);
  // The component's typed values now convert through the machine's routine.
  EXPECT_EQ(Export<int32_t (*)()>(component, "TestComponentTypedConversion")(), 104);
  EXPECT_EQ(sum, 42);

  // Settings block answers: run code, run mode, language, product, version.
  EXPECT_EQ(info(0, 0), 13u);
  EXPECT_EQ(info(1, 0), 99u);
  EXPECT_EQ(info(2, 0), 225u);
  EXPECT_EQ(info(3, 0), 1u);
  EXPECT_EQ(info(4, 3), 30u);
  EXPECT_EQ(info(4, 4), 20u);
  EXPECT_EQ(info(4, 5), 4u);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(info(4, 6))), u"TestProduct");
  EXPECT_EQ(info(4, 7), 21u);
  EXPECT_EQ(info(39, 6), 30u);
  EXPECT_EQ(info(39, 11), 0u);      // past the block
  EXPECT_EQ(info(4, 0xFFFFFFFE), 0u);
  EXPECT_EQ(info(33, 0), 4u);       // the component's own table

  auto* object = static_cast<CComponentBase*>(query(kClassLibraryObject));
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->Kind(), 7u);
  EXPECT_EQ(object->InterfaceVersion(), 2u);
  EXPECT_EQ(object->ComponentNumber(), 99u);
  EXPECT_EQ(object->ElementCount(), 225u);
  EXPECT_NE(object->pGetError(), nullptr);
  ComponentCall call{0, 0, 41, 0};
  EXPECT_EQ(object->nCallInContext(&call), 42u);  // through the library class's query
  EXPECT_EQ(object->context(), nullptr);          // the previous context is back
  // The component keeps its current calls in its own copy of the base; a
  // reader in this other deliverable sees them.
  int marker = 0;
  EXPECT_EQ(object->pSetContext(&marker), nullptr);
  EXPECT_EQ(object->context(), &marker);
  EXPECT_EQ(object->pSetContext(nullptr), &marker);
  EXPECT_TRUE(object->bCallInContext(&call));
  EXPECT_EQ(object->Release(), 0u);
  EXPECT_NE(query(11), nullptr);
  EXPECT_EQ(query(12), nullptr);

  EXPECT_EQ(execution(kExecDetach, 0, 0), 1u);
  EXPECT_EQ(probe->detaches, 1u);
  EXPECT_EQ(probe->detachFlag, 1u);
  EXPECT_FALSE(hasLink());
}

TEST_F(ComponentAttach, OnlyTheLastDetachFreesTheLink) {
  Load();
  ASSERT_EQ(Attach(), 1u);
  ASSERT_EQ(Attach(), 1u);
  EXPECT_EQ(probe->inits, 1u);  // the second attach neither creates nor binds
  EXPECT_EQ(probe->attaches, 2u);
  EXPECT_EQ(execution(kExecDetach, 0, 0), 1u);
  EXPECT_TRUE(hasLink());
  EXPECT_EQ(probe->detaches, 0u);
  EXPECT_EQ(execution(kExecDetach, 0, 0), 1u);
  EXPECT_FALSE(hasLink());
  EXPECT_EQ(probe->detaches, 1u);
  // A further detach with nothing attached changes nothing.
  EXPECT_EQ(execution(kExecDetach, 0, 0), 1u);
  EXPECT_EQ(probe->detaches, 1u);
  EXPECT_EQ(attachCount(), 0);
}

TEST_F(ComponentAttach, ShortBlockAsksTheMachineForItsManager) {
  Load();
  ASSERT_EQ(Attach(16), 1u);
  EXPECT_EQ(services->manager, Export<void* (*)()>(vm, "TestVmManager")());
  std::vector<uint32_t> log = VmLog();
  ASSERT_GE(log.size(), 6u);
  EXPECT_EQ(log[5], 7u);  // after 9, 10, 12, 13, 15
}

TEST_F(ComponentAttach, NullModuleBindsNothingAndOnlyRunsInit) {
  Load();
  ASSERT_EQ(Attach(20, false), 1u);
  EXPECT_TRUE(VmLog().empty());
  EXPECT_EQ(probe->inits, 1u);
  EXPECT_EQ(services->typeRegistry, nullptr);
  EXPECT_EQ(info(4, 3), 6u);  // the initial run code stays
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(info(4, 6))), u"Kelvara");
}

TEST_F(ComponentAttach, CodesReachTheLinkOnlyWhileAttached) {
  Load();
  EXPECT_EQ(execution(kExecSaveState, 0, 0), 0u);  // no link
  EXPECT_EQ(execution(kExecChange, 0, 0), 1u);
  EXPECT_EQ(probe->changes, 0u);
  ASSERT_EQ(Attach(), 1u);
  EXPECT_EQ(execution(kExecChange, 1, 2), 1u);
  EXPECT_EQ(probe->changes, 1u);
  EXPECT_EQ(execution(kExecSaveState, 0, 0), 1u);
  probe->saveResult = false;
  EXPECT_EQ(execution(kExecSaveState, 0, 0), 0u);
  EXPECT_EQ(execution(kExecAttachLegacy, 0, 0), 0u);  // unknown codes answer 0
  int textService = 0;
  EXPECT_EQ(execution(kExecReplaceTextService, reinterpret_cast<uintptr_t>(&textService), 0), 1u);
  EXPECT_EQ(services->textService, &textService);
}

TEST_F(ComponentAttach, ElementCheckRunsOnlyWhenTheRegistryAsks) {
  Load();
  ASSERT_EQ(Attach(), 1u);
  auto setMode = Export<void (*)(uintptr_t)>(vm, "TestVmSetCheckMode");
  probe->checkResult = false;
  setMode(1);
  EXPECT_EQ(execution(kExecCheckElements, 0, 0), 1u);
  setMode(2);
  EXPECT_EQ(execution(kExecCheckElements, 0, 0), 2u);  // the machine fails the load with 3017
  probe->checkResult = true;
  EXPECT_EQ(execution(kExecCheckElements, 0, 0), 1u);
}

TEST_F(ComponentAttach, UnloadWhileAttachedTellsTheMachine) {
  Load();
  ASSERT_EQ(Attach(), 1u);
  auto term = Export<void (*)()>(component, "TermLibrary");
  auto initialised = Export<bool (*)()>(component, "TestComponentInitialised");
  EXPECT_TRUE(initialised());
  term();
  EXPECT_EQ(VmLog().back(), static_cast<uint32_t>(kExecLibraryUnloaded));
  EXPECT_FALSE(hasLink());
  EXPECT_FALSE(initialised());
  // Without a link nothing is sent.
  size_t logged = VmLog().size();
  term();
  EXPECT_EQ(VmLog().size(), logged);
}

}  // namespace
