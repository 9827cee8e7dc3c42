// The memory state names the project and every element of its libraries
// as objects: the project under its description's name, each element under
// its library's name for it and of its kind, then each component's own
// project the same way; a count-only report writes
// none of them; no project, no objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vm/code/project/ProjectFixture.h"
#include "tests/vm/startup/dump/ReportRecords.h"
#include "vm/code/containers/SharedLibraryContainer.h"
#include "vm/startup/dump/MemoryReport.h"
#include "vm/startup/dump/MemoryStateProject.h"

namespace projecttest {
namespace {

using reportrecords::NameRecord;
using reportrecords::Objects;
using reportrecords::SObject;

class MemoryStateProjectTest : public ProjectTest {};

TEST_F(MemoryStateProjectTest, TheProjectAndItsLibrariesElementsAreObjectsOfTheReport) {
  WriteApplication();
  WriteComponent("App/Comp.kvl");
  CProject project(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  ASSERT_FALSE(project.Libraries().empty());
  CLibraryContainer& library = *project.Libraries().front()->container;

  CVisitedBlocks visited;
  CMemoryReport report(visited, kReportWriteOnce, nullptr);
  report.Open();
  RecordProjectObjects(report, &project);
  std::vector<SObject> expected = {
      {kProjectObjectTag, Token(&project), kProjectObjectCategory, 0, NameRecord(u"Demo")}};
  for (uint32_t i = 0; i < library.nElementCount(); ++i) {
    const CLibraryElement* element = library.pElementAt(i);
    expected.push_back({kElementObjectTag, Token(element), kElementObjectCategory, library.nElementKind(element),
                        NameRecord(library.pszElementName(element))});
  }
  const std::vector<SObject> objects = Objects(report);
  ASSERT_GE(objects.size(), expected.size());
  EXPECT_EQ(std::vector<SObject>(objects.begin(), objects.begin() + long(expected.size())), expected);
  EXPECT_EQ(expected.size(), 5u) << "the project and the four elements of its first library";
  EXPECT_FALSE(report.Error().bIsError());
  EXPECT_EQ(report.nTotal(), 0u) << "objects are named, not counted";

  CMemoryReport counting(visited, kReportCountOnly, nullptr);
  RecordProjectObjects(counting, &project);
  EXPECT_EQ(counting.Stream().nSize(), 0u) << "a count-only report writes no object";

  CMemoryReport none(visited, kReportWriteOnce, nullptr);
  none.Open();
  RecordProjectObjects(none, nullptr);
  EXPECT_EQ(none.Stream().nSize(), kChunkHeaderSize);
}

// A project's objects: itself, then the elements of its libraries.
std::vector<SObject> ProjectObjects(CProject& project, const std::u16string& name) {
  std::vector<SObject> objects = {{kProjectObjectTag, Token(&project), kProjectObjectCategory, 0, NameRecord(name)}};
  for (const auto& library : project.Libraries()) {
    CLibraryContainer& container = *library->container;
    for (uint32_t i = 0; i < container.nElementCount(); ++i) {
      const CLibraryElement* element = container.pElementAt(i);
      objects.push_back({kElementObjectTag, Token(element), kElementObjectCategory, container.nElementKind(element),
                         NameRecord(container.pszElementName(element))});
    }
  }
  return objects;
}

TEST_F(MemoryStateProjectTest, AComponentsOwnProjectFollowsTheProjectWithItsElements) {
  fixture::ProjectDescriptionSpec description;
  description.name = u"CompProject";
  fixture::KvlContainer component;
  component.texts[4] = u"10.0";
  component.elements.push_back(Element(u"CompProject", 4097, fixture::WriteProjectDescription(description)));
  WriteHost("App/Comp.kvl", fixture::WriteContainer(component));
  WriteApplication();
  CProject project(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  CProjectComponentLink* link = project.pFindComponentLink(u"Comp");
  ASSERT_TRUE(link && link->ownedProject);

  CVisitedBlocks visited;
  CMemoryReport report(visited, kReportWriteOnce, nullptr);
  report.Open();
  RecordProjectObjects(report, &project);
  std::vector<SObject> expected = ProjectObjects(project, u"Demo");
  const std::vector<SObject> inner = ProjectObjects(*link->ownedProject, u"CompProject");
  expected.insert(expected.end(), inner.begin(), inner.end());
  EXPECT_EQ(Objects(report), expected);
  EXPECT_FALSE(report.Error().bIsError());
}

}  // namespace
}  // namespace projecttest
