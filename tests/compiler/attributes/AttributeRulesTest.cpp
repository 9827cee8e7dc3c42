// The attribute rules without a generator (nothing is reported): which row
// a name written in a declaration names, what each family records of the
// value written, the allowed values with their boundaries, and what each
// attribute may be put on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "compiler/attributes/AttributeCompiler.h"
#include "compiler/attributes/AttributeList.h"
#include "compiler/attributes/AttributeTable.h"
#include "compiler/types/TypeDescriptors.h"
#include "vm/types/values/BindOwnValueOperations.h"

namespace {

// Constants convert to texts as the machine converts them, which the
// library gets when it starts.
class ValueOperations : public ::testing::Environment {
 public:
  void SetUp() override { BindOwnValueOperations(); }
};
// The framework takes ownership of the environment and deletes it, so nothing here may. The
// pointer exists only to give the registration an initializer at namespace scope, which runs it
// before the tests start.
const auto* const kValueOperations = ::testing::AddGlobalTestEnvironment(new ValueOperations);

// The first row the words name, as the attribute compiler takes it, with
// the name it was found under; -1 when none.
int32_t nRowOf(const std::u16string& first, const std::vector<std::u16string>& following, std::u16string* name) {
  std::vector<const char16_t*> words;
  // Only pointers are kept, into the strings of `following`. The caller's vector must stay
  // unchanged until the search ends.
  for (const auto& word : following) words.push_back(word.c_str());
  // Rows are tried in table order and the first match ends the search, so moving a row in the
  // table can change which one a shortened name gets.
  for (uint32_t row = 0; row < gAttributeDefCount; ++row) {
    const char16_t* found = nullptr;
    // The name is copied only after a match, so a failed search leaves the caller's string as it
    // was.
    if (!bMatchAttributeName(first.c_str(), words, gAttributeDefs[row], &found)) continue;
    *name = found;
    return int32_t(row);
  }
  // Row indexes start at 0, so -1 cannot be taken for a row.
  return -1;
}

// The attribute of the row named by the words.
MadeAttribute Made(const std::u16string& first, const std::vector<std::u16string>& following = {}) {
  std::u16string name;
  const int32_t row = nRowOf(first, following, &name);
  // An ASSERT cannot be used in a function that returns a value. A missing row is reported here
  // and gives an empty result, which callers catch with their own ASSERT_TRUE on the attribute
  // before using it.
  EXPECT_GE(row, 0) << Utf16ToUtf8(first);
  if (row < 0) return {};
  // The factory gets the first display name of the row, whichever of its names the words matched.
  return gAttributeDefs[row].factory({gAttributeDefs[row].id, gAttributeDefs[row].displayNames[0], nullptr, nullptr});
}

CTypedValue Integer(int32_t n) {
  CTypedValue value;
  value.SetInt32(n);
  return value;
}
CTypedValue Text(const char16_t* text) {
  CTypedValue value;
  value.SetString(text);
  return value;
}
CTypedValue Boolean(bool b) {
  CTypedValue value;
  value.SetBoolean(b ? 1 : 0);
  return value;
}
// Only the code is set. A test that needs an array type with a descriptor attaches `type.array`
// itself.
CCompiledType Type(uint16_t code) {
  CCompiledType type;
  type.Set(code);
  return type;
}

TEST(AttributeNamesTest, TheFirstRowANameMatchesIsTaken) {
  struct Row {
    std::u16string first;
    std::vector<std::u16string> following;
    uint32_t id;          // 0: no row
    const char* name;     // the name it was found under
  };
  const Row rows[] = {
      {u"agrandissement", {}, 3, "agrandissement"},
      {u"GROWTH", {}, 3, "growth"},
      {u"Agrandissément", {}, 3, "agrandissement"},  // accents and case ignored
      {u"放大", {}, 3, "放大"},
      // A keyword word of the pattern may be left out, or written as its
      // token; a written word may not be left out.
      {u"nom", {u"fenêtre"}, 25, "nom de fenêtre"},
      {u"nom", {u"<348>", u"fenêtre"}, 25, "nom de fenêtre"},
      {u"nom", {u"de", u"fenêtre"}, 0, ""},
      {u"nom", {u"état"}, 30, "nom d'état"},
      {u"window", {u"name"}, 25, "window name"},
      {u"name", {u"window"}, 0, ""},
      {u"force", {u"<310>"}, 18, "force destructeur"},
      // Words out of order, or one word more than the pattern.
      {u"name", {}, 0, ""},
      {u"convention", {u"appel", u"rapide"}, 0, ""},
      // A name given in part gets the earliest row it matches.
      {u"contexte", {u"indépendant"}, 4, "contexte NodraSQL indépendant"},
      {u"contexte", {u"NodraSQL", u"indépendant", u"léger"}, 4, "contexte NodraSQL indépendant léger"},
      {u"test_variant", {}, 0x2000003, "test_variant"},
      {u"inconnu", {}, 0, ""},
      {u"", {}, 0, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.first));
    std::u16string name;
    const int32_t found = nRowOf(row.first, row.following, &name);
    // Id 0 is the table's mark for "no row matches", so the name and id checks below are skipped;
    // there is no row to read them from.
    if (!row.id) {
      EXPECT_EQ(found, -1);
      continue;
    }
    // This has to stop the test on failure, because the next lines index the table with `found`
    // and -1 would read outside it.
    ASSERT_GE(found, 0);
    EXPECT_EQ(gAttributeDefs[found].id, row.id);
    EXPECT_EQ(Utf16ToUtf8(name), row.name);
  }
  std::u16string name;
  // The full wording and the shortened one both give id 4, so the id cannot tell which context row
  // was taken. The index can.
  EXPECT_EQ(nRowOf(u"contexte", {u"NodraSQL", u"indépendant", u"léger"}, &name), 2) << "row 2, value 2";
}

TEST(AttributeValuesTest, EachFamilyRecordsWhatIsWritten) {
  struct Row {
    const char* why;
    std::u16string first;
    int kind;  // 0 no value, 1 a constant, 2 a name, 3 a list of two constants
    // Read for kinds 1 and 3 only; kind 3 passes the same constant twice, at positions 0 and 1.
    CTypedValue value;
    // Read for kind 2 only, so it is null in the rows of the other kinds.
    const char16_t* name;
    bool accepted;
    // Checked for refused rows too. A refused integer may still be recorded: growth 3 is refused
    // and leaves 3, while a text that is no integer leaves the 1 growth starts with.
    int32_t integer;       // the recorded integer
    const char* text;      // the recorded text
    // The type code the attribute reports after the value is applied. In a refused row, 0 means
    // that the recorded value is not checked at all.
    uint16_t typeCode;
  };
  // Names and constants take separate paths, so the same characters can end differently: internal
  // options accept the constant 1 and refuse the name "1". The accepted options are 0 and 1; 3 is
  // binary 11, and its second bit is the one outside.
  const Row rows[] = {
      {"growth without a value keeps 1", u"growth", 0, {}, nullptr, true, 1, "", 8},
      {"growth by the name N", u"growth", 2, {}, u"n", true, 2, "", 8},
      {"growth 0", u"growth", 1, Integer(0), nullptr, true, 0, "", 8},
      {"growth 2", u"growth", 1, Integer(2), nullptr, true, 2, "", 8},
      {"growth 3 is outside its table", u"growth", 1, Integer(3), nullptr, false, 3, "", 8},
      {"growth -1", u"growth", 1, Integer(-1), nullptr, false, -1, "", 8},
      {"growth of a text that is no integer", u"growth", 1, Text(u"x"), nullptr, false, 1, "", 8},
      {"calling convention by name", u"convention", 2, {}, u"stdcall", true, 2, "", 8},
      {"calling convention 2", u"convention", 1, Integer(2), nullptr, true, 2, "", 8},
      {"calling convention 0", u"convention", 1, Integer(0), nullptr, false, 0, "", 8},
      {"calling convention by the name N", u"convention", 2, {}, u"N", false, 0, "", 8},
      {"calling convention needs a value", u"convention", 0, {}, nullptr, false, 0, "", 8},
      {"internal options 1", u"options", 1, Integer(1), nullptr, true, 1, "", 8},
      {"internal options 0", u"options", 1, Integer(0), nullptr, true, 0, "", 8},
      {"internal options 3: a bit outside", u"options", 1, Integer(3), nullptr, false, 3, "", 8},
      {"internal options refuse every name", u"options", 2, {}, u"1", false, 0, "", 8},
      {"any integer for the test integer", u"test_entier", 1, Integer(-7), nullptr, true, -7, "", 8},
      {"mapping takes a text", u"mapping", 1, Text(u"COL"), nullptr, true, 0, "COL", 16},
      {"mapping takes a name", u"mapping", 2, {}, u"Client.Nom", true, 0, "Client.Nom", 16},
      {"mapping takes a number as its text", u"mapping", 1, Integer(12), nullptr, true, 0, "12", 16},
      {"mapping needs a value", u"mapping", 0, {}, nullptr, false, 0, "", 16},
      {"useful stands alone", u"utile", 0, {}, nullptr, true, 0, "", 16},
      {"serialize takes false", u"serialize", 1, Boolean(false), nullptr, true, 0, "0", 1},
      {"serialize takes a text", u"serialize", 1, Text(u"nom"), nullptr, true, 0, "nom", 16},
      {"serialize refuses true", u"serialize", 1, Boolean(true), nullptr, false, 0, "", 0},
      {"serialize refuses a name", u"serialize", 2, {}, u"x", false, 0, "", 0},
      {"serialize needs a value", u"serialize", 0, {}, nullptr, false, 0, "", 0},
      {"the test variant copies any value", u"test_variant", 1, Integer(5), nullptr, true, 5, "5", 8},
      {"a flag stands alone", u"abstract", 0, {}, nullptr, true, 1, "", 1},
      {"a flag takes no value", u"abstract", 1, Integer(1), nullptr, false, 1, "", 1},
      {"a flag takes no name", u"weak", 2, {}, u"x", false, 1, "", 1},
      {"a flag takes no list", u"weak", 3, Integer(1), nullptr, false, 1, "", 1},
      {"a value takes no list", u"mapping", 3, Integer(1), nullptr, false, 0, "", 16},
      {"light context records 2", u"contexte", 0, {}, nullptr, true, 1, "", 8},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    // Each row needs a fresh attribute, since a value applied to it stays recorded and would show
    // up in the checks of the next row.
    MadeAttribute made = Made(row.first);
    ASSERT_TRUE(made.attribute);
    CAttribute& attribute = *made.attribute;
    bool accepted = false;
    switch (row.kind) {
      case 0: accepted = attribute.bApplyNoValue(nullptr); break;
      case 1: accepted = attribute.bApplyValue(row.value, nullptr, nullptr); break;
      case 2: accepted = attribute.bApplyName(row.name, nullptr, nullptr); break;
      default:
        // Both items are passed even if the first is accepted, because the second call stands on
        // the left of the `||`; on the right it would be skipped. The result is true if either
        // item is accepted, so a row expecting false requires both to be refused.
        accepted = attribute.bApplyListValue(0, row.value, nullptr, nullptr);
        accepted = attribute.bApplyListValue(1, row.value, nullptr, nullptr) || accepted;
        break;
    }
    EXPECT_EQ(accepted, row.accepted);
    // Refused rows with a type code still go on to the checks below, which pin what the refusal
    // leaves behind.
    if (!row.accepted && row.typeCode == 0) continue;
    EXPECT_EQ(made.value->nGetInt(), row.integer);
    EXPECT_EQ(Utf16ToUtf8(made.value->Text()), row.text);
    EXPECT_EQ(attribute.nValueTypeCode(), row.typeCode);
  }
  // The rows above hold only a first word, so this longer name is made separately. It records 2,
  // where "contexte" alone records 1.
  MadeAttribute light = Made(u"contexte", {u"NodraSQL", u"indépendant", u"léger"});
  ASSERT_TRUE(light.value);
  EXPECT_EQ(light.value->nGetInt(), 2);
}

// What each attribute may be put on: variables by their type code (with
// the boundary codes of the XML attribute), procedures, other declarations.
TEST(AttributeTargetsTest, EachAttributeGoesOnItsDeclarations) {
  struct Row {
    std::u16string first;
    std::vector<std::u16string> following;
    uint16_t code;
    bool accepted;
  };
  // The codes mix decimal and hexadecimal: 34 is 0x22 and 37 is 0x25, so 0x1022 and 0x1025 are the
  // same low codes with bit 0x1000 added. That bit changes the answer both ways: growth takes
  // 0x1022 and not 34, while force takes 37 and not 0x1025. For xmlAttribute, accepted codes are
  // listed next to refused neighbours, such as 14 and 15, or 80, 81 and 82, so a limit moved by
  // one fails a row.
  const Row rows[] = {
      {u"growth", {}, 0x1022, true},       {u"growth", {}, 34, false},        {u"growth", {}, 8, false},
      {u"conserve", {u"mémoire"}, 0x1022, true}, {u"conserve", {u"mémoire"}, 0x1122, true},
      {u"conserve", {u"mémoire"}, 34, false},
      {u"nom", {u"fenêtre"}, 16, true},    {u"nom", {u"fenêtre"}, 19, true},  {u"nom", {u"fenêtre"}, 17, false},
      {u"xmlAttribute", {}, 0, false},     {u"xmlAttribute", {}, 1, true},    {u"xmlAttribute", {}, 14, true},
      {u"xmlAttribute", {}, 15, false},    {u"xmlAttribute", {}, 16, true},   {u"xmlAttribute", {}, 17, true},
      {u"xmlAttribute", {}, 18, false},    {u"xmlAttribute", {}, 19, true},   {u"xmlAttribute", {}, 20, false},
      {u"xmlAttribute", {}, 21, true},     {u"xmlAttribute", {}, 28, true},   {u"xmlAttribute", {}, 29, false},
      {u"xmlAttribute", {}, 30, false},    {u"xmlAttribute", {}, 31, true},   {u"xmlAttribute", {}, 32, false},
      {u"xmlAttribute", {}, 80, false},    {u"xmlAttribute", {}, 81, true},   {u"xmlAttribute", {}, 82, false},
      {u"xmlAttribute", {}, 127, false},   {u"xmlAttribute", {}, 128, true},  {u"xmlAttribute", {}, 129, true},
      {u"xmlAttribute", {}, 130, false},   {u"xmlAttribute", {}, 134, false}, {u"xmlAttribute", {}, 135, true},
      {u"xmlAttribute", {}, 136, true},    {u"xmlAttribute", {}, 137, false}, {u"xmlAttribute", {}, 0x0108, true},
      {u"presentation", {}, 37, true},     {u"presentation", {}, 0x1025, true}, {u"presentation", {}, 38, false},
      {u"weak", {}, 0x1025, true},         {u"weak", {}, 0x4025, true},       {u"weak", {}, 37, false},
      {u"force", {u"<310>"}, 37, true},    {u"force", {u"<310>"}, 0x1025, false},
      {u"mapping", {}, 50, true},          {u"control", {}, 16, false},       {u"xsdType", {}, 111, false},
      {u"wsService", {}, 111, false},      {u"associated", {}, 37, false},    {u"abstract", {}, 8, false},
      {u"test_booléen", {}, 8, true},
  };
  for (const Row& row : rows) {
    // The code is printed in decimal, so a failure on 0x1022 is reported as 4130.
    SCOPED_TRACE(Utf16ToUtf8(row.first) + " " + std::to_string(row.code));
    MadeAttribute made = Made(row.first, row.following);
    ASSERT_TRUE(made.attribute);
    CCompiledType type = Type(row.code);
    // The mask clears bit 0x0100, so 0x1022 and 0x1122 both get a descriptor. Plain 34 lacks bit
    // 0x1000 and gets none.
    if ((row.code & 0xFEFF) == 0x1022) type.array = std::make_shared<CArrayTypeDesc>();
    EXPECT_EQ(made.attribute->bCheckVariable(type, nullptr), row.accepted);
  }
  struct ProcedureRow {
    std::u16string first;
    // Passed as the second argument of bCheckProcedure. ObjC is tried with both values and refused
    // each time, so the flag alone does not make it acceptable.
    bool flag;
    bool accepted;
  };
  const ProcedureRow procedures[] = {
      {u"abstract", false, true}, {u"overload", false, true}, {u"override", false, true},
      {u"déterministe", false, true}, {u"calling", false, true}, {u"ObjC", false, false},
      {u"ObjC", true, false}, {u"growth", false, false}, {u"mapping", false, false},
  };
  for (const ProcedureRow& row : procedures) {
    SCOPED_TRACE(Utf16ToUtf8(row.first));
    MadeAttribute made = Made(row.first);
    ASSERT_TRUE(made.attribute);
    EXPECT_EQ(made.attribute->bCheckProcedure(nullptr, row.flag), row.accepted);
    // Being accepted on a procedure does not carry over to other declarations: each attribute of
    // this table is refused there.
    EXPECT_FALSE(made.attribute->bCheckOther(nullptr));
  }
}

// A target that takes the families it is given and records those it was asked.
class CRecordingTarget final : public IAttributeTarget {
 public:
  explicit CRecordingTarget(bool takes) noexcept : m_takes(takes) {}
  // The question is recorded before the answer is given, so refusals leave the same trace as
  // acceptances.
  bool bAccepts(Family family, const CAttribute&) noexcept override {
    asked.push_back(family);
    return m_takes;
  }
  // Families in the order asked, repeats kept. Comparing it with a one-element vector therefore
  // also proves that the element was asked exactly once.
  std::vector<int32_t> asked;

 private:
  bool m_takes;
};

// Five families ask the element; a few attributes go on any element; the
// others never do.
TEST(AttributeTargetsTest, EachFamilyAsksTheElementItGoesOn) {
  struct Row {
    std::u16string first;
    std::vector<std::u16string> following;
    int32_t family;  // 0: the element is not asked
    // Read only when `family` is 0; otherwise the target's own answer is the expected one.
    bool acceptedWithoutAsking;
  };
  const Row rows[] = {
      {u"abstract", {}, IAttributeTarget::kAbstract, false},
      {u"Serialize", {}, IAttributeTarget::kSerialize, false},
      {u"contexte", {u"indépendant"}, IAttributeTarget::kIndependentContext, false},
      {u"options", {u"projet", u"interne", u"Morvane"}, IAttributeTarget::kInternalOptions, false},
      {u"dépendances", {u"initialisation", u"classes"}, IAttributeTarget::kInitDependencies, false},
      {u"useful", {}, 0, true},
      {u"test_booléen", {}, 0, true},
      {u"growth", {}, 0, false},
      {u"mapping", {}, 0, false},
      {u"overload", {}, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.first));
    // Running each row with both answers shows where the verdict comes from: it follows `takes`
    // when the element is asked, and stays the same when it is not.
    for (bool takes : {true, false}) {
      MadeAttribute made = Made(row.first, row.following);
      ASSERT_TRUE(made.attribute);
      CRecordingTarget target(takes);
      const bool accepted = made.attribute->bApplyToTarget(target, nullptr);
      // Using 0 for "not asked" relies on the tested family constants being nonzero.
      if (row.family) {
        EXPECT_EQ(accepted, takes);
        EXPECT_EQ(target.asked, std::vector<int32_t>{row.family});
      } else {
        EXPECT_EQ(accepted, row.acceptedWithoutAsking);
        EXPECT_TRUE(target.asked.empty());
      }
    }
  }
}

// The growth mode goes into the array's flags (bits 1 and 2), the marked
// bit kept.
TEST(AttributeTargetsTest, GrowthSetsTheArrayGrowthMode) {
  const struct {
    std::u16string name;  // empty: no value
    // The mode is shifted left by one and joined to the marked bit 0x1: mode 0 gives 0x1, mode 1
    // gives 0x3, and N, which is mode 2, gives 4 + 1 = 0x5. Without a value the mode is 1, hence
    // 0x3 again.
    uint32_t flags;
  } rows[] = {{u"", 0x3}, {u"0", 0x1}, {u"1", 0x3}, {u"N", 0x5}};
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.name));
    MadeAttribute made = Made(u"growth");
    ASSERT_TRUE(made.attribute);
    // The digits are also passed as names here, so growth must read "0" and "1" through the name
    // path as well as N.
    EXPECT_TRUE(row.name.empty() ? made.attribute->bApplyNoValue(nullptr)
                                 : made.attribute->bApplyName(row.name.c_str(), nullptr, nullptr));
    CCompiledType type = Type(0x1022);
    type.array = std::make_shared<CArrayTypeDesc>();
    // All three bits start set so that the old mode has to be cleared. If the new mode were only
    // added with an OR, the result would be 0x7 in every row.
    type.array->flags = 0x7;
    // For growth this call is more than a check: it writes the mode into the array descriptor, so
    // the value must be applied before it and the descriptor attached.
    EXPECT_TRUE(made.attribute->bCheckVariable(type, nullptr));
    EXPECT_EQ(type.array->flags, row.flags);
  }
}

// The list asks every attribute, even after a refusal; the declaration
// takes its values; an array of arrays gives them to its innermost array.
TEST(AttributeListTest, TheListChecksEveryAttributeAndHandsItsValuesOver) {
  CAttributeList list;
  for (const char16_t* name : {u"mapping", u"control", u"test_booléen"}) {
    MadeAttribute made = Made(name);
    // The value and its attribute are two separate objects, and both are moved into the list.
    // `made` must not be used for either afterwards.
    ASSERT_TRUE(list.bAdd(std::move(made.value), std::move(made.attribute)));
  }
  CCompiledType type = Type(16);
  // The refusing attribute stands between two others, so the list holds attributes on both sides
  // of the refusal.
  EXPECT_FALSE(list.bCheckVariable(type, nullptr)) << "control refuses every type";
  // The holder starts with an array of its own, so the three values found below show that it
  // received the list's.
  std::unique_ptr<AttributeValueArray> taken = std::make_unique<AttributeValueArray>();
  TakeAttributeValues(taken, &list);
  ASSERT_TRUE(taken);
  ASSERT_EQ(taken->size(), 3u);
  // Position 1 is control, the second one added: the order of adding is kept.
  EXPECT_EQ((*taken)[1]->nGetId(), 24u);
  // Taking hands over the array itself and leaves the list with none. Merging, further down,
  // leaves the source an array that is empty.
  EXPECT_FALSE(list.Values());
  // A null list clears the holder rather than leaving the earlier values in place.
  TakeAttributeValues(taken, nullptr);
  EXPECT_FALSE(taken);

  // Values merged after those the destination holds, the list emptied;
  // every attribute asked by the target, even after a refusal.
  CAttributeList merged;
  for (const char16_t* name : {u"abstract", u"growth", u"Serialize"}) {
    MadeAttribute made = Made(name);
    ASSERT_TRUE(merged.bAdd(std::move(made.value), std::move(made.attribute)));
  }
  // The target accepts whatever it is asked, so the refusal below can come only from growth, which
  // never asks it.
  CRecordingTarget target(true);
  EXPECT_FALSE(merged.bApplyToTarget(target, nullptr)) << "growth goes on no element";
  // Serialize was added after growth and is still asked, which shows that the refusal did not end
  // the walk.
  EXPECT_EQ(target.asked, (std::vector<int32_t>{IAttributeTarget::kAbstract, IAttributeTarget::kSerialize}));
  AttributeValueArray destination;
  destination.push_back(Made(u"mapping").value);
  EXPECT_TRUE(MergeAttributeValues(destination, merged));
  // One value already held plus three merged. The ids checked below show the order: mapping (14)
  // stays first, then abstract (28), with Serialize (26) last.
  ASSERT_EQ(destination.size(), 4u);
  EXPECT_EQ(destination[0]->nGetId(), 14u);
  EXPECT_EQ(destination[1]->nGetId(), 28u);
  EXPECT_EQ(destination[3]->nGetId(), 26u);
  ASSERT_TRUE(merged.Values());
  EXPECT_TRUE(merged.Values()->empty());
  EXPECT_TRUE(MergeAttributeValues(destination, merged)) << "an empty list merges nothing";
  EXPECT_EQ(destination.size(), 4u);

  CArrayTypeDesc outer;
  auto inner = std::make_shared<CArrayTypeDesc>();
  inner->elementType = Type(16);
  outer.elementType = Type(34);
  // The outer array's elements are arrays themselves, described by `inner`, whose elements are of
  // type 16. The values must pass through this link to reach `inner`.
  outer.elementType.array = inner;
  CAttributeList elements;
  MadeAttribute made = Made(u"mapping");
  ASSERT_TRUE(elements.bAdd(std::move(made.value), std::move(made.attribute)));
  EXPECT_TRUE(bApplyAttributesToArray(outer, elements, nullptr));
  // The outer array must stay without values, otherwise the attribute would be recorded at both
  // levels.
  EXPECT_FALSE(outer.attributeValues);
  ASSERT_TRUE(inner->attributeValues);
  EXPECT_EQ(inner->attributeValues->size(), 1u);
  CArrayTypeDesc broken;
  // Code 34 announces an inner array, but `array` is left null, so there is no innermost
  // descriptor to receive the values.
  broken.elementType = Type(34);
  EXPECT_FALSE(bApplyAttributesToArray(broken, elements, nullptr)) << "an array of arrays without its descriptor";
}

// An attribute made by its identifier takes the text as its value; an
// identifier of no row leaves the list made but empty.
TEST(AttributeListTest, AnAttributeIsAddedByItsIdentifier) {
  std::unique_ptr<CAttributeList> holder;
  // The holder starts null: the call makes the list, then adds the attribute to it.
  EXPECT_TRUE(AddAttributeById(holder, 24, u"FEN_Principale.SAI_Nom", nullptr));
  ASSERT_TRUE(holder && holder->Values());
  ASSERT_EQ(holder->Values()->size(), 1u);
  EXPECT_EQ((*holder->Values())[0]->nGetId(), 24u);
  EXPECT_EQ((*holder->Values())[0]->Text(), u"FEN_Principale.SAI_Nom");
  EXPECT_TRUE(holder->bHasAttributes());
  EXPECT_TRUE(AddAttributeById(holder, 5, u"Client", nullptr)) << "added after the first";
  EXPECT_EQ(holder->Values()->size(), 2u);

  std::unique_ptr<CAttributeList> none;
  EXPECT_FALSE(AddAttributeById(none, 9999, u"x", nullptr));
  // The failed call has still created the list, so callers cannot use a non-null holder as a sign
  // of success; the returned value or bHasAttributes tells them.
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->Values());
  EXPECT_FALSE(none->bHasAttributes());
}

// A merge moves the source's values into the holder's list, made when
// needed; a source without values leaves the holder and the result word.
TEST(AttributeListTest, AListsValuesMergeIntoTheHoldersList) {
  std::unique_ptr<CAttributeList> holder;
  CAttributeList empty;
  // With nothing to merge, the first argument comes back unchanged: 7 gives 7, for an empty list
  // as for a null one.
  EXPECT_EQ(MergeAttributeList(7, holder, &empty), 7);
  EXPECT_EQ(MergeAttributeList(0, holder, nullptr), 0);
  EXPECT_FALSE(holder) << "nothing to merge makes no list";

  CAttributeList source;
  for (const char16_t* name : {u"mapping", u"abstract"}) {
    MadeAttribute made = Made(name);
    ASSERT_TRUE(source.bAdd(std::move(made.value), std::move(made.attribute)));
  }
  // The word passed is 0 and the result is 1, so an unchanged word cannot be mistaken for the
  // result of the move.
  EXPECT_EQ(MergeAttributeList(0, holder, &source), 1) << "the move's result, not the word";
  ASSERT_TRUE(holder && holder->Values());
  ASSERT_EQ(holder->Values()->size(), 2u);
  EXPECT_EQ((*holder->Values())[1]->nGetId(), 28u);
  EXPECT_TRUE(source.Values()->empty());
  // bHasAttributes looks at the attributes and not at the values, so a holder filled by a merge
  // answers false although it has two values. One filled by AddAttributeById answers true.
  EXPECT_FALSE(holder->bHasAttributes()) << "only the values move";
}

}  // namespace
