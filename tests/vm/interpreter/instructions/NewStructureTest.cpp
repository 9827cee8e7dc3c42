// A structure made from the description written in code of the base table:
// pushed as a structure held by pointer, its members initialised; a
// description that cannot be read is raised and pushes nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/binarystream/BinaryStream.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/declarations/CompiledDescriptions.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/MemberScope.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/types/variablemodel/IVariable.h"

namespace {

constexpr uint32_t kBaseVersion = 100;
constexpr uint16_t kStructureSlot = 4132;

// The stream form of a structure "Point" whose count word says nCount and
// that holds the members X and Y, two 4-byte integers.
std::string PointBytes(uint32_t nCount = 2) {
  CBinaryStream stream(64);
  EXPECT_TRUE(stream.WriteStringRecord(u"Point") && stream.WriteInt32(nCount));
  for (const char16_t* pszMember : {u"X", u"Y"})
    EXPECT_TRUE(stream.WriteStringRecord(pszMember) && CValueType(8, 0).Write(stream, 0, nullptr));
  return std::string(reinterpret_cast<const char*>(stream.pData()), stream.nSize());
}

// The operands of the instruction: the length and the bytes.
std::string Operands(const std::string& bytes) {
  std::string text = "d:" + std::to_string(bytes.size()) + (bytes.empty() ? "" : " r:");
  for (unsigned char c : bytes) {
    char sz[3];
    std::snprintf(sz, sizeof sz, "%02x", c);
    text += sz;
  }
  return text;
}

class NewStructureTest : public CRaisedErrorsTest {
 protected:
  void TearDown() override {
    h.result.Clear(&h.context);
    CRaisedErrorsTest::TearDown();
  }
  CInterpreterHarness h;
};

TEST_F(NewStructureTest, TheDescribedStructureIsPushedWithItsMembers) {
  h.Load("OP_NEW_STRUCTURE " + Operands(PointBytes()) + "\nOP_RETURN_VALUE\n", kBaseVersion);
  ASSERT_TRUE(h.bRun()) << gRaised.nCode;
  EXPECT_EQ(gRaised.nCount, 0);
  ASSERT_EQ(h.result.nKind(), kStructureSlot);
  auto* pStructure = h.result.Get<CStructRef*>();
  ASSERT_NE(pStructure, nullptr);
  EXPECT_EQ(pStructure->nRefCount(), 1) << "the result slot holds the only reference";
  ASSERT_NE(pStructure->pDescription(), nullptr);
  EXPECT_EQ(std::u16string(pStructure->pDescription()->pszName()), u"Point");
  EXPECT_EQ(pStructure->pDescription()->nStorageSize(), 8u);
  const uint8_t kZero[8] = {};
  EXPECT_EQ(std::memcmp(pStructure->pData(), kZero, sizeof kZero), 0);
  CXError error;
  for (const char16_t* pszMember : {u"X", u"Y"}) {
    IVariable* pMember = CStructRef::pGetMember(pStructure, pszMember, &h.context, &error);
    ASSERT_NE(pMember, nullptr);
    pMember->Release();
  }
  EXPECT_EQ(CStructRef::pGetMember(pStructure, u"Z", &h.context, &error), nullptr);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

TEST_F(NewStructureTest, EachRunMakesAStructureOfItsOwn) {
  h.Load("OP_NEW_STRUCTURE " + Operands(PointBytes()) + "\nOP_POP\nOP_NEW_STRUCTURE " + Operands(PointBytes()) +
             "\nOP_RETURN_VALUE\n",
         kBaseVersion);
  ASSERT_TRUE(h.bRun()) << gRaised.nCode;
  ASSERT_EQ(h.result.nKind(), kStructureSlot);
  EXPECT_EQ(h.result.Get<CStructRef*>()->nRefCount(), 1);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

TEST_F(NewStructureTest, ADescriptionThatCannotBeReadIsRaisedAndPushesNothing) {
  const std::string point = PointBytes();
  const struct SCase {
    const char* pszWhat;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"one byte short", point.substr(0, point.size() - 1)},
      {"one member short", PointBytes(3)},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    gRaised = SRaised{};
    h.Load("OP_NEW_STRUCTURE " + Operands(c.bytes) + "\nOP_PUSH_INT32 7\nOP_RETURN_VALUE\n", kBaseVersion);
    h.bRun();
    EXPECT_EQ(gRaised.nCount, 1);
    EXPECT_NE(gRaised.nCode, 0);
    EXPECT_NE(h.result.nKind(), kStructureSlot);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    h.result.Clear(&h.context);
  }
}

// The described form (the form word 0x24) of the three creation
// instructions reads the same operands and pushes the same structure.
TEST_F(NewStructureTest, TheDescribedFormOfEachCreationInstructionPushesTheStructure) {
  const std::string point = PointBytes();
  const struct SCase {
    const char* pszOpcode;
    uint32_t nVersion;
  } cases[] = {{"31", kBaseVersion}, {"225", kBaseVersion}, {"225", 600}, {"222", 600}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.pszOpcode) + " version " + std::to_string(c.nVersion));
    gRaised = SRaised{};
    h.Load(std::string(c.pszOpcode) + " w:0x24 " + Operands(point) + "\nOP_RETURN_VALUE\n", c.nVersion);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(gRaised.nCount, 0);
    ASSERT_EQ(h.result.nKind(), kStructureSlot);
    auto* pStructure = h.result.Get<CStructRef*>();
    ASSERT_NE(pStructure, nullptr);
    EXPECT_EQ(pStructure->nRefCount(), 1);
    EXPECT_EQ(std::u16string(pStructure->pDescription()->pszName()), u"Point");
    EXPECT_EQ(pStructure->pDescription()->nStorageSize(), 8u);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    h.result.Clear(&h.context);
  }
}

TEST_F(NewStructureTest, ADamagedDescriptionOfTheDescribedFormIsRaisedAndPushesNothing) {
  const std::string point = PointBytes();
  const struct SCase {
    const char* pszWhat;
    const char* pszOpcode;
    uint32_t nVersion;
    std::string bytes;
  } cases[] = {
      {"31, one byte short", "31", kBaseVersion, point.substr(0, point.size() - 1)},
      {"225, one member short", "225", kBaseVersion, PointBytes(3)},
      {"222, empty", "222", 600, ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    gRaised = SRaised{};
    h.Load(std::string(c.pszOpcode) + " w:0x24 " + Operands(c.bytes) + "\nOP_RETURN_VALUE\n", c.nVersion);
    h.bRun();
    EXPECT_EQ(gRaised.nCount, 1);
    EXPECT_NE(gRaised.nCode, 0);
    EXPECT_NE(h.result.nKind(), kStructureSlot);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    h.result.Clear(&h.context);
  }
}

TEST_F(NewStructureTest, TheReaderKeepsOnlyTheLastDescriptionItRead) {
  CCompiledDescriptionReader* pReader = NewCompiledDescription(nullptr);
  ASSERT_NE(pReader, nullptr);
  const std::string point = PointBytes();
  const auto* pBytes = reinterpret_cast<const uint8_t*>(point.data());
  CXError error;
  ASSERT_TRUE(pReader->bRead(pBytes, uint32_t(point.size()), kBaseVersion, 3, &error));
  EXPECT_EQ(pReader->pDescription()->nRefCount(), 1);
  EXPECT_FALSE(pReader->bRead(pBytes, uint32_t(point.size() - 1), kBaseVersion, 3, &error));
  EXPECT_EQ(pReader->pDescription(), nullptr);
  EXPECT_TRUE(error.bIsError());
  delete pReader;
}

}  // namespace
