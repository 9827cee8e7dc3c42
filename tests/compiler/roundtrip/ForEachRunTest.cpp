// FOR EACH compiled by the run-time compiler as the body of a procedure and
// read back by the machine's module reader: the walk over the parts of a
// text has the header the machine reads (what it pushes, the direction,
// the flags word, one empty name per variable, the exit) and stores the
// variables that exist at the top of each iteration; the forms not
// compiled are reported where they stand. Their runs are in the language
// suite.
#include <algorithm>
#include <vector>

#include "common/bytebuffer/LittleEndian.h"
#include "tests/compiler/roundtrip/CompiledModuleFixture.h"

namespace {

class ForEachRunTest : public CompiledModuleFixture {
 protected:
  CCodeModule* pCompileBody(const std::u16string& source, std::u16string& message) {
    return CompiledModuleFixture::pCompileBody(u"PROC_ForEach", source, message);
  }
  // The code after the text constants (whose operands the reader placed).
  // The code from the first place the bytes start (a loop header is its
  // opcode and kind: a single byte could also be part of a text
  // constant's address).
  std::vector<uint8_t> CodeFrom(const std::u16string& source, std::initializer_list<uint8_t> start) {
    std::u16string message;
    CCodeModule* module = pCompileBody(source, message);
    EXPECT_NE(module, nullptr) << Utf16ToUtf8(message);
    if (!module) return {};
    const uint8_t* code = module->pByteCode();
    std::vector<uint8_t> all(code, code + module->nCodeLength());
    module->Release();
    const auto found = std::search(all.begin(), all.end(), start.begin(), start.end());
    return found == all.end() ? all : std::vector<uint8_t>(found, all.end());
  }

};

// Three locals: the part (0), its position (1), the count (2).
const std::u16string kLocals = u"s est une chaîne\r\np est un entier\r\nc est un entier\r\n";

// The option pushed (none), the header, its flags word and three empty
// names.
std::vector<uint8_t> Header(uint16_t flags, int names) {
  std::vector<uint8_t> bytes = {11, 129, 2, uint8_t(flags), uint8_t(flags >> 8)};
  bytes.insert(bytes.end(), size_t(names) * 8, 0);
  return bytes;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(ForEachRunTest, SubstringWalkWritesTheHeaderTheMachineReads) {
  // The loop's end (130 1 back to the stores) and its exits (20 5 over
  // the unwind, 118 0), then STOP after the loop and the code's end.
  const auto end = [](uint8_t back) {
    return std::vector<uint8_t>{130, 1, uint8_t(-back), 0xFF, 0xFF, 0xFF, 20, 5, 0, 0, 0, 118, 0, 0, 0, 0, 240, 0, 0};
  };
  struct Row {
    const char16_t* source;
    std::vector<uint8_t> code;
  };
  const Row rows[] = {
      // One variable: its part pushed (0x40), forward (0x01); a name for
      // each of the three variables; the exit jumps over the store, the
      // body and the loop's end.
      {u"POUR TOUTE CHAINE s DE \"a,b\" SEPAREE PAR \",\"\r\nFIN\r\nSTOP",
       Join({Header(0x41, 3), {19, 0, 0, 0}, {158, 0, 0}, end(9)})},
      // Three variables, stored as the machine pushes them: the part on
      // top, then its position, then the count.
      {u"FOR EACH STRING s, p, c OF \"a;b\" SEPARATED BY \";\"\r\nEND\r\nSTOP",
       Join({Header(0x71, 3), {25, 0, 0, 0}, {158, 0, 0, 158, 1, 0, 158, 2, 0}, end(15)})},
      // The position left out: its empty name stays, nothing is pushed.
      {u"POUR TOUTE CHAINE s, , c DE \"a;b\" SEPAREE PAR \";\"\r\nFIN\r\nSTOP",
       Join({Header(0x61, 3), {22, 0, 0, 0}, {158, 0, 0, 158, 2, 0}, end(12)})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    EXPECT_EQ(CodeFrom(kLocals + row.source, {11, 129}), row.code);
  }
}

TEST_F(ForEachRunTest, UndeclaredVariablesAreTheLoopsOwn) {
  // sMot is declared by the loop: its name goes into the header (a text
  // operand the reader placed), nothing is pushed or stored for it, and
  // the body reads it from the loop's state (122, level 0); RETOUR leaves
  // the loop.
  const std::vector<uint8_t> code =
      CodeFrom(u"POUR TOUTE CHAINE sMot DE \"a,b\" SEPAREE PAR \",\"\r\nRENVOYER sMot\r\nFIN", {11, 129});
  ASSERT_GE(code.size(), 42u);
  EXPECT_EQ(std::vector<uint8_t>(code.begin(), code.begin() + 5), (std::vector<uint8_t>{11, 129, 2, 1, 0}));
  EXPECT_NE(std::vector<uint8_t>(code.begin() + 5, code.begin() + 9), std::vector<uint8_t>(4, 0));
  EXPECT_EQ(std::vector<uint8_t>(code.begin() + 13, code.begin() + 29), std::vector<uint8_t>(16, 0));
  EXPECT_EQ(std::vector<uint8_t>(code.begin() + 33, code.begin() + 38), (std::vector<uint8_t>{122, 0, 0, 0, 0}));
}

TEST_F(ForEachRunTest, LoopsOwnVariablesAreOnlyReadInsideTheirLoop) {
  struct Row {
    const char16_t* source;
    const char16_t* message;
  };
  const Row rows[] = {
      {u"POUR TOUTE CHAINE sMot DE \"a\"\r\nsMot = \"b\"\r\nFIN", u"Cet élément ne peut pas être modifié (2,1)"},
      {u"POUR TOUTE CHAINE sMot, nPos DE \"a\"\r\nnPos++\r\nFIN", u"Cet élément ne peut pas être modifié (2,1)"},
      {u"POUR TOUTE CHAINE sMot DE \"a\"\r\nFIN\r\nRENVOYER sMot", u"sMot n'est pas visible à cette ligne (3,10)"},
      {u"POUR i = 1 A 2\r\ni = 5\r\nFIN", u"Cet élément ne peut pas être modifié (2,1)"},
      {u"POUR i = 1 A 2\r\nFIN\r\nRENVOYER i", u"i n'est pas visible à cette ligne (3,10)"},
      {u"POUR i = 1 A 2\r\nPOUR i = 1 A 2\r\nFIN\r\nFIN",
       u"Cette variable est déjà la variable d'une autre boucle (2,6)"},
      // Another loop's variable cannot be this loop's.
      {u"POUR TOUTE CHAINE sMot DE \"a\"\r\nPOUR TOUTE CHAINE sMot DE \"b\"\r\nFIN\r\nFIN",
       u"Cette variable est déjà la variable d'une autre boucle (2,19)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    CCodeModule* module = pCompileBody(row.source, message);
    EXPECT_EQ(module, nullptr);
    if (module) module->Release();
    EXPECT_NE(message.find(row.message), std::u16string::npos) << Utf16ToUtf8(message);
  }
}

// A text walk takes neither a filter nor a member name: the word is
// refused where it stands and the body is compiled without the loop.
TEST_F(ForEachRunTest, TextWalksRefuseFiltersAndMemberNames) {
  struct Row {
    const char16_t* source;
    const char16_t* position;
  };
  const Row rows[] = {
      {u"POUR TOUTE POSITION p DE \"a\" DANS \"bab\" SUR Nom\r\nFIN", u"(4,45)"},
      {u"POUR TOUTE CHAINE s DE \"a,b\" SEPAREE PAR \",\" AVEC s <> \"\"\r\nFIN", u"(4,51)"},
      {u"POUR TOUTE CHAINE s DE \"a,b\" SUR Nom\r\nFIN", u"(4,34)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    CCodeModule* module = pCompileBody(kLocals + row.source, message);
    EXPECT_EQ(module, nullptr);
    if (module) module->Release();
    EXPECT_NE(message.find(std::u16string(u"Ce mot n'est pas une option de la boucle ") + row.position),
              std::u16string::npos)
        << Utf16ToUtf8(message);
  }
}

TEST_F(ForEachRunTest, PositionWalkWritesTheHeaderTheMachineReads) {
  const auto end = [](uint8_t back) {
    return std::vector<uint8_t>{130, 1, uint8_t(-back), 0xFF, 0xFF, 0xFF, 20, 5, 0, 0, 0, 118, 0, 0, 0, 0, 240, 0, 0};
  };
  // The text walked and the text looked for are text constants before
  // the option; the header has two names, position then count.
  const auto header = [](uint16_t flags) {
    std::vector<uint8_t> bytes = {11, 129, 3, uint8_t(flags), uint8_t(flags >> 8)};
    bytes.insert(bytes.end(), 16, 0);
    return bytes;
  };
  struct Row {
    const char16_t* source;
    std::vector<uint8_t> code;
  };
  const Row rows[] = {
      // The position pushed (0x40), forward (0x01), stored into p.
      {u"POUR TOUTE POSITION p DE \"aba\" DANS \"a\"\r\nFIN\r\nSTOP",
       Join({header(0x41), {19, 0, 0, 0}, {158, 1, 0}, end(9)})},
      // The position on top, then the count (0x20).
      {u"FOR EACH POSITION p, c OF \"aba\" IN \"a\"\r\nEND\r\nSTOP",
       Join({header(0x61), {22, 0, 0, 0}, {158, 1, 0, 158, 2, 0}, end(12)})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    EXPECT_EQ(CodeFrom(kLocals + row.source, {11, 129}), row.code);
  }
  // The option, when given, is pushed instead of 11; a position the loop
  // declares is read from the loop's element (122, level 0), never stored.
  const std::vector<uint8_t> own =
      CodeFrom(u"POUR TOUTE POSITION nPos DE \"aba\" DANS \"a\" AVEC 1\r\nRENVOYER nPos\r\nFIN", {129, 3});
  ASSERT_GE(own.size(), 30u);
  EXPECT_EQ(std::vector<uint8_t>(own.begin(), own.begin() + 4), (std::vector<uint8_t>{129, 3, 1, 0}));
  EXPECT_EQ(std::vector<uint8_t>(own.begin() + 12, own.begin() + 20), std::vector<uint8_t>(8, 0));
  EXPECT_EQ(std::vector<uint8_t>(own.begin() + 24, own.begin() + 29), (std::vector<uint8_t>{122, 0, 0, 0, 0}));
}

// The rows of a text or a number are refused where the value stands.
TEST_F(ForEachRunTest, RowsOfWhatIsNoControlAreRefused) {
  const struct {
    const char16_t* source;
    const char16_t* message;
  } rows[] = {
      {u"POUR TOUTE LIGNE p DE s\r\nFIN", u"POUR TOUTE LIGNE ne parcourt que les lignes d'un champ (4,23)"},
      {u"FOR EACH SELECTED ROW p OF 1 + 2\r\nEND", u"POUR TOUTE LIGNE ne parcourt que les lignes d'un champ (4,28)"},
      {u"POUR TOUTE LIGNE DE s\r\nFIN", u"POUR TOUTE LIGNE ne parcourt que les lignes d'un champ (4,21)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    CCodeModule* module = pCompileBody(kLocals + row.source, message);
    EXPECT_EQ(module, nullptr);
    if (module) module->Release();
    EXPECT_NE(message.find(row.message), std::u16string::npos) << Utf16ToUtf8(message);
  }
}

// The rows of a value that may be a control: the control pushed, 129 4,
// the flags word (forward, 0x02 the selected rows only, 0x10 the row and
// 0x20 the count stored) and two names, row then count.
TEST_F(ForEachRunTest, RowWalkWritesTheHeaderTheMachineReads) {
  const struct {
    const char16_t* source;
    uint16_t flags;
    std::vector<uint8_t> stores;
  } rows[] = {
      {u"POUR TOUTE LIGNE p DE LSB_Liste\r\nFIN", 0x11, {158, 1, 0}},
      {u"FOR EACH ROW p, c OF LSB_Liste\r\nEND", 0x31, {158, 1, 0, 158, 2, 0}},
      {u"POUR TOUTE LIGNE SELECTIONNEE p DE LSB_Liste\r\nFIN", 0x13, {158, 1, 0}},
      {u"FOR EACH SELECTED ROW OF LSB_Liste\r\nEND", 0x03, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    const std::vector<uint8_t> code = CodeFrom(kLocals + row.source, {129, 4});
    ASSERT_GE(code.size(), 24u + row.stores.size());
    EXPECT_EQ(std::vector<uint8_t>(code.begin(), code.begin() + 4),
              (std::vector<uint8_t>{129, 4, uint8_t(row.flags), uint8_t(row.flags >> 8)}));
    EXPECT_EQ(std::vector<uint8_t>(code.begin() + 4, code.begin() + 20), std::vector<uint8_t>(16, 0));
    EXPECT_EQ(std::vector<uint8_t>(code.begin() + 24, code.begin() + 24 + long(row.stores.size())), row.stores);
  }
  // A row the loop declares is read from the loop's element (122).
  const std::vector<uint8_t> own = CodeFrom(u"POUR TOUTE LIGNE nLigne DE LSB_Liste\r\nRENVOYER nLigne\r\nFIN", {129, 4});
  ASSERT_GE(own.size(), 29u);
  EXPECT_EQ(std::vector<uint8_t>(own.begin() + 24, own.begin() + 29), (std::vector<uint8_t>{122, 0, 0, 0, 0}));
}

// The FOR over a variable that nothing declares: the machine counts the
// loop's own counter, named in the header (its text operand, which the
// reader placed, is blanked here), and the body reads it from the loop's
// state (88, level 0); a limit it cannot read is read again at each pass
// (7 31 opens the loop with the start value, 7 32 tests each pass).
TEST_F(ForEachRunTest, ForOverAnUndeclaredVariableCountsItsOwn) {
  struct Row {
    const char16_t* source;
    size_t nameAt;
    std::vector<uint8_t> code;
  };
  const Row rows[] = {
      {u"POUR i = 1 A 3\r\nRENVOYER i\r\nFIN", 19,
       {163, 1, 0, 0, 0, 163, 3, 0, 0, 0, 163, 1, 0, 0, 0, 89, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 26, 0, 0, 0,
        88, 0, 0, 0, 0, 5, 20, 0, 0, 0, 0, 112, 240, 255, 255, 255, 20, 5, 0, 0, 0, 118, 0, 0, 0, 0, 0}},
      {u"n est un entier\r\nPOUR i = 1 A n + 1\r\nRENVOYER i\r\nFIN", 11,
       {84, 1, 0, 0, 163, 1, 0, 0, 0, 7, 31, 0, 0, 0, 0, 0, 0, 0, 0, 162, 0, 0, 163, 1, 0, 0, 0, 134, 7, 32, 21, 0,
        0, 0, 88, 0, 0, 0, 0, 5, 20, 0, 0, 0, 0, 20, 225, 255, 255, 255, 118, 0, 0, 0, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::vector<uint8_t> code = CodeFrom(row.source, {row.code[0], row.code[1]});
    ASSERT_GE(code.size(), row.nameAt + 8);
    EXPECT_NE(std::vector<uint8_t>(code.begin() + long(row.nameAt), code.begin() + long(row.nameAt) + 4),
              std::vector<uint8_t>(4, 0));
    std::fill(code.begin() + long(row.nameAt), code.begin() + long(row.nameAt) + 8, 0);
    EXPECT_EQ(code, row.code);
  }
}

}  // namespace

// The walk over the elements of an array: the array by reference, its
// empty second operand (11), the header 129 5, the flags word, the
// options word, the slots of the element and of the position (0xFFFF:
// none), three names and the exit. An element that exists is given its
// value through its slot; one written in parentheses is pushed (0x40) and
// stored; a position or count that exists is pushed (0x10, 0x20) and
// stored.
TEST_F(ForEachRunTest, ElementWalkWritesTheHeaderTheMachineReads) {
  const std::u16string locals = u"t est une chaîne\r\nx est un entier\r\ni est un entier\r\n";
  struct Row {
    const char16_t* source;
    uint16_t flags;
    uint16_t elementSlot;
    uint16_t positionSlot;
    std::vector<uint8_t> stores;
  } rows[] = {
      {u"POUR TOUT ELEMENT x, i DE t\r\nFIN", 0x11, 1, 2, {158, 2, 0}},
      {u"FOR EACH ELEMENT (x) OF t\r\nEND", 0x41, 1, 0xFFFF, {158, 1, 0}},
      {u"POUR TOUT ELEMENT x DE t\r\nFIN", 0x01, 1, 0xFFFF, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    const std::vector<uint8_t> code = CodeFrom(locals + row.source + u"\r\nSTOP", {129, 5});
    ASSERT_GE(code.size(), 49u + row.stores.size());
    const std::vector<uint8_t> header = {129, 5, uint8_t(row.flags), uint8_t(row.flags >> 8), 0, 0, 0, 0,
                                         uint8_t(row.elementSlot), uint8_t(row.elementSlot >> 8),
                                         uint8_t(row.positionSlot), uint8_t(row.positionSlot >> 8)};
    EXPECT_EQ(std::vector<uint8_t>(code.begin(), code.begin() + 12), header);
    EXPECT_EQ(std::vector<uint8_t>(code.begin() + 12, code.begin() + 36), std::vector<uint8_t>(24, 0));
    EXPECT_EQ(std::vector<uint8_t>(code.begin() + 40, code.begin() + 40 + long(row.stores.size())), row.stores);
  }
}

// The row-state options between the variables and OF go into the options
// word after the flags word; a word that is no option is refused (1108).
TEST_F(ForEachRunTest, RowStateOptionsAreWrittenIntoTheHeader) {
  const std::u16string locals = u"t est une chaîne\r\nx est un entier\r\ni est un entier\r\n";
  const struct {
    const char16_t* options;
    uint32_t word;
  } rows[] = {
      {u"LU", 0x4}, {u"read", 0x4}, {u"NON LU", 0x8}, {u"PAS lu", 0x8}, {u"SELECTIONNEE", 0x1},
      {u"non SELECTIONNEE", 0x2}, {u"NOT SELECTIONNEE", 0x2}, {u"lu, non sélectionnée", 0x6},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.options));
    const std::u16string source = locals + u"POUR TOUT ELEMENT x, i " + row.options + u" DE t\r\nFIN\r\nSTOP";
    const std::vector<uint8_t> code = CodeFrom(source, {129, 5});
    ASSERT_GE(code.size(), 8u);
    EXPECT_EQ(code[0], 129);
    EXPECT_EQ(LoadU32(code.data() + 4), row.word);
  }
  const struct {
    const char16_t* options;
    const char16_t* message;
  } refused[] = {
      {u"BLEU", u"Ce mot n'est pas une option de la boucle (4,24)"},
      {u"LU BLEU", u"Ce mot n'est pas une option de la boucle (4,27)"},
      {u"NON BLEU", u"Ce mot n'est pas une option de la boucle (4,28)"},
      {u"lu sélectionnée", u"Ce mot n'est pas une option de la boucle (4,27)"},
      // A negation alone is reported, but not refused.
      {u"NON", u"Ce mot n'est pas une option de la boucle (4,24)"},
  };
  for (const auto& row : refused) {
    SCOPED_TRACE(Utf16ToUtf8(row.options));
    std::u16string message;
    CCodeModule* module =
        pCompileBody(locals + u"POUR TOUT ELEMENT x, i " + row.options + u" DE t\r\nFIN", message);
    EXPECT_EQ(module, nullptr);
    if (module) module->Release();
    EXPECT_NE(message.find(row.message), std::u16string::npos) << Utf16ToUtf8(message);
  }
}

// Locals of the types the collection's declaration gives its elements and
// their positions take them: an array's positions are integers; the
// positions the machine gives in an associative array are left untyped.
TEST_F(ForEachRunTest, LocalsOfTheElementsTypesTakeThem) {
  const char16_t* const sources[] = {
      u"u est un tableau de 2 chaînes\r\nPOUR TOUT ELEMENT s, p DE u\r\nFIN",
      u"tA est un tableau associatif de entiers\r\nPOUR TOUT ELEMENT p, c DE tA\r\nFIN",
      u"tA est un tableau associatif (0, \"\", 8) de chaînes\r\nPOUR TOUT ELEMENT s, p DE tA\r\nFIN",
  };
  for (const char16_t* source : sources) {
    SCOPED_TRACE(Utf16ToUtf8(source));
    // Compiled only: reading arrays back takes the running project's types.
    std::u16string message;
    CompiledCodeBuffer* block = nullptr;
    m_link->nCompileCode(u"PROC_ForEach", kLocals + source, nullptr, message, &block, false, &m_error);
    EXPECT_NE(block, nullptr) << Utf16ToUtf8(message);
    if (block) m_link->ReleaseBlock(block);
  }
}

// A variable that cannot take the elements: a declared one written in
// parentheses, a global, and the element of a walk that is not a variable.
TEST_F(ForEachRunTest, ElementWalkRefusesWhatCannotTakeTheElements) {
  const struct {
    const char16_t* source;
    const char16_t* message;
  } rows[] = {
      {u"POUR TOUT ELEMENT (y) DE s\r\nFIN", u"Cette variable ne peut pas être la variable de la boucle (4,20)"},
      {u"POUR TOUT ELEMENT 3 DE s\r\nFIN", u"Valeur littérale invalide"},
      {u"POUR TOUT ELEMENT \bXa\b DE s\r\nFIN", u"Ce marqueur ne peut pas tenir lieu d'élément (4,19)"},
      {u"POUR TOUT ELEMENT \b@a\b DE s\r\nFIN", u"Valeur littérale invalide"},
      // A number or a boolean holds no elements.
      {u"POUR TOUT ELEMENT s DE p\r\nFIN", u"Cette valeur ne peut pas être parcourue par POUR TOUT (4,24)"},
      {u"FOR EACH ELEMENT s OF 1 + 2\r\nEND", u"Cette valeur ne peut pas être parcourue par POUR TOUT (4,23)"},
      {u"POUR TOUT ELEMENT s DE Vrai\r\nFIN", u"Cette valeur ne peut pas être parcourue par POUR TOUT (4,24)"},
      // A local of another type than the elements or their keys.
      {u"t est un tableau de 2 entiers\r\nr est un réel\r\nPOUR TOUT ELEMENT r DE t\r\nFIN",
       u"Cette variable n'est pas du type des éléments parcourus (8) (6,19)"},
      {u"u est un tableau de 2 réels\r\nPOUR TOUT ELEMENT c, s DE u\r\nFIN",
       u"Cette variable n'est pas du type des éléments parcourus (12) (5,19)"},
      {u"u est un tableau de 2 entiers\r\nPOUR TOUT ELEMENT c, s DE u\r\nFIN",
       u"Cette variable n'est pas du type des éléments parcourus (8) (5,22)"},
      // A global is no local: the machine cannot give it the elements.
      {u"GLOBAL\r\ng est un entier\r\nLOCAL\r\nPOUR TOUT ELEMENT g DE s\r\nFIN",
       u"Cette variable ne peut pas être la variable de la boucle (7,19)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    CCodeModule* module = pCompileBody(kLocals + row.source, message);
    EXPECT_EQ(module, nullptr);
    if (module) module->Release();
    EXPECT_NE(message.find(row.message), std::u16string::npos) << Utf16ToUtf8(message);
  }
}
