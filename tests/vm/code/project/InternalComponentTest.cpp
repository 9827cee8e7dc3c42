#include <gtest/gtest.h>

#include <algorithm>

#include "tests/vm/code/project/ProjectFixture.h"

namespace projecttest {
namespace {

using Runs = std::vector<std::string>;

fixture::KvlElement Qualified(fixture::KvlElement element, const std::u16string& qualifier) {
  element.qualifier = qualifier;
  return element;
}

// An application whose description holds two internal components, A and B;
// their classes and collections carry the component's name as qualifier.
class InternalComponentTest : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    fixture::ProjectDescriptionSpec description;
    description.name = u"Demo";
    description.components.push_back({u"A", 0, {}});
    description.components.push_back({u"B", 0, {}});
    fixture::KvlContainer app;
    app.elements.push_back(Element(u"Demo", 4097, fixture::WriteProjectDescription(description)));
    app.elements.push_back(Element(u"CMain", 4, {1}));
    app.elements.push_back(Qualified(Element(u"CInA", 4, {1}), u"A"));
    app.elements.push_back(Qualified(Element(u"COL_A", 7, {}, CollectionCode(u"COL_A", 0x500)), u"A"));
    app.elements.push_back(Element(u"FEN_Main", 2, {'w'}));
    WriteHost("App/App.kvl", fixture::WriteContainer(app));
  }
};

TEST_F(InternalComponentTest, EachComponentGetsAProjectThatSharesTheLibrary) {
  CProject project(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  CProjectComponentLink* a = project.pFindComponentLink(u"a");
  CProjectComponentLink* b = project.pFindComponentLink(u"B");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->kind, uint32_t{kLinkInternalProject});
  CProject& inner = *a->project;
  EXPECT_TRUE(inner.bInternal());
  EXPECT_EQ(inner.pEnclosing(), &project);
  EXPECT_EQ(inner.pLibraryAt(0)->container, project.pLibraryAt(0)->container);

  // The qualified class and collection belong to the component only.
  EXPECT_EQ(inner.Classes(), std::vector<std::u16string>{u"CInA"});
  EXPECT_EQ(project.Classes(), std::vector<std::u16string>{u"CMain"});
  EXPECT_NE(inner.pFindCollection(u"COL_A"), nullptr);
  EXPECT_EQ(project.pFindCollection(u"COL_A"), nullptr);
  EXPECT_NE(std::find(runtime_.runs.begin(), runtime_.runs.end(), "COL_A/720896"), runtime_.runs.end());

  // The two components know each other; the component finds the
  // application's unqualified elements through its enclosing project.
  EXPECT_EQ(inner.pFindComponentLink(u"B"), b);
  EXPECT_EQ(b->project->pFindComponentLink(u"A"), a);
  EXPECT_EQ(inner.nKindOfElement(u"FEN_Main"), 2u);
  CElementRequest request;
  InitElementRequest(request, nullptr, 0);
  request.logicalName = u"FEN_Main";
  request.kind = 2;
  EXPECT_EQ(inner.nLoadProjectElement(request, &inner.OwnLink(), error), kLookupFound);

  runtime_.runs.clear();
  ASSERT_TRUE(project.bStartProject(error));
  // The application's start preparation and initialisation code, the
  // components' initialisation code (last link first), the application's
  // classes, then the components' classes.
  EXPECT_EQ(runtime_.runs,
            (Runs{"event/196610", "reset-context/1", "init", "init", "init", "class/CMain", "class/CInA"}));
  // Walks reach the components first, then the project itself.
  std::vector<std::u16string> order;
  project.ForEachComponentProject([&](CProject& each) { order.push_back(each.Name()); }, true);
  EXPECT_EQ(order, (std::vector<std::u16string>{u"A", u"B", u"Demo"}));
  project.SetRunLevel(10);
  EXPECT_EQ(b->project->nRunLevel(), 10u);
  EXPECT_TRUE(project.bLowRunLevel());
  project.SetRunLevel(11);
  EXPECT_FALSE(inner.bLowRunLevel());
  CXError notice;
  notice.nCode = 6003;
  project.NotifyComponents(notice, true);
  EXPECT_EQ(runtime_.notices, (std::vector<int32_t>{6003, 6003, 6003}));

  runtime_.runs.clear();
  project.EndProject();
  // The project's classes end, then each component project (the last first).
  EXPECT_EQ(runtime_.runs, (Runs{"end-static/CMain", "COL_A/720898", "end-static/CInA"}));
}

// An internal component looks in its own libraries first, then asks its
// enclosing project, unless the request keeps to the first libraries.
TEST_F(InternalComponentTest, AComponentLooksInItsOwnLibrariesThenInItsEnclosingProject) {
  CProject project(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  CProject& inner = *project.pFindComponentLink(u"A")->project;
  struct Case {
    const char16_t* name;
    uint32_t kind;
    uint32_t flags;
    int32_t answer;
    CProject* owner;  // whose library the element was found in
  } const cases[] = {
      {u"CInA", 4, 0, kLookupFound, &inner},
      {u"FEN_Main", 2, 0, kLookupFound, &project},
      {u"FEN_Main", 2, kRequestNoLastLibraries, kLookupNotHere, nullptr},
      {u"Nope", 2, 0, kLookupNotHere, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    CElementRequest request;
    InitElementRequest(request, nullptr, 0);
    request.logicalName = c.name;
    request.kind = c.kind;
    request.flags = c.flags;
    EXPECT_EQ(inner.nFindInComponent(request, &inner.OwnLink(), error), c.answer);
    EXPECT_EQ(request.libraryFound, c.owner ? c.owner->pLibraryAt(0) : nullptr);
  }
  // The enclosing project itself does not look into the component.
  CElementRequest request;
  InitElementRequest(request, nullptr, 0);
  request.logicalName = u"CInA";
  request.kind = 4;
  EXPECT_EQ(project.nLoadProjectElement(request, &project.OwnLink(), error), kLookupNotHere);
}

}  // namespace
}  // namespace projecttest
