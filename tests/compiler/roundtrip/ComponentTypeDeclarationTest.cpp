// Declarations of types a component publishes, compiled by the run-time
// compiler: the machine's dictionary, which knows the types of every
// component its manager loads (here the database engine's record type),
// answers the name the compiler does not know itself, and the module the
// compiler writes names the type by the name it is registered under.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/compiler/roundtrip/CompiledModuleFixture.h"

namespace {

class ComponentTypeDeclarationTest : public CompiledModuleFixture {
 protected:
  // The module the text compiles to (empty when refused, with the
  // compiler's message).
  std::vector<uint8_t> Module(const std::u16string& source, std::u16string* message) {
    CompiledCodeBuffer* block = nullptr;
    m_link->nCompileCode(u"PROC_Types", source, nullptr, *message, &block, false, &m_error);
    if (!block) return {};
    std::vector<uint8_t> bytes(block->data, block->data + block->length);
    m_link->ReleaseBlock(block);
    return bytes;
  }
  // Whether the bytes hold the text (as the module's string records do, in
  // UTF-8).
  static bool bHolds(const std::vector<uint8_t>& bytes, const std::u16string& text) {
    const std::string wanted = Utf16ToUtf8(text);
    return std::search(bytes.begin(), bytes.end(), wanted.begin(), wanted.end()) != bytes.end();
  }
};

TEST_F(ComponentTypeDeclarationTest, AComponentTypeIsDeclaredByItsNameInEitherLanguage) {
  struct Row {
    const char16_t* source;
    const char16_t* registered;
  };
  const Row rows[] = {
      {u"r est un Enregistrement", u"Enregistrement"},
      {u"r est un ENREGISTREMENT", u"Enregistrement"},  // case ignored; the module names the registered name
      {u"r is a Record", u"Enregistrement"},
      {u"r est une RubriqueEnregistrement", u"RubriqueEnregistrement"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    const std::vector<uint8_t> module = Module(row.source, &message);
    ASSERT_FALSE(module.empty()) << Utf16ToUtf8(message);
    EXPECT_TRUE(bHolds(module, row.registered));
  }
}

TEST_F(ComponentTypeDeclarationTest, ANameNoComponentPublishesStaysUnknown) {
  for (const char16_t* source : {u"r est un Enregistrements", u"r est un Enregistremen"}) {
    SCOPED_TRACE(Utf16ToUtf8(source));
    std::u16string message;
    EXPECT_TRUE(Module(source, &message).empty());
    EXPECT_NE(message.find(u"Type inconnu"), std::u16string::npos) << Utf16ToUtf8(message);
  }
}

}  // namespace
