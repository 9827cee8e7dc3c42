// Associative arrays declared in source: the description the module reader
// reads back with the local (element type, key type, options, default
// value), the refused parameters, runs that store and read elements by key
// and walk them, and damaged descriptions that the reader refuses.
#include <algorithm>
#include <vector>

#include "tests/compiler/roundtrip/ElementRunFixture.h"
#include "vm/variables/assocarrays/AssociativeArray.h"
#include "vm/variables/assocarrays/AssociativeStorage.h"

namespace {

class AssocArrayDeclarationsTest : public ElementRunFixture {};

// Gives the array declared by the module's single local, or null when there is not exactly one
// local, its type code is not 62, or it has no description. The code is checked first because the
// static_cast is only valid for an associative array. The result is reached through the module, so
// it is read before the module is released.
const CAssociativeArray* pDeclaredOf(const CCodeModule& module) {
  if (module.Locals().size() != 1) return nullptr;
  const CValueType& type = module.Locals()[0].type;
  if (type.nCode() != 62) return nullptr;
  const auto* description = static_cast<const CAssociativeDescription*>(type.pDescription());
  return description ? description->pDeclared() : nullptr;
}

TEST_F(AssocArrayDeclarationsTest, TheLocalCarriesItsDescription) {
  struct Row {
    const char16_t* source;
    uint16_t element;
    uint16_t keyType;
    uint32_t options;
    int32_t defaultValue;  // -1: the empty text
  };
  // The parameters in parentheses are, in order, the options, the default value and the key type:
  // (1, 7, 8) gives options 1, default 7 and key type 8. Those left out read back as options 0, an
  // empty text and key type 16, so (0, 7) changes only the default. The element codes seen here
  // are 8 for integers, 16 for texts, 12 for reals and 1 for booleans.
  const Row rows[] = {
      {u"t est un tableau associatif de entiers", 8, 16, 0, -1},
      {u"t est un tableau associatif de chaînes", 16, 16, 0, -1},
      {u"t is an associative array of reals", 12, 16, 0, -1},
      {u"t est un tableau associatif (1, 7, 8) de entiers", 8, 8, 1, 7},
      {u"t est un tableau associatif (0, 7) de entiers", 8, 16, 0, 7},
      {u"t est un tableau associatif (2) de booléens", 1, 16, 2, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    CCodeModule* module = pCompileElement(row.source, message);
    ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
    Bytes code = Code(*module);
    EXPECT_EQ(code, (Bytes{84, 1, 0, 0, 0})) << "the local prepared by its slot";
    const CAssociativeArray* declared = pDeclaredOf(*module);
    ASSERT_NE(declared, nullptr);
    EXPECT_EQ(declared->ElementType().nCode(), row.element);
    EXPECT_EQ(declared->nKeyType(), row.keyType);
    EXPECT_EQ(declared->nOptions(), row.options);
    const CTypedValue& value = declared->DefaultValue();
    // When no default is written, the stored value has the text type 16 whatever the element type,
    // also for integers and booleans.
    if (row.defaultValue < 0) {
      EXPECT_EQ(value.nLowType(), 16);
    } else {
      int32_t read = 0;
      ASSERT_EQ(value.nGetInt32(&read), 0);
      EXPECT_EQ(read, row.defaultValue);
    }
    module->Release();
  }
}

TEST_F(AssocArrayDeclarationsTest, RefusedParametersAreReportedWhereTheyStand) {
  const struct {
    const char16_t* source;
    const char16_t* message;
  } rows[] = {
      {u"t est un tableau associatif (\"a\") de entiers",
       u"Les options du tableau associatif doivent être un entier (1,30)"},
      {u"t est un tableau associatif (0, 0, \"x\") de entiers",
       u"Le type des clés du tableau associatif doit être un entier (1,36)"},
      {u"t est un tableau associatif (0, 0, 16, \"a\") de entiers",
       u"La taille des clés du tableau associatif doit être un entier (1,40)"},
      {u"n est un entier = 1\r\nt est un tableau associatif (n) de entiers",
       u"Le code ne peut pas encore être généré pour ce texte (2,30)"},
      {u"t est un tableau associatif de Inconnu", u"Inconnu"},
      {u"t est un tableau associatif <inconnu> de entiers", u"Attribut inconnu : inconnu (1,30)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    CCodeModule* module = pCompileElement(row.source, message);
    EXPECT_EQ(module, nullptr);
    if (module) module->Release();
    // A search rather than a comparison, since a row may give only part of the message, as the one
    // with the unknown type does.
    EXPECT_NE(message.find(row.message), std::u16string::npos) << Utf16ToUtf8(message);
  }
}

// A division by (value - k) fails exactly when the value is k.
TEST_F(AssocArrayDeclarationsTest, ElementsAreStoredAndReadByKeyWhenTheProcedureRuns) {
  // Put in front of each row's source, so t exists in all of them, also in those that work on an
  // array u of their own.
  const std::u16string declared = u"t est un tableau associatif de entiers\r\n";
  struct Row {
    const char16_t* source;
    bool runs;
    const char* why;
  };
  // With 5 stored, the divisor 5 - 5 is 0 and the run fails, while 5 - 4 is 1 and it succeeds.
  // Pairing the two shows that a failure comes from the value and not from the access itself. The
  // text rows work the other way round: the divisor is the comparison, so the run succeeds when
  // the texts are equal and fails when they differ. The walk adds 5 and 7, so only 12 makes its
  // divisor 0.
  const Row rows[] = {
      {u"t[\"a\"] = 5\r\ny est un entier = 1 / (t[\"a\"] - 5)", false, "the element holds what was stored"},
      {u"t[\"a\"] = 5\r\ny est un entier = 1 / (t[\"a\"] - 4)", true, "5, not 4"},
      {u"t[\"a\"] = 5\r\ny est un entier = 1 / t[\"b\"]", false, "a key not stored reads 0"},
      {u"t[\"a\"] = 5\r\nt[\"b\"] = 7\r\ny est un entier = 1 / (t[\"a\"] + t[\"b\"] - 12)", false, "two keys"},
      {u"t[\"a\"] = 5\r\nt[\"a\"] = 7\r\ny est un entier = 1 / (t[\"a\"] - 7)", false, "a key stored again"},
      {u"k est une chaîne = \"x\"\r\nt[k] = 3\r\ny est un entier = 1 / (t[\"x\"] - 3)", false, "a key from a local"},
      {u"t[\"a\"] = 5\r\nt[\"a\"]++\r\ny est un entier = 1 / (t[\"a\"] - 6)", false, "an element stepped"},
      {u"u est un tableau associatif de chaînes\r\nu[\"a\"] = \"x\"\r\ny est un entier = 1 / (u[\"a\"] = \"x\")", true,
       "a text element"},
      {u"u est un tableau associatif de chaînes\r\nu[\"a\"] = \"x\"\r\ny est un entier = 1 / (u[\"a\"] = \"z\")", false,
       "a text element, not another text"},
      {u"u est un tableau associatif (0, 0, 8) de entiers\r\nu[3] = 4\r\ny est un entier = 1 / (u[3] - 4)", false,
       "integer keys"},
      {u"u est un tableau associatif de tableaux fixes de 2 entiers\r\nu[\"a\", 2] = 4\r\n"
       u"y est un entier = 1 / (u[\"a\", 2] - 4)",
       false, "a fixed array held by key: a key, then its index"},
      {u"u est un tableau associatif de tableaux fixes de 2 entiers\r\nu[\"a\", 2] = 4\r\n"
       u"y est un entier = 1 / (u[\"a\", 2] - 3)",
       true, "a fixed array held by key, 4 not 3"},
      {u"u est un tableau associatif de tableau associatif de entiers\r\nu[\"a\", \"b\"] = 4\r\n"
       u"y est un entier = 1 / (u[\"a\", \"b\"] - 4)",
       false, "an associative array held by key: two keys"},
      {u"u est un tableau associatif de tableau associatif de entiers\r\nu[\"a\", \"b\"] = 4\r\n"
       u"y est un entier = 1 / (u[\"a\", \"b\"] - 3)",
       true, "two keys, 4 not 3"},
      {u"GLOBAL\r\ng est un tableau associatif de entiers\r\nLOCAL\r\nx est un entier = 1", true,
       "a global bound in the project's globals"},
      {u"t[\"a\"] = 5\r\nt[\"b\"] = 7\r\ns est un entier\r\nx est un entier\r\nPOUR TOUT ELEMENT x DE t\r\n"
       u"s += x\r\nFIN\r\ny est un entier = 1 / (s - 12)",
       false, "a walk over the elements"},
      {u"t[\"a\"] = 5\r\nt[\"b\"] = 7\r\ns est un entier\r\nx est un entier\r\nPOUR TOUT ELEMENT x DE t\r\n"
       u"s += x\r\nFIN\r\ny est un entier = 1 / (s - 11)",
       true, "the walk gives each element once"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    std::u16string message;
    Bytes bytes;
    CCodeModule* module = pCompileElement(declared + row.source, message, &bytes);
    ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
    // The run below starts from the bytes and not from this module, so the module can be released
    // first.
    module->Release();
    uint32_t error = 0;
    EXPECT_EQ(bRunProcedure(bytes, &error), row.runs) << error;
  }
}

// The description in the module, damaged field by field and cut short: the
// reader refuses the module (or reads what is whole) and never fails.
TEST_F(AssocArrayDeclarationsTest, DamagedDescriptionsAreRefused) {
  std::u16string message;
  Bytes bytes;
  CCodeModule* module = pCompileElement(u"t est un tableau associatif de entiers", message, &bytes);
  ASSERT_NE(module, nullptr) << Utf16ToUtf8(message);
  module->Release();
  // The chunk header of the description: its size, version 3, oldest 1.
  const Bytes header = {12, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0};
  // The description is found by its header bytes instead of a fixed offset, so the test does not
  // depend on what the module holds before it. The assertion has to come before the offset is
  // computed: a failed search returns the end.
  const auto found = std::search(bytes.begin(), bytes.end(), header.begin(), header.end());
  ASSERT_NE(found, bytes.end());
  const size_t at = size_t(found - bytes.begin());
  // Header, element type (2), key type (4).
  const struct {
    // Offsets count from the header's start. The header takes 12 bytes, so the element type begins
    // at 12 and the key type at 14. Numbers are stored low byte first: 0xFE at 12 turns element
    // type 8 into 254, and 1 at 16, the key type's third byte, turns 16 into 65552, which no
    // longer fits in 16 bits.
    size_t offset;
    uint8_t value;
    const char* why;
  } damages[] = {
      {at + 8, 9, "an oldest reader above this one"},
      {at + 12, 0xFE, "an element type no one knows"},
      {at + 16, 1, "a key type past 16 bits"},
  };
  for (const auto& damage : damages) {
    SCOPED_TRACE(damage.why);
    // A fresh copy for each row, so that one damage is tested at a time.
    Bytes damaged = bytes;
    ASSERT_LT(damage.offset, damaged.size());
    damaged[damage.offset] = damage.value;
    CXError error;
    CCodeModule* read = pLoadCodeModule(0, 0, 0, damaged.data(), uint32_t(damaged.size()), SStringMode{}, &error,
                                        nullptr);
    EXPECT_EQ(read, nullptr);
    // Reached with a module only when the expectation above has failed; releasing it keeps that
    // failure from leaking as well.
    if (read) read->Release();
  }
  // Goes through each shorter length, from no bytes at all to one byte less than the whole module.
  // The full length is left out because nothing is cut there.
  for (size_t length = 0; length < bytes.size(); ++length) {
    CXError error;
    CCodeModule* read = pLoadCodeModule(0, 0, 0, bytes.data(), uint32_t(length), SStringMode{}, &error, nullptr);
    EXPECT_EQ(read, nullptr) << length << " bytes";
    if (read) read->Release();
  }
}

}  // namespace
