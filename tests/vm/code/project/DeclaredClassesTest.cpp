// A code directory read by the project hands its declarations block to the
// project's class table: the classes it declares are found by the project's
// class lookup, read from the kept description on first use.
#include <gtest/gtest.h>

#include "tests/vm/code/project/ProjectFixture.h"
#include "tools/fixturekit/ClassBlockWriter.h"
#include "vm/code/project/ClassTable.h"
#include "vm/code/project/ProjectTypeContext.h"
#include "vm/types/classes/ClassDescription.h"

namespace projecttest {
namespace {

fixture::ClassBlock DeclaredBlock() {
  fixture::ClassBlock block;
  block.name = u"CDeclared";
  block.instanceSizes = fixture::SameLayout(4);
  block.variables = {{u"Id", 0x02, {8, 0}, fixture::SameLayout(0), {}}};
  return block;
}

// The collection's directory, declaring CDeclared (its description cut by
// the given bytes) and, again, the library's own class CClient.
Bytes DeclaringCollection(size_t descriptionCut, size_t blockCut) {
  fixture::CodeDirectorySpec directory;
  fixture::DirectoryEntry entry;
  entry.objectId = 0x400;
  entry.codeId = 0xB0000;
  entry.name = u"Init";
  entry.secondName = u"COL_Decl";
  fixture::CodeModuleSpec module;
  module.objectId = entry.objectId;
  module.codeId = entry.codeId;
  directory.codeData = fixture::WriteCodeModule(module);
  entry.codeSize = static_cast<uint32_t>(directory.codeData.size());
  directory.entries.push_back(entry);
  Bytes description = fixture::ClassBlockBytes(DeclaredBlock());
  description.resize(description.size() - descriptionCut);
  fixture::DeclarationsSpec declarations;
  declarations.sourceName = u"COL_Decl";
  declarations.declarations = {{u"CDeclared", 36, description}, {u"CClient", 36, {7, 7}}};
  directory.extra = fixture::WriteDeclarationsBlock(declarations);
  directory.extra.resize(directory.extra.size() - blockCut);
  return fixture::EncodeElementCode(fixture::WriteCodeDirectory(directory));
}

class DeclaredClassesTest : public ProjectTest {
 protected:
  void WriteLibrary(size_t descriptionCut, size_t blockCut) {
    fixture::ProjectDescriptionSpec description;
    description.name = u"Demo";
    description.folder = u"\\App";
    fixture::KvlContainer app;
    app.elements.push_back(Element(u"Demo", 4097, fixture::WriteProjectDescription(description)));
    app.elements.push_back(Element(u"CClient", 4, {1, 2, 3}));
    app.elements.push_back(Element(u"COL_Decl", 7, {}, DeclaringCollection(descriptionCut, blockCut)));
    WriteHost("App/App.kvl", fixture::WriteContainer(app));
  }
};

TEST_F(DeclaredClassesTest, TheLoadRegistersTheDeclaredClasses) {
  struct Case {
    const char* what;
    size_t descriptionCut, blockCut;
    bool bLoads, bReadable;
  } cases[] = {{"intact", 0, 0, true, true},
               {"description one byte short", 1, 0, true, false},
               {"block one byte short", 0, 1, false, false}};
  for (const Case& c : cases) {
    WriteLibrary(c.descriptionCut, c.blockCut);
    CProject project{environment_, nullptr};
    CXError error;
    ASSERT_EQ(project.bLoadFromFile(u"\\App\\App.kvl", 0, error), c.bLoads) << c.what << " " << error.nCode;
    if (!c.bLoads) {
      EXPECT_EQ(error.nCode, 1004) << c.what;  // the directory is refused
      continue;
    }
    CClassTable& classes = project.ClassTable();
    ASSERT_NE(classes.pFind(u"cdeclared"), nullptr) << c.what;
    EXPECT_EQ(classes.pLibraryOf(u"CDeclared"), nullptr) << c.what;
    // The library's class keeps its own row: the declaration is passed over.
    EXPECT_EQ(classes.pDeclaredDescription(u"CClient"), nullptr) << c.what;
    EXPECT_NE(classes.pLibraryOf(u"CClient"), nullptr) << c.what;
    EXPECT_EQ(classes.Names().size(), 2u) << c.what;
    CXError lookup;
    CClassDescription* found = project.TypeContext().ClassLibrary().pFindClass(u"CDeclared", &lookup);
    EXPECT_EQ(found != nullptr, c.bReadable) << c.what << " " << lookup.nCode;
    if (found) {
      EXPECT_EQ(found->FullName(), u"CDeclared");
    } else {
      EXPECT_EQ(lookup.nCode, 2408) << c.what;
    }
  }
}

}  // namespace
}  // namespace projecttest
