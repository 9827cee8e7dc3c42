// Variable declarations compiled into element modules: the declaration's
// byte code, the routine tables the machine's module reader reads back
// (local and global variables with their value types), the messages of
// refused declarations, and runs of the procedure through a code store, in
// which the declared locals hold what they were given.
#include <algorithm>
#include <optional>
#include <vector>

#include "tests/compiler/roundtrip/ElementRunFixture.h"
#include "vm/variables/arrays/ArrayDescription.h"

namespace {

// A source and the end of its code, before the closing opcode.
struct CodeTail {
  // Written with CRLF between statements, as the sources of the tables below are; the source text
  // also labels the row in a failure report.
  const char16_t* source;
  // Compared against the end of the code only, so a row leaves out the declarations and constants
  // that come before it. The row for a text initial value lists just {158, 0, 0}, the store into
  // slot 0, and says nothing of how the text itself is pushed.
  Bytes tail;
};

// Shared base of the declaration tests. Its helpers take sources through pCompileElement and look
// either at the end of the code or at the single local's type. Both return void because the fatal
// ASSERT macros of GoogleTest need it, and such a failure leaves only the helper, not the test
// that called it.
class DeclarationsTest : public ElementRunFixture {
 protected:
  // A fatal failure here ends the whole table, so rows after the failing one are not tried.
  // ExpectLocalType takes one source per call instead, which lets its callers' loops go on to the
  // next row.
  void ExpectCodeTails(const std::vector<CodeTail>& rows) {
    for (const CodeTail& row : rows) {
      SCOPED_TRACE(Utf16ToUtf8(row.source));
      std::u16string message;
      CCodeModule* module = pCompileElement(row.source, message);
      ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
      Bytes code = Code(*module);
      // Drops the closing opcode, so that the last byte compared belongs to the last statement of
      // the source.
      code.pop_back();
      // Without this check a code shorter than the expected tail would make the iterator below
      // point before the beginning of the buffer.
      ASSERT_GE(code.size(), row.tail.size());
      EXPECT_EQ(Bytes(code.end() - std::ptrdiff_t(row.tail.size()), code.end()), row.tail);
      module->Release();
    }
  }
  // The one local the source declares has the type code and, when given,
  // the parameter.
  void ExpectLocalType(const char16_t* source, uint16_t code, std::optional<uint32_t> parameter = {}) {
    SCOPED_TRACE(Utf16ToUtf8(source));
    std::u16string message;
    CCodeModule* module = pCompileElement(source, message);
    ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
    // Exactly one local is required, which both justifies the index 0 below and catches a source
    // that declares a second name by mistake.
    ASSERT_EQ(module->Locals().size(), 1u);
    EXPECT_EQ(module->Locals()[0].type.nCode(), code);
    // The optional separates "not checked" from an expected 0: the row "numérique (*)" passes 0
    // and is compared, while callers that pass nothing leave the parameter unchecked.
    if (parameter) EXPECT_EQ(module->Locals()[0].type.nParameters(), *parameter);
    module->Release();
  }
};

// The value type of a variable of the table.
uint16_t TypeCode(const SCodeVariable& variable) { return variable.type.nCode(); }

// The code and the variable table are checked together because neither is enough alone. "x est un
// entier" and "c est un entier sur 8 octets" give the same bytes {84, 1, 0, 0}, and only the table
// tells them apart, by the type codes 8 and 9. Slots follow the order of the names: in "u, v est
// un entier" u gets 0 and v gets 1, written in the last two bytes of each preparation.
TEST_F(DeclarationsTest, EachNameIsALocalPreparedByItsSlot) {
  struct Row {
    const char16_t* source;
    Bytes code;  // the routine's code, before its closing opcode
    // One type code per local, in slot order; the length of this list is also the number of locals
    // the source must produce.
    std::vector<uint16_t> types;
    const char* why;
  };
  // In the array rows the preparation ends with the number of dimension values pushed before it.
  // "5 par 3" pushes 5 and then 3 and ends with 2, whereas the fixed array pushes none and ends
  // with 0, its size being absent from the code. The type codes differ too: 4130 for a dynamic
  // array, 34 for a fixed one.
  const Row rows[] = {
      {u"x est un entier", {84, 1, 0, 0}, {8}, "one integer"},
      {u"x is int", {84, 1, 0, 0}, {8}, "the English words"},
      {u"u, v est un entier", {84, 1, 0, 0, 84, 1, 1, 0}, {8, 8}, "two names, two slots"},
      {u"b est un booléen\r\nr est un réel\r\ns est une chaîne", {84, 1, 0, 0, 84, 1, 1, 0, 84, 1, 2, 0},
       {1, 12, 16}, "boolean, real and text"},
      {u"c est un entier sur 8 octets", {84, 1, 0, 0}, {9}, "an integer of 8 bytes"},
      {u"m est un tableau de 5 par 3 entiers", {163, 5, 0, 0, 0, 163, 3, 0, 0, 0, 84, 3, 0, 0, 2}, {4130},
       "a dynamic array: its dimension values, then the preparation with their count"},
      {u"t est un tableau dynamique", {84, 1, 0, 0}, {4130}, "an array without dimensions"},
      {u"f est un tableau fixe de 3 entiers", {84, 3, 0, 0, 0}, {34}, "a fixed array: no dimension value"},
      {u"d est une Date\r\nh est une HEURE\r\nv est un variant\r\nf est une Police",
       {84, 1, 0, 0, 84, 1, 1, 0, 84, 1, 2, 0, 84, 1, 3, 0}, {24, 25, 31, 65}, "family names, case ignored"},
      {u"s est une Source de Données\r\nd est une Description de Fichier\r\nt est une Source Données",
       {84, 1, 0, 0, 84, 1, 1, 0, 84, 1, 2, 0}, {20, 53, 20}, "a data source, a file description, two words"},
      {u"e est un 整数型\r\nc est un 整数型型", {84, 1, 0, 0, 84, 1, 1, 0}, {8, 8},
       "a Chinese name, found also without a last 型"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    std::u16string message;
    CCodeModule* module = pCompileElement(row.source, message);
    ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
    Bytes code = Code(*module);
    // back() and pop_back() below need at least one byte.
    ASSERT_FALSE(code.empty());
    EXPECT_EQ(code.back(), 0) << "the closing opcode";
    // The closing opcode has just been checked, so it is removed once here instead of being
    // repeated in each row's bytes.
    code.pop_back();
    EXPECT_EQ(code, row.code);
    const std::vector<SCodeVariable>& locals = module->Locals();
    // Fatal, because the loop below indexes row.types by the position of the local and would run
    // past its end if there were more locals than types.
    ASSERT_EQ(locals.size(), row.types.size());
    for (size_t i = 0; i < locals.size(); ++i) {
      EXPECT_EQ(TypeCode(locals[i]), row.types[i]) << i;
      EXPECT_EQ(locals[i].nParameter, 0xFFFF) << "no parameter";
    }
    module->Release();
  }
}

// The numeric type holds its decimals in its parameter's first byte and
// its digits in the second.
TEST_F(DeclarationsTest, TheNumericTypeCarriesItsPrecision) {
  struct Row {
    const char16_t* source;
    // Decimals plus digits times 256, as the shift binds tighter than the "or": 6 | 38 << 8 is 6 +
    // 9728 = 9734.
    uint32_t parameter;
  };
  // With two numbers in the parentheses, the digits kept are their sum: (29, 9) gives 9 decimals
  // and 29 + 9 = 38 digits. That is the most allowed, and (30, 9), which would make 39, is among
  // the refused declarations. With one number the decimals are 0, so (20) gives 20 << 8 = 5120.
  const Row rows[] = {
      {u"n est un numérique", 6 | 38 << 8},
      {u"n est un numérique (29, 9)", 9 | 38 << 8},
      {u"n est un numérique (20)", 20 << 8},
      {u"n est un numérique (*)", 0},
  };
  for (const Row& row : rows) ExpectLocalType(row.source, 13, row.parameter);
}

// A buffer may be written with its size after "sur", and a named type with
// its attribute clauses; a size up to the largest is taken, however its
// literal is typed (the refusals are in
// RefusedDeclarationsAreReportedWhereTheyStand).
TEST_F(DeclarationsTest, SizesAndClausesAfterATypeAreTaken) {
  struct Row {
    const char16_t* source;
    uint16_t type;
  };
  // 2147483392 is the largest size accepted both for a buffer and for a fixed text; the table of
  // refusals holds the next value, 2147483393, for each of them.
  const Row rows[] = {
      {u"b est un Buffer", 28},
      {u"b est un Buffer sur 20", 28},
      {u"b est un buffer sur 1", 28},
      {u"b est un Buffer sur 2147483392", 28},
      {u"w est une chaîne fixe sur 2147483392", 22},
      {u"b est un Buffer <mapping = \"x\">", 28},
  };
  // No parameter is passed, so only the type code is compared: a buffer has code 28 with or
  // without a size, and what becomes of the size itself is not checked here.
  for (const Row& row : rows) ExpectLocalType(row.source, row.type);
}

TEST_F(DeclarationsTest, TheArrayTypeCarriesItsDimensionsAndElementType) {
  std::u16string message;
  CCodeModule* module = pCompileElement(u"m est un tableau de 5 par 3 réels", message);
  ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
  ASSERT_EQ(module->Locals().size(), 1u);
  // A reference into the module's table, not a copy, which is why the module is released only
  // after the last use of the type and its description.
  const CValueType& type = module->Locals()[0].type;
  // Has to hold before the description is cast: static_cast checks nothing at run time, and the
  // array code is what tells that the description is a CArrayDescription.
  ASSERT_EQ(type.nCode(), 4130);
  const auto* array = static_cast<const CArrayDescription*>(type.pDescription());
  ASSERT_NE(array, nullptr);
  ASSERT_EQ(array->nDimensions(), 2u);
  // Dimensions are numbered from 0 in the order they are written, so "5 par 3" gives 5 at index 0
  // and 3 at index 1.
  EXPECT_EQ(array->nSize(0), 5);
  EXPECT_EQ(array->nSize(1), 3);
  EXPECT_EQ(array->ElementType().nCode(), 12);
  module->Release();
}

// A family name, "de" and the type of the elements: lists, stacks and
// queues, whose description the module reader makes of the type.
TEST_F(DeclarationsTest, ContainersCarryTheirKindAndElementType) {
  // The three families share the type code 113, so a list cannot be told from a stack by its code;
  // the kind in the description is what separates them. The plural of the element's type name is
  // accepted, and the code found is that of the singular: "entiers" gives 8.
  struct Row {
    const char16_t* source;
    uint32_t kind;  // 1 list, 2 stack, 3 queue
    uint16_t element;
  };
  const Row rows[] = {
      {u"p est une Pile de entiers", 2, 8},
      {u"p est une File de réels", 3, 12},
      {u"p est une Liste de chaînes", 1, 16},
      {u"p is a List of booleans", 1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    CCodeModule* module = pCompileElement(row.source, message);
    ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
    ASSERT_EQ(module->Locals().size(), 1u);
    const CValueType& type = module->Locals()[0].type;
    EXPECT_EQ(type.nCode(), 113);
    IValueTypeDescription* description = type.pDescription();
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->nKind(), row.kind);
    // Checked first because the next line reads through the pointer; a description without an
    // element type ends the test here.
    ASSERT_NE(description->pElementType(), nullptr);
    EXPECT_EQ(description->pElementType()->nCode(), row.element);
    module->Release();
  }
}

// Both names are prepared before anything is stored. The two declarations take the first 8 bytes,
// and the end of the code must be one store into slot 1, which is q. That p keeps its starting
// value is confirmed by running the code, in DeclaredLocalsHoldTheirValuesWhenTheProcedureRuns.
TEST_F(DeclarationsTest, AnInitialValueIsStoredIntoTheLastNameOnly) {
  std::u16string message;
  CCodeModule* module = pCompileElement(u"p, q est un entier = 5", message);
  ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
  const Bytes code = Code(*module);
  const Bytes declarations{84, 1, 0, 0, 84, 1, 1, 0};
  // The store opcode and slot 1 in two bytes, followed by the closing opcode 0, which this test
  // leaves in the code.
  const Bytes store{158, 1, 0, 0};
  // Strictly greater than 8 + 4, because the value pushed between the declarations and the store
  // takes bytes too. It also keeps both ranges compared below inside the code and apart from each
  // other.
  ASSERT_GT(code.size(), declarations.size() + store.size());
  EXPECT_EQ(Bytes(code.begin(), code.begin() + 8), declarations);
  EXPECT_EQ(Bytes(code.end() - 4, code.end()), store) << "the value stored into b, then the end";
  module->Release();
}

// The forms "<-" and "<=", of an initial value or of a statement, store
// the value through the local's reference by the share and copy
// operations; a plain value, which has neither, takes it as with "=".
TEST_F(DeclarationsTest, TheSpecialFormsOfAnInitialValue) {
  // The form of the source line does not matter, only the operator and the types: "y est un
  // variant <- x" and a later statement "y <- x" must end in the same bytes. Between variants "<-"
  // ends with 53 and "<=" with 52. Between integers both give {154, 0, 0, 1, 0}, the bytes that
  // "=" gives in OneLocalIsCopiedIntoAnotherByTheirSlots.
  ExpectCodeTails({
      {u"x est un variant\r\ny est un variant <- x", {64, 0, 0, 0, 0, 1, 0, 7, 53}},
      {u"x est un variant\r\ny est un variant <= x", {64, 0, 0, 0, 0, 1, 0, 7, 52}},
      {u"x est un entier\r\ny est un entier <- x", {154, 0, 0, 1, 0}},
      {u"x est un entier\r\ny est un entier <= x", {154, 0, 0, 1, 0}},
      {u"y est une chaîne <- \"a\"", {158, 0, 0}},
      {u"x est un variant\r\ny est un variant\r\ny <- x", {64, 0, 0, 0, 0, 1, 0, 7, 53}},
      {u"x est un variant\r\ny est un variant\r\ny <= x", {64, 0, 0, 0, 0, 1, 0, 7, 52}},
      {u"x est un entier\r\nx <- 5", {163, 5, 0, 0, 0, 158, 0, 0}},
      {u"x est un entier\r\nx <= 5", {163, 5, 0, 0, 0, 158, 0, 0}},
      {u"s est une chaîne\r\ns <= \"y\"", {158, 0, 0}},
      // A name this code does not declare (a global of another element)
      // takes a plain value as with "=", but for a text given by "<=".
      {u"gN <- 5", {163, 5, 0, 0, 0, 80, 0, 0, 37}},
      {u"gN <= 5", {163, 5, 0, 0, 0, 80, 0, 0, 37}},
      {u"gS <- \"a\"", {80, 0, 0, 37}},
      {u"gS <= \"a\"", {80, 0, 0, 7, 52}},
      {u"v est un variant\r\ngV <- v", {64, 0, 0, 0, 0, 0, 0, 80, 0, 0, 7, 53}},
  });
}

// "=" from one local into another copies the source's slot into the
// target's; any other source or target is read and stored.
TEST_F(DeclarationsTest, OneLocalIsCopiedIntoAnotherByTheirSlots) {
  // The copy names the source slot first and the target second: with a in slot 0 and b in slot 1,
  // "b = a" is {154, 0, 0, 1, 0} and "a = b" is {154, 1, 0, 0, 0}. Adding 0 is enough to make the
  // right side an expression, which is then computed and stored by 158. For "t[1] = a" the value
  // comes first, then the array, then the index, and 235 with the number of indexes, 1.
  ExpectCodeTails({
      {u"a, b est un entier\r\nb = a", {154, 0, 0, 1, 0}},
      {u"a, b est un entier\r\na = b", {154, 1, 0, 0, 0}},
      {u"a est un entier\r\nb est un entier = a", {154, 0, 0, 1, 0}},
      {u"s est une chaîne\r\nv est un variant\r\nv = s", {154, 0, 0, 1, 0}},
      {u"a, b est un entier\r\nb = a + 0", {162, 0, 0, 163, 0, 0, 0, 0, 134, 158, 1, 0}},
      {u"a est un entier\r\nt est un tableau fixe de 2 entiers\r\nt[1] = a", {162, 0, 0, 157, 1, 0, 163, 1, 0, 0, 0, 235, 1}},
      {u"a est un entier\r\ngN = a", {162, 0, 0, 80, 0, 0, 37}},
  });
}

// An Automation object of a named class is made into its variable from the
// class name's value; a dynamic one is prepared as any other variable.
TEST_F(DeclarationsTest, AutomationObjectsAreMadeFromTheirClassName) {
  std::u16string message;
  CCodeModule* module =
      pCompileElement(u"o est un objet Automation \"Tableur.Application\"\r\nd est un objet Automation dynamique", message);
  ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
  Bytes code = Code(*module);
  code.pop_back();
  const Bytes made{27, 0, 0, 0};
  const Bytes prepared{84, 1, 1, 0};
  // Strictly greater than the two 4-byte groups, since the class name's value has to be pushed
  // before the object is made from it.
  ASSERT_GT(code.size(), made.size() + prepared.size());
  EXPECT_EQ(Bytes(code.end() - 8, code.end() - 4), made) << "after the class name's value";
  EXPECT_EQ(Bytes(code.end() - 4, code.end()), prepared);
  // The two locals also differ in type: 32 for the object with a named class and 4128 for the
  // dynamic one, a difference of 4096, the same as between a fixed array (34) and a dynamic one
  // (4130).
  ASSERT_EQ(module->Locals().size(), 2u);
  EXPECT_EQ(TypeCode(module->Locals()[0]), 32);
  EXPECT_EQ(TypeCode(module->Locals()[1]), 4128);
  module->Release();
}

// An Automation object allocated in an expression is made from the class
// name's value (a class name that is no text is refused, see
// RefusedDeclarationsAreReportedWhereTheyStand).
TEST_F(DeclarationsTest, AnAutomationAllocationMakesTheObjectFromTheClassName) {
  std::u16string message;
  CCodeModule* module = pCompileElement(
      u"o est un objet Automation dynamique\r\no = allouer un objet Automation \"Tableur.Application\"", message);
  ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
  const Bytes code = Code(*module);
  // Only the two bytes that make the object are searched for, because the declaration comes before
  // them and the assignment to o follows.
  const Bytes made{27, 2};
  auto at = std::search(code.begin(), code.end(), made.begin(), made.end());
  ASSERT_NE(at, code.end()) << "no Automation object made";
  // The next line reads 9 bytes before the match, so the match must stand at least that far from
  // the beginning of the code.
  ASSERT_GE(at - code.begin(), 9);
  EXPECT_EQ(at[-9], 9) << "the class name's text constant comes first";
  module->Release();
}

// An allocated array: its dimension values, then the allocation with
// their count and the element type in its described form.
TEST_F(DeclarationsTest, AnArrayAllocationCarriesItsDimensionsAndElementType) {
  std::u16string message;
  CCodeModule* module = pCompileElement(u"soit t = allouer un tableau de 5 par 3 entiers", message);
  ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
  Bytes code = Code(*module);
  code.pop_back();
  // The dimensions 5 and 3 are pushed in the order written, each as 163 and four bytes with the
  // low byte first. The allocation begins at 222; in it the count 2 says how many pushed values it
  // uses, and {8, 0} is the type code of the integer elements. The whole code is compared, so an
  // extra byte anywhere fails the test.
  EXPECT_EQ(code, (Bytes{163, 5, 0, 0, 0, 163, 3, 0, 0, 0, 222, 34, 0, 2, 2, 0, 0, 0, 8, 0, 84, 4, 0, 0}));
  ASSERT_EQ(module->Locals().size(), 1u);
  EXPECT_EQ(TypeCode(module->Locals()[0]), 4130) << "the type of the allocated value";
  module->Release();
}

// Several initial values: every value pushed after the declarations, then
// stored into its name.
TEST_F(DeclarationsTest, SeveralValuesAreStoredIntoTheirNames) {
  std::u16string message;
  CCodeModule* module = pCompileElement(u"p, q est un entier = (1, 2)", message);
  ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
  const Bytes code = Code(*module);
  // Makes sure that the 10 bytes read from the beginning and the 9 read from the end are there.
  ASSERT_GT(code.size(), 11u);
  EXPECT_EQ(Bytes(code.begin(), code.begin() + 10), (Bytes{84, 1, 0, 0, 84, 1, 1, 0, 86, 1}));
  // After {87, 2}, where 2 is the number of values, slot 0 is stored and then slot 1; the last 0
  // is the closing opcode. Stores follow the order of the names, so p gets 1 and q gets 2.
  EXPECT_EQ(Bytes(code.end() - 9, code.end()), (Bytes{87, 2, 158, 0, 0, 158, 1, 0, 0}));
  module->Release();
}

TEST_F(DeclarationsTest, GlobalVariablesGoToTheGlobalTable) {
  std::u16string message;
  CCodeModule* module = pCompileElement(u"x est un entier\r\nGLOBAL\r\ng, h est un réel\r\nLOCAL\r\ny est un entier", message);
  ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
  Bytes code = Code(*module);
  code.pop_back();
  // Locals and globals are numbered apart. x takes local slot 0, g and h take global numbers 0 and
  // 1 with 129 in place of 1, and y, declared after LOCAL, goes on with local slot 1 as if the
  // GLOBAL section were not there.
  EXPECT_EQ(code, (Bytes{84, 1, 0, 0, 84, 129, 0, 0, 84, 129, 1, 0, 84, 1, 1, 0}));
  ASSERT_EQ(module->Locals().size(), 2u);
  // Built into a string so that the characters are compared; comparing pszName directly with the
  // literal would compare two addresses.
  EXPECT_EQ(std::u16string(module->Locals()[1].pszName), u"y");
  // Establishes that there is a global table before it is read.
  ASSERT_TRUE(module->bHasGlobals());
  const std::vector<SCodeVariable>& globals = module->Globals();
  ASSERT_EQ(globals.size(), 2u);
  EXPECT_EQ(std::u16string(globals[0].pszName), u"g");
  EXPECT_EQ(std::u16string(globals[1].pszName), u"h");
  EXPECT_EQ(TypeCode(globals[1]), 12);
  module->Release();
}

// Messages are compared whole, with the line and column at their end, both counted from 1 and the
// column starting again after each CRLF. In m est un tableau de "a" entiers the text begins at
// column 21, hence (1,21): the position is that of the refused part, not of the statement.
TEST_F(DeclarationsTest, RefusedDeclarationsAreReportedWhereTheyStand) {
  struct Row {
    const char16_t* source;
    const char16_t* message;
  };
  // Names are compared without regard to case, but the message repeats the spelling of the second
  // declaration. The size 4294967297 is 2^32 + 1 and would become an acceptable 1 if it were cut
  // to 32 bits, so it must be refused. When values and names do not match in number, too many
  // values are reported at the parenthesis that opens the values, and too few at the first name.
  const Row rows[] = {
      {u"x est un entier\r\nx est un réel",
       u"Impossible de déclarer la variable locale x : ce nom est déjà celui d'une variable locale (2,1)"},
      {u"x est un entier\r\nX est un entier",
       u"Impossible de déclarer la variable locale X : ce nom est déjà celui d'une variable locale (2,1)"},
      {u"EXTERNE e\r\ne est un entier",
       u"Impossible de déclarer la variable locale e : ce nom est déjà celui d'une déclaration externe (2,1)"},
      {u"m est un tableau de 1 par 2 par 3 par 4 par 5 par 6 par 7 par 8 par 9 par 10 par 11 entiers",
       u"Un tableau ne peut pas avoir plus de 10 dimensions (1,82)"},
      {u"m est un tableau de \"a\" entiers", u"La dimension doit être un entier (1,21)"},
      {u"m est un tableau de -1 entiers", u"La dimension doit être une constante positive (1,21)"},
      {u"f est un tableau fixe de 0 entiers", u"Les dimensions d'un tableau fixe doivent valoir au moins 1 (1,26)"},
      {u"r est un réel\r\nf est un tableau fixe de r entiers", u"La dimension doit être une constante positive (2,26)"},
      {u"f est un tableau fixe de 1.5 entiers", u"La dimension doit être un entier (1,26)"},
      {u"c est un entier sur 3 octets", u"Taille invalide : 3 (1,21)"},
      {u"w est une chaîne fixe sur 0", u"La taille d'une chaîne fixe doit être comprise entre 1 et 2147483392 (1,27)"},
      {u"b est un Buffer sur 0", u"La taille de la chaîne doit être comprise entre 1 et 2147483392 (1,21)"},
      {u"b est un Buffer sur 2147483393", u"La taille de la chaîne doit être comprise entre 1 et 2147483392 (1,21)"},
      {u"w est une chaîne fixe sur 2147483393",
       u"La taille d'une chaîne fixe doit être comprise entre 1 et 2147483392 (1,27)"},
      {u"w est une chaîne fixe sur 4294967297", u"La taille de la chaîne n'est pas indiquée (1,27)"},
      {u"d est une Date sur 4", u"Valeur littérale invalide :  (1,11)"},
      {u"d est une Date <inconnu = 1>", u"Attribut inconnu : inconnu (1,17)"},
      {u"b est un Buffer <mapping = \"x\"> <mapping = \"y\">", u"Valeur littérale invalide : < (1,34)"},
      {u"p est un Client", u"Type inconnu : Client (1,10)"},
      {u"n est un numérique (30, 9)", u"Un numérique a au plus 38 chiffres (1,21)"},
      {u"d est une Date dynamique", u"Le type Date ne peut pas être dynamique (1,11)"},
      {u"soit t = allouer un tableau de \"a\" entiers", u"La dimension doit être un entier (1,32)"},
      {u"o est un objet Automation 5", u"Le nom de la classe Automation doit être une chaîne (1,27)"},
      {u"o est un objet Automation dynamique\r\no = allouer un objet Automation 5",
       u"Le nom de la classe Automation doit être une chaîne (2,33)"},
      {u"s est une Source", u"Valeur littérale invalide :  (1,11)"},
      {u"s est une Pile de Clients", u"Type inconnu : Clients (1,19)"},
      {u"s est une Date de entiers", u"Valeur littérale invalide :  (1,11)"},
      {u"t est un tableau de 2 entiers\r\nu est un tableau de 2 entiers <= t",
       u"Une variable de ce type ne peut pas être initialisée par <= (2,31)"},
      {u"soit (p, q) = (1, 2, 3)", u"Il y a plus de valeurs que de noms déclarés (1,15)"},
      {u"soit (p, , q) = (1, 2, 3)", u"Il manque un nom de variable (1,7)"},
      {u"p, q est un entier = (1, 2, 3)", u"Il y a plus de valeurs que de noms déclarés (1,22)"},
      {u"p, q, r est un entier = (1, 2)", u"Il y a plus d'éléments à affecter que de valeurs (1,1)"},
      {u"soit (p, q, r) = (1, 2)", u"Il y a plus d'éléments à affecter que de valeurs (1,7)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    // Declared inside the loop, so that the text left by one row cannot satisfy the comparison of
    // the next.
    std::u16string message;
    CCodeModule* module = pCompileElement(row.source, message);
    EXPECT_EQ(module, nullptr);
    // A source that compiles against expectation has already been recorded as a failure; its
    // module is still released and the remaining rows are still tried.
    if (module) module->Release();
    EXPECT_EQ(message, row.message);
  }
}

// A global declared with its value: the global form of the declaration,
// then the value stored into the global, reached by its name.
TEST_F(DeclarationsTest, GlobalTakesItsInitialValue) {
  std::u16string message;
  CCodeModule* module = pCompileElement(u"GLOBAL\r\ng est un entier = 7", message);
  ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
  // Code returns bytes that this test holds itself, so the module can be released before they are
  // examined.
  const Bytes code = Code(*module);
  module->Release();
  ASSERT_GE(code.size(), 4u);
  // Number 0 of the global table, in the form that GlobalVariablesGoToTheGlobalTable shows for g.
  EXPECT_EQ(Bytes(code.begin(), code.begin() + 4), (Bytes{84, 129, 0, 0}));
  // The constant, then the global by its reference entry, assigned.
  const Bytes store{163, 7, 0, 0, 0, 80, 0, 0, 37};
  // Searched for, not expected at a fixed place. The store has the same form as for a global that
  // the code does not declare: "gN <- 5" gives these bytes with 5 in place of 7.
  EXPECT_NE(std::search(code.begin(), code.end(), store.begin(), store.end()), code.end());
}

// Ten is the last count accepted; RefusedDeclarationsAreReportedWhereTheyStand has the same
// declaration with an eleventh dimension.
TEST_F(DeclarationsTest, TenDimensionsAreAccepted) {
  std::u16string message;
  CCodeModule* module = pCompileElement(
      u"m est un tableau de 1 par 2 par 3 par 4 par 5 par 6 par 7 par 8 par 9 par 10 entiers", message);
  ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
  const Bytes code = Code(*module);
  ASSERT_GE(code.size(), 6u);
  // The preparation of slot 0 with the number of dimension values, 10, and then the closing
  // opcode, which is kept here and so counts among the six bytes.
  EXPECT_EQ(Bytes(code.end() - 6, code.end()), (Bytes{84, 3, 0, 0, 10, 0}));
  module->Release();
}

// The locals hold what their declarations give them: a division by the
// difference between a local and a constant fails exactly when the local
// holds that constant.
TEST_F(DeclarationsTest, DeclaredLocalsHoldTheirValuesWhenTheProcedureRuns) {
  struct Row {
    const char16_t* source;
    // False means that the source compiles but its run reports an error, in most rows a division
    // by zero; a source that does not compile fails the test earlier.
    bool runs;
    const char* why;
  };
  // A failed run alone could have another cause, so some rows come in pairs. With x = 5, 1 / (x -
  // 5) must fail and 1 / (x - 4), which is 1 / 1, must run. The row with n = -1 shows where the
  // dimension check takes place: a literal -1 is refused by the compiler, but the value of a local
  // is known only at run time, so the source compiles and the run fails.
  const Row rows[] = {
      {u"x est un entier = 5\r\ny est un entier = 1 / (x - 5)", false, "x holds 5"},
      {u"x est un entier = 5\r\ny est un entier = 1 / (x - 4)", true, "x holds 5, not 4"},
      {u"x est un entier\r\ny est un entier = 1 / x", false, "an integer starts at 0"},
      {u"p, q est un entier = 2\r\ny est un entier = 1 / p", false, "the first name takes no value"},
      {u"p, q est un entier = 2\r\ny est un entier = 1 / (q - 2)", false, "the last one does"},
      {u"x est un entier = 5\r\nx = x + 1\r\ny est un entier = 1 / (x - 6)", false, "an assignment to a local"},
      {u"x est un entier = 5\r\nx++\r\ny est un entier = 1 / (x - 6)", false, "a local stepped"},
      {u"x est un entier = 5\r\nx += 2\r\ny est un entier = 1 / (x - 7)", false, "a local added to"},
      {u"soit x = 3\r\ny est un entier = 1 / (x - 3)", false, "declared by its value"},
      {u"soit x = 3\r\ny est un entier = 1 / (x - 2)", true, "declared by its value, not 2"},
      {u"r est un réel = 0.5\r\ny est un réel = 1 / (r * 2 - 1)", false, "a real"},
      {u"n est un entier = 4\r\nm est un tableau de n entiers", true, "an array sized by a local"},
      {u"p est une Pile de entiers\r\nq est une Liste de chaînes", true, "containers"},
      {u"f est un tableau fixe de 3 entiers", true, "a fixed array"},
      {u"GLOBAL\r\ng est un entier\r\nh est une Pile de réels\r\nLOCAL\r\nx est un entier = 1", true,
       "globals bound in the project's globals"},
      {u"n est un entier = 2\r\nsoit t = allouer un tableau de 3 par n réels", true, "an array allocated"},
      {u"n est un entier = -1\r\nsoit t = allouer un tableau de 3 par n réels", false,
       "a dimension computed when it runs"},
      {u"soit (p, q) = (1, 2)\r\ny est un entier = 1 / (q - 2)", false, "two names by their values"},
      {u"p, q est un entier = (1, 2)\r\ny est un entier = 1 / (p - 1)", false, "one value per declared name"},
      {u"p, q est un entier = (1, 2)\r\ny est un entier = 1 / (q - 2)", false, "the second its own"},
      {u"p, q est un entier = (1, 2)\r\ny est un entier = 1 / (q - 1)", true, "not the first's"},
      {u"soit (p, q) = (1, 2)\r\ny est un entier = 1 / (p - 2)", true, "each name its own value"},
      {u"x est un entier = 5\r\ny est un entier\r\ny = x\r\nz est un entier = 1 / (y - 5)", false,
       "a local copied into another"},
      {u"x est un entier = 5\r\ny est un entier = x\r\nz est un entier = 1 / (y - 4)", true,
       "a local's initial value copied from another, not 4"},
      {u"s est une chaîne = \"7\"\r\nn est un entier\r\nn = s\r\nz est un entier = 1 / (n - 7)", false,
       "a text local copied into an integer one, converted"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    std::u16string message;
    Bytes bytes;
    // The last argument receives the compiled element's bytes, which are what gets run; the module
    // is needed only to know that the compilation succeeded.
    CCodeModule* module = pCompileElement(row.source, message, &bytes);
    ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
    module->Release();
    uint32_t error = 0;
    EXPECT_EQ(bRunProcedure(bytes, &error), row.runs) << error;
  }
}

}  // namespace

// Elements of declared arrays are stored into and read back when the
// procedure runs (a division by (element - k) fails exactly when the
// element holds k).
TEST_F(DeclarationsTest, ArrayElementsAreStoredAndReadWhenTheProcedureRuns) {
  struct Row {
    const char16_t* source;
    bool runs;
    const char* why;
  };
  // Indexes start at 1, so t[3] is the last element of three and t[4] fails. In the row with two
  // indexes and a sum, the divisor is 7 - 7 + 0, which is zero only if storing m[2, 3] left m[1,
  // 3] alone. The text rows divide by a comparison: t[1][[2]] is the "b" of "abc", so comparing it
  // with "b" gives a divisor that is not zero, and comparing it with "a" gives 0 and fails.
  const Row rows[] = {
      {u"t est un tableau fixe de 3 entiers\r\nt[2] = 5\r\ny est un entier = 1 / (t[2] - 5)", false,
       "a fixed array's element holds what was stored"},
      {u"t est un tableau fixe de 3 entiers\r\nt[2] = 5\r\ny est un entier = 1 / (t[2] - 4)", true, "5, not 4"},
      {u"t est un tableau de 3 entiers\r\nt[3] = 7\r\ny est un entier = 1 / (t[3] - 6)", true, "dynamic, 7 not 6"},
      {u"t est un tableau fixe de 3 entiers\r\nt[2] = 5\r\ny est un entier = 1 / t[3]", false,
       "another element keeps 0"},
      {u"t est un tableau de 3 entiers\r\nt[3] = 7\r\ny est un entier = 1 / (t[3] - 7)", false, "a dynamic array"},
      {u"m est un tableau de 2 par 3 entiers\r\nm[2, 3] = 7\r\ny est un entier = 1 / (m[2, 3] - 7)", false,
       "two indexes"},
      {u"m est un tableau de 2 par 3 entiers\r\nm[2, 3] = 7\r\ny est un entier = 1 / (m[2, 3] - 7 + m[1, 3])", false,
       "the other element of that column keeps 0"},
      {u"t est un tableau de 3 entiers\r\ni est un entier = 2\r\nt[i] = 4\r\ny est un entier = 1 / (t[2] - 4)", false,
       "an index computed from a local"},
      {u"t est un tableau de 3 entiers\r\nt[1] = 4\r\nt[1]++\r\ny est un entier = 1 / (t[1] - 5)", false,
       "an element stepped"},
      {u"t est un tableau de 3 entiers\r\nt[1] = 4\r\nt[1] += 3\r\ny est un entier = 1 / (t[1] - 7)", false,
       "an element added to"},
      {u"t est un tableau de 3 réels\r\nt[1] = 0.5\r\ny est un réel = 1 / (t[1] * 2 - 1)", false,
       "an element of a real array"},
      {u"t est un tableau de 3 entiers\r\nt[1] = 2\r\nt[t[1]] = 5\r\ny est un entier = 1 / (t[2] - 5)", false,
       "an element as the index of another"},
      {u"t est un tableau de 2 chaînes\r\nt[1] = \"abc\"\r\ny est un entier = 1 / (t[1][[2]] = \"b\")", true,
       "a part of an element"},
      {u"t est un tableau de 2 chaînes\r\nt[1] = \"abc\"\r\ny est un entier = 1 / (t[1][[2]] = \"a\")", false,
       "a part of an element, not another"},
      {u"t est un tableau de 3 entiers\r\nt[4] = 1", false, "an index past the end fails when it runs"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    std::u16string message;
    Bytes bytes;
    CCodeModule* module = pCompileElement(row.source, message, &bytes);
    ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
    module->Release();
    uint32_t error = 0;
    // Compares the outcome with the row instead of requiring success; the error code is printed
    // only when they differ.
    EXPECT_EQ(bRunProcedure(bytes, &error), row.runs) << error;
  }
}

// The element is read from the local's value, at its indexes, by their count.
TEST_F(DeclarationsTest, AnArrayElementIsReadAfterItsIndexes) {
  std::u16string message;
  CCodeModule* module = pCompileElement(u"t est un tableau fixe de 3 entiers\r\nsoit y = t[2]", message);
  ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
  const Bytes code = Code(*module);
  // The array in slot 0, the constant 2, then 234 with the number of indexes, 1. The index is
  // passed as written in the source, not lowered to count from 0. An element store ends in the
  // same manner, with 235 in place of 234.
  const Bytes read{157, 0, 0, 163, 2, 0, 0, 0, 234, 1};
  EXPECT_NE(std::search(code.begin(), code.end(), read.begin(), read.end()), code.end());
  module->Release();
}

// Subscripts nested in indexes are bounded like calls in arguments: 200
// levels compile, deeper ones are refused without exhausting the stack.
TEST_F(DeclarationsTest, SubscriptsNestedTooDeeplyAreRefused) {
  // Wraps the text once per level: depth 2 gives "t[t[1]]". A level adds three characters, so
  // depth 3000 makes an expression of 9001 characters.
  const auto nested = [](int depth) {
    std::u16string text = u"1";
    for (int i = 0; i < depth; ++i) text = u"t[" + text + u"]";
    return u"t est un tableau de 3 entiers\r\nsoit y = " + text;
  };
  std::u16string message;
  // The deepest nesting that must still compile; together with 201 below it fixes the limit from
  // both sides.
  CCodeModule* module = pCompileElement(nested(200), message);
  EXPECT_NE(module, nullptr) << Utf16ToUtf8(message);
  if (module) module->Release();
  // 201 is the first depth past the limit. 3000 goes far beyond it, to show that the refusal comes
  // before the compiler has recursed through the whole expression.
  for (const int depth : {201, 3000}) {
    SCOPED_TRACE(depth);
    module = pCompileElement(nested(depth), message);
    EXPECT_EQ(module, nullptr);
    if (module) module->Release();
    EXPECT_NE(message, u"");
  }
}

// A name declared by an element's value takes the type the indexes reach.
TEST_F(DeclarationsTest, AnElementHasTheTypeItsIndexesReach) {
  // "soit" names no type, so y can only take its type from the value, and the type code found for
  // y is the one the compiler gave to the element.
  struct Row {
    const char16_t* source;
    uint16_t type;
    const char* why;
  };
  const Row rows[] = {
      {u"t est un tableau fixe de 3 entiers\r\nsoit y = t[2]", 8, "a fixed array's element"},
      {u"t est un tableau fixe de 2 par 3 réels\r\nsoit y = t[1, 2]", 12, "at as many indexes as dimensions"},
      {u"t est un tableau de 3 réels\r\nsoit y = t[2]", 12, "a dynamic array's element"},
      // Fewer indexes than dimensions leave the type undetermined, and the
      // element is refused (ArrayIndexCountTest).
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    std::u16string message;
    CCodeModule* module = pCompileElement(row.source, message);
    ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
    // t is in slot 0 and y in slot 1, so two locals are needed before index 1 is read.
    ASSERT_EQ(module->Locals().size(), 2u);
    EXPECT_EQ(module->Locals()[1].type.nCode(), row.type);
    module->Release();
  }
}

TEST_F(DeclarationsTest, SubscriptsOfWhatIsNoArrayAreRefused) {
  struct Row {
    const char16_t* source;
    const char16_t* message;
  };
  // One row stores and the other reads, so both uses of a subscript are covered. The position is
  // that of the first index, just after the bracket: column 3 in "x[1] = 2" and column 12 in "soit
  // y = x[1, 2]". A part of a text is taken with double brackets, as in t[1][[2]] above, which is
  // why single ones on a text are refused.
  const Row rows[] = {
      {u"x est une chaîne\r\nx[1] = 2", u"Cet élément n'a pas d'indices (2,3)"},
      {u"x est une chaîne\r\nsoit y = x[1, 2]", u"Cet élément n'a pas d'indices (2,12)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    CCodeModule* module = pCompileElement(row.source, message);
    EXPECT_EQ(module, nullptr);
    if (module) module->Release();
    EXPECT_EQ(message, row.message);
  }
}
