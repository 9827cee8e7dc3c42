// Members and methods of the instance a declared local of a known class
// holds: the instance is made the current object, its data members are
// read and written at their offsets in the instance's data (a base part's
// members where that part lies, the class's own after its bases), its
// methods are called through their names on it; the members of an instance
// a parameter holds, and those after ":", keep their names. A method named without its argument
// list, a name the class does not have and a family member after "::" are
// refused with their messages.
#include <algorithm>
#include <string>
#include <vector>

#include "common/bytebuffer/LittleEndian.h"
#include "tests/compiler/roundtrip/CompiledModuleFixture.h"

namespace {

constexpr char16_t kPerson[] = u"Personne est une Classe\r\n\tNom est une chaîne\r\n\tAge, Taille sont des entiers\r\nFIN\r\n";
constexpr char16_t kStudent[] = u"Etudiant est une Classe\r\n\thérite de Personne\r\n\tEcole est une chaîne\r\n"
                                u"\tNote est un entier\r\nFIN\r\n";

class ClassMemberAccessTest : public CompiledModuleFixture {
 protected:
  void SetUp() override {
    CompiledModuleFixture::SetUp();
    std::u16string message;
    for (const auto& [element, source] : {std::pair{u"Personne", kPerson}, std::pair{u"Etudiant", kStudent},
                                          std::pair{u"Personne.Presente", u"Trace(:Nom)\r\n"}})
      ASSERT_FALSE(Compile(element, source, message).empty()) << Utf16ToUtf8(message);
  }
  // The block compiled for the element, empty with the message when none.
  std::vector<uint8_t> Compile(const char16_t* element, const std::u16string& source, std::u16string& message) {
    CompiledCodeBuffer* block = nullptr;
    message.clear();
    m_link->nCompileCode(element, source, nullptr, message, &block, false, &m_error);
    if (!block) return {};
    std::vector<uint8_t> bytes(block->data, block->data + block->length);
    m_link->ReleaseBlock(block);
    return bytes;
  }
};

// The access of a member at the offset by the opcode: its offset for each
// of the eight character modes, its type, its type parameter and 0.
std::vector<uint8_t> OffsetAccess(uint8_t opcode, uint32_t offset, uint16_t type) {
  std::vector<uint8_t> bytes{opcode, 8};
  auto word = [&](uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(value >> (8 * i)));
  };
  for (uint32_t value : {offset, offset, 0u, offset, 0u, 0u, offset, offset}) word(value);
  bytes.push_back(uint8_t(type));
  bytes.push_back(uint8_t(type >> 8));
  word(0);
  word(0);
  return bytes;
}

// Whether the code holds the bytes right after a local made the current
// object (223 and its slot).
bool bAfterLocalMadeCurrent(const std::vector<uint8_t>& code, const std::vector<uint8_t>& bytes) {
  for (auto at = code.begin(); (at = std::search(at, code.end(), bytes.begin(), bytes.end())) != code.end(); ++at)
    if (at - code.begin() >= 3 && *(at - 3) == 223) return true;
  return false;
}

TEST_F(ClassMemberAccessTest, MembersOfADeclaredInstanceAreReachedAtTheirOffsets) {
  const struct {
    const char16_t* source;
    uint8_t opcode;
    uint32_t offset;
    uint16_t type;
  } rows[] = {
      {u"o est une Personne\r\no.Age = 41\r\n", 94, 4, 8},
      {u"o est une Personne\r\nRENVOYER o.Taille + 1\r\n", 93, 8, 8},
      {u"o est une Personne\r\no.Nom = \"Ann\"\r\n", 94, 0, 16},
      // The base part first, then the class's own members.
      {u"e est un Etudiant\r\ne.Age = 2\r\n", 94, 4, 8},
      {u"e est un Etudiant\r\nRENVOYER e.Note\r\n", 93, 16, 8},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    const std::vector<uint8_t> code = Compile(u"P", row.source, message);
    ASSERT_FALSE(code.empty()) << Utf16ToUtf8(message);
    EXPECT_TRUE(bAfterLocalMadeCurrent(code, OffsetAccess(row.opcode, row.offset, row.type)));
  }
}

// A method is called by its name on the instance made current (105), the
// call word reading the result when the call is a value.
TEST_F(ClassMemberAccessTest, AMethodIsCalledOnTheInstanceMadeCurrent) {
  std::u16string message;
  const std::vector<uint8_t> code = Compile(u"P", u"o est une Personne\r\no.Presente()\r\n", message);
  ASSERT_FALSE(code.empty()) << Utf16ToUtf8(message);
  const auto call = std::find(code.begin(), code.end(), uint8_t(105));
  ASSERT_NE(call, code.end());
  EXPECT_EQ(*(call - 3), 223);
  ASSERT_GE(code.end() - call, 41);
  // The method's name, the block of the method, the word after the name
  // and the call word of a call made as a statement.
  EXPECT_EQ(std::vector<uint8_t>(call + 9, call + 41), std::vector<uint8_t>(32, 0));
}

// The instance a parameter holds may be of another layout, and a name
// after ":" is a member by name: their members are reached by their names.
TEST_F(ClassMemberAccessTest, AParameterAndAColonNameKeepTheMembersByName) {
  for (const char16_t* source : {u"PROCEDURE P(p est une Personne)\r\np.Age = 1\r\n",
                                 u"p est une Personne\r\np:Age = 1\r\n"}) {
    SCOPED_TRACE(Utf16ToUtf8(source));
    std::u16string message;
    const std::vector<uint8_t> code = Compile(u"P", source, message);
    ASSERT_FALSE(code.empty()) << Utf16ToUtf8(message);
    EXPECT_FALSE(bAfterLocalMadeCurrent(code, OffsetAccess(94, 4, 8)));
    const std::vector<uint8_t> byName{223, 0, 0, 14};
    EXPECT_NE(std::search(code.begin(), code.end(), byName.begin(), byName.end()), code.end());
  }
}

TEST_F(ClassMemberAccessTest, WhatTheClassDoesNotGiveIsRefused) {
  const struct {
    const char16_t* source;
    const char* message;
  } rows[] = {
      {u"o est une Personne\r\no.Presente\r\n",
       "Une méthode s'appelle avec ses parenthèses ; elle n'a pas de valeur (2,3)"},
      {u"o est une Personne\r\nx est un entier = o.Presente\r\n",
       "Une méthode s'appelle avec ses parenthèses ; elle n'a pas de valeur (2,21)"},
      {u"o est une Personne\r\no.Presente = 2\r\n", "Cet élément ne peut pas être modifié (2,3)"},
      {u"o est une Personne\r\no.Ville = 2\r\n", "Ville n'est pas un membre de Personne (2,3)"},
      // A class instance has no family members and no outside members;
      // what has none either is not known.
      {u"o est une Personne\r\nTrace(o::Nom)\r\n", "Cet objet n'a ni membre de famille ni membre externe (2,8)"},
      {u"n est un entier\r\nTrace(n::Nom)\r\n", "L'élément qui suit '::' n'est pas connu ici (2,10)"},
      {u"o est une Personne\r\nTrace(o>>Nom)\r\n", "Cet objet n'a ni membre de famille ni membre externe (2,8)"},
      {u"n est un entier\r\nTrace(n>>Nom)\r\n", "L'élément qui suit '>>' n'est pas connu ici (2,8)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    EXPECT_TRUE(Compile(u"P", row.source, message).empty());
    EXPECT_EQ(Utf16ToUtf8(message), row.message);
  }
}

}  // namespace
