// A collection procedure that declares globals binds them into its
// collection's instance, which its project keeps with its frame: run by the
// interpreter's own code-instance host, without doubles.
#include <gtest/gtest.h>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/code/codeinstances/CodeInstanceTestSupport.h"
#include "tests/vm/code/project/ProjectFixture.h"
#include "vm/interpreter/context/ContextCodeHost.h"

namespace projecttest {
namespace {

constexpr uint64_t kCollection = 0x700;
constexpr uint32_t kProcedure = 0x000B0005;  // code of a collection: its globals live in the collection

// The collection's initialisation code and a procedure declaring a global.
Bytes CollectionWithGlobals() {
  fixture::CodeDirectorySpec spec;
  for (uint32_t code : {0xB0000u, kProcedure}) {
    fixture::CodeModuleSpec module;
    module.objectId = kCollection;
    module.codeId = code;
    module.headerName = u"COL_G.Proc";
    if (code == kProcedure) module.globals = {Var(u"gnCount")};
    const Bytes block = fixture::WriteCodeModule(module);
    fixture::DirectoryEntry entry;
    entry.objectId = kCollection;
    entry.codeId = code;
    entry.name = code == kProcedure ? u"Proc" : u"Init";
    entry.secondName = u"COL_G";
    entry.codeOffset = static_cast<uint32_t>(spec.codeData.size());
    entry.codeSize = static_cast<uint32_t>(block.size());
    spec.codeData.insert(spec.codeData.end(), block.begin(), block.end());
    spec.entries.push_back(entry);
  }
  return fixture::EncodeElementCode(fixture::WriteCodeDirectory(spec));
}

TEST_F(ProjectTest, ACollectionProcedureBindsItsGlobalsIntoTheCollectionsInstance) {
  environment_.runtime = nullptr;  // the initialisation code is not run here
  fixture::ProjectDescriptionSpec description;
  description.name = u"Demo";
  fixture::KvlContainer app;
  app.elements.push_back(Element(u"Demo", 4097, fixture::WriteProjectDescription(description)));
  app.elements.push_back(Element(u"COL_G", 7, {}, CollectionWithGlobals()));
  WriteHost("App/App.kvl", fixture::WriteContainer(app));
  CProject project(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  CCollectionInstance* instance = project.CollectionInstances().pFind(u"col_g");
  ASSERT_NE(instance, nullptr);

  CInterpreterHarness h;
  CContextCodeHost host(h.context);
  CCodeStore& store = project.CodeStore();
  CCodeInstance* run = nullptr;
  ASSERT_EQ(store.nGetInstance(store.pFindEntry(uint32_t(kCollection), 0, kProcedure), &run, &host, &error),
            kModuleReady);
  InstancePtr procedure(run);
  ASSERT_TRUE(procedure->bBindArguments(0, 0, false, nullptr)) << h.context.m_clError.nCode;
  EXPECT_EQ(procedure->pOwner(false), instance);
  EXPECT_NE(instance->frame.pFind(u"gnCount"), nullptr);
}

}  // namespace
}  // namespace projecttest
