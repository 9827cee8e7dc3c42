// The declarations of a project's code are read in the project's own type
// context: a class the project does not know is refused with the project's
// own error, which the module keeps in front of its declaration message.
#include <gtest/gtest.h>

#include "tests/common/errors/TestMessages.h"
#include "tests/vm/code/project/ProjectFixture.h"

namespace projecttest {
namespace {

constexpr uint64_t kObjectId = 0x300;
constexpr uint32_t kCodeId = 0x00010001;

// A directory of one procedure whose local is declared with the value type.
Bytes ProcedureDirectory(const Bytes& localType) {
  fixture::CodeModuleSpec module;
  module.objectId = kObjectId;
  module.codeId = kCodeId;
  fixture::CodeVariable local;
  local.name = u"oClient";
  local.valueType = localType;
  module.locals = {local};
  const Bytes block = fixture::WriteCodeModule(module);
  fixture::CodeDirectorySpec spec;
  fixture::DirectoryEntry entry;
  entry.objectId = kObjectId;
  entry.codeId = kCodeId;
  entry.name = u"Go";
  entry.secondName = u"FEN_Main";
  entry.codeSize = static_cast<uint32_t>(block.size());
  spec.entries.push_back(entry);
  spec.codeData = block;
  return fixture::WriteCodeDirectory(spec);
}

class ProjectTypeContextTest : public ProjectTest {
 protected:
  int LoadModule(const Bytes& localType, CXError& error) {
    const Bytes directory = ProcedureDirectory(localType);
    CBinaryStream code;
    code.WriteBytes(directory.data(), static_cast<uint32_t>(directory.size()));
    if (!project.pCreateCodeSource(code, u"Go", u"", false, nullptr, false, error)) return -1;
    CCodeStore& store = project.CodeStore();
    CCodeModule* module = nullptr;
    return store.nGetModule(store.pFindEntry(static_cast<uint32_t>(kObjectId), 0, kCodeId), &module, false, &error);
  }
  CProject project{environment_, nullptr};
};

TEST_F(ProjectTypeContextTest, AnUnknownClassKeepsTheProjectsOwnError) {
  testmessages::ScopedVmModule vm;
  testmessages::Set(7041, "Variable %1!s!");
  CXError error;
  ASSERT_EQ(LoadModule({37, 0, 'C', 0}, error), kModuleLoadFailed);
  EXPECT_EQ(error.nCode, 2411);
  const std::u16string message = error.pszMessage ? error.pszMessage : u"";
  EXPECT_EQ(message.find(u"Variable oClient"), 0u) << std::string(message.begin(), message.end());
  ASSERT_EQ(error.nMessageIdCount(), 2u);  // the declaration's, then the project's own
  EXPECT_EQ(error.nMessageId(0), 7041u);
  const char16_t* source = nullptr;
  ASSERT_TRUE(error.bGetInfoItem(EIT_SRCFILE, &source));
  EXPECT_EQ(std::u16string(source), u"FEN_Main");
  // The project's pending error is its own object, not the caller's.
  EXPECT_NE(&project.TypeContext().PendingError(), &error);
}

TEST_F(ProjectTypeContextTest, PlainDeclarationsNeedNoClass) {
  CXError error;
  EXPECT_EQ(LoadModule({8, 0}, error), kModuleReady);
  EXPECT_FALSE(error.bIsError());
}

}  // namespace
}  // namespace projecttest
