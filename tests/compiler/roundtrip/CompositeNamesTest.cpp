// Names of the language made of two words joined by a full stop, which a
// component publishes in the element dictionary: the compiler reads the
// first word as the prefix of the family and the name after the full stop
// completes it into the element.
#include "tests/compiler/roundtrip/CompiledModuleFixture.h"
#include "tests/vm/types/dictionary/DictionaryFixture.h"

namespace {

using namespace dictionary_test;

constexpr uintptr_t kIntegerConstant = 8 << 8;

class CompositeNamesTest : public CompiledModuleFixture {
 protected:
  void SetUp() override {
    CompiledModuleFixture::SetUp();
    files.AddConstant(files.Names(u"Fichier.Lecture", u"File.Read"), 3).word28 = kIntegerConstant;
    files.AddConstant(files.Names(u"Fichier.Ecriture", u"File.Write"), 5).word28 = kIntegerConstant;
    files.Seal();
    CLanguageDictionary& dictionary = *Machine().pDictionary();
    ASSERT_TRUE(dictionary.bRegisterComponent(files, true, nullptr));
    ASSERT_TRUE(dictionary.bRegisterComponentElements(files.nComponentNumber()));
  }
  RunOutcome RunBody(const std::u16string& source) {
    std::u16string message;
    CCodeModule* module = pCompileBody(u"PROC_Modes", source, message);
    EXPECT_NE(module, nullptr) << Utf16ToUtf8(message);
    if (!module) return {};
    const RunOutcome outcome = Run(*module);
    module->Release();
    return outcome;
  }

  FakeComponent files{70};  // a number no real component takes
};

TEST_F(CompositeNamesTest, AConstantNamedByItsPrefixAndItsNameGivesItsValue) {
  const struct {
    const char16_t* source;
    const char* value;
  } rows[] = {
      {u"RENVOYER Fichier.Lecture + 1", "4"},
      {u"RENVOYER fichier.ECRITURE * 2", "10"},
      {u"RENVOYER File.Read + File.Write", "8"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    const RunOutcome outcome = RunBody(row.source);
    ASSERT_TRUE(outcome.ran);
    EXPECT_EQ(Utf16ToUtf8(outcome.text), row.value);
  }
}

// The compiled constant is the value itself: no name is left for the run
// time to find.
TEST_F(CompositeNamesTest, ACompletedNameIsCompiledAsItsConstant) {
  std::u16string message;
  CCodeModule* module = pCompileBody(u"PROC_Modes", u"RENVOYER Fichier.Lecture", message);
  ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
  const uint8_t* code = module->pByteCode();
  ASSERT_GE(module->nCodeLength(), 5u);
  EXPECT_EQ(std::vector<uint8_t>(code, code + 5), (std::vector<uint8_t>{163, 3, 0, 0, 0}));
  module->Release();
}

// A name after the prefix that completes none of its family's elements is
// no element: the compiler says so at the full stop.
TEST_F(CompositeNamesTest, APrefixNotCompletedIsReportedAfterItsFullStop) {
  std::u16string message;
  CCodeModule* module = pCompileBody(u"PROC_Modes", u"RENVOYER Fichier.Autre", message);
  EXPECT_EQ(module, nullptr);
  if (module) module->Release();
  EXPECT_EQ(message, u"L'élément qui suit le point n'est pas connu ici (1,17)");
}

}  // namespace
