/*
 * Pins down the property table, the availability matrix and the property names by reading them
 * through their accessors and comparing with literal expectations. The table is indexed by
 * property id, the matrix by id and control type. bIsPropertyAvailable takes the type first and
 * the id second, then whether the access is a read, whether it comes from the second class rather
 * than the language, and a last flag that these tests leave false. The tests share no state and
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <map>

#include "controls/objectmodel/properties/PropertyTable.h"

namespace {

TEST(PropertyTable, FlagValuesOccurAsOftenAsTheTableSays) {
  // The counts add up to 295, one for each property id, so a changed flag takes from one count and
  // adds to another.
  const std::map<uint32_t, int> expected = {
      {0x01000000, 57}, {0x01200000, 39}, {0x01200200, 8},   {0x01200400, 2}, {0x01200800, 1}, {0x01200A00, 1},
      {0x03000000, 17}, {0x03200000, 55}, {0x03200001, 4},   {0x03200200, 108}, {0x03200201, 3},
  };
  std::map<uint32_t, int> counted;
  for (uint32_t id = 0; id < kPropertyCount; ++id) ++counted[PropertyTable()[id].flags];
  // Whole maps are compared, so a flag value that is not listed fails just as a wrong count does.
  EXPECT_EQ(counted, expected);
}

// In these rows the element id is 0x10000 plus the property id, as 54 (0x36) gives 0x10036, except
// for the crossed pairs 110 with 169 and 216 with 217. For those four, subtracting the base from
// an element id leads to the partner's property.
TEST(PropertyTable, DescriptorsCarryNameNumbersTypesAndElementIds) {
  struct Row {
    uint32_t id, valueType, elementId;
  };
  const Row rows[] = {
      {0, 121, 0x10000},        {54, 0x6006F, 0x10036}, {120, 12, 0x10078},
      {110, 31, 0x10000 + 169},  // registered under each other's ids
      {169, 31, 0x10000 + 110}, {216, 1, 0x10000 + 217}, {217, 1, 0x10000 + 216},
      {294, 1, 0x10000 + 294},
  };
  for (const Row& row : rows) {
    const CPropertyDescriptor& descriptor = PropertyTable()[row.id];
    EXPECT_EQ(descriptor.valueType, row.valueType) << row.id;
    EXPECT_EQ(descriptor.elementId, row.elementId) << row.id;
    // Name numbers follow the property id even in the crossed pairs: 110 has 1605, although its
    // element id is 0x10000 + 169.
    EXPECT_EQ(descriptor.nameNumber, 1495 + row.id);
  }
}

TEST(PropertyTable, AvailabilityRefusesOutOfRangeSwitchedOffAndRestricted) {
  EXPECT_FALSE(bIsPropertyAvailable(117, 0, true, true, false));  // type one past the last
  EXPECT_FALSE(bIsPropertyAvailable(0, 295, true, true, false));  // id one past the last
  // Property 64 is refused to both classes for each type from 0 to 116.
  for (uint32_t type = 0; type < kControlTypeCount; ++type)
    for (bool second : {false, true}) EXPECT_FALSE(bIsPropertyAvailable(type, 64, true, second, false));
  // Column 0 (the application) offers nothing to the language.
  for (uint32_t id = 0; id < kPropertyCount; ++id) EXPECT_FALSE(bIsPropertyAvailable(0, id, true, false, false));
}

// The window and the fields offer the field base's properties to the
// language; only the edit field has a value.
TEST(PropertyTable, TheWindowAndTheFieldsOfferTheirProperties) {
  struct Row {
    uint32_t type, id;
    bool read, write;
  };
  // Read and write are separate rights: {4, 0} lets the language read a button's name but not set
  // it, while {4, 1} grants neither.
  const Row rows[] = {
      {1, 5, true, true},    {2, 5, true, true},   {4, 5, true, true},  // caption (a window's title)
      {2, 1, true, true},    {4, 1, false, false}, {1, 1, false, false},  // value
      {2, 11, true, true},   {4, 8, true, true},   {1, 10, true, true},   // position and size
      {2, 22, true, true},   {4, 0, true, false},  {2, 26, true, false},  // state, name, type
      {2, 73, true, true},   {1, 73, true, true},                        // visibility
      {0, 5, false, false},  // the application
  };
  for (const Row& row : rows) {
    EXPECT_EQ(bIsPropertyAvailable(row.type, row.id, true, false, false), row.read) << row.type << " " << row.id;
    EXPECT_EQ(bIsPropertyAvailable(row.type, row.id, false, false, false), row.write) << row.type << " " << row.id;
  }
}

TEST(PropertyTable, EveryInstalledFieldKindOffersItsValueAndTheFieldBase) {
  // check box, radio, list, table, gauge, spin, slider, combo, scroll bars,
  // options, tab, stacked-header container
  const uint32_t valueKinds[] = {5, 6, 7, 9, 10, 11, 12, 14, 18, 72, 50, 51, 16, 29};
  for (uint32_t type : valueKinds) {
    // Each of the fourteen kinds must grant all eight ids in both directions, so one lost bit in a
    // kind's column fails with its type and id in the message.
    for (uint32_t id : {1u, 5u, 8u, 9u, 10u, 11u, 22u, 73u}) {
      EXPECT_TRUE(bIsPropertyAvailable(type, id, true, false, false)) << type << " " << id;
      EXPECT_TRUE(bIsPropertyAvailable(type, id, false, false, false)) << type << " " << id;
    }
    // The type (26) can be read but not set by the language. The name (0) can't be set either, and
    // its read side is not asked here.
    EXPECT_TRUE(bIsPropertyAvailable(type, 26, true, false, false)) << type;
    EXPECT_FALSE(bIsPropertyAvailable(type, 26, false, false, false)) << type;
    EXPECT_FALSE(bIsPropertyAvailable(type, 0, false, false, false)) << type;
  }
  // kinds not installed, or unavailable on this platform, offer nothing
  for (uint32_t type : {8u, 13u, 116u})
    for (uint32_t id : {1u, 5u, 11u}) EXPECT_FALSE(bIsPropertyAvailable(type, id, true, false, false)) << type;
}

TEST(PropertyTable, EachKindOffersItsOwnPropertiesInTheirDirections) {
  // The access byte: bit 0 read and bit 1 write in the second class, bits 2
  // and 3 the same for the language.
  const struct {
    uint32_t type, id;
    // 0xA is write without read in both classes, 0x7 lets the second class do both and the
    // language only read, and 0xC gives the language both and the second class nothing. The 0x0
    // rows pin that a kind does not pick up another's property, as with the column count (104) on
    // the combo (14).
    uint8_t access;
  } rows[] = {
      {7, 27, 0x5}, {7, 46, 0x5}, {7, 58, 0xF}, {7, 66, 0xF}, {7, 68, 0xF}, {7, 81, 0xF}, {7, 96, 0x4},
      {7, 104, 0xF}, {7, 154, 0xF}, {7, 156, 0xF}, {7, 164, 0xF}, {7, 174, 0xF}, {14, 2, 0x5}, {14, 27, 0x5},
      {14, 65, 0xF}, {14, 96, 0x4}, {14, 266, 0xF}, {14, 104, 0x0}, {14, 156, 0x0}, {10, 16, 0xF},
      {10, 56, 0xF}, {10, 57, 0xF}, {10, 60, 0x7}, {12, 49, 0xF}, {12, 50, 0xF}, {12, 51, 0xF}, {12, 53, 0xF},
      {12, 54, 0xF}, {12, 57, 0xF}, {12, 56, 0x0}, {11, 15, 0xF}, {11, 56, 0xA}, {11, 57, 0xA}, {11, 60, 0xF},
      {5, 90, 0xF}, {5, 104, 0xF}, {6, 104, 0xF}, {6, 90, 0x0}, {50, 4, 0xF}, {51, 4, 0xF}, {50, 45, 0xF},
      {51, 163, 0xF}, {50, 90, 0xF}, {51, 90, 0x0}, {4, 27, 0x0}, {9, 174, 0x0}, {2, 16, 0x0},
      {16, 21, 0xF}, {29, 52, 0xF}, {29, 53, 0xF}, {16, 53, 0x0}, {57, 0, 0x7}, {57, 20, 0xC}, {57, 29, 0x7},
      {57, 67, 0xC}, {57, 136, 0x5}, {57, 211, 0xC}, {57, 1, 0x0}, {63, 5, 0xF}, {63, 73, 0xC}, {63, 74, 0x7},
      {63, 20, 0x0}, {63, 67, 0x0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "type " << row.type << " property " << row.id);
    // Four calls rebuild the byte bit by bit: for {10, 60, 0x7} the first three must be granted
    // and the language's write refused.
    EXPECT_EQ(bIsPropertyAvailable(row.type, row.id, true, true, false), (row.access & 0x1) != 0);
    EXPECT_EQ(bIsPropertyAvailable(row.type, row.id, false, true, false), (row.access & 0x2) != 0);
    EXPECT_EQ(bIsPropertyAvailable(row.type, row.id, true, false, false), (row.access & 0x4) != 0);
    EXPECT_EQ(bIsPropertyAvailable(row.type, row.id, false, false, false), (row.access & 0x8) != 0);
  }
}

TEST(PropertyTable, MatrixHasOneRowPerIdAndOneColumnPerType) {
  // 295 rows of 117 cells make 34514 the last index, the cell of id 294 and type 116.
  EXPECT_EQ(AvailabilityMatrix()[kPropertyCount * kControlTypeCount - 1], 0);
}

TEST(PropertyTable, NamesByLanguageCode) {
  EXPECT_EQ(pszPropertyName(0, kLanguageFrench), u"Nom");
  EXPECT_EQ(pszPropertyName(0, kLanguageEnglish), u"Name");
  EXPECT_EQ(pszPropertyName(0, 7), u"Nom");  // any other code reads column 0
  EXPECT_EQ(pszPropertyName(5, kLanguageFrench), u"Libellé");
  EXPECT_EQ(pszPropertyName(5, kLanguageEnglish), u"Caption");
  EXPECT_EQ(pszPropertyName(73, kLanguageFrench), u"Visible");
  // One past the last id gives an empty text instead of an error, so a caller gets a usable string
  // for a bad id.
  EXPECT_EQ(pszPropertyName(295, kLanguageEnglish), u"");
  const struct {
    uint32_t id;
    const char16_t *french, *english;
  } kinds[] = {{27, u"Vide", u"Empty"},         {57, u"ValeurMax", u"MaxValue"},
               {96, u"ValeurMémorisée", u"StoredValue"}, {104, u"NombreColonnes", u"ColumnCount"},
               {174, u"ModeRemplissage", u"FillMode"},   {266, u"NulSansLigne", u"NullWithoutRow"}};
  // Both languages of an id are checked together, which shows a name shifted by a row as well as
  // one put in the other language's column.
  for (const auto& name : kinds) {
    EXPECT_EQ(pszPropertyName(name.id, kLanguageFrench), name.french);
    EXPECT_EQ(pszPropertyName(name.id, kLanguageEnglish), name.english);
  }
}

}  // namespace
