/*
 * Loads two test components as shared libraries and checks that each carries its own copy of the
 * common code, that unlisted names stay hidden, and that logical module names resolve without
 * regard to case. Load pairs a module handle with its TestOwnModule entry, and the first test
 * compares that entry's answer with the handle the loader gave.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "platform/LastError.h"
#include "platform/Modules.h"

namespace {

using OwnModuleFn = void* (*)();

struct LoadedComponent {
  platform::ModuleHandle module = nullptr;
  OwnModuleFn ownModule = nullptr;
};

LoadedComponent Load(const char* file) {
  LoadedComponent component;
  component.module = platform::LoadModuleFile(std::string(KP_TEST_MODULE_DIR) + "/" + file);
  // A failed load leaves both fields null, so a test that asserts ownModule alone catches a
  // missing file and a missing export alike.
  if (component.module)
    component.ownModule = reinterpret_cast<OwnModuleFn>(platform::GetModuleExport(component.module, "TestOwnModule"));
  return component;
}

TEST(SeparateCopies, EachComponentKeepsItsOwnCommonGlobals) {
  LoadedComponent a = Load("kptesta.so");
  LoadedComponent b = Load("kptestb.so");
  ASSERT_NE(a.ownModule, nullptr);
  ASSERT_NE(b.ownModule, nullptr);
  // Each copy caches its own module in a static; a shared copy would answer
  // the first component's handle for both.
  EXPECT_EQ(a.ownModule(), a.module);
  EXPECT_EQ(b.ownModule(), b.module);
  EXPECT_NE(a.ownModule(), b.ownModule());
  EXPECT_TRUE(platform::FreeModule(a.module));
  EXPECT_TRUE(platform::FreeModule(b.module));
}

TEST(SeparateCopies, OnlyTheVersionScriptNamesAreExported) {
  LoadedComponent a = Load("kptesta.so");
  ASSERT_NE(a.module, nullptr);
  // The mangled name of OwnModuleHandle(), which the component calls internally but must not
  // export.
  EXPECT_EQ(dlsym(a.module, "_Z15OwnModuleHandlev"), nullptr);
  EXPECT_EQ(platform::GetModuleExport(a.module, "NotThere"), nullptr);
  // Read before FreeModule, so the code still belongs to the failed lookup.
  EXPECT_EQ(platform::GetLastError(), platform::kErrorProcNotFound);
  platform::FreeModule(a.module);
}

TEST(SeparateCopies, LogicalNamesResolveInTheFrameworkFolderWithoutCase) {
  platform::SetFrameworkFolder(KP_TEST_MODULE_DIR);
  platform::ModuleHandle module = platform::LoadModule(u"KPTestA.DLL");
  ASSERT_NE(module, nullptr);
  EXPECT_NE(platform::ModuleFilePath(module).find("kptesta.so"), std::string::npos);
  platform::FreeModule(module);
  EXPECT_EQ(platform::LoadModule(u"kpmissing.dll"), nullptr);
  EXPECT_EQ(platform::GetLastError(), platform::kErrorModNotFound);
  // Clears the folder so that later tests in this process do not inherit it.
  platform::SetFrameworkFolder({});
}

}  // namespace
