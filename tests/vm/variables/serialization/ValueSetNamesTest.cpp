// Enumeration and combination values named, rebuilt from names, given
// their defaults and described through the installed services, and carried
// through the binary form as their names.
#include "vm/variables/serialization/ValueSetNames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "tests/vm/types/catalog/NamedSetValue.h"
#include "tests/vm/variables/serialization/SerializationSupport.h"
#include "vm/types/catalog/ValueSets.h"
#include "vm/variables/serialization/BinarySerializer.h"
#include "vm/variables/serialization/ValueSetServices.h"
#include "vm/variables/storage/StorageValues.h"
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

class ValueSetNames : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallValueSetServices();
    services = pValueSetServices();
    ASSERT_NE(services, nullptr);
    colours = NewSet(CValueSet::EKind::kEnumeration, {u"Red", u"Green", u"Blue"});
    options = NewSet(CValueSet::EKind::kCombination, {u"A", u"B", u"C"});
  }
  void TearDown() override {
    SetValueSetServices(nullptr);
    colours->Release();
    options->Release();
  }
  static CValueSet* NewSet(CValueSet::EKind kind, std::vector<const char16_t*> names) {
    auto* set = new CValueSet(kind, u"Set");
    for (const char16_t* name : names) EXPECT_TRUE(set->bAddValue(new CNamedSetValue(name)));
    return set;
  }
  static CValueType TypeOf(uint16_t code, CValueSet* set) {
    return CValueType(code, uint32_t(reinterpret_cast<uintptr_t>(set)));
  }
  std::vector<std::u16string> Names(const uint8_t* storage, const CValueType& type, bool* ok = nullptr) {
    std::vector<std::u16string> names;
    const bool named = services->bValueNames(storage, type, &names);
    if (ok) *ok = named;
    return names;
  }
  const IValueSetValue* Colour(size_t i) { return colours->Flattened()[i]; }

  const SValueSetServices* services = nullptr;
  CValueSet* colours = nullptr;
  CValueSet* options = nullptr;
};

TEST_F(ValueSetNames, EnumerationValuesAreNamedAndRebuiltFromTheirNames) {
  const CValueType type = TypeOf(kVtEnumeration, colours);
  uint8_t storage[4] = {};
  ASSERT_TRUE(services->bAssignDefault(storage, type));
  EXPECT_EQ(Held(storage), Colour(0));
  ASSERT_TRUE(services->bAssignFromText(storage, type, u"Blue"));
  EXPECT_EQ(Held(storage), Colour(2));
  EXPECT_EQ(Names(storage, type), std::vector<std::u16string>{u"Blue"});
  // The null-marked form of the code is the same set.
  EXPECT_EQ(Names(storage, TypeOf(kVtEnumeration | 0x100, colours)), std::vector<std::u16string>{u"Blue"});

  for (std::u16string_view bad : {u"Purple", u"", u"blue", u"Red+Blue"}) {
    EXPECT_FALSE(services->bAssignFromText(storage, type, bad));
    EXPECT_EQ(Held(storage), Colour(2)) << "a refused name leaves the value";
  }
  // A pointer that is not one of the set's values is never read as one.
  CNamedSetValue stranger(u"Purple");
  Hold(storage, &stranger);
  bool ok = true;
  Names(storage, type, &ok);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(services->bAssignDefault(storage, CValueType(kVtEnumeration, 0))) << "no set";
}

TEST_F(ValueSetNames, CombinationsAreTheirOptionsJoinedWithPlus) {
  const CValueType type = TypeOf(kVtCombination, options);
  uint8_t storage[4] = {};
  ASSERT_TRUE(services->bAssignFromText(storage, type, u"C+A"));
  const void* chosen = Held(storage);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(Names(storage, type), (std::vector<std::u16string>{u"A", u"C"}));
  ASSERT_TRUE(services->bAssignFromText(storage, type, u"A+C"));
  EXPECT_EQ(Held(storage), chosen) << "one object per choice";

  for (std::u16string_view bad : {u"A+", u"+A", u"A+D", u"A++C"}) {
    EXPECT_FALSE(services->bAssignFromText(storage, type, bad));
    EXPECT_EQ(Held(storage), chosen);
  }
  ASSERT_TRUE(services->bAssignFromText(storage, type, u""));
  EXPECT_EQ(Held(storage), nullptr);
  EXPECT_TRUE(Names(storage, type).empty());
  Hold(storage, chosen);
  ASSERT_TRUE(services->bAssignDefault(storage, type));
  EXPECT_EQ(Held(storage), nullptr) << "the default chooses no option";

  const SCombinationRecord foreign;
  CValueSetCombination stranger(nullptr, foreign);
  Hold(storage, &stranger);
  bool ok = true;
  Names(storage, type, &ok);
  EXPECT_FALSE(ok);
}

// Freeing a value of either kind empties its storage and leaves the set's
// value, which the set keeps, as it was.
TEST_F(ValueSetNames, FreeingEmptiesTheStorage) {
  struct SCase {
    uint16_t nCode;
    CValueSet* set;
    const char16_t* pszValue;
  } const cases[] = {{kVtEnumeration, colours, u"Green"}, {kVtCombination, options, u"A+B"}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nCode);
    const CValueType type = TypeOf(c.nCode, c.set);
    uint8_t storage[4] = {};
    ASSERT_TRUE(services->bAssignFromText(storage, type, c.pszValue));
    FreeStorageForType(type, storage);
    EXPECT_EQ(Held(storage), nullptr);
    ASSERT_TRUE(services->bAssignFromText(storage, type, c.pszValue));
    EXPECT_EQ(Names(storage, type).size(), c.nCode == kVtEnumeration ? 1u : 2u) << "the set's value is kept";
  }
}

TEST_F(ValueSetNames, DebuggerDescriptionShowsTheNames) {
  struct {
    uint16_t code;
    CValueSet* set;
    const char16_t* text;
    const char16_t* shown;
  } cases[] = {
      {kVtEnumeration, colours, u"Green", u"Green"},
      {kVtCombination, options, u"B+C", u"B + C"},
      {kVtCombination, options, u"", u""},
  };
  for (const auto& c : cases) {
    const CValueType type = TypeOf(c.code, c.set);
    uint8_t storage[4] = {};
    ASSERT_TRUE(services->bAssignFromText(storage, type, c.text));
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
                                        u"Green"));
  ASSERT_TRUE(services->bAssignFromText(MemberAt(shape, from.data(), u"Options"), MemberType(shape, u"Options"),
                                        u"A+B"));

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

}  // namespace
