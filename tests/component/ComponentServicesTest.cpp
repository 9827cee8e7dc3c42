// The machine's text service and string allocator reach the component's own
// copy of the common library at attach: the component then compares, folds
// and picks code pages as the machine does, and takes its string blocks from
// the machine's allocator.
#include "tests/component/ComponentFixture.h"

namespace {

using ComponentServices = ComponentFixture;

TEST_F(ComponentServices, TheMachinesTextServiceAndAllocatorAreInstalledAtAttach) {
  Load();
  auto textService = Export<void* (*)()>(component, "TestComponentTextService");
  auto codePage = Export<int32_t (*)()>(component, "TestComponentCodePage");
  auto compare = Export<int32_t (*)(const char16_t*, const char16_t*)>(component, "TestComponentCompare");
  auto makeString = Export<bool (*)()>(component, "TestComponentMakeString");
  auto machineService = Export<void* (*)(int)>(vm, "TestVmTextService");
  auto counts = Export<void (*)(uint32_t*, uint32_t*)>(vm, "TestVmStringCounts");
  ASSERT_TRUE(textService && codePage && compare && makeString && machineService && counts);

  void* own = textService();
  EXPECT_NE(own, machineService(0));
  uint32_t allocated = 0, freed = 0;
  counts(&allocated, &freed);
  ASSERT_TRUE(makeString());
  uint32_t allocatedAfter = 0, freedAfter = 0;
  counts(&allocatedAfter, &freedAfter);
  EXPECT_EQ(allocatedAfter, allocated) << "no allocator is bound before the attach";

  ASSERT_EQ(Attach(), 1u);
  EXPECT_EQ(textService(), machineService(0));
  EXPECT_EQ(codePage(), 1253);  // the machine set Greek
  EXPECT_EQ(compare(u"I", u"i"), 0);
  counts(&allocated, &freed);
  ASSERT_TRUE(makeString());
  counts(&allocatedAfter, &freedAfter);
  EXPECT_GE(allocatedAfter - allocated, 1u);
  EXPECT_EQ(freedAfter - freed, allocatedAfter - allocated) << "every block taken is given back";

  // The machine changes its text service: the component follows.
  ASSERT_EQ(execution(kExecReplaceTextService, reinterpret_cast<uintptr_t>(machineService(1)), 0), 1u);
  EXPECT_EQ(textService(), machineService(1));
  EXPECT_EQ(codePage(), 1254);
  // Ignoring case in Turkish, I pairs with the dotless i, not with i.
  EXPECT_NE(compare(u"I", u"i"), 0);
  EXPECT_EQ(compare(u"I", u"\u0131"), 0);
  EXPECT_EQ(services->textService, machineService(1));

  EXPECT_EQ(execution(kExecDetach, 0, 0), 1u);
}

TEST_F(ComponentServices, ARefusedStartLeavesTheComponentsOwnServices) {
  Load();
  auto textService = Export<void* (*)()>(component, "TestComponentTextService");
  auto machineService = Export<void* (*)(int)>(vm, "TestVmTextService");
  void* own = textService();
  probe->initResult = false;
  EXPECT_EQ(Attach(), 0u);
  EXPECT_EQ(textService(), own);
  EXPECT_NE(textService(), machineService(0));
  probe->initResult = true;
}

}  // namespace
