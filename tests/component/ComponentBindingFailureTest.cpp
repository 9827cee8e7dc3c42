#include "tests/component/ComponentFixture.h"

namespace {

using ComponentBindingFailure = ComponentFixture;

TEST_F(ComponentBindingFailure, MachineWithoutExecutionFailsTheAttachAndKeepsNothing) {
  Load(u"kptestvmpartial.dll");
  EXPECT_EQ(Attach(), 0u);
  EXPECT_FALSE(hasLink());
  EXPECT_EQ(attachCount(), 0);
  EXPECT_EQ(services->typeRegistry, nullptr);
  EXPECT_EQ(probe->inits, 0u);
  EXPECT_EQ(probe->attaches, 0u);
}

TEST_F(ComponentBindingFailure, RefusedInitLeavesNoLinkAndALaterAttachBindsAfresh) {
  Load();
  probe->initResult = false;
  EXPECT_EQ(Attach(), 0u);
  EXPECT_FALSE(hasLink());
  EXPECT_EQ(services->typeRegistry, nullptr);  // the services Init saw are withdrawn
  probe->initResult = true;
  EXPECT_EQ(Attach(), 1u);
  EXPECT_EQ(probe->inits, 2u);
  EXPECT_NE(services->typeRegistry, nullptr);
  EXPECT_EQ(attachCount(), 1);
}

TEST_F(ComponentBindingFailure, ValueBindingIsAllOrNothing) {
  Load(u"kptestvmpartial.dll");
  auto conversion = Export<const ConversionBinding* (*)()>(component, "TestComponentConversion")();
  auto calc = Export<const CalcBinding* (*)()>(component, "TestComponentCalc")();
  auto add = Export<int32_t (*)(int32_t, int32_t, int32_t*)>(component, "TestComponentAdd");
  // The partial machine has the conversion but not FinConversion, and every
  // calculation entry but the last one.
  EXPECT_FALSE(initConv(vm, 2, 1));
  EXPECT_EQ(conversion->convert, nullptr);
  EXPECT_FALSE(initCalc(vm, 2, 1));
  EXPECT_EQ(calc->entries[kCalcCanCompare], nullptr);
  int32_t sum = 0;
  EXPECT_EQ(add(1, 2, &sum), -1);  // unusable, not half bound
  EXPECT_EQ(Export<int32_t (*)()>(component, "TestComponentTypedConversion")(), 105);
}

TEST_F(ComponentBindingFailure, LevelsAreCheckedBeforeAnyLookup) {
  Load();
  struct Case {
    uint32_t level, subLevel;
    bool accepted;
  };
  for (Case c : {Case{2, 1, true}, Case{2, 2, true}, Case{3, 0, true}, Case{1, 0, false}, Case{1, 2, false},
                 Case{2, 3, false}}) {
    EXPECT_EQ(initConv(vm, c.level, c.subLevel), c.accepted) << c.level << "." << c.subLevel;
    EXPECT_EQ(initCalc(vm, c.level, c.subLevel), c.accepted) << c.level << "." << c.subLevel;
  }
  auto conversion = Export<const ConversionBinding* (*)()>(component, "TestComponentConversion")();
  EXPECT_NE(conversion->conversionObject, nullptr);  // the machine's pQueryProxy(102)
  EXPECT_EQ(conversion->level, 3u);                  // the last accepted binding
}

}  // namespace
