// The memory state names the project and every element of its libraries
// as objects: the project under its description's name, each element under
// its library's name for it and of its kind; a count-only report writes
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

}  // namespace
}  // namespace projecttest
