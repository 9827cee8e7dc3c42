/*
 * Asks the machine's element source for the tables of component 0, before and after the component
 * manager exists, and compares them with what the InfoComposante export answers.
 */
#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "vm/startup/components/VmExports.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/ManagerElementSource.h"
#include "vm/types/dictionary/ElementRecords.h"

namespace {

TEST(ManagerElementSource, TheMachineItselfGivesItsTablesAsComponentZero) {
  CVM vm(nullptr);
  CManagerElementSource source(vm);
  SComponentEntry entry;
  CXError error;
  EXPECT_FALSE(source.bLoadComponentElementTables(0, 0, nullptr, &entry, &error)) << "no manager yet";
  EXPECT_NE(error.nCode, 0u);
  // The source was built before the manager and is used again afterwards, so it must look the
  // manager up at each call.
  ASSERT_TRUE(vm.bCreateComponentManager(nullptr, nullptr, 0, 3));
  ASSERT_TRUE(source.bLoadComponentElementTables(0, 0, nullptr, &entry, &error)) << error.nCode;
  EXPECT_NE(entry.pLibrary, nullptr);
  EXPECT_EQ(entry.nFunctionCount, uint32_t(InfoComposante(kInfoFunctionCount, 0)));
  EXPECT_EQ(static_cast<const void*>(entry.pFunctions), reinterpret_cast<const void*>(InfoComposante(kInfoFunctions, 0)));
  EXPECT_NE(source.pszComponentName(0), nullptr);
  EXPECT_EQ(source.pszComponentName(200), nullptr);
  // A fresh entry shows that a failed load leaves pLibrary null.
  SComponentEntry unknown;
  EXPECT_FALSE(source.bLoadComponentElementTables(250, 0, nullptr, &unknown, &error));
  EXPECT_EQ(unknown.pLibrary, nullptr);
}

}  // namespace
