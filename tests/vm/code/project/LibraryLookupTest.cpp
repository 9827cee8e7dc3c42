// Lookups over every library of a project and over the libraries of its
// components, and the texts a component project answers from its
// declaration.
#include <gtest/gtest.h>

#include "common/binarystream/BinaryStream.h"
#include "vm/code/codestore/CodeEntry.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/code/containers/LauncherResources.h"
#include "vm/code/project/ComponentInfo.h"
#include "tests/vm/code/project/ProjectFixture.h"

namespace projecttest {
namespace {

class LibraryLookupTest : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    fixture::ProjectDescriptionSpec description;
    description.name = u"CompProject";
    fixture::KvlContainer component;
    component.texts[4] = u"10.0";
    component.elements.push_back(Element(u"CompProject", 4097, fixture::WriteProjectDescription(description)));
    component.elements.push_back(Element(u"CInner", 4, {'i', 'n'}));
    WriteHost("App/Comp.kvl", fixture::WriteContainer(component));
    fixture::KvlContainer second;
    second.elements.push_back(Element(u"CSecond", 4, {'s', 'e', 'c'}));
    second.elements.push_back(Element(u"CClient", 4, {'t', 'w', 'o'}));
    WriteHost("App/Second.kvl", fixture::WriteContainer(second));
    WriteApplication();
    CXError error;
    ASSERT_TRUE(project_.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
    second_ = project_.pOpenAndAttachLibrary(u"\\App\\Second.kvl", error);
    ASSERT_NE(second_, nullptr) << error.nCode;
    CProjectComponentLink* link = project_.pFindComponentLink(u"Comp");
    ASSERT_TRUE(link && link->project);
    component_ = link->project;
  }

  // The answer of a lookup, the execution part read and the library found.
  struct Found {
    int32_t answer;
    std::string part;
    CProjectLibrary* library;
  };
  template <typename Lookup>
  Found Find(const std::u16string& name, Lookup lookup, CProjectLibrary* restriction = nullptr) {
    CBinaryStream part;
    CElementRequest request;
    InitElementRequest(request, nullptr, 0);
    request.logicalName = name;
    request.kind = 4;
    request.target = &part;
    request.restriction = restriction;
    CXError error;
    const int32_t answer = lookup(request, error);
    EXPECT_FALSE(error.bIsError()) << error.nCode;
    part.nRewind();
    return {answer, std::string(reinterpret_cast<const char*>(part.pData()), part.nSize()), request.libraryFound};
  }
  Found FindInEveryLibrary(const std::u16string& name, CProjectLibrary* restriction = nullptr) {
    return Find(name, [this](CElementRequest& request, CXError& error) {
      return project_.nFindInEveryLibrary(request, &project_.OwnLink(), error);
    }, restriction);
  }

  CProject project_{environment_, nullptr};
  CProjectLibrary* second_ = nullptr;
  CProject* component_ = nullptr;
};

TEST_F(LibraryLookupTest, EveryLibraryIsSearchedInOrderAndTheFirstAnswerStands) {
  struct Case {
    const char16_t* name;
    int32_t answer;
    const char* part;
    bool inSecond;
  } cases[] = {
      {u"CClient", kLookupFound, "\x01\x02\x03", false},  // the first library's, not the second's
      {u"CSecond", kLookupFound, "sec", true},
      {u"CInner", kLookupNotHere, "", false},  // a component's element is not the project's
      {u"CNowhere", kLookupNotHere, "", false},
  };
  for (const Case& c : cases) {
    const Found found = FindInEveryLibrary(c.name);
    EXPECT_EQ(found.answer, c.answer);
    EXPECT_EQ(found.part, c.part);
    if (c.answer == kLookupFound) {
      EXPECT_EQ(found.library, c.inSecond ? second_ : project_.pLibraryAt(0));
    }
  }
}

TEST_F(LibraryLookupTest, ALibraryThatDoesNotHoldTheRequestedOneIsPassedOver) {
  const Found found = FindInEveryLibrary(u"CClient", second_);
  EXPECT_EQ(found.answer, kLookupFound);
  EXPECT_EQ(found.part, "two");
  EXPECT_EQ(found.library, second_);
  EXPECT_EQ(FindInEveryLibrary(u"CClient", project_.pLibraryAt(0)).part, "\x01\x02\x03");
}

TEST_F(LibraryLookupTest, TheComponentsLibrariesAnswerWhatTheProjectsDoNot) {
  auto inComponents = [this](CElementRequest& request, CXError& error) {
    return project_.nFindInComponentLibraries(request, error);
  };
  const Found inner = Find(u"CInner", inComponents);
  EXPECT_EQ(inner.answer, kLookupFound);
  EXPECT_EQ(inner.part, "in");
  EXPECT_EQ(inner.library, component_->pLibraryAt(0));
  EXPECT_EQ(Find(u"CSecond", inComponents).answer, kLookupNotHere);
  // A component project has no components of its own to ask.
  EXPECT_EQ(Find(u"CInner", [this](CElementRequest& request, CXError& error) {
              return component_->nFindInComponentLibraries(request, error);
            }).answer,
            kLookupNotHere);
  // The project's element lookup asks the components when the request says so.
  const Found viaProject = Find(u"CInner", [this](CElementRequest& request, CXError& error) {
    request.flags |= kRequestComponents;
    return project_.nLoadProjectElement(request, &project_.OwnLink(), error);
  });
  EXPECT_EQ(viaProject.answer, kLookupFound);
  EXPECT_EQ(viaProject.library, component_->pLibraryAt(0));
}

TEST_F(LibraryLookupTest, AComponentProjectAnswersTheTextsOfItsDeclaration) {
  std::u16string name = u"stale";
  project_.GetComponentName(name);
  EXPECT_EQ(name, u"");
  EXPECT_EQ(std::u16string(project_.pszComponentText1()), u"");
  EXPECT_EQ(std::u16string(project_.pszComponentText2()), u"");
  component_->GetComponentName(name);
  EXPECT_EQ(name, u"Comp");
  EXPECT_TRUE(bSameText(component_->pszComponentText1(), u"\\App\\Comp.kvl"));
  EXPECT_EQ(std::u16string(component_->pszComponentText2()), u"9.5");
  SInfoValue value;
  ASSERT_TRUE(bComponentInfo(*component_, 11, value));
  EXPECT_EQ(value.text, u"Comp");
}

// The project code of a library attached after the project's joins the
// project's code store: its procedures are found by name, and an entry
// whose identifiers or whose name under its owner the project holds
// already is left out, so the project's own code stands.
TEST_F(LibraryLookupTest, AResourceLibrarysProjectCodeJoinsAfterTheProjectsOwn) {
  struct Entry {
    uint64_t objectId;
    uint32_t codeId;
    std::u16string name, owner;
  };
  const Entry entries[] = {{0x9000, 0x10001, u"BuiltInHelper", u""},
                           {0x100, 0xB0000, u"Other", u"COL_Other"},  // the project's identifiers
                           {0x9100, 0xB0002, u"End", u"COL_Util"}};   // the project's name
  fixture::CodeDirectorySpec spec;
  for (const Entry& e : entries) {
    fixture::CodeModuleSpec module;
    module.objectId = e.objectId;
    module.codeId = e.codeId;
    const Bytes code = fixture::WriteCodeModule(module);
    fixture::DirectoryEntry entry;
    entry.objectId = e.objectId;
    entry.codeId = e.codeId;
    entry.name = e.name;
    entry.secondName = e.owner;
    entry.codeOffset = uint32_t(spec.codeData.size());
    entry.codeSize = uint32_t(code.size());
    spec.codeData.insert(spec.codeData.end(), code.begin(), code.end());
    spec.entries.push_back(entry);
  }
  fixture::KvlContainer built;
  built.elements.push_back(
      Element(u"BuiltIn", 4097, {}, fixture::EncodeElementCode(fixture::WriteCodeDirectory(spec))));
  static const Bytes block = fixture::WriteContainer(built);
  const int module = 0;
  RegisterResource(&module, u"RT_KVL", 7, block.data(), uint32_t(block.size()));
  CXError error;
  CProjectLibrary* library = project_.pOpenAndAttachResourceLibrary(&module, u"RT_KVL", 7, error);
  UnregisterResource(&module, u"RT_KVL", 7);
  ASSERT_NE(library, nullptr) << error.nCode;
  CCodeStore& store = project_.CodeStore();
  CCodeEntry* helper = store.pFindByName(u"BuiltInHelper", u"");
  ASSERT_NE(helper, nullptr);
  EXPECT_EQ(helper->source->pOwner, library);
  CCodeEntry* own = store.pFindEntry(0x100, 0, 0xB0000);
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own->source->pOwner, library);
  EXPECT_EQ(store.pFindByName(u"Other", u"COL_Other"), nullptr);
  CCodeEntry* end = store.pFindByName(u"End", u"COL_Util");
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->nObjectLow, 0x100u);
  EXPECT_EQ(store.pFindEntry(0x9100, 0, 0xB0002), nullptr);
}

}  // namespace
}  // namespace projecttest

namespace projecttest {
namespace {

// A library registered as a module's resource joins the project after its
// own elements: the project's element of a name stands, the library's
// others are found; a block cut short, or none, attaches nothing.
TEST_F(LibraryLookupTest, AResourceLibraryIsSearchedAfterTheProjectsOwnElements) {
  fixture::KvlContainer built;
  built.elements.push_back(Element(u"CClient", 4, {'l', 'i', 'b'}));
  built.elements.push_back(Element(u"CBuiltIn", 4, {'b', 'i'}));
  // The block outlives the project, which keeps reading it.
  static const Bytes block = fixture::WriteContainer(built);
  const int module = 0;
  struct Case {
    uint32_t size;
    bool attached;
  } cases[] = {{uint32_t(block.size()), true}, {uint32_t(block.size() - 1), false}, {0, false}};
  for (const Case& c : cases) {
    const uint32_t identifier = c.size + 1;
    if (c.size) RegisterResource(&module, u"RT_KVL", identifier, block.data(), c.size);
    CXError error;
    CProjectLibrary* library = project_.pOpenAndAttachResourceLibrary(&module, u"RT_KVL", identifier, error);
    EXPECT_EQ(library != nullptr, c.attached) << c.size;
    EXPECT_EQ(error.bIsError(), !c.attached) << c.size;
    if (c.size) UnregisterResource(&module, u"RT_KVL", identifier);
    if (!c.attached) continue;
    EXPECT_EQ(FindInEveryLibrary(u"CClient").part, "\x01\x02\x03");
    const Found builtIn = FindInEveryLibrary(u"CBuiltIn");
    EXPECT_EQ(builtIn.part, "bi");
    EXPECT_EQ(builtIn.library, library);
    // Attached once: asking again gives the same library.
    EXPECT_EQ(project_.pOpenAndAttachResourceLibrary(&module, u"RT_KVL", identifier, error), library);
  }
}

}  // namespace
}  // namespace projecttest
