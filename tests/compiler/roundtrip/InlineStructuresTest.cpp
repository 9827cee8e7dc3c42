// Structures and composed variables declared in the code: a variable of a
// structure is described with the structure's members (36, its name, its
// member count, each member's name and type), its members are reached at
// their offsets in its data (each member at a multiple of 4 bytes, an
// inner structure's members at once at their place in the outer one), and
// the lines a structure does not take are refused with their messages. The
// language suite's structures program runs them.
#include <algorithm>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "tests/compiler/roundtrip/CompiledModuleFixture.h"
#include "vm/types/valuetypes/ValueType.h"

namespace {

constexpr char16_t kPoint[] = u"Point est une Structure\r\n\tX, Y sont des entiers\r\nFIN\r\n";
constexpr char16_t kPerson[] = u"Personne est une Structure\r\n\tNom est une chaîne\r\n\tLieu est un Point\r\nFIN\r\n";

class InlineStructuresTest : public CompiledModuleFixture {
 protected:
  // The block compiled for the source, empty with the message when none.
  std::vector<uint8_t> Compile(const std::u16string& source, std::u16string& message) {
    CompiledCodeBuffer* block = nullptr;
    message.clear();
    m_link->nCompileCode(u"P", source, nullptr, message, &block, false, &m_error);
    if (!block) return {};
    std::vector<uint8_t> bytes(block->data, block->data + block->length);
    m_link->ReleaseBlock(block);
    return bytes;
  }
};

void AppendWord(std::vector<uint8_t>& bytes, uint32_t value, int count = 4) {
  for (int i = 0; i < count; ++i) bytes.push_back(uint8_t(value >> (8 * i)));
}

// The access of a member at the offset, right after the local of the slot
// is made the current object.
std::vector<uint8_t> MemberOfLocal(uint16_t slot, uint8_t opcode, uint32_t offset, uint16_t type) {
  std::vector<uint8_t> bytes{223};
  AppendWord(bytes, slot, 2);
  bytes.push_back(opcode);
  bytes.push_back(8);
  for (uint32_t value : {offset, offset, 0u, offset, 0u, 0u, offset, offset}) AppendWord(bytes, value);
  AppendWord(bytes, type, 2);
  AppendWord(bytes, 0);
  AppendWord(bytes, 0);
  return bytes;
}

bool bHolds(const std::vector<uint8_t>& code, const std::vector<uint8_t>& bytes) {
  return std::search(code.begin(), code.end(), bytes.begin(), bytes.end()) != code.end();
}

TEST_F(InlineStructuresTest, MembersAreReachedAtTheirOffsets) {
  // A text member takes what the machine gives an unsized text, rounded up
  // to 4 bytes.
  const uint32_t text = (CValueType(16, 0).nStorageSize() + 3) & ~3u;
  const struct {
    const char16_t* use;
    std::vector<uint8_t> access;
  } rows[] = {
      {u"p est un Point\r\np.Y = 4\r\n", MemberOfLocal(0, 94, 4, 8)},
      {u"p est un Point\r\nRENVOYER p.X\r\n", MemberOfLocal(0, 93, 0, 8)},
      {u"q est une Personne\r\nq.Nom = \"Ann\"\r\n", MemberOfLocal(0, 94, 0, 16)},
      {u"q est une Personne\r\nq.Lieu.Y = 2\r\n", MemberOfLocal(0, 94, text + 4, 8)},
      {u"t est un tableau de 3 Point\r\nt[2].Y = 1\r\n", {157, 0, 0, 163, 2, 0, 0, 0, 236, 1, 94, 8}},
      {u"v est un composé de\r\n\tActif est un booléen\r\n\tCode est un entier\r\nFIN\r\nv.Code = 1\r\n",
       MemberOfLocal(0, 94, 4, 8)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.use));
    std::u16string message;
    const std::vector<uint8_t> code = Compile(std::u16string(kPoint) + kPerson + row.use, message);
    ASSERT_FALSE(code.empty()) << Utf16ToUtf8(message);
    EXPECT_TRUE(bHolds(code, row.access));
  }
}

TEST_F(InlineStructuresTest, AVariableIsDescribedWithItsStructuresMembers) {
  std::u16string message;
  const std::vector<uint8_t> code = Compile(std::u16string(kPoint) + u"p est un Point\r\np.X = 1\r\n", message);
  ASSERT_FALSE(code.empty()) << Utf16ToUtf8(message);
  CBinaryStream stream(64);
  stream.WriteInt16(36);
  stream.WriteStringRecord(u"Point");
  stream.WriteInt32(2);
  for (const char16_t* member : {u"X", u"Y"}) {
    stream.WriteStringRecord(member);
    stream.WriteInt16(8);
  }
  const std::vector<uint8_t> described(stream.pData(), stream.pData() + stream.nSize());
  EXPECT_TRUE(bHolds(code, described));
}

// A structure takes a serialisation name, and no other attribute.
TEST_F(InlineStructuresTest, AStructureTakesOnlyASerialisationName) {
  std::u16string message;
  EXPECT_FALSE(Compile(u"S est une Structure, Sérialise = \"s\"\r\n\tX est un entier\r\nFIN\r\n", message).empty())
      << Utf16ToUtf8(message);
  EXPECT_TRUE(Compile(u"S est une Structure, abstraite\r\n\tX est un entier\r\nFIN\r\n", message).empty());
  EXPECT_EQ(Utf16ToUtf8(message), "L'attribut abstraite ne peut pas être utilisé sur cette déclaration (1,22)");
}

TEST_F(InlineStructuresTest, WhatAStructureDoesNotTakeIsRefused) {
  const struct {
    const char16_t* source;
    const char* message;
  } rows[] = {
      {u"S est une Structure\r\n\tX est un entier\r\n\tx est un réel\r\nFIN\r\n",
       "Le membre x est déjà déclaré dans S (3,2)"},
      {u"S est une Structure\r\n\tCONSTANT\r\n\t\tC = 1\r\n\tFIN\r\nFIN\r\n",
       "Une structure ne peut pas déclarer de constante (2,2)"},
      {u"S est une Structure\r\n\thérite de Point\r\nFIN\r\n", "Une structure ne peut pas hériter (2,2)"},
      {u"S est une Structure\r\n\tPUBLIC\r\n\tX est un entier\r\nFIN\r\n",
       "Les membres d'une structure sont tous publics (2,2)"},
      {u"S est une Structure\r\n\tMoi est un S\r\nFIN\r\n",
       "Le membre Moi ne peut pas être du type de sa structure S (2,2)"},
      {u"S est une Structure\r\n\tT est un tableau de 2 S\r\nFIN\r\n",
       "Le membre T ne peut pas être du type de sa structure S (2,2)"},
      {u"S est une Structure\r\n\tX est un entier = 2\r\nFIN\r\n",
       "Un membre ne peut pas recevoir de valeur initiale dans sa déclaration (2,20)"},
      {u"Point est une Structure\r\n\tZ est un entier\r\nFIN\r\n",
       "Impossible de déclarer la structure Point : ce nom est déjà celui d'une structure (8,1)"},
      {u"p est un Point\r\np.Z = 1\r\n", "Z n'est pas un membre de Point (9,3)"},
      {u"v est un composé de\r\n\tCode est un entier\r\n\tcode est un réel\r\nFIN\r\n",
       "Le membre code est déjà déclaré dans la variable composée v (10,2)"},
      {u"v est un composé de\r\n\thérite de Point\r\nFIN\r\n", "Une variable composée ne peut pas hériter (9,2)"},
      // The walk of an array of a structure gives structures.
      {u"t est un tableau de 2 Point\r\nn est un entier\r\nPOUR TOUT ELEMENT n DE t\r\nFIN\r\n",
       "Cette variable n'est pas du type des éléments parcourus (Point) (10,19)"},
      {u"t est un tableau de 2 Point\r\nPOUR TOUT e DE t\r\n\tTrace(e.Z)\r\nFIN\r\n",
       "Z n'est pas un membre de Point (10,10)"},
      // A composite's arrays have constant sizes; a composed variable holds
      // no dynamic array.
      {u"n est un entier = 2\r\nS est une Structure\r\n\tT est un tableau dynamique de n entiers\r\nFIN\r\n",
       "La dimension doit être un entier (10,32)"},
      {u"v est un composé de\r\n\tT est un tableau dynamique de 2 entiers\r\nFIN\r\n",
       "Une variable composée ne peut pas contenir de tableau dynamique (9,11)"},
      {u"v est un composé de\r\n\tT est un tableau dynamique\r\nFIN\r\n",
       "Un tableau d'une variable composée doit donner ses éléments (9,11)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    const std::u16string source = std::u16string(row.source).rfind(u"S est", 0) == 0
                                      ? std::u16string(row.source)
                                      : std::u16string(kPoint) + kPerson + row.source;
    EXPECT_TRUE(Compile(source, message).empty());
    EXPECT_EQ(Utf16ToUtf8(message), row.message);
  }
}

}  // namespace
