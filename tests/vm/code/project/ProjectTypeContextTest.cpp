// The declarations of a project's code are read in the project's own type
// context: a class the project does not know is refused with the project's
// own error, which the module keeps in front of its declaration message.
#include <gtest/gtest.h>

#include "tests/common/errors/TestMessages.h"
#include "tests/vm/code/project/ProjectFixture.h"
#include "vm/code/project/ClassTable.h"
#include "vm/code/project/ProjectTypeContext.h"
#include "vm/types/classes/StructureDescription.h"
#include "vm/types/sequences/SequenceContainer.h"
#include "vm/types/sequences/SequenceDescription.h"
#include "vm/types/valuetypes/DefaultTypeContext.h"
#include "vm/variables/assocarrays/AssociativeArray.h"
#include "vm/variables/assocarrays/AssociativeStorage.h"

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


// The context of the main project is the machine's default: it has no
// context behind it and makes the descriptions of structures and queues
// itself.
class MainTypeContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = pDefaultTypeContext();
    SetDefaultTypeContext(&context_);
  }
  void TearDown() override { SetDefaultTypeContext(previous_); }

  // The stored form of the type, cut by the given number of bytes.
  Bytes Stored(const CValueType& type, size_t cut = 0) {
    CBinaryStream stream;
    EXPECT_TRUE(type.Write(stream, kReadOptions, &context_));
    const uint8_t* data = stream.pData();
    Bytes bytes(data, data + stream.nSize());
    bytes.resize(bytes.size() - cut);
    return bytes;
  }
  // Reads the bytes back; the type read in *pOut (the caller releases it).
  bool bReadBack(const Bytes& bytes, CValueType* pOut) {
    CBinaryStream stream;
    stream.WriteBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.bSetPosition(0);
    return pOut->bRead(stream, kReadOptions, &context_, nullptr);
  }

  static constexpr uint32_t kReadOptions = 0x8;
  CClassTable classes_;
  CProjectTypeContext context_{classes_};
  IValueTypeContext* previous_ = nullptr;
};

// A structure of a text and an integer under a code of its own.
CValueType StructureType(uint16_t code) {
  auto* structure = new CStructureDescription;
  structure->SetName(u"Point");
  EXPECT_TRUE(structure->bAddMember(u"Label", CValueType(16, 0)));
  EXPECT_TRUE(structure->bAddMember(u"X", CValueType(8, 0)));
  CValueType type(code, 0);
  type.SetDescription(structure);
  structure->Release();
  return type;
}

TEST_F(MainTypeContextTest, StructuresAreReadBackWithTheirMembers) {
  for (uint16_t code : {uint16_t(36), uint16_t(4132)}) {
    CValueType written = StructureType(code);
    CValueType read;
    ASSERT_TRUE(bReadBack(Stored(written), &read)) << code;
    EXPECT_EQ(read.nCode(), code);
    auto* structure = static_cast<CMemberScope*>(read.pDescription());
    ASSERT_NE(structure, nullptr);
    EXPECT_EQ(structure->Name(), u"Point");
    ASSERT_EQ(structure->m_variables.size(), 2u);
    EXPECT_EQ(structure->m_variables[1]->name, u"X");
    EXPECT_EQ(structure->m_variables[1]->nOffset, (CValueType(16, 0).nStorageSize() + 3) & ~3u);
    EXPECT_EQ(read.nStorageSize(), written.nStorageSize());
    read.Release();
    written.Release();
  }
}

TEST_F(MainTypeContextTest, QueuesAreReadBackWithKindAndElement) {
  for (uint32_t kind : {uint32_t(kSequenceList), uint32_t(kSequenceStack), uint32_t(kSequenceQueue)}) {
    auto* description = new CSequenceDescription(kind, CValueType(8, 0));
    CValueType written(kSequenceValueCode, 0);
    written.SetDescription(description);
    description->Release();
    CValueType read;
    ASSERT_TRUE(bReadBack(Stored(written), &read)) << kind;
    EXPECT_EQ(read.nCode(), kSequenceValueCode);
    ASSERT_NE(read.pDescription(), nullptr);
    EXPECT_EQ(read.pDescription()->nKind(), kind);
    EXPECT_TRUE(read.bEqual(written));
    read.Release();
    written.Release();
  }
}

// Damaged stored forms: one byte short, a member missing, an unknown kind,
// a later version.
TEST_F(MainTypeContextTest, DamagedDescriptionsAreRefused) {
  CValueType structure = StructureType(36);
  auto* description = new CSequenceDescription(kSequenceQueue, CValueType(8, 0));
  CValueType queue(kSequenceValueCode, 0);
  queue.SetDescription(description);
  description->Release();
  const Bytes whole = Stored(queue);
  // The sized form: marker (2), length (4), code (2), then the kind word.
  constexpr size_t kKindAt = 8, kVersionAt = 12;
  Bytes unknownKind = whole, laterVersion = whole;
  unknownKind[kKindAt] = 4;
  laterVersion[kVersionAt] = 2;
  // The structure's member count (after the code and the name "Point")
  // raised by one.
  Bytes memberMissing = Stored(structure);
  const size_t countAt = 2 + kStringRecordOverhead + 5;
  ASSERT_EQ(memberMissing[countAt], 2u);
  memberMissing[countAt] = 3;
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {{"structure one byte short", Stored(structure, 1)},
               {"structure member missing", memberMissing},
               {"queue one byte short", Stored(queue, 1)},
               {"queue of an unknown kind", unknownKind},
               {"queue of a later version", laterVersion}};
  for (const auto& c : cases) {
    CValueType read;
    EXPECT_FALSE(bReadBack(c.bytes, &read)) << c.what;
    read.Release();
  }
  queue.Release();
  structure.Release();
}

// An associative array's description is read into the project's own
// holder; every cut of its form is refused.
TEST_F(MainTypeContextTest, AssociativeArraysAreReadBackWithTheirDescription) {
  auto* declared = new CAssociativeArray(CValueType(12, 0), 8, 1, 0);
  declared->AddRef();
  CValueType written;
  ASSERT_TRUE(bMakeAssociativeType(declared, &written));
  declared->Release();
  const Bytes whole = Stored(written);
  CValueType read;
  ASSERT_TRUE(bReadBack(whole, &read));
  EXPECT_EQ(read.nCode(), 62);
  EXPECT_TRUE(read.bEqual(written));
  ASSERT_NE(read.pDescription(), nullptr);
  ASSERT_NE(read.pDescription()->pElementType(), nullptr);
  EXPECT_EQ(read.pDescription()->pElementType()->nCode(), 12);
  read.Release();
  // Nested in another: a cut inside the inner description lets go of what
  // was read before it (the leak check of the sanitizer build sees it).
  auto* outer = new CAssociativeArray(written, 16, 0, 0);
  outer->AddRef();
  CValueType nested;
  ASSERT_TRUE(bMakeAssociativeType(outer, &nested));
  outer->Release();
  for (const CValueType* type : {&written, &nested}) {
    const size_t size = Stored(*type).size();
    for (size_t cut = 1; cut < size; ++cut) {
      CValueType damaged;
      EXPECT_FALSE(bReadBack(Stored(*type, cut), &damaged)) << cut << " bytes short";
      damaged.Release();
    }
  }
  nested.Release();
  written.Release();
}

}  // namespace
}  // namespace projecttest
