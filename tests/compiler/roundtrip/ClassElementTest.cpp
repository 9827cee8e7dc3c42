// A class written in source, compiled as its own element through the
// machine's compiler link: the result is the class's description, which the
// machine's class reader reads; the compilations after it declare instances
// of the class and reach their members; method elements declare the class's
// methods. A class declared in another
// element, a member's initial value, a member declared twice and a line
// of a kind not built are refused with their messages; the class takes its
// own attributes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "compiler/classes/ClassNumbers.h"
#include "tests/compiler/roundtrip/CompiledModuleFixture.h"
#include "vm/types/classes/AttributeList.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/ClassReaderContext.h"

namespace {

class CNoClasses final : public IClassReaderContext {
 public:
  CClassDescription* pResolveClass(const char16_t*) noexcept override { return nullptr; }
  uint32_t nLayoutVariant() noexcept override { return 0; }
  uint32_t nFormatNumber() noexcept override { return 3; }
  uint32_t nComponentNumber() noexcept override { return 0; }
  IValueTypeContext* pValueTypeContext() noexcept override { return nullptr; }
  bool bCodeElementText(uint64_t, std::u16string&) noexcept override { return false; }
  CProcedure* pResolveProcedure(uint64_t, int32_t) noexcept override { return nullptr; }
};

// The class's description read back by the machine's reader; the test
// releases it.
CClassDescription* pReadBack(const std::vector<uint8_t>& bytes, IClassReaderContext& context) {
  auto* read = new CClassDescription(nullptr, &context, 0, 0);
  CBinaryStream stream;
  stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
  stream.bSetPosition(0);
  if (read->bRead(stream, 0)) return read;
  read->Release();
  return nullptr;
}

constexpr char16_t kPerson[] = u"Personne est une Classe\r\n\tNom est une chaîne\r\n\tAge, Taille sont des entiers\r\nFIN\r\n";

class ClassElementTest : public CompiledModuleFixture {
 protected:
  // The block compiled for the element, empty with the message when none.
  std::vector<uint8_t> Compile(const char16_t* element, const std::u16string& source, std::u16string& message) {
    CompiledCodeBuffer* block = nullptr;
    m_link->nCompileCode(element, source, nullptr, message, &block, false, &m_error);
    if (!block) return {};
    std::vector<uint8_t> bytes(block->data, block->data + block->length);
    m_link->ReleaseBlock(block);
    return bytes;
  }
};

TEST_F(ClassElementTest, TheClassElementGivesTheDescriptionTheMachineReads) {
  std::u16string message;
  const std::vector<uint8_t> bytes = Compile(u"Personne", kPerson, message);
  ASSERT_FALSE(bytes.empty()) << std::string(message.begin(), message.end());
  CNoClasses context;
  CClassDescription* read = pReadBack(bytes, context);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Name(), u"Personne");
  ASSERT_EQ(read->m_variables.size(), 3u);
  const char16_t* names[] = {u"Nom", u"Age", u"Taille"};
  const uint16_t types[] = {16, 8, 8};
  const uint32_t offsets[] = {0, 4, 8};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(read->m_variables[i]->name, names[i]);
    EXPECT_EQ(read->m_variables[i]->type.nCode(), types[i]);
    EXPECT_EQ(read->m_variables[i]->nOffset, offsets[i]);
  }
  EXPECT_EQ(read->m_nInstanceSize, 12u);
  read->Clear();
  read->Release();
}

// Before its element is compiled the class is an unknown type; after it,
// an instance is declared and its members are written and read, and a
// reference is declared without an instance.
TEST_F(ClassElementTest, TheCodeAfterTheClassElementFindsTheClass) {
  const std::u16string code = u"o est une Personne\r\no.Age = 41\r\nr est une Personne dynamique\r\nRENVOYER o.Age + 1\r\n";
  std::u16string message;
  EXPECT_EQ(pCompileBody(u"P", code, message), nullptr);
  EXPECT_NE(message.find(u"Personne"), std::u16string::npos) << std::string(message.begin(), message.end());
  ASSERT_FALSE(Compile(u"Personne", kPerson, message).empty());
  message.clear();
  // The module names the class, which only a project holding the class
  // element resolves when it loads it (the language suite runs that road).
  EXPECT_FALSE(Compile(u"P", code, message).empty()) << std::string(message.begin(), message.end());
}

// Each method element "Class.Method" declares its method in the class,
// numbered in the order the methods came; the constructor and destructor
// are known by their names. The class compiled again keeps its identifier
// and its methods, and a method compiled again keeps its number.
TEST_F(ClassElementTest, MethodElementsDeclareTheirMethodsInTheClass) {
  std::u16string message;
  ASSERT_FALSE(Compile(u"Personne", kPerson, message).empty());
  const struct {
    const char16_t* element;
    const char16_t* source;
  } methods[] = {{u"Personne.Presente", u"Trace(:Nom + \" \" + :Age)\r\n"},
                 {u"Personne.Constructeur", u":Age = 7\r\n"},
                 {u"Personne.Destructor", u"Trace(:Nom)\r\n"},
                 {u"Personne.Presente", u"Trace(:Nom)\r\n"}};
  for (const auto& method : methods)
    EXPECT_FALSE(Compile(method.element, method.source, message).empty()) << std::string(message.begin(), message.end());
  CNoClasses context;
  CClassDescription* read = pReadBack(Compile(u"Personne", kPerson, message), context);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->m_nCodeId, kFirstClassId);
  ASSERT_EQ(read->m_methods.size(), 3u);
  const char16_t* names[] = {u"Presente", u"Constructeur", u"Destructor"};
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(read->m_methods[i]->name, names[i]);
    EXPECT_EQ(read->m_methods[i]->nCodeId, kFirstMethodCode + i);
  }
  EXPECT_EQ(read->m_pConstructor, read->m_methods[1]);
  EXPECT_EQ(read->m_pDestructor, read->m_methods[2]);
  read->Clear();
  read->Release();
}

// ":" reaches the own object's members only in a method of a known class;
// elsewhere it still asks for a WITH subject.
TEST_F(ClassElementTest, OnlyAMethodReachesItsOwnObjectsMembers) {
  std::u16string message;
  ASSERT_FALSE(Compile(u"Personne", kPerson, message).empty());
  for (const char16_t* element : {u"Inconnue.Presente", u"Presente", u"Personne.", u"Personne.Presente.Autre"}) {
    message.clear();
    EXPECT_TRUE(Compile(element, u"Trace(:Nom)\r\n", message).empty()) << std::string(message.begin(), message.end());
    EXPECT_NE(message.find(u"AVEC"), std::u16string::npos) << std::string(message.begin(), message.end());
  }
}

// The class's own attributes: the abstract one and a serialisation name
// go into its description (an instance of an abstract class is refused,
// a reference to it is not); others are refused where they are written.
TEST_F(ClassElementTest, TheClassTakesItsOwnAttributes) {
  struct Case {
    const char16_t* clauses;
    bool compiles;
    bool abstract, serialized;
  } const cases[] = {
      {u"", true, false, false},
      {u", abstraite", true, true, false},
      {u", Sérialise = \"f\"", true, false, true},
      {u", abstract, Serialize = \"x\"", true, true, true},
      {u", agrandissement", false, false, false},
      {u", abstraite, agrandissement", false, false, false},
  };
  for (const Case& c : cases) {
    const std::u16string source = std::u16string(u"Forme est une Classe") + c.clauses + u"\r\n\tCote est un entier\r\nFIN\r\n";
    SCOPED_TRACE(std::string(source.begin(), source.end()));
    std::u16string message;
    const std::vector<uint8_t> bytes = Compile(u"Forme", source, message);
    ASSERT_EQ(!bytes.empty(), c.compiles) << std::string(message.begin(), message.end());
    if (!c.compiles) {
      EXPECT_NE(message.find(u"ne peut pas être utilisé"), std::u16string::npos);
      continue;
    }
    CNoClasses context;
    CClassDescription* read = pReadBack(bytes, context);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(bHasAttribute(read->m_pAttributes, 28), c.abstract);
    EXPECT_EQ(bHasAttribute(read->m_pAttributes, 26), c.serialized);
    read->Clear();
    read->Release();
    message.clear();
    EXPECT_EQ(Compile(u"P", u"f est une Forme\r\n", message).empty(), c.abstract);
    if (c.abstract) EXPECT_NE(message.find(u"La classe Forme est abstraite"), std::u16string::npos);
    EXPECT_FALSE(Compile(u"P", u"f est une Forme dynamique\r\n", message).empty());
  }
}

// A class derives from a class known before it, not from itself nor from
// a class derived from it; an instance's declaration calls its bases'
// constructors, and one whose bases' bases have one is refused.
TEST_F(ClassElementTest, AClassDerivesFromAClassKnownBeforeIt) {
  std::u16string message;
  ASSERT_FALSE(Compile(u"Personne", kPerson, message).empty());
  const std::u16string student = u"Etudiant est une Classe\r\n\thérite de Personne\r\n\tEcole est une chaîne\r\nFIN\r\n";
  ASSERT_FALSE(Compile(u"Etudiant", student, message).empty()) << std::string(message.begin(), message.end());
  EXPECT_FALSE(Compile(u"P", u"e est un Etudiant\r\ne.Nom = \"Eve\"\r\ne.Ecole = \"X\"\r\n", message).empty());
  struct Case {
    const char16_t* element;
    std::u16string source;
  } const refused[] = {
      {u"Personne", u"Personne est une Classe\r\n\thérite de Personne\r\nFIN\r\n"},
      {u"Personne", u"Personne est une Classe\r\n\thérite de Etudiant\r\nFIN\r\n"},
  };
  for (const Case& c : refused) {
    message.clear();
    EXPECT_TRUE(Compile(c.element, c.source, message).empty()) << std::string(c.source.begin(), c.source.end());
    EXPECT_NE(message.find(u"Type inconnu"), std::u16string::npos) << std::string(message.begin(), message.end());
  }
  ASSERT_FALSE(Compile(u"Personne.Constructeur", u":Age = 7\r\n", message).empty());
  ASSERT_FALSE(Compile(u"Personne", kPerson, message).empty());
  ASSERT_FALSE(Compile(u"Etudiant", student, message).empty());
  const std::u16string graduate = u"Diplome est une Classe\r\n\thérite de Etudiant\r\nFIN\r\n";
  ASSERT_FALSE(Compile(u"Diplome", graduate, message).empty());
  // The declaration of an instance: the base part's constructor is called
  // on the prepared instance (part 0); a base's base's is not written.
  const std::vector<uint8_t> made = Compile(u"P", u"e est un Etudiant\r\n", message);
  const uint8_t call[] = {11, 163, 0, 0, 0, 0, 223, 0, 0, 67, 0, 0, 0, 0};
  EXPECT_NE(std::search(made.begin(), made.end(), std::begin(call), std::end(call)), made.end());
  message.clear();
  EXPECT_TRUE(Compile(u"P", u"d est un Diplome\r\n", message).empty());
  EXPECT_NE(message.find(u"ne peut pas encore être généré"), std::u16string::npos);
  EXPECT_FALSE(Compile(u"P", u"d est un Diplome dynamique\r\n", message).empty()) << "a reference makes none";
}

// The arguments written after the class's name go to its constructor
// before the declaration, with their count; without any, the count is 0.
TEST_F(ClassElementTest, TheConstructorTakesTheDeclarationsArguments) {
  std::u16string message;
  ASSERT_FALSE(Compile(u"Personne", kPerson, message).empty());
  ASSERT_FALSE(Compile(u"Personne.Constructeur", u"PROCEDURE Constructeur(n est un entier = 0)\r\n:Age = n\r\n", message)
                   .empty())
      << std::string(message.begin(), message.end());
  ASSERT_FALSE(Compile(u"Personne", kPerson, message).empty());
  struct Case {
    const char16_t* source;
    std::vector<uint8_t> tail;  // the argument count and the declaration
  } const cases[] = {
      {u"o est une Personne\r\n", {11, 163, 0, 0, 0, 0, 84, 2, 0, 0}},
      {u"o est une Personne()\r\n", {11, 163, 0, 0, 0, 0, 84, 2, 0, 0}},
      {u"o est une Personne(4)\r\n", {163, 1, 0, 0, 0, 84, 2, 0, 0}},
      {u"n est un entier\r\no est une Personne(n, n + 1)\r\n", {163, 2, 0, 0, 0, 84, 2, 1, 0}},
  };
  for (const Case& c : cases) {
    message.clear();
    const std::vector<uint8_t> made = Compile(u"P", c.source, message);
    ASSERT_FALSE(made.empty()) << std::string(message.begin(), message.end());
    EXPECT_NE(std::search(made.begin(), made.end(), c.tail.begin(), c.tail.end()), made.end())
        << std::string(c.source, c.source + std::char_traits<char16_t>::length(c.source));
  }
}

// "allouer un X" makes an instance of the project class X by its
// constructor with no argument.
TEST_F(ClassElementTest, AnAllocationMakesAnInstanceOfTheNamedClass) {
  std::u16string message;
  ASSERT_FALSE(Compile(u"Personne", kPerson, message).empty());
  const std::vector<uint8_t> made = Compile(u"P", u"r est une Personne dynamique = allouer une Personne\r\n", message);
  ASSERT_FALSE(made.empty()) << std::string(message.begin(), message.end());
  const uint8_t create[] = {222, 37, 0};
  EXPECT_NE(std::search(made.begin(), made.end(), std::begin(create), std::end(create)), made.end());
}

// A class named by a text written in the code, by a class-name expression
// or by a variable holding the name: the text form names it in the code
// (a name no class has is looked up when the code runs), the others push
// the name for the machine to find; arguments are refused.
TEST_F(ClassElementTest, AnAllocationTakesTheClassNameFromATextOrAValue) {
  std::u16string message;
  ASSERT_FALSE(Compile(u"Personne", kPerson, message).empty());
  const std::vector<uint8_t> byText = {222, 37, 0};
  const std::vector<uint8_t> byValue = {222, 74, 0};
  const std::u16string declared = u"r est une Personne dynamique = ";
  struct Case {
    std::u16string source;
    const std::vector<uint8_t>* create;  // null: refused
  } const cases[] = {
      {declared + u"allouer une \"Personne\"\r\n", &byText},
      {declared + u"allouer une \"Inconnue\"\r\n", &byText},
      {declared + u"allouer une (\"Pers\" + \"onne\")\r\n", &byValue},
      {u"nom est une chaîne = \"Personne\"\r\n" + declared + u"allouer un nom\r\n", &byValue},
      {declared + u"allouer une \"Personne\"(1)\r\n", nullptr},
      {declared + u"allouer une (\"Personne\")(1)\r\n", nullptr},
      {u"nom est une chaîne = \"Personne\"\r\n" + declared + u"allouer un nom(1)\r\n", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source.begin(), c.source.end()));
    message.clear();
    const std::vector<uint8_t> made = Compile(u"P", c.source, message);
    if (!c.create) {
      EXPECT_TRUE(made.empty());
      EXPECT_NE(message.find(u"ne peut pas encore être généré"), std::u16string::npos)
          << std::string(message.begin(), message.end());
      continue;
    }
    ASSERT_FALSE(made.empty()) << std::string(message.begin(), message.end());
    EXPECT_NE(std::search(made.begin(), made.end(), c.create->begin(), c.create->end()), made.end());
  }
}

// Arguments for a class without a constructor, allocations of unknown,
// abstract or base-constructed classes and allocations with arguments
// are refused.
TEST_F(ClassElementTest, RefusedConstructionsGiveTheirMessages) {
  std::u16string message;
  ASSERT_FALSE(Compile(u"Personne", kPerson, message).empty());
  ASSERT_FALSE(Compile(u"Forme", u"Forme est une Classe, abstraite\r\n\tCote est un entier\r\nFIN\r\n", message).empty());
  ASSERT_FALSE(Compile(u"Personne.Constructeur", u":Age = 7\r\n", message).empty());
  ASSERT_FALSE(Compile(u"Personne", kPerson, message).empty());
  ASSERT_FALSE(Compile(u"Etudiant", u"Etudiant est une Classe\r\n\thérite de Personne\r\nFIN\r\n", message).empty());
  ASSERT_FALSE(Compile(u"Point", u"Point est une Classe\r\n\tX est un entier\r\nFIN\r\n", message).empty());
  struct Case {
    const char16_t* source;
    const char16_t* message;
  } const cases[] = {
      {u"p est un Point(1)\r\n", u"Point ne prend pas de paramètres"},
      {u"r est un Point dynamique = allouer un Inconnu\r\n", u"Type inconnu : Inconnu"},
      {u"r est une Personne dynamique = allouer une Personne(1)\r\n", u"ne peut pas encore être généré"},
      {u"r est un Etudiant dynamique = allouer un Etudiant\r\n", u"ne peut pas encore être généré"},
      {u"r est une Forme dynamique = allouer une Forme\r\n", u"La classe Forme est abstraite"},
  };
  for (const Case& c : cases) {
    message.clear();
    EXPECT_TRUE(Compile(u"P", c.source, message).empty()) << std::string(c.source, c.source + std::char_traits<char16_t>::length(c.source));
    EXPECT_NE(message.find(c.message), std::u16string::npos) << std::string(message.begin(), message.end());
  }
  EXPECT_FALSE(Compile(u"P", u"p est un Point()\r\nr est un Point dynamique = allouer un Point\r\n", message).empty())
      << std::string(message.begin(), message.end());
}

TEST_F(ClassElementTest, RefusedClassDeclarationsGiveTheirMessages) {
  struct Case {
    const char16_t* element;
    std::u16string source;
    const char16_t* message;
  } const cases[] = {
      {u"Autre", kPerson, u"Une classe ne peut pas être déclarée"},
      {u"Personne", u"Personne est une Classe\r\n\tAge est un entier = 3\r\nFIN\r\n", u"valeur initiale"},
      {u"Personne", u"Personne est une Classe\r\n\tAge, age sont des entiers\r\nFIN\r\n",
       u"Le membre age est déjà déclaré dans Personne"},
      {u"Personne", u"Personne est une Classe\r\n\tAge est un entier\r\n\tAGE est un réel\r\nFIN\r\n",
       u"Le membre AGE est déjà déclaré"},
      {u"Personne", u"Personne est une Classe\r\n\thérite de Base\r\nFIN\r\n", u"Type inconnu : Base"},
      {u"Personne", u"Personne est une Classe\r\n\tCONSTANT\r\n\t\tN = 1\r\n\tFIN\r\nFIN\r\n",
       u"ne peut pas encore être généré"},
      {u"Personne", u"Personne est une Classe\r\n\tAge est un Inconnu\r\nFIN\r\n", u"Inconnu"},
  };
  for (const Case& c : cases) {
    std::u16string message;
    EXPECT_TRUE(Compile(c.element, c.source, message).empty()) << std::string(c.source.begin(), c.source.end());
    EXPECT_NE(message.find(c.message), std::u16string::npos) << std::string(message.begin(), message.end());
  }
}

// The members of an instance of a known class are the class's and its
// bases': another name is refused where it is written, unless it is
// called (a method a later element may declare).
TEST_F(ClassElementTest, AnInstanceReachesOnlyItsClasssMembers) {
  std::u16string message;
  ASSERT_FALSE(Compile(u"Personne", kPerson, message).empty());
  ASSERT_FALSE(Compile(u"Personne.Presente", u"Trace(:Nom)\r\n", message).empty());
  const std::u16string student = u"Etudiant est une Classe\r\n\thérite de Personne\r\n\tEcole est une chaîne\r\nFIN\r\n";
  ASSERT_FALSE(Compile(u"Etudiant", student, message).empty());
  const struct {
    std::u16string source;
    const char16_t* refusal;  // null: compiled
  } rows[] = {
      {u"e est un Etudiant\r\ne.ecole = \"X\"\r\nTrace(e.AGE + e.Taille)\r\n", nullptr},
      {u"e est un Etudiant\r\ne.Presente()\r\ne.Plus_tard(1)\r\n", nullptr},
      {u"p est une Personne\r\nTrace(p.Ecole)\r\n", u"Ecole n'est pas un membre de Personne (2,9)"},
      {u"e est un Etudiant\r\ne.Adresse = 1\r\n", u"Adresse n'est pas un membre de Etudiant (2,3)"},
      {u"PROCEDURE Q(p est une Personne)\r\nTrace(p.Inconnu)\r\n", u"Inconnu n'est pas un membre de Personne (2,9)"},
      {u"r est une Personne dynamique\r\nTrace(r.Nom)\r\n", nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.source.begin(), row.source.end()));
    message.clear();
    EXPECT_EQ(Compile(u"P", row.source, message).empty(), row.refusal != nullptr);
    EXPECT_EQ(message, row.refusal ? row.refusal : u"");
  }
}

}  // namespace
