// The type records of the machine's object types: what InfoComposante
// hands out, what the type registry makes of them, and their property
// handlers on real instances.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "tests/vm/builtins/tables/MachineComponent.h"
#include "tests/vm/builtins/typerecords/TypeRecordProperties.h"
#include "tests/vm/variables/signals/FakeComInterface.h"
#include "vm/builtins/typerecords/PropertyValues.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/startup/components/VmExports.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/componenttypes/ComponentObjects.h"
#include "vm/types/dictionary/LanguageDictionary.h"
#include "vm/variables/instancevalues/VariantMember.h"
#include "vm/variables/nativefunctions/NativeFunction.h"
#include "vm/variables/signals/VmComObject.h"
#include "vm/variables/signals/VmFrameSettings.h"
#include "vm/variables/signals/VmGuid.h"
#include "vm/variables/signals/VmTypeClasses.h"

namespace {

using namespace machinecomponent;
using namespace typerecords;

TEST(VmTypeRecordsQueries, InfoComposanteHandsOutTheEightRecords) {
  // The count comes first and stops the test when it differs, since the loop below indexes the
  // record array for each of the eight cases without another check.
  ASSERT_EQ(InfoComposante(kInfoTypeRecordCount, 0), 8u);
  const auto* records = reinterpret_cast<const STypeRecord* const*>(InfoComposante(kInfoTypeRecords, 0));
  ASSERT_NE(records, nullptr);
  // Array position and type number differ: the record at position 5 carries number 9 in its
  // descriptor, so a row added here must keep the array's order, not the numbering.
  const struct {
    const char* descriptor;
    uint32_t properties, methods;
  } cases[] = {
      {"+:000:0:VM:Cadre", 5, 0},          {"+:000:1:VM:COMObjet", 1, 0},          {"+:000:2:VM:GUID", 4, 0},
      {"+:000:3:VM:API", 7, 1},            {"+:000:4:VM:APIParamètre", 1, 0},      {"+:000:9:VM:MembreVariant", 5, 2},
      {"+:000:11:VM:SignalAutomatique", 0, 0}, {"+:000:12:VM:SignalManuel", 0, 0},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    ASSERT_NE(records[i], nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(records[i]->descriptor), cases[i].descriptor);
    EXPECT_EQ(records[i]->propertyCount, cases[i].properties) << cases[i].descriptor;
    EXPECT_EQ(records[i]->operationCount, cases[i].methods) << cases[i].descriptor;
    EXPECT_EQ(records[i]->operations != 0, cases[i].methods != 0) << cases[i].descriptor;
    EXPECT_EQ(records[i]->flags2, 1u);
    EXPECT_EQ(records[i]->reserved24[0], 2u);
    // The comparison is on the whole flags value and must hold both ways: only the two signal
    // types, with 0 properties, carry exactly kTypeNoMembers.
    EXPECT_EQ(records[i]->flags == kTypeNoMembers, cases[i].properties == 0) << cases[i].descriptor;
    // "API" is registered with its call entry (its class then answers a
    // call of its instances); the others register their class alone.
    const bool callable = i == 3;
    EXPECT_NE(records[i]->registered, 0u);
    EXPECT_EQ(records[i]->registered == reinterpret_cast<uintptr_t>(&RegisterVmTypeClass), !callable)
        << cases[i].descriptor;
  }
}

class VmTypeRecordsTest : public ::testing::Test {
 protected:
  // The machine goes in first and the rest through the loader after it. A failure of either ends
  // the test before a type is looked up by name. The tests below expect the machine's types under
  // component 0.
  void SetUp() override {
    ASSERT_TRUE(dictionary.bRegisterComponent(loader.machine, true, nullptr));
    ASSERT_TRUE(dictionary.bRegisterAllComponents(loader));
  }
  CComponentType* pType(const char16_t* name) {
    const CValueType* type = dictionary.pFindTypeByName(name);
    return type ? pComponentTypeOf(*type) : nullptr;
  }
  CMachineLoader loader;
  CLanguageDictionary dictionary;
};

// Registered, only the "API" class has a call entry: no declared argument,
// any number given.
TEST_F(VmTypeRecordsTest, OnlyTheApiClassIsCallable) {
  for (const char16_t* name : {u"API", u"COMObjet", u"GUID", u"APIParamètre", u"Cadre", u"SignalManuel", u"MembreVariant"}) {
    const CValueType* type = dictionary.pFindTypeByName(name);
    ASSERT_NE(type, nullptr);
    CClassDescription* cls = pVmTypeClass(*type);
    ASSERT_NE(cls, nullptr);
    const SOverloadEntry* entry = pVmTypeCallEntry(cls);
    // The names are compared as text through the view, since two char16_t pointers would compare
    // by address. The message copies just the first three characters, which each name in the list
    // has.
    ASSERT_EQ(entry != nullptr, name == std::u16string_view(u"API")) << std::string(name, name + 3);
    if (!entry) continue;
    EXPECT_NE(entry->handler, 0u);
    EXPECT_EQ(entry->flags, kSyntaxOpenList);
  }
  EXPECT_EQ(pVmTypeCallEntry(nullptr), nullptr);
}

// Each row names the type by its English or its French name, and both must lead to the same type
// number: Frame and Cadre both give 0. The position then selects the same property in the name
// columns and in the property table.
TEST_F(VmTypeRecordsTest, TheRegistryKnowsEachTypeAndItsPropertiesByName) {
  const struct {
    const char16_t* type;
    int32_t typeIndex, position;
    const char16_t *english, *french;
    uint16_t code;
    uint8_t readWrite;  // bit 0 readable, bit 1 writable
  } cases[] = {
      {u"API", 3, 0, u"CallKind", u"TypeAppel", 8, 3},
      {u"API", 3, 1, u"ResultType", u"TypeRésultat", 31, 3},
      {u"API", 3, 2, u"FunctionName", u"NomFonction", 121, 3},
      {u"API", 3, 3, u"ModuleName", u"NomModule", 121, 3},
      {u"API", 3, 4, u"Address", u"Adresse", 14, 3},
      {u"API", 3, 6, u"Options", u"Options", 8, 3},
      {u"APIParameter", 4, 0, u"Type", u"Type", 31, 3},
      {u"GUID", 2, 0, u"Data1", u"Data1", 9, 3},
      {u"GUID", 2, 2, u"Data3", u"Data3", 8, 3},
      {u"GUID", 2, 3, u"Text", u"Texte", 121, 3},
      {u"Frame", 0, 1, u"CadreReal1", u"CadreRéel1", 12, 3},
      {u"Cadre", 0, 3, u"CadreInteger3", u"CadreEntier3", 8, 3},
      {u"VariantMember", 9, 1, u"Value", u"Valeur", 31, 3},
      {u"MembreVariant", 9, 3, u"Defined", u"Défini", 1, 1},
      {u"VariantMember", 9, 4, u"Count", u"Occurrence", 8, 1},
      {u"COMObject", 1, 0, u"Interface", u"Interface", 14, 3},
  };
  for (const auto& c : cases) {
    CComponentType* type = pType(c.type);
    ASSERT_NE(type, nullptr) << std::string(c.english, c.english + 3);
    EXPECT_EQ(type->component, 0);
    EXPECT_EQ(type->typeIndex, c.typeIndex);
    ASSERT_NE(type->record, nullptr);
    EXPECT_EQ(std::u16string(dictionary.pszTypeMemberName(0, c.typeIndex, c.position, kColumnEnglish)), c.english);
    EXPECT_EQ(std::u16string(dictionary.pszTypeMemberName(0, c.typeIndex, c.position, 0)), c.french);
    const CComponentPropertyEntry* entry = type->propertyTable[kColumnEnglish][size_t(c.position)];
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->valueType.nCode(), c.code);
    EXPECT_EQ(entry->readWrite, c.readWrite);
  }
  // The methods, by position in both columns, with a handler each; the
  // result of the "API" method is typed by the record as an object of
  // another machine type.
  const struct {
    const char16_t* type;
    int32_t position;
    const char16_t *english, *french, *result;
  } methods[] = {
      {u"VariantMember", 0, u"Members", u"Membres", nullptr},
      {u"VariantMember", 1, u"Items", u"Eléments", nullptr},
      {u"API", 0, u"Parameters", u"Paramètres", u"APIParamètre"},
  };
  for (const auto& m : methods) {
    SCOPED_TRACE(std::string(m.english, m.english + 4));
    CComponentType* owner = pType(m.type);
    ASSERT_NE(owner, nullptr);
    // The record holds the table's address as a plain integer, and the cast turns it into records
    // indexed by the same position as the registry's entries.
    const auto* records = reinterpret_cast<const SOperationMemberRecord*>(owner->record->operations);
    const CComponentOperationEntry* english = owner->operationTable[kColumnEnglish][size_t(m.position)];
    const CComponentOperationEntry* french = owner->operationTable[0][size_t(m.position)];
    ASSERT_TRUE(english && french);
    EXPECT_EQ(english->name, m.english);
    EXPECT_EQ(french->name, m.french);
    EXPECT_EQ(english->valueType.nCode(), 111);
    const CValueType* result = m.result ? dictionary.pFindTypeByName(m.result) : nullptr;
    if (m.result) ASSERT_NE(result, nullptr);
    // Without a named result the pointer must be null: the result of Members is just code 111,
    // while that of Parameters also points to the type registered as APIParamètre.
    EXPECT_EQ(english->valueType.pNamedType(), result ? result->pNamedType() : nullptr);
    EXPECT_NE(records[m.position].handler, 0u);
  }
  // Signal is unknown and gives null, while ManualSignal is a type whose property list is empty,
  // so a missing type and one without properties are told apart.
  EXPECT_EQ(pType(u"Signal"), nullptr);
  ASSERT_NE(pType(u"ManualSignal"), nullptr);
  EXPECT_TRUE(pType(u"ManualSignal")->properties.empty());
}

// A component object that claims a machine type: what the member paths
// hand over when a value of such a type travels as an interface object.
class CClaimingObject final : public IComponentObject {
 public:
  explicit CClaimingObject(CComponentType* type) : m_type(type) {}
  // The object lives on the test's stack, so counting references does nothing and no Release can
  // delete it.
  void AddRef() noexcept override {}
  void Release() noexcept override {}
  // The claim itself: this is the real registered type, so the type alone gives a property call no
  // ground to refuse.
  CComponentType* pType() noexcept override { return m_type; }
  IComponentObject* pSubObject(const CComponentOperationEntry&) noexcept override { return nullptr; }
  bool bCallIndexer(const CComponentOperationEntry&, const int32_t*, int32_t, CStackEntry*, CXError*) noexcept override {
    return false;
  }
  int32_t nFindNamedMember(const CComponentOperationEntry&, const CNameKey&, IDynamicMember**, CXError*) noexcept override {
    return kMemberNotFound;
  }

 private:
  CComponentType* m_type;
};

// The handlers of the machine's types work on the machine's own instances;
// a component object is never handed to them as one.
TEST_F(VmTypeRecordsTest, AComponentObjectIsNotHandedToTheMachinesHandlers) {
  CComponentType* type = pType(u"API");
  ASSERT_NE(type, nullptr);
  CClaimingObject object(type);
  CStackEntry value = Text(u"Beep");
  CXError error;
  for (const CComponentPropertyEntry* property : type->propertyTable[kColumnEnglish]) {
    ASSERT_NE(property, nullptr);
    CStackEntry out{};
    out.SetEmpty();
    // Both calls must fail for each property, among them those marked readable and writable, so
    // the refusal comes from the object and not from the property's access bits.
    EXPECT_FALSE(bCallPropertyGetter(SComponentContext{}, &object, *property, -1, &out, &error));
    EXPECT_FALSE(bCallPropertySetter(SComponentContext{}, &object, *property, -1, value, &error));
    out.Clear(nullptr);
  }
  value.Clear(nullptr);
}

// A description is designated by a number, an address or a name, and the last one set decides.
// FunctionName shows whichever is current: ordinal 12 reads as "12", address 0x1234 as "00001234",
// padded to eight hexadecimal digits.
TEST(VmTypeRecordProperties, TheDescriptionsDesignationFollowsTheLastPropertySet) {
  const auto rows = ApiDescriptionProperties();
  CApiDescription* api = CApiDescription::pCreate();
  CStackEntry out{};
  ASSERT_TRUE(bSet(rows, u"Ordinal", api, Int(12)));
  ASSERT_TRUE(bGet(rows, u"FunctionName", api, &out));
  EXPECT_EQ(TextOf(out), u"12");
  out.Clear(nullptr);
  ASSERT_TRUE(bGet(rows, u"Address", api, &out));
  EXPECT_EQ(out.Get<int32_t>(), 0);

  ASSERT_TRUE(bSet(rows, u"Address", api, Int(0x1234)));
  // -1 is the number's empty value, as 0 is the address's, so ordinal 12 is gone once an address
  // is set.
  EXPECT_EQ(api->nNumber(), -1);
  ASSERT_TRUE(bGet(rows, u"FunctionName", api, &out));
  EXPECT_EQ(TextOf(out), u"00001234");
  out.Clear(nullptr);
  ASSERT_TRUE(bSet(rows, u"ModuleName", api, Text(u"lib.so")));
  EXPECT_EQ(api->nAddress(), 0u) << "a module name forgets the address";
  ASSERT_TRUE(bGet(rows, u"ModuleName", api, &out));
  EXPECT_EQ(TextOf(out), u"lib.so");
  out.Clear(nullptr);

  // The module name has just cleared the address, so it is set again here; otherwise the check
  // that a function name clears it would pass without proof.
  ASSERT_TRUE(bSet(rows, u"Address", api, Int(0x40)));
  ASSERT_TRUE(bSet(rows, u"FunctionName", api, Text(u"Beep")));
  EXPECT_EQ(api->nAddress(), 0u);
  EXPECT_EQ(api->nNumber(), -1);

  ASSERT_TRUE(bSet(rows, u"CallKind", api, Int(4)));
  ASSERT_TRUE(bSet(rows, u"Options", api, Int(5)));
  ASSERT_TRUE(bGet(rows, u"CallKind", api, &out));
  EXPECT_EQ(out.Get<int32_t>(), 4);
  ASSERT_TRUE(bGet(rows, u"Options", api, &out));
  EXPECT_EQ(out.Get<int32_t>(), 5);
  api->Release();
}

// A handler checks the object it is given: a GUID instance is refused by the API and frame
// handlers, null by the GUID getter. bGet and bSet also answer false for an unknown name, so the
// names used here must stay in step with the tables or the test proves nothing.
TEST(VmTypeRecordProperties, HandlersRefuseAnObjectOfAnotherType) {
  CGuidInstance* guid = CGuidInstance::pCreate();
  CStackEntry out{};
  EXPECT_FALSE(bGet(ApiDescriptionProperties(), u"CallKind", guid, &out));
  EXPECT_FALSE(bSet(FrameSettingsProperties(), u"CadreInteger1", guid, Int(1)));
  EXPECT_FALSE(bGet(GuidProperties(), u"Data1", nullptr, &out));
  guid->Release();
}

// The interface property reads the pointer; a new one is owned with a
// reference of its own and the one held before is released.
TEST(VmTypeRecordProperties, TheInterfaceIsReadAndReplacedWithItsCounts) {
  const auto rows = ComObjectProperties();
  comdoubles::CFakeInterface a, b;
  const auto pointer = [](const void* p) { return int32_t(reinterpret_cast<uintptr_t>(p)); };
  CComObjectInstance* object = CComObjectInstance::pCreate();
  CStackEntry out{};
  ASSERT_TRUE(bGet(rows, u"Interface", object, &out));
  EXPECT_EQ(out.Get<int32_t>(), 0);
  // Setting a brings its count to 1, setting b brings a back to 0 and b to 1, and setting 0
  // releases b and leaves the object owning nothing.
  ASSERT_TRUE(bSet(rows, u"Interface", object, Int(pointer(&a))));
  EXPECT_EQ(a.nRefs, 1);
  ASSERT_TRUE(bGet(rows, u"Interface", object, &out));
  EXPECT_EQ(out.Get<int32_t>(), pointer(&a));
  ASSERT_TRUE(bSet(rows, u"Interface", object, Int(pointer(&b))));
  EXPECT_EQ(a.nRefs, 0);
  EXPECT_EQ(b.nRefs, 1);
  ASSERT_TRUE(bSet(rows, u"Interface", object, Int(0)));
  EXPECT_EQ(b.nRefs, 0);
  EXPECT_FALSE(object->bOwns());
  CGuidInstance* guid = CGuidInstance::pCreate();
  EXPECT_FALSE(bGet(rows, u"Interface", guid, &out)) << "only on a COMObjet";
  guid->Release();
  object->Release();
  // One release each, at the replacement and at the 0; the object's own release adds no third
  // because it held nothing by then.
  EXPECT_EQ(a.nReleases + b.nReleases, 2);
}

TEST(VmTypeRecordProperties, GuidPartsAreZeroExtendedAndStoredByTheirWidth) {
  const auto rows = GuidProperties();
  CGuidInstance* guid = CGuidInstance::pCreate();
  CStackEntry out{};
  // -1 fills all 32 bits and is stored as 0xFFFFFFFF. The getter gives it as the 64-bit number
  // 4294967295, hence the int64_t read below, where sign extension would give -1.
  ASSERT_TRUE(bSet(rows, u"Data1", guid, Int(-1)));
  ASSERT_TRUE(bSet(rows, u"Data2", guid, Int(0x12345)));
  ASSERT_TRUE(bSet(rows, u"Data3", guid, Int(0xFFFF)));
  EXPECT_EQ(guid->Guid().data1, 0xFFFFFFFFu);
  EXPECT_EQ(guid->Guid().data2, 0x2345u) << "the low 16 bits";
  ASSERT_TRUE(bGet(rows, u"Data1", guid, &out));
  EXPECT_EQ(out.Get<int64_t>(), int64_t(0xFFFFFFFF));
  ASSERT_TRUE(bSet(rows, u"Data1", guid, Int64(0x1'2345'6789)));
  EXPECT_EQ(guid->Guid().data1, 0x23456789u) << "the low 32 bits of a 64-bit value";
  ASSERT_TRUE(bGet(rows, u"Data3", guid, &out));
  EXPECT_EQ(out.Get<int32_t>(), 0xFFFF);
  // The setter accepts this short text, yet the text read afterwards is empty, so a true result
  // does not mean that the text was kept.
  ASSERT_TRUE(bSet(rows, u"Text", guid, Text(u"0123")));
  ASSERT_TRUE(bGet(rows, u"Text", guid, &out));
  EXPECT_EQ(TextOf(out), u"");
  out.Clear(nullptr);
  guid->Release();
}

TEST(VmTypeRecordProperties, ANewFrameReadsItsDefaultsAndTheSecondRealIsKeptTwice) {
  const auto rows = FrameSettingsProperties();
  CFrameSettings* frame = CFrameSettings::pCreate();
  CStackEntry out{};
  const struct {
    const char16_t* name;
    double value;
  } defaults[] = {{u"CadreInteger1", 0}, {u"CadreReal1", 0}, {u"CadreInteger2", 1}, {u"CadreInteger3", 15},
                  {u"CadreReal2", 0}};
  for (const auto& d : defaults) {
    ASSERT_TRUE(bGet(rows, d.name, frame, &out));
    // The list mixes reals and integers, so the code the getter left in the entry chooses how to
    // read it: 12 is a double, anything else here a 32-bit integer.
    const double read = out.nCode() == 12 ? out.Get<double>() : double(out.Get<int32_t>());
    EXPECT_EQ(read, d.value);
  }
  // One set writes both fields, 2.5 in each, and the reset further down has to bring the copy back
  // to 0 as well.
  ASSERT_TRUE(bSet(rows, u"CadreReal2", frame, Real(2.5)));
  ASSERT_TRUE(bSet(rows, u"CadreInteger3", frame, Int(-7)));
  EXPECT_EQ(frame->dReal2(), 2.5);
  EXPECT_EQ(frame->dReal2Copy(), 2.5);
  EXPECT_EQ(frame->nInteger3(), -7);
  EXPECT_TRUE(frame->bReset());
  EXPECT_EQ(frame->nInteger3(), 15);
  EXPECT_EQ(frame->dReal2Copy(), 0.0);
  frame->Release();
}

TEST(VmTypeRecordProperties, AVariantMemberIsDefinedOnceWrittenAndCountsItsMembers) {
  const auto rows = VariantMemberProperties();
  CVariantMember* root = CVariantMember::pNewRoot();
  // The lookup creates the missing member without defining it and hands back a reference, which
  // the test releases at its end.
  CVariantMember* child = root->pLookup(u"a", false, kLookupCreateDetached);
  ASSERT_NE(child, nullptr);
  IObjectBase* childObject = child;
  IObjectBase* rootObject = root;
  CStackEntry out{};
  ASSERT_TRUE(bGet(rows, u"Defined", childObject, &out));
  EXPECT_EQ(out.Get<int32_t>(), 0) << "created by a read";
  ASSERT_TRUE(bSet(rows, u"Value", childObject, Int(5)));
  ASSERT_TRUE(bGet(rows, u"Defined", childObject, &out));
  EXPECT_NE(out.Get<int32_t>(), 0);
  ASSERT_TRUE(bGet(rows, u"Type", childObject, &out));
  EXPECT_EQ(out.Get<int32_t>(), 8);
  ASSERT_TRUE(bGet(rows, u"Type", rootObject, &out));
  EXPECT_EQ(out.Get<int32_t>(), 143) << "no value of its own, one member";
  ASSERT_TRUE(bGet(rows, u"Count", rootObject, &out));
  EXPECT_EQ(out.Get<int32_t>(), 1);
  ASSERT_TRUE(bSet(rows, u"Name", childObject, Text(u"b")));
  ASSERT_TRUE(bGet(rows, u"Name", childObject, &out));
  EXPECT_EQ(TextOf(out), u"b");
  out.Clear(nullptr);
  EXPECT_FALSE(bSet(rows, u"Name", childObject, Text(u""))) << "an empty name is refused";
  EXPECT_FALSE(bSet(rows, u"Count", rootObject, Int(3))) << "read-only";
  child->Release();
  root->Release();
}

}  // namespace

namespace {

class CCountedType final : public CKVUnknown {};

// Reading a value whose type holds a counted description gives that
// reference back.
TEST(VmTypeRecordValues, ReadingATypedValueKeepsTheTypesCount) {
  CCountedType* description = new CCountedType;
  CStackEntry value{};
  value.SetEmpty();
  value.m_type.SetCode(111);
  value.m_type.SetDescription(description);
  // One reference belongs to the test from the creation and one to the value's type from
  // SetDescription. A later count of 3 would be a reference kept, 1 a reference given back twice.
  ASSERT_EQ(description->nRefCount(), 2);
  {
    // The inner block destroys typed before the count is read again, so whatever reference it took
    // must be gone by then.
    CTypedValue typed;
    CXError error;
    // The result is ignored: reading may succeed or fail, and the count must hold either way.
    bReadTypedValue(value, &typed, &error);
  }
  EXPECT_EQ(description->nRefCount(), 2);
  value.m_type.Release();
  description->Release();
}

}  // namespace
