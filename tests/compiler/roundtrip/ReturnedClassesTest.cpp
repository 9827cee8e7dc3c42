// An object returned by a routine whose result is a class fits when its
// class is that class, derives from it or is one it derives from; an
// object of an unrelated class is refused (502), as an array whose
// elements are of another type than the declared array's.
#include <string>
#include <utility>

#include "tests/compiler/roundtrip/CompiledModuleFixture.h"

namespace {

constexpr char16_t kPerson[] = u"Personne est une Classe\r\n\tNom est une chaîne\r\nFIN\r\n";
constexpr char16_t kStudent[] = u"Etudiant est une Classe\r\n\thérite de Personne\r\nFIN\r\n";
constexpr char16_t kOther[] = u"Voiture est une Classe\r\n\tCode est un entier\r\nFIN\r\n";

class ReturnedClassesTest : public CompiledModuleFixture {
 protected:
  void SetUp() override {
    CompiledModuleFixture::SetUp();
    for (const auto& [element, source] :
         {std::pair{u"Personne", kPerson}, std::pair{u"Etudiant", kStudent}, std::pair{u"Voiture", kOther}}) {
      std::u16string message;
      ASSERT_TRUE(bCompiles(element, source, message)) << Utf16ToUtf8(message);
    }
  }
  bool bCompiles(const char16_t* element, const std::u16string& source, std::u16string& message) {
    CompiledCodeBuffer* block = nullptr;
    message.clear();
    m_link->nCompileCode(element, source, nullptr, message, &block, false, &m_error);
    if (!block) return false;
    m_link->ReleaseBlock(block);
    return true;
  }
};

TEST_F(ReturnedClassesTest, AReturnedValueFitsByItsDescriptor) {
  const struct {
    const char16_t* source;
    const char* message;  // null: compiled
  } rows[] = {
      {u"PROCEDURE P() : Personne\r\no est une Personne\r\nRENVOYER o\r\n", nullptr},
      {u"PROCEDURE P() : Personne\r\ne est un Etudiant\r\nRENVOYER e\r\n", nullptr},
      {u"PROCEDURE P() : Etudiant\r\no est une Personne\r\nRENVOYER o\r\n", nullptr},
      {u"PROCEDURE P() : Personne\r\nv est une Voiture\r\nRENVOYER v\r\n",
       "Le type de l'opérande ne convient pas à cet opérateur (3,10)"},
      // Arrays by their elements.
      {u"PROCEDURE P() : tableau de entiers\r\nt est un tableau de 2 entiers\r\nRENVOYER t\r\n", nullptr},
      {u"PROCEDURE P() : tableau de entiers\r\nt est un tableau de 2 réels\r\nRENVOYER t\r\n",
       "Le type de l'opérande ne convient pas à cet opérateur (3,10)"},
      {u"PROCEDURE P() : tableau associatif de entiers\r\nt est un tableau associatif de réels\r\nRENVOYER t\r\n",
       "Le type de l'opérande ne convient pas à cet opérateur (3,10)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    EXPECT_EQ(bCompiles(u"P", row.source, message), row.message == nullptr) << Utf16ToUtf8(message);
    if (row.message) EXPECT_EQ(Utf16ToUtf8(message), row.message);
  }
}

}  // namespace
