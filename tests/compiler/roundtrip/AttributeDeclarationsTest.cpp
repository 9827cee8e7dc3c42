// Attribute clauses on variable declarations, compiled through the real
// compile service: the values written reach the variable's description in
// the module (each name of the declaration gets them), and every refusal
// is reported with its own message.
#include <string>

#include "tests/compiler/roundtrip/ElementRunFixture.h"
#include "vm/types/classes/AttributeList.h"

namespace {

class AttributeDeclarationsTest : public ElementRunFixture {};

TEST_F(AttributeDeclarationsTest, TheValuesReachTheVariableDescriptions) {
  std::u16string message;
  // The locals follow the order of the declarations, one for each name: m is 0, t is 1, s1 and s2
  // are 2 and 3, n is 4 and u is 5. The indexes below rely on this order.
  CCodeModule* module = pCompileElement(
      u"m est une chaîne <mapping = \"COL\">\r\n"
      u"t est un tableau dynamique de 0 entiers <agrandissement = N>\r\n"
      u"s1, s2 sont des chaînes <nom de fenêtre, mapping = Client.Nom>\r\n"
      u"n est un entier\r\n"
      u"u est un tableau <agrandissement = N> de 0 entiers",
      message);
  ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
  // A reference into the module, so it and the attribute lists reached through it are used only
  // before the Release at the end.
  const std::vector<SCodeVariable>& locals = module->Locals();
  ASSERT_EQ(locals.size(), 6u);
  ASSERT_NE(locals[5].pAttributes, nullptr);
  EXPECT_TRUE(locals[5].pAttributes->bHas(3)) << "the growth written after \"tableau\"";
  std::u16string text;
  ASSERT_NE(locals[0].pAttributes, nullptr);
  EXPECT_EQ(locals[0].pAttributes->nCount(), 1u);
  EXPECT_TRUE(locals[0].pAttributes->bText(14, &text));
  EXPECT_EQ(Utf16ToUtf8(text), "COL");
  ASSERT_NE(locals[1].pAttributes, nullptr);
  EXPECT_TRUE(locals[1].pAttributes->bHas(3)) << "the growth attribute";
  // s1 and s2 share one clause and each gets both attributes: 14, the mapping, and 25, the window
  // name. Client.Nom is written without quotes and still reads back as a text.
  for (size_t i : {2u, 3u}) {
    SCOPED_TRACE(i);
    ASSERT_NE(locals[i].pAttributes, nullptr);
    EXPECT_EQ(locals[i].pAttributes->nCount(), 2u);
    EXPECT_TRUE(locals[i].pAttributes->bHas(25));
    EXPECT_TRUE(locals[i].pAttributes->bText(14, &text));
    EXPECT_EQ(Utf16ToUtf8(text), "Client.Nom");
  }
  // A variable without a clause still has a list here, an empty one, so the count is checked and
  // not a null pointer.
  ASSERT_NE(locals[4].pAttributes, nullptr);
  EXPECT_EQ(locals[4].pAttributes->nCount(), 0u);
  module->Release();
}

TEST_F(AttributeDeclarationsTest, EachRefusalHasItsMessage) {
  struct Row {
    const char16_t* declaration;
    const char* message;
  };
  // An attribute can be refused for its name, for the variable's type (8 is an integer), for the
  // kind of declaration, or for its value: one given where none is accepted, none or two where one
  // is expected, or one that is not valid, such as 3 for the growth, which takes N in the test
  // above. An empty message marks a declaration that compiles.
  const Row rows[] = {
      {u"n est un entier <inconnu>", "Attribut inconnu : inconnu"},
      {u"n est un entier <agrandissement>",
       "L'attribut agrandissement ne peut pas être utilisé sur une variable de type 8"},
      {u"n est un entier <abstraite>", "L'attribut abstraite ne peut pas être utilisé sur cette déclaration"},
      {u"n est un entier <faible = 1>", "L'attribut faible n'accepte pas de valeur"},
      {u"n est un entier <mapping>", "L'attribut mapping attend une valeur"},
      {u"n est un entier <mapping(\"a\", \"b\")>", "L'attribut mapping n'accepte qu'une seule valeur"},
      {u"t est un tableau dynamique de 0 entiers <agrandissement = 3>", "Valeur invalide pour l'attribut agrandissement"},
      {u"t est un tableau <agrandissement = 3> de 0 entiers", "Valeur invalide pour l'attribut agrandissement"},
      {u"t est un tableau <inconnu> de 0 entiers", "Attribut inconnu : inconnu"},
      {u"n est un entier <associé>", "L'attribut associé ne peut pas être utilisé sur une variable"},
      {u"n est un entier <test_entier = 7>", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.declaration));
    std::u16string message;
    CCodeModule* module = pCompileElement(row.declaration, message);
    // !*row.message is true for the empty text, so a module is expected exactly when the row names
    // no refusal.
    EXPECT_EQ(module != nullptr, !*row.message);
    if (module) module->Release();
    if (*row.message) EXPECT_NE(Utf16ToUtf8(message).find(row.message), std::string::npos) << Utf16ToUtf8(message);
  }
}

// A procedure's own attributes are checked as attributes of a procedure;
// a parameter's go to its description, also without a declared type.
TEST_F(AttributeDeclarationsTest, ProceduresAndParametersCarryAttributes) {
  struct Row {
    const char16_t* header;
    const char* message;
  };
  // The place of the clause decides what it is checked against: after the closing parenthesis it
  // belongs to the procedure, inside the parentheses to the parameter it follows. So the growth
  // attribute gets a different message in each place, and abstraite, refused on a variable, is
  // accepted on a procedure. A parameter without a declared type is checked as type 50.
  const Row rows[] = {
      {u"PROCEDURE P() <multisyntaxe>", ""},
      {u"PROCEDURE P() <abstraite> : entier", ""},
      {u"PROCEDURE P() <agrandissement>", "L'attribut agrandissement ne peut pas être utilisé sur cette déclaration"},
      {u"PROCEDURE P(x est un entier <agrandissement>)",
       "L'attribut agrandissement ne peut pas être utilisé sur une variable de type 8"},
      {u"PROCEDURE P(x <agrandissement>)",
       "L'attribut agrandissement ne peut pas être utilisé sur une variable de type 50"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.header));
    std::u16string message;
    CCodeModule* module = pCompileElement(row.header, message);
    EXPECT_EQ(module != nullptr, !*row.message);
    if (module) module->Release();
    if (*row.message) EXPECT_NE(Utf16ToUtf8(message).find(row.message), std::string::npos) << Utf16ToUtf8(message);
  }
  std::u16string message;
  CCodeModule* module = pCompileElement(u"PROCEDURE P(x <mapping = \"a\">, y est une chaîne <mapping = \"b\">)", message);
  ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
  // The procedure declares nothing else, so its two parameters are the only locals, in the order
  // written: x at 0 with "a", then y at 1 with "b".
  ASSERT_EQ(module->Locals().size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    std::u16string text;
    ASSERT_NE(module->Locals()[i].pAttributes, nullptr);
    EXPECT_TRUE(module->Locals()[i].pAttributes->bText(14, &text));
    EXPECT_EQ(text, i ? u"b" : u"a");
  }
  module->Release();
}

}  // namespace
