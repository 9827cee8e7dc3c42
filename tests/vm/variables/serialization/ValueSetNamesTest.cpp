// Enumeration and combination values named, rebuilt from names, given
// their defaults and described through the installed services, and carried
// through the binary form as their names.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "tests/vm/variables/serialization/SerializationSupport.h"
#include "vm/builtins/combinations/CombinationValues.h"
#include "vm/builtins/enumerations/EnumerationTypes.h"
#include "vm/variables/serialization/BinarySerializer.h"
#include "vm/variables/serialization/ValueSetServices.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/storage/ValueDescription.h"

using namespace sertest;
using namespace testclasses;

namespace {

class Description final : public IValueDescription {
 public:
  bool bTakeRawBytes(const void*, uint32_t) noexcept override { return false; }
};

const void* Held(const uint8_t* p) {
  const void* v = nullptr;
  std::memcpy(&v, p, sizeof v);
  return v;
}
void Hold(uint8_t* p, const void* v) { std::memcpy(p, &v, sizeof v); }

// The enumeration {Red, Green, Blue} and the combination type {A, B, C},
// through the names services installed at library start.
class ValueSetNames : public ::testing::Test, public IEnumerationSource {
 protected:
  void SetUp() override {
    services = pValueSetServices();
    ASSERT_NE(services, nullptr);
    const char16_t* const colourNames[] = {u"Red", u"Green", u"Blue"};
    for (size_t i = 0; i < 3; ++i) {
      definitions[i].name = colourNames[i];
      ASSERT_TRUE(AddOwnMember(colourSet, definitions[i], *this));
    }
    for (const char16_t* name : {u"A", u"B", u"C"}) {
      SCombinationComponent component;
      component.pItem = std::make_unique<CCombinationItemDesc>();
      component.pItem->name = name;
      options->Components().push_back(std::move(component));
    }
  }
  void TearDown() override {
    options->ClearCachedSets();
    options->Release();
  }
  CEnumeration* pEnumerationAt(int32_t) noexcept override { return nullptr; }
  static CValueType TypeOf(uint16_t code, const void* set) {
    return CValueType(code, uint32_t(reinterpret_cast<uintptr_t>(set)));
  }
  std::vector<std::u16string> Names(const uint8_t* storage, const CValueType& type, bool* ok = nullptr) {
    std::vector<std::u16string> names;
    const bool named = services->bValueNames(storage, type, &names);
    if (ok) *ok = named;
    return names;
  }
  const CEnumMember* Colour(size_t i) { return colourSet.pMemberAt(int32_t(i)); }

  const SValueSetServices* services = nullptr;
  SEnumMemberDef definitions[3];
  CEnumeration colourSet{u"Set", 0, false};
  const CEnumeration* colours = &colourSet;
  CCombinationType* options = new CCombinationType(u"Set", nullptr);
};

TEST_F(ValueSetNames, EnumerationValuesAreNamedAndRebuiltFromTheirNames) {
  const CValueType type = TypeOf(kVtEnumeration, colours);
  uint8_t storage[4] = {};
  ASSERT_TRUE(services->bAssignDefault(storage, type));
  EXPECT_EQ(Held(storage), Colour(0));
  ASSERT_TRUE(services->bAssignFromText(storage, type, u"Blue", 0));
  EXPECT_EQ(Held(storage), Colour(2));
  EXPECT_EQ(Names(storage, type), std::vector<std::u16string>{u"Blue"});
  // The null-marked form of the code is the same set.
  EXPECT_EQ(Names(storage, TypeOf(kVtEnumeration | 0x100, colours)), std::vector<std::u16string>{u"Blue"});

  for (std::u16string_view bad : {u"Purple", u"", u"Red+Blue"}) {
    EXPECT_FALSE(services->bAssignFromText(storage, type, bad, 0));
    EXPECT_EQ(Held(storage), Colour(2)) << "a refused name leaves the value";
  }
  // A member of another enumeration is never read as one of these.
  SEnumMemberDef purple;
  purple.name = u"Purple";
  CEnumeration others{u"Others", 1, false};
  ASSERT_TRUE(AddOwnMember(others, purple, *this));
  Hold(storage, others.pMemberAt(0));
  bool ok = true;
  Names(storage, type, &ok);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(services->bAssignDefault(storage, CValueType(kVtEnumeration, 0))) << "no set";
}

TEST_F(ValueSetNames, CombinationsAreTheirOptionsJoinedWithPlus) {
  const CValueType type = TypeOf(kVtCombination, options);
  uint8_t storage[4] = {};
  ASSERT_TRUE(services->bAssignFromText(storage, type, u"C+A", 0));
  const void* chosen = Held(storage);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(Names(storage, type), (std::vector<std::u16string>{u"A", u"C"}));
  ASSERT_TRUE(services->bAssignFromText(storage, type, u"A+C", 0));
  EXPECT_EQ(Held(storage), chosen) << "one object per choice";

  for (std::u16string_view bad : {u"A+", u"+A", u"A+D", u"A++C"}) {
    EXPECT_FALSE(services->bAssignFromText(storage, type, bad, 0));
    EXPECT_EQ(Held(storage), chosen);
  }
  ASSERT_TRUE(services->bAssignFromText(storage, type, u"", 0));
  EXPECT_EQ(Held(storage), nullptr);
  EXPECT_TRUE(Names(storage, type).empty());
  Hold(storage, chosen);
  ASSERT_TRUE(services->bAssignDefault(storage, type));
  EXPECT_EQ(Held(storage), nullptr) << "the default chooses no option";

  // A combination of another type is never read as one of this type.
  auto* others = new CCombinationType(u"Others", nullptr);
  SCombinationComponent component;
  component.pItem = std::make_unique<CCombinationItemDesc>();
  component.pItem->name = u"A";
  others->Components().push_back(std::move(component));
  ASSERT_TRUE(bResolveMembers(*others));
  CCombinationValue stranger(pCombinationFromText(*others, u"A", u"+", 0, nullptr));
  ASSERT_FALSE(stranger.bEmpty());
  Hold(storage, stranger.pSet());
  bool ok = true;
  Names(storage, type, &ok);
  EXPECT_FALSE(ok);
  stranger.Reset();
  others->ClearCachedSets();
  others->Release();
}

// Freeing a value of either kind empties its storage and leaves the set's
// value, which the set keeps, as it was.
TEST_F(ValueSetNames, FreeingEmptiesTheStorage) {
  struct SCase {
    uint16_t nCode;
    const void* set;
    const char16_t* pszValue;
  } const cases[] = {{kVtEnumeration, colours, u"Green"}, {kVtCombination, options, u"A+B"}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nCode);
    const CValueType type = TypeOf(c.nCode, c.set);
    uint8_t storage[4] = {};
    ASSERT_TRUE(services->bAssignFromText(storage, type, c.pszValue, 0));
    FreeStorageForType(type, storage);
    EXPECT_EQ(Held(storage), nullptr);
    ASSERT_TRUE(services->bAssignFromText(storage, type, c.pszValue, 0));
    EXPECT_EQ(Names(storage, type).size(), c.nCode == kVtEnumeration ? 1u : 2u) << "the set's value is kept";
  }
}

TEST_F(ValueSetNames, DebuggerDescriptionShowsTheNames) {
  struct {
    uint16_t code;
    const void* set;
    const char16_t* text;
    const char16_t* shown;
  } cases[] = {
      {kVtEnumeration, colours, u"Green", u"Green"},
      {kVtCombination, options, u"B+C", u"B + C"},
      {kVtCombination, options, u"", u"0"},
  };
  for (const auto& c : cases) {
    const CValueType type = TypeOf(c.code, c.set);
    uint8_t storage[4] = {};
    ASSERT_TRUE(services->bAssignFromText(storage, type, c.text, 0));
    Description description;
    description.displayText = u"stale";
    EXPECT_TRUE(bDescribeStoredValue(description, storage, type, nullptr, nullptr));
    EXPECT_EQ(description.displayText, c.shown);
  }
}

TEST_F(ValueSetNames, BinaryFormCarriesBothKindsThroughTheirNames) {
  CClassDescription* shape = NewClass(u"Paint");
  AddMember(shape, u"Colour", TypeOf(kVtEnumeration, colours));
  AddMember(shape, u"Options", TypeOf(kVtCombination, options));
  Finish(shape);
  CValueType type(kVtStructure, 0);
  type.SetDescription(shape);
  std::vector<uint8_t> from(shape->m_nInstanceSize), to(shape->m_nInstanceSize);
  ASSERT_TRUE(services->bAssignFromText(MemberAt(shape, from.data(), u"Colour"), MemberType(shape, u"Colour"),
                                        u"Green", 0));
  ASSERT_TRUE(services->bAssignFromText(MemberAt(shape, from.data(), u"Options"), MemberType(shape, u"Options"),
                                        u"A+B", 0));

  CXError error;
  CBytesVariable buffer;
  CBinarySerializer writer(nullptr, &error, kSerializeBinary);
  ASSERT_TRUE(writer.bSerialize(from.data(), type, &buffer)) << error.nCode;
  const auto* bytes = reinterpret_cast<const char*>(buffer.bytes.data());
  EXPECT_NE(std::string(bytes, buffer.bytes.size()).find(std::string("A\0+\0B\0", 6)), std::string::npos);
  CBinarySerializer reader(nullptr, &error, kSerializeBinary);
  ASSERT_TRUE(reader.bDeserialize(&buffer, to.data(), type)) << error.nCode;
  EXPECT_EQ(Held(MemberAt(shape, to.data(), u"Colour")), Colour(1));
  EXPECT_EQ(Held(MemberAt(shape, to.data(), u"Options")), Held(MemberAt(shape, from.data(), u"Options")));
  type.Release();
  Free({shape});
}

// A combination read back into a type that no longer has one of its names
// keeps the names the type has.
TEST_F(ValueSetNames, BinaryFormPassesOverNamesTheTypeNoLongerHas) {
  auto* fewer = new CCombinationType(u"Set", nullptr);
  for (const char16_t* name : {u"A", u"C"}) {
    SCombinationComponent component;
    component.pItem = std::make_unique<CCombinationItemDesc>();
    component.pItem->name = name;
    fewer->Components().push_back(std::move(component));
  }
  CClassDescription* saved = NewClass(u"Paint");
  AddMember(saved, u"Options", TypeOf(kVtCombination, options));
  Finish(saved);
  CClassDescription* current = NewClass(u"Paint");
  AddMember(current, u"Options", TypeOf(kVtCombination, fewer));
  Finish(current);
  CValueType savedType(kVtStructure, 0), currentType(kVtStructure, 0);
  savedType.SetDescription(saved);
  currentType.SetDescription(current);
  std::vector<uint8_t> from(saved->m_nInstanceSize), to(current->m_nInstanceSize);
  ASSERT_TRUE(services->bAssignFromText(MemberAt(saved, from.data(), u"Options"), MemberType(saved, u"Options"),
                                        u"A+B+C", 0));

  CXError error;
  CBytesVariable buffer;
  CBinarySerializer writer(nullptr, &error, kSerializeBinary);
  ASSERT_TRUE(writer.bSerialize(from.data(), savedType, &buffer)) << error.nCode;
  CBinarySerializer reader(nullptr, &error, kSerializeBinary);
  ASSERT_TRUE(reader.bDeserialize(&buffer, to.data(), currentType)) << error.nCode;
  const uint8_t* read = MemberAt(current, to.data(), u"Options");
  EXPECT_EQ(Names(read, MemberType(current, u"Options")), (std::vector<std::u16string>{u"A", u"C"}));
  EXPECT_FALSE(services->bAssignFromText(MemberAt(current, to.data(), u"Options"), MemberType(current, u"Options"), u"A+B", 0))
      << "an assignment still refuses the name";
  savedType.Release();
  currentType.Release();
  Free({saved, current});
  fewer->ClearCachedSets();
  fewer->Release();
}

}  // namespace
