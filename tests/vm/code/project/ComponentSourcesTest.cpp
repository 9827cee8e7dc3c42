/*
 * Builds applications and component libraries on disk and checks where a project takes a component
 * from: a library embedded in the application, a debug location, an enclosing project's
 * declaration, the launcher, or a project description. The tests write the containers first, then
 * load a project or add declarations to it by hand, and read the result from its links,
 * collections and declarations. Because the component containers made here carry no project
 * description, their collections become visible in the project that loads them. That makes the
 * collection's name the sign of which library was opened.
 */
#include <gtest/gtest.h>

#include "tests/vm/code/project/ProjectFixture.h"

namespace projecttest {
namespace {

const std::u16string kEmbeddedIdentity = u"11111111111111111111111111111111";

// The collection's name is the only content that differs between the embedded library and the
// debug one, while the identity decides whether one may stand in for the other.
Bytes ComponentContainer(const std::u16string& identity, const std::u16string& collection) {
  fixture::KvlContainer component;
  component.flags = 0x400;
  component.identity = identity;
  component.texts[4] = u"10.0";
  component.elements.push_back(Element(collection, 7, {}, CollectionCode(collection, 0x200)));
  return fixture::WriteContainer(component);
}

class ComponentSourcesTest : public ProjectTest {
 protected:
  // An application whose component "Emb" is carried inside its library.
  void WriteEmbeddingApplication() {
    fixture::ProjectDescriptionSpec description;
    description.name = u"Demo";
    description.folder = u"\\App";
    fixture::KvlContainer app;
    app.elements.push_back(Element(u"Demo", 4097, fixture::WriteProjectDescription(description)));
    // A whole container is stored as the content of one element. Its name has to match the name in
    // the library list record below, which is how the declaration and the embedded bytes come
    // together.
    app.elements.push_back(Element(u"Emb", 0xD0001, ComponentContainer(kEmbeddedIdentity, u"COL_Embedded")));
    fixture::LibraryListRecord component;
    component.name = u"Emb";
    component.path = u"\\App\\Emb.kvl";  // no such file: the component is embedded
    component.third = u"9.5";
    component.flags = kLibraryNotContainerFile;
    app.libraryList = fixture::WriteLibraryList(3, {component});
    WriteHost("App/App.kvl", fixture::WriteContainer(app));
  }
};

TEST_F(ComponentSourcesTest, AnEmbeddedComponentIsOpenedInsideTheApplicationLibrary) {
  WriteEmbeddingApplication();
  CProject project(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  // Asked in lower case although the declaration says "Emb": component names are found regardless
  // of case.
  CProjectComponentLink* link = project.pFindComponentLink(u"emb");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->kind, kLinkExternalLibrary);
  EXPECT_NE(project.pFindCollection(u"COL_Embedded"), nullptr);
}

// A debug location replaces the embedded library only by one of the same
// identity.
TEST_F(ComponentSourcesTest, ADebugLocationReplacesTheEmbeddedLibraryOfTheSameIdentity) {
  struct Case {
    std::u16string identity;
    const char16_t* collection;
  } cases[] = {{kEmbeddedIdentity, u"COL_Debug"}, {u"22222222222222222222222222222222", u"COL_Embedded"}};
  for (const Case& c : cases) {
    // Written again for each case, so both start from the same application. Only the identity of
    // the library in \App\Dbg changes: the equal one gives COL_Debug, the other leaves
    // COL_Embedded in place.
    WriteEmbeddingApplication();
    WriteHost("App/Dbg/Emb.kvl", ComponentContainer(c.identity, u"COL_Debug"));
    WriteText("App/Emb.ini", "[Debug]\r\nLocalisation=\\App\\Dbg\r\n");
    CProject project(environment_, nullptr);
    CXError error;
    ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
    // Six characters are enough to tell the cases apart in a failure message: "COL_De" or
    // "COL_Em".
    EXPECT_NE(project.pFindCollection(c.collection), nullptr) << std::string(c.collection, c.collection + 6);
  }
}

TEST_F(ComponentSourcesTest, AComponentProjectClimbsToTheEmbeddedDeclarationOfItsEnclosingProject) {
  WriteEmbeddingApplication();
  CProject outer(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(outer.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  // The second argument makes outer the enclosing project. The declaration added to inner points
  // to a folder without a library, so loading can succeed only through outer's declaration of the
  // same name.
  CProject inner(environment_, &outer);
  auto declaration = std::make_unique<LibraryRecord>();
  declaration->name = u"Emb";
  declaration->path = u"\\Nowhere\\Emb.kvl";
  inner.Declarations().push_back(std::move(declaration));
  CProjectComponentLink* link = nullptr;
  ASSERT_EQ(inner.nLoadComponent(u"Emb", &link, error), 0) << error.nCode;
  ASSERT_NE(link, nullptr);
  // The declaration comes from outer, but the component is linked to the project that asked for
  // it.
  EXPECT_EQ(link->project, &inner);

  // The same declaration in a project without an enclosing one: answer 2 shows that the success
  // above came from the climb.
  CProject alone(environment_, nullptr);
  auto lost = std::make_unique<LibraryRecord>();
  lost->name = u"Emb";
  lost->path = u"\\Nowhere\\Emb.kvl";
  alone.Declarations().push_back(std::move(lost));
  EXPECT_EQ(alone.nLoadComponent(u"Emb", &link, error), 2);  // no enclosing project to ask
}

TEST_F(ComponentSourcesTest, DeclarationsFromTheLauncherAndFromADescription) {
  CProject project(environment_, nullptr);
  // The fields go into a record with other names: alternatePath becomes secondText,
  // declaredVersion becomes thirdText and onDemand becomes number. The checks below hold this
  // mapping fast.
  SComponentDeclarationText given;
  given.name = u"Launched";
  given.alternatePath = u"\\Alt";
  given.libraryPath = u"\\App\\Launched.kvl";
  given.declaredVersion = u"2.0";
  given.onDemand = 1;
  given.flags = kLibraryNotContainerFile;
  project.DeclareComponent(given);

  CProjectDescription description;
  SExternalComponentEntry used;
  used.name = u"Used";
  used.identityText = u"000102030405060708090A0B0C0D0E0F";
  used.libraryPath = u"\\App\\Used.kvl";
  used.declaredVersion = u"3.1";
  // A copy that differs in its name and its used mark only, so that mark is the reason why no
  // declaration is made of it.
  SExternalComponentEntry unused = used;
  unused.name = u"Unused";
  unused.used = false;
  description.ExternalComponents() = {used, unused};
  project.AddDeclarationsFromDescription(description);

  ASSERT_EQ(project.Declarations().size(), 2u);
  const LibraryRecord* launched = project.pFindComponentDeclaration(u"launched");
  ASSERT_NE(launched, nullptr);
  EXPECT_EQ(launched->secondText, u"\\Alt");
  EXPECT_EQ(launched->path, u"\\App\\Launched.kvl");
  EXPECT_EQ(launched->thirdText, u"2.0");
  EXPECT_EQ(launched->number, 1u);
  EXPECT_EQ(launched->flags, kLibraryNotContainerFile);
  EXPECT_EQ(launched->value, 0u);
  const LibraryRecord* fromDescription = project.pFindComponentDeclaration(u"Used");
  ASSERT_NE(fromDescription, nullptr);
  // The 32 hexadecimal digits become 16 bytes in the order written; the last pair, "0F", is byte
  // 15.
  EXPECT_EQ(fromDescription->identity[15], 0x0F);
  EXPECT_EQ(fromDescription->thirdText, u"3.1");
  EXPECT_EQ(project.pFindComponentDeclaration(u"Unused"), nullptr);
}

TEST_F(ComponentSourcesTest, InternalComponentsInTheirOwnLibraryGetLinksOfKind202Or203) {
  fixture::ProjectDescriptionSpec spec;
  spec.name = u"Demo";
  spec.folder = u"\\App";
  // A component with an analysis of its own is delivered in its own library.
  spec.components = {{u"Flagged", 1, {}, u"", u"Flagged.wdd"}, {u"Plain", 0, {}, u"", u"Plain.wdd"},
                     {u"Compiled", 0, {}}};
  const Bytes bytes = fixture::WriteProjectDescription(spec);
  CProjectDescription description;
  CXError error;
  ASSERT_TRUE(description.bReadFromPart(bytes.data(), static_cast<uint32_t>(bytes.size()), error)) << error.nCode;
  ASSERT_EQ(description.Components().size(), 3u);
  EXPECT_EQ(description.Components()[0]->OwnLibrary(), u"\\App\\Flagged.wdd");
  // A component without a library name keeps an empty one; it doesn't turn into the bare folder.
  EXPECT_EQ(description.Components()[2]->OwnLibrary(), u"");
  SExternalComponentEntry entry;
  // Added after the description was read, so its relative path is still unresolved when
  // bMakeInternalComponents runs. That call resolves it against the folder \App, giving
  // \App\Libs\X.kvl.
  entry.libraryPath = u".\\Libs\\X.kvl";
  description.ExternalComponents().push_back(entry);

  CProject project(environment_, nullptr);
  ASSERT_TRUE(project.bMakeInternalComponents(description, nullptr, error)) << error.nCode;
  const struct {
    const char16_t* name;
    uint32_t kind;
    bool ownProject;
  } expected[] = {{u"Flagged", kLinkInternalLibrary, false},
                  {u"Plain", kLinkInternalOwnLibrary, false},
                  {u"Compiled", kLinkInternalProject, true}};
  for (const auto& e : expected) {
    CProjectComponentLink* link = project.pFindComponentLink(e.name);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->kind, e.kind);
    // The two components with a library of their own are linked to the project itself; the one
    // without gets a separate project.
    EXPECT_EQ(link->project != &project, e.ownProject);
    EXPECT_NE(link->description, nullptr);
  }
  EXPECT_EQ(description.ExternalComponents()[0].libraryPath, u"\\App\\Libs\\X.kvl");
}

}  // namespace
}  // namespace projecttest
