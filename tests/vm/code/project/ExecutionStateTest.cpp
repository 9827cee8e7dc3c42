#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "tests/vm/code/project/ProjectFixture.h"
#include "vm/code/project/ExecutionState.h"

namespace projecttest {
namespace {

std::vector<uint8_t> Bytes(const CBinaryStream& stream, uint32_t at, uint32_t count) {
  return {stream.pData() + at, stream.pData() + at + count};
}
std::vector<uint8_t> Bytes(const CBinaryStream& stream) { return Bytes(stream, 0, stream.nSize()); }

constexpr SExecutionState kState{0x1111, 0x2222, 0x3333, 0x4444};

// The application with a component that carries a project of its own.
class ExecutionStateTest : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    fixture::ProjectDescriptionSpec description;
    description.name = u"CompProject";
    fixture::KvlContainer component;
    component.texts[4] = u"10.0";
    component.elements.push_back(Element(u"CompProject", 4097, fixture::WriteProjectDescription(description)));
    WriteHost("App/Comp.kvl", fixture::WriteContainer(component));
    WriteApplication();
    CXError error;
    ASSERT_TRUE(project_.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
    link_ = project_.pFindComponentLink(u"Comp");
    ASSERT_NE(link_, nullptr);
    ASSERT_NE(link_->ownedProject, nullptr);
  }
  // The bytes the project's state writer gives alone.
  std::vector<uint8_t> ProjectImage() {
    CBinaryStream image;
    CXError error;
    EXPECT_EQ(project_.nSaveState(image, error), 0);
    return Bytes(image);
  }
  // The link's texts, then its own project's image.
  std::vector<uint8_t> LinkImage() {
    CBinaryStream image;
    CXError error;
    EXPECT_EQ(link_->nSaveState(image, error), 0);
    EXPECT_EQ(link_->ownedProject->nSaveState(image, error), 0);
    return Bytes(image);
  }
  CProject project_{environment_, nullptr};
  CProjectComponentLink* link_ = nullptr;
};

TEST_F(ExecutionStateTest, TheOuterBlockHoldsTheRecordTheValuesThenTheProjectImage) {
  const std::vector<uint8_t> image = ProjectImage();
  const uint32_t n = uint32_t(image.size());
  CBinaryStream stream;
  project_.WriteExecutionStateOuter(kState, stream);
  ASSERT_EQ(stream.nSize(), 4u + 8u + 4u + 28u + 4u + n);
  EXPECT_EQ(U32(stream, 0), stream.nSize());
  EXPECT_EQ(U64(stream, 4), kState.record);
  EXPECT_EQ(U32(stream, 12), stream.nSize() - 12);
  EXPECT_EQ(U32(stream, 16), 28u);
  EXPECT_EQ(U64(stream, 20), kState.project);
  EXPECT_EQ(U64(stream, 28), kState.elementTable);
  EXPECT_EQ(U64(stream, 36), kState.context);
  EXPECT_EQ(U32(stream, 44), 4u + n);
  EXPECT_EQ(Bytes(stream, 48, n), image);
}

TEST_F(ExecutionStateTest, EachComponentWithAProjectIsCountedAndNamedByItsLinkAndProject) {
  ASSERT_EQ(link_->kind, uint32_t(kLinkExternalProject));
  const std::vector<uint8_t> image = LinkImage();
  const uint32_t n = uint32_t(image.size());
  CBinaryStream stream;
  project_.WriteComponentStates(kState, stream);
  ASSERT_EQ(U32(stream, 0), 1u);
  ASSERT_EQ(stream.nSize(), 4u + 4u + 8u + 4u + 28u + 4u + n);
  EXPECT_EQ(U32(stream, 4), stream.nSize() - 4);
  EXPECT_EQ(U64(stream, 8), Token(link_));
  EXPECT_EQ(U64(stream, 24), Token(link_->ownedProject.get()));
  EXPECT_EQ(U64(stream, 32), kState.elementTable);
  EXPECT_EQ(U64(stream, 40), kState.context);
  EXPECT_EQ(U32(stream, 48), 4u + n);
  EXPECT_EQ(Bytes(stream, 52, n), image);
}

TEST_F(ExecutionStateTest, AProjectWithoutComponentProjectsWritesACountOfZero) {
  CProject alone(environment_, nullptr);
  CBinaryStream stream;
  alone.WriteComponentStates(kState, stream);
  EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST_F(ExecutionStateTest, TheMemberStateIsTheProjectImageInOneBlock) {
  const std::vector<uint8_t> image = ProjectImage();
  CBinaryStream stream;
  project_.WriteMemberState(stream);
  ASSERT_EQ(stream.nSize(), 4u + image.size());
  EXPECT_EQ(U32(stream, 0), stream.nSize());
  EXPECT_EQ(Bytes(stream, 4, uint32_t(image.size())), image);
}

}  // namespace
}  // namespace projecttest
