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

using reportrecords::U32;
using reportrecords::U64;

struct SObject {
  uint32_t tag;
  uint64_t address;
  uint32_t category;
  uint32_t kind;
  std::vector<uint8_t> name;  // its string record
  bool operator==(const SObject&) const = default;
};

std::vector<uint8_t> NameRecord(const std::u16string& name) {
  CBinaryStream stream;
  EXPECT_TRUE(stream.WriteStringRecord(name));
  return {stream.pData(), stream.pData() + stream.nSize()};
}

// Object records {size, tag, {size, address, category, 0, name, kind}},
// each followed by its description block {size, 32 bytes}.
std::vector<SObject> Objects(CMemoryReport& report) {
  CBinaryStream& stream = report.Stream();
  std::vector<SObject> seen;
  uint32_t offset = kChunkHeaderSize;
  while (offset + 8 <= stream.nSize()) {
    const uint8_t* p = stream.pData() + offset;
    const uint32_t size = U32(p);
    if (size < 8 || offset + size > stream.nSize()) break;
    const uint32_t tag = U32(p + 4);
    EXPECT_TRUE(tag == kProjectObjectTag || tag == kElementObjectTag) << tag;
    EXPECT_EQ(U64(p + 24), 0u);
    seen.push_back({tag, U64(p + 12), U32(p + 20), U32(p + size - 4), {p + 32, p + size - 4}});
    offset += size;
    EXPECT_EQ(U32(stream.pData() + offset), 4u + 32u) << "the object's description block";
    offset += 4 + 32;
  }
  EXPECT_EQ(offset, stream.nSize());
  return seen;
}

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
