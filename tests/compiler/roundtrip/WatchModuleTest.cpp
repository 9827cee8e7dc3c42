// Watch modules (modes 1 and 3) as the machine's module reader reads them
// back: the code of each construct, the external references that implicit
// names become, and the module's blocks.
#include <cstring>
#include <vector>

#include "tests/compiler/roundtrip/CompiledModuleFixture.h"

namespace {

class WatchModuleTest : public CompiledModuleFixture {
 protected:
  // The code bytes of the module, without the closing opcode 0.
  static std::vector<uint8_t> CodeOf(const CCodeModule& module) {
    const uint8_t* code = module.pByteCode();
    const uint32_t length = module.nCodeLength();
    EXPECT_GE(length, 1u);
    if (length < 1) return {};
    EXPECT_EQ(code[length - 1], 0) << "the code ends with opcode 0";
    return {code, code + length - 1};
  }
  // External reference n: its category and its name, as loading patched it.
  static std::pair<uint32_t, std::u16string> ExternalRef(const CCodeModule& module, uint32_t n) {
    const uint8_t* entry = module.pElementRefs() + n * 20;
    uint32_t category = 0;
    const char16_t* name = nullptr;
    std::memcpy(&category, entry, 4);
    std::memcpy(&name, entry + 4, sizeof name);
    return {category, name ? name : u""};
  }
};

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(uint8_t(v));
  return out;
}

// Integer constant and implicit name read as a value.
#define INT(n) 163, (n)&0xff, ((n) >> 8) & 0xff, 0, 0
#define NAME(i) 80, (i), 0, 36
#define TRUE_CONSTANT 75, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0
#define FALSE_CONSTANT 75, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
#define D(n) (n)&0xff, ((n) >> 8) & 0xff, 0, 0

TEST_F(WatchModuleTest, EachConstructCompilesToItsCode) {
  struct Row {
    const char16_t* source;
    std::vector<uint8_t> code;
    const char* why;
  };
  const Row rows[] = {
      {u"1 + 2", Bytes({INT(3)}), "folded"},
      {u"x + 1", Bytes({NAME(0), INT(1), 45}), "a name of unknown type: the generic operator"},
      {u"1 + 2 * x", Bytes({INT(1), INT(2), NAME(0), 47, 45}), "only constant parts fold"},
      {u"x = Null", Bytes({80, 0, 0, 7, 86, 0}), "a Null test of the name given as a reference"},
      {u"Null <> x", Bytes({80, 0, 0, 7, 86, 1}), "a Null test with Null on the left, negated"},
      {u"Null = Null", Bytes({TRUE_CONSTANT}), "Null compared with Null folds"},
      {u"Null", Bytes({75, 8, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), "the Null constant"},
      {u"x DANS (1, 2)", Bytes({7, 61, D(2), NAME(0), INT(1), INT(2), 247, D(2)}), "membership"},
      {u"x DANS (1, Null)",
       Bytes({NAME(0), FALSE_CONSTANT, 246, 1, INT(1), 52, 165, 246, 1, 7, 86, 0, 165, 156, D(21), 70, TRUE_CONSTANT, 20,
              D(16), 70, FALSE_CONSTANT}),
       "membership with Null among the values: the typed form"},
      {u"x _DANS_ (1)",
       Bytes({NAME(0), 246, 0, INT(1), 204, D(21), 70, FALSE_CONSTANT, 20, D(16), 70, TRUE_CONSTANT}),
       "short-circuit membership"},
      {u"x ? 1 SINON 2", Bytes({NAME(0), 21, D(10), INT(1), 20, D(5), INT(2)}), "conditional"},
      {u"SELON(x, 10, 20 SINON 0)",
       Bytes({NAME(0), 7, 50, D(2), D(12), D(22), D(32), INT(10), 20, D(15), INT(20), 20, D(5), INT(0)}),
       "choice"},
      {u"x _ET_ y",
       Bytes({NAME(0), 178, D(20), FALSE_CONSTANT, 20, D(4), NAME(1)}), "short-circuit and"},
      {u"\"a\" + \"b\"", Bytes({9, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 173}), "typed text addition"},
      {u"1 <= 2 < 3", Bytes({TRUE_CONSTANT}), "a constant range folds"},
      {u"1 <= x < 3", Bytes({INT(1), NAME(0), INT(3), 241, 51, 50}), "a range test"},
      {u"PAS (x = 1)", Bytes({NAME(0), INT(1), 52, 166}), "not of a boolean: the typed form"},
      {u"&x + 1", Bytes({80, 0, 0, 72, INT(1), 134}), "an address is a 4-byte integer: the typed addition"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    CCodeModule* module = pCompile(row.source);
    ASSERT_NE(module, nullptr) << m_error.nCode;
    std::vector<uint8_t> code = CodeOf(*module);
    // Text operands were patched into addresses by loading: compare their
    // opcodes and the bytes around them only.
    if (row.code.size() == code.size())
      for (size_t i = 0; i + 9 <= code.size(); ++i)
        if (row.code[i] == 9 && code[i] == 9) std::memset(code.data() + i + 1, 0, 8), i += 8;
    EXPECT_EQ(code, row.code);
    module->Release();
  }
}

// A list of values in brackets: its values, then the list of their count
// (7, 4); a list of more than 40 values announces its count first (7, 61),
// the same way as a membership list of any length.
TEST_F(WatchModuleTest, AListOfMoreThanFortyValuesAnnouncesItsCount) {
  const struct {
    int count;
    bool announced;
  } rows[] = {{1, false}, {2, false}, {39, false}, {40, false}, {41, true}, {42, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.count);
    std::u16string source = u"[x";
    std::vector<uint8_t> expected;
    if (row.announced) expected = Bytes({7, 61, D(row.count)});
    for (const uint8_t byte : Bytes({NAME(0)})) expected.push_back(byte);
    for (int i = 1; i < row.count; ++i) {
      source += u", " + Utf8ToUtf16(std::to_string(i));
      for (const uint8_t byte : Bytes({INT(i)})) expected.push_back(byte);
    }
    for (const uint8_t byte : Bytes({7, 4, D(row.count)})) expected.push_back(byte);
    CCodeModule* module = pCompile(source + u"]");
    ASSERT_NE(module, nullptr) << Utf16ToUtf8(LastMessage());
    EXPECT_EQ(CodeOf(*module), expected);
    module->Release();
  }
}

TEST_F(WatchModuleTest, ImplicitNamesBecomeExternalReferencesOncePerName) {
  CCodeModule* module = pCompile(u"Total + total * Rate");
  ASSERT_NE(module, nullptr) << m_error.nCode;
  ASSERT_EQ(module->nElementRefCount(), 2u) << "names compare without case";
  EXPECT_EQ(ExternalRef(*module, 0), std::make_pair(6u, std::u16string(u"Total")));
  EXPECT_EQ(ExternalRef(*module, 1), std::make_pair(6u, std::u16string(u"Rate")));
  EXPECT_EQ(CodeOf(*module), Bytes({NAME(0), NAME(0), NAME(1), 47, 45}));
  EXPECT_EQ(module->nCallTargetCount(), 0u);
  EXPECT_EQ(module->nLocalCount(), 0u);
  EXPECT_EQ(module->nNestedCount(), 0u);
  module->Release();
}

TEST_F(WatchModuleTest, DottedNamesAndRedirectionsOfImplicitNames) {
  struct Row {
    const char16_t* source;
    std::vector<uint8_t> code;
    std::vector<std::u16string> names;
  };
  const Row rows[] = {
      {u"x.y + 1", Bytes({NAME(0), INT(1), 45}), {u"x.y"}},
      {u"Client.Adresse.Ville", Bytes({NAME(0)}), {u"Client.Adresse.Ville"}},
      {u"x.y + x.Y + x", Bytes({NAME(0), NAME(0), 45, NAME(1), 45}), {u"x.y", u"x"}},
      // The object, then its member named by a text constant.
      {u"x>>Visible", Bytes({80, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 27, 8, 0}), {u"x"}},
      {u"&x", Bytes({80, 0, 0, 72}), {u"x"}},
      {u"&x.y", Bytes({80, 0, 0, 72}), {u"x.y"}},
      {u"x>>Visible + 1", Bytes({80, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 27, 8, 0, INT(1), 45}), {u"x"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    CCodeModule* module = pCompile(row.source);
    ASSERT_NE(module, nullptr) << Utf16ToUtf8(LastMessage());
    std::vector<uint8_t> code = CodeOf(*module);
    for (size_t i = 0; i + 9 <= code.size(); ++i)
      if (code[i] == 9 && i + 9 < row.code.size() && row.code[i] == 9) std::memset(code.data() + i + 1, 0, 8), i += 8;
    EXPECT_EQ(code, row.code);
    ASSERT_EQ(module->nElementRefCount(), row.names.size());
    for (uint32_t i = 0; i < row.names.size(); ++i)
      EXPECT_EQ(ExternalRef(*module, i), std::make_pair(6u, row.names[i]));
    module->Release();
  }
}

// Names after ":" and "::" are members of the watched code's context,
// found by name when the code runs, and an element in braces is named by a
// text; NAMES is two text operands (the folded name, then the name).
TEST_F(WatchModuleTest, DeclaredNamesAreMembersOfTheWatchedContext) {
  // A text operand, which loading patches into an address: any 8 bytes.
  constexpr int kAny = 0x100;
#define OPERAND kAny, kAny, kAny, kAny, kAny, kAny, kAny, kAny
  struct Row {
    const char16_t* source;
    std::vector<int> code;
  };
  const Row rows[] = {
      {u":Total", {239, 2, 82, OPERAND, OPERAND}},
      {u"::Total", {239, 0, OPERAND, 36}},
      // A member a name after it reaches into is taken as its object (36).
      {u":Client.Nom", {239, 2, 99, OPERAND, OPERAND, 36, 74, OPERAND, OPERAND, 36}},
      {u"&:Total", {239, 2, 99, OPERAND, OPERAND, 72}},
      // An element named by a text, with no second part (0) or one.
      {u"{\"Client\"}", {9, OPERAND, 163, 0, 0, 0, 0, 24, 36}},
      {u"{x, 2} + 1", {80, 0, 0, 163, 2, 0, 0, 0, 24, 36, 163, 1, 0, 0, 0, 45}},
      {u"&{x}", {80, 0, 0, 163, 0, 0, 0, 0, 24, 72}},
      // The object the watched code runs for.
      {u"objet", {239, 1}},
  };
#undef OPERAND
  // The names of ":Père": its folded form (upper case, no accents), then
  // as written.
  CCodeModule* total = pCompile(u":Père");
  ASSERT_NE(total, nullptr);
  const char16_t* folded = nullptr;
  const char16_t* written = nullptr;
  std::memcpy(&folded, total->pByteCode() + 3, sizeof folded);
  std::memcpy(&written, total->pByteCode() + 11, sizeof written);
  EXPECT_EQ(std::u16string(folded ? folded : u""), u"PERE");
  EXPECT_EQ(std::u16string(written ? written : u""), u"Père");
  total->Release();
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    CCodeModule* module = pCompile(row.source);
    ASSERT_NE(module, nullptr) << Utf16ToUtf8(LastMessage());
    const std::vector<uint8_t> code = CodeOf(*module);
    ASSERT_EQ(code.size(), row.code.size());
    for (size_t i = 0; i < code.size(); ++i) {
      if (row.code[i] == kAny) continue;
      EXPECT_EQ(code[i], row.code[i]) << "at " << i;
    }
    module->Release();
  }
}

TEST_F(WatchModuleTest, TheFlaggedModeReadsNamesAsReferences) {
  CCodeModule* module = pCompile(u"x", true);
  ASSERT_NE(module, nullptr) << m_error.nCode;
  EXPECT_EQ(CodeOf(*module), Bytes({80, 0, 0}));
  module->Release();
}

TEST_F(WatchModuleTest, AMethodOfAnOutsideObjectIsCalledByItsNameAfterItsArguments) {
  // The arguments first (each by reference where it can be, then their
  // count), the object, then the call of its method named by a text.
  const std::vector<uint8_t> head = Bytes({11, INT(1), INT(1), 80, 0, 0, 27, 11});
  CCodeModule* module = pCompile(u"x>>Quitter(1)");
  ASSERT_NE(module, nullptr) << Utf16ToUtf8(LastMessage());
  const std::vector<uint8_t> code = CodeOf(*module);
  ASSERT_EQ(code.size(), head.size() + 8) << "the method's name is one text operand";
  EXPECT_EQ(std::vector<uint8_t>(code.begin(), code.begin() + std::ptrdiff_t(head.size())), head);
  ASSERT_EQ(module->nElementRefCount(), 1u);
  EXPECT_EQ(ExternalRef(*module, 0), std::make_pair(6u, std::u16string(u"x")));
  module->Release();
}

// A leading full stop names a member of the watched code's innermost WITH
// subject (239 3) when the owner of the watch asks for it; otherwise the
// full stop stands alone.
TEST_F(WatchModuleTest, ALeadingFullStopNamesAMemberOfTheWatchedCodesWithSubject) {
  const struct {
    const char16_t* source;
    uint8_t access;
  } rows[] = {
      {u".Nom", 74},       // its member named by NAMES
      {u".Age + 1", 74},
      {u"..Libelle", 107},  // its property of that name
  };
  int owner = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    CCodeModule* module = m_link->pCompileToModule(row.source, false, &owner, 0, &m_error);
    ASSERT_NE(module, nullptr) << Utf16ToUtf8(LastMessage());
    const std::vector<uint8_t> code = CodeOf(*module);
    ASSERT_GE(code.size(), 3u);
    EXPECT_EQ(std::vector<uint8_t>(code.begin(), code.begin() + 3), Bytes({239, 3, row.access}));
    module->Release();
  }
  EXPECT_EQ(pCompile(u".Nom"), nullptr);
  const std::u16string message = LastMessage();
  ASSERT_GT(message.size(), 9u);
  EXPECT_EQ(message.substr(message.size() - 9), u": . (1,1)") << Utf16ToUtf8(message);
}

TEST_F(WatchModuleTest, RefusedConstructsGiveTheirMessageAtTheirPosition) {
  struct Row {
    const char16_t* source;
    const char16_t* position;
  };
  const Row rows[] = {
      {u"1+Null[2]", u" (1,8)"},      // a subscript of what is no array, at its index
      {u"1 + Null(1)", u" (1,5)"},    // a call of what takes no arguments
      {u"1 + Null.y", u" (1,9)"},     // a member of Null
      {u"Null>>y", u" (1,5)"},        // a redirection of Null
      {u"&Null", u" (1,1)"},          // the address of Null
      {u"nouveau Client", u" (1,9)"}, // no project element is known
      {u"x EST Client", u" (1,7)"},   // a type test against what names no type
      {u"1 + {2}", u" (1,5)"},        // an element named by a number
      {u"{1, 2}", u" (1,1)"},         // ... with an index
      {u"1 + Vrai(1)", u" (1,5)"},    // a call of a constant
      {u"x < Null", u" (1,5)"},       // Null in an ordering
      {u"1 + MyWindow", u" (1,5)"},   // a built-in object name
      {u"1 ET \"a\"", u" (1,6)"},     // a text as a logical operand
      {u"1 > 2 > 0", u" (1,1)"},      // a double comparison that is no range
      {u"\"a\" - 1", u" (1,5)"},      // a text minus a number
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    EXPECT_EQ(pCompile(row.source), nullptr);
    const std::u16string message = LastMessage();
    ASSERT_GT(message.size(), 6u);
    EXPECT_EQ(message.substr(message.size() - 6), row.position) << Utf16ToUtf8(message);
  }
}

}  // namespace

namespace {

// Nesting the parser takes is compiled, whatever shape the nesting has;
// only the parser's own stack limit refuses a text.
TEST_F(WatchModuleTest, ExpressionsNestedDeeplyCompile) {
  const std::u16string parentheses = std::u16string(5000, u'(') + u"1" + std::u16string(5000, u')');
  std::u16string sum = u"1";
  for (int i = 0; i < 5000; ++i) sum += u"+1";
  for (const std::u16string& source : {parentheses, sum}) {
    CCodeModule* module = pCompile(source);
    ASSERT_NE(module, nullptr) << Utf16ToUtf8(LastMessage());
    module->Release();
  }
  const std::u16string overflow = std::u16string(100000, u'(') + u"1" + std::u16string(100000, u')');
  EXPECT_EQ(pCompile(overflow), nullptr);
  EXPECT_NE(LastMessage().find(u"(1,"), std::u16string::npos) << Utf16ToUtf8(LastMessage());
}

}  // namespace
