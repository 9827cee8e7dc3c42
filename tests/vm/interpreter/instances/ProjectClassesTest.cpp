// Classes of a loaded project found by name: the project reads a class
// element of its library into a class description on first lookup, and
// byte code creates instances of it by name.
#include <gtest/gtest.h>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/instances/InstancesByName.h"
#include "tests/vm/code/project/ProjectFixture.h"
#include "tools/fixturekit/ClassBlockWriter.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/valuetypes/DefaultTypeContext.h"
#include "vm/variables/arrays/ArrayDescription.h"

namespace {

constexpr uint16_t kClassInstanceSlot = 37;

fixture::Bytes ShapeBlock() {
  fixture::ClassBlock block;
  block.name = u"CShape";
  block.instanceSizes = fixture::SameLayout(4);
  block.variables = {{u"Side", 0x02, {8, 0}, fixture::SameLayout(0), {}}};
  return fixture::ClassBlockBytes(block);
}

// A class whose base is another class of the library.
fixture::Bytes SquareBlock() {
  fixture::ClassBlock block;
  block.name = u"CSquare";
  block.instanceSizes = fixture::SameLayout(8);
  block.baseSizes = fixture::SameLayout(4);
  block.bases = {{u"CShape", 2}};
  return fixture::ClassBlockBytes(block);
}

constexpr uint64_t kCountedCode = 0x7100;
constexpr uint32_t kConstructorCode = 0x00020001;

// A class with a constructor whose code is the element's block A.
fixture::KvlElement CountedElement() {
  fixture::ClassBlock block;
  block.name = u"CCounted";
  block.codeId = kCountedCode;
  block.methods = {{u"Constructor", kConstructorCode, 0x90000, 0x02, {}, {}}};
  fixture::KvlElement element = projecttest::Element(u"CCounted", 4, fixture::ClassBlockBytes(block));
  fixture::CodeModuleSpec module;
  module.byteCode = {0};
  module.objectId = kCountedCode;
  module.codeId = kConstructorCode;
  module.elementName = module.fullName = u"Constructor";
  const fixture::Bytes code = fixture::WriteCodeModule(module);
  fixture::CodeDirectorySpec directory;
  fixture::DirectoryEntry entry;
  entry.objectId = kCountedCode;
  entry.codeId = kConstructorCode;
  entry.name = u"Constructor";
  entry.secondName = u"CCounted";
  entry.codeSize = uint32_t(code.size());
  directory.entries.push_back(entry);
  directory.codeData = code;
  element.blockA = fixture::EncodeElementCode(fixture::WriteCodeDirectory(directory));
  return element;
}

struct Key : CNameKey {
  explicit Key(const char16_t* pszName) {
    source = pszName;
    UpdateNameKey(*this);
  }
};

class ProjectClassesTest : public projecttest::ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    fixture::ProjectDescriptionSpec description;
    description.name = u"Demo";
    description.folder = u"\\App";
    fixture::KvlContainer app;
    app.elements.push_back(projecttest::Element(u"Demo", 4097, fixture::WriteProjectDescription(description)));
    app.elements.push_back(projecttest::Element(u"CShape", 4, ShapeBlock()));
    app.elements.push_back(projecttest::Element(u"CSquare", 4, SquareBlock()));
    app.elements.push_back(CountedElement());
    fixture::Bytes shortBlock = ShapeBlock();
    shortBlock.pop_back();
    app.elements.push_back(projecttest::Element(u"CTorn", 4, shortBlock));
    WriteHost("App/App.kvl", fixture::WriteContainer(app));
    project_ = std::make_unique<CProject>(environment_, nullptr);
    CXError error;
    ASSERT_TRUE(project_->bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  }
  void TearDown() override {
    project_.reset();
    ProjectTest::TearDown();
  }
  CProjectTypeContext& Types() { return project_->TypeContext(); }

  std::unique_ptr<CProject> project_;
};

TEST_F(ProjectClassesTest, AClassOfTheLibraryIsReadOnceAndFoundIgnoringCase) {
  auto* shape = dynamic_cast<CClassDescription*>(Types().pFindClass(u"CShape"));
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->Name(), u"CShape");
  uint8_t access = 0;
  EXPECT_NE(shape->pFindVariable(Key(u"Side"), &access, false), nullptr) << "its block was read";
  EXPECT_EQ(Types().pFindClass(u"cshape"), shape) << "loaded once";
}

TEST_F(ProjectClassesTest, ABaseClassNamedInABlockIsTheLibrarysClass) {
  auto* square = dynamic_cast<CClassDescription*>(Types().pFindClass(u"CSquare"));
  ASSERT_NE(square, nullptr);
  auto* shape = dynamic_cast<CClassDescription*>(Types().pFindClass(u"CShape"));
  ASSERT_NE(shape, nullptr);
  EXPECT_NE(square->nInheritanceDepth(shape), 0u) << "the base was read through the same catalogue";
  uint8_t access = 0;
  EXPECT_NE(square->pFindVariable(Key(u"Side"), &access, false), nullptr) << "the base's member is reached";
}

// Reading a class reads its methods' code into the project's code store,
// where the constructor and destructor calls find it.
TEST_F(ProjectClassesTest, TheCodeOfAClassIsReadWithItsClass) {
  EXPECT_EQ(project_->CodeStore().pFindEntry(uint32_t(kCountedCode), 0, kConstructorCode), nullptr);
  auto* counted = dynamic_cast<CClassDescription*>(Types().pFindClass(u"CCounted"));
  ASSERT_NE(counted, nullptr);
  ASSERT_NE(counted->m_pConstructor, nullptr);
  EXPECT_EQ(counted->m_nCodeId, kCountedCode);
  EXPECT_NE(project_->CodeStore().pFindEntry(uint32_t(kCountedCode), 0, kConstructorCode), nullptr);
}

TEST_F(ProjectClassesTest, UnknownAndUnreadableClassesAreRefusedWithTheirReason) {
  struct SCase {
    const char16_t* pszName;
    uint32_t nError;
  } const cases[] = {{u"CCircle", 2411}, {u"", 2411}, {u"CTorn", 2408}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.pszName, c.pszName + std::char_traits<char16_t>::length(c.pszName)));
    Types().PendingError().Reset();
    EXPECT_EQ(Types().pFindClass(c.pszName), nullptr);
    EXPECT_EQ(Types().PendingError().nCode, c.nError);
  }
  EXPECT_NE(Types().pFindClass(u"CShape"), nullptr) << "an earlier failure does not stick";
}

// A library's class whose block is refused is not taken from the default
// context, even when that context knows a class of the same name.
TEST_F(ProjectClassesTest, AnUnreadableClassIsNotTakenFromTheDefaultContext) {
  fixture::ProjectDescriptionSpec description;
  description.name = u"Other";
  description.folder = u"\\Other";
  fixture::KvlContainer other;
  other.elements.push_back(projecttest::Element(u"Other", 4097, fixture::WriteProjectDescription(description)));
  other.elements.push_back(projecttest::Element(u"CTorn", 4, ShapeBlock()));
  WriteHost("Other/Other.kvl", fixture::WriteContainer(other));
  CProject defaultProject(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(defaultProject.bLoadFromFile(u"\\Other\\Other.kvl", 0, error)) << error.nCode;
  ASSERT_NE(defaultProject.TypeContext().pFindClass(u"CTorn"), nullptr);
  IValueTypeContext* saved = pDefaultTypeContext();
  SetDefaultTypeContext(&defaultProject.TypeContext());
  Types().PendingError().Reset();
  EXPECT_EQ(Types().pFindClass(u"CTorn"), nullptr);
  EXPECT_EQ(Types().PendingError().nCode, 2408u);
  SetDefaultTypeContext(saved);
}

// A library whose attaching fails takes its classes with it when it goes.
TEST_F(ProjectClassesTest, TheClassesOfALibraryThatFailsToAttachAreForgotten) {
  fixture::KvlContainer broken;
  broken.elements.push_back(projecttest::Element(u"CLost", 4, ShapeBlock()));
  broken.elements.push_back(projecttest::Element(u"COL_Broken", 7));  // a collection without code
  WriteHost("App/Broken.kvl", fixture::WriteContainer(broken));
  CXError error;
  ASSERT_EQ(project_->pOpenAndAttachLibrary(u"\\App\\Broken.kvl", error), nullptr);
  Types().PendingError().Reset();
  EXPECT_EQ(Types().pFindClass(u"CLost"), nullptr);
  EXPECT_EQ(Types().PendingError().nCode, 2411u);
}

// Byte code run outside any code instance names the main project's classes.
class ProjectClassCreationTest : public ProjectClassesTest {
 protected:
  void SetUp() override {
    ProjectClassesTest::SetUp();
    m_pSaved = pDefaultTypeContext();
    SetDefaultTypeContext(&Types());
  }
  void TearDown() override {
    h.result.Clear(&h.context);
    SetDefaultTypeContext(m_pSaved);
    ProjectClassesTest::TearDown();
  }
  CInterpreterHarness h;

 private:
  IValueTypeContext* m_pSaved = nullptr;
};

TEST_F(ProjectClassCreationTest, CreationByNameBuildsAnInstanceOfTheLoadedClass) {
  for (const char* pszCode : {"62 t:\"CShape\"\n", "225 w:0x25 t:\"cshape\" d:0\n"}) {
    SCOPED_TRACE(pszCode);
    h.Load(std::string(pszCode) + "OP_RETURN_VALUE\n", 100);
    ASSERT_TRUE(h.bRun());
    ASSERT_EQ(h.result.nKind(), kClassInstanceSlot);
    auto* instance = h.result.Get<CInstance*>();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->pDescription(), Types().pFindClass(u"CShape"));
    EXPECT_EQ(instance->nObjectCount(), 1) << "the slot holds the only reference";
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    h.result.Clear(&h.context);
  }
}

// A lookup by name gives the reason of its failure: an unknown class with its
// name, an unreadable one with the error of its read; nothing stays pending.
TEST_F(ProjectClassCreationTest, ALookupByNameGivesTheReasonOfItsFailure) {
  struct SCase {
    const char16_t* pszName;
    uint32_t nError;
  } const cases[] = {{u"CCircle", 2411}, {u"", 2411}, {u"CTorn", 2408}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.pszName, c.pszName + std::char_traits<char16_t>::length(c.pszName)));
    CXError error;
    EXPECT_EQ(pProjectClassByName(&h.context, c.pszName, &error), nullptr);
    EXPECT_EQ(error.nCode, c.nError);
    EXPECT_FALSE(Types().PendingError().bIsError());
  }
  CXError error;
  EXPECT_NE(pProjectClassByName(&h.context, u"CShape", &error), nullptr);
  EXPECT_FALSE(error.bIsError());
}

TEST_F(ProjectClassCreationTest, AsTheDefaultContextTheProjectsContextDoesNotAskItself) {
  EXPECT_EQ(Types().pFindClass(u"CCircle"), nullptr);
  EXPECT_EQ(Types().PendingError().nCode, 2411u);
  // Arrays are described by the machine itself, not by asking again; the
  // context keeps what it made (the leak check sees it otherwise).
  EXPECT_NE(dynamic_cast<CArrayDescription*>(Types().pCreateStructureDescription(true)), nullptr);
  EXPECT_EQ(Types().pFindValueType(u"entier"), nullptr);
  EXPECT_EQ(Types().pszClassName(nullptr), nullptr);
}

}  // namespace
