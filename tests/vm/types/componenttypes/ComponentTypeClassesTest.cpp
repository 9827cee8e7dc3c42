// The classes of the types a component publishes: an instance wraps an
// object the record's first creator makes, frees it through the record's
// release routine and its count, and its properties read and write by name
// through the property records' routines. Records without a usable
// creator give no class.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "common/component/ListCollectionFace.h"
#include "common/component/ObjectSerializer.h"
#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/types/dictionary/DictionaryFixture.h"
#include "vm/interpreter/members/AccessRecord.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/interpreter/componenttypes/ComponentPropertyAccessor.h"
#include "vm/interpreter/componenttypes/ComponentTypeCalls.h"
#include "vm/interpreter/componenttypes/ComponentTypeClasses.h"
#include "vm/interpreter/instances/InstanceCreation.h"
#include "vm/variables/collections/CollectionQueries.h"
#include "vm/variables/collections/ListAdapter.h"
#include "vm/builtins/collections/CollectionFunctions.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "tests/vm/variables/NoComponents.h"
#include "vm/variables/model/ComponentElementTable.h"
#include "vm/types/instances/ComponentClass.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/serialization/JsonOwnForm.h"
#include "vm/variables/serialization/SerializerErrors.h"
#include "vm/variables/serialization/SerializerInterfaces.h"

namespace {

using namespace dictionary_test;

// Live objects and calls of the release routine are counted apart, because that routine does not
// delete anything: an object ends only when its count reaches 0.
int gLive = 0;      // counters alive
int gReleased = 0;  // calls of the release routine

// The object behind most of the types. The starting value 7 and label "start" let a test see
// whether a routine has touched it, and the private destructor leaves deletion to Release.
class Counter final : public IValueInterface {
 public:
  Counter() { ++gLive; }
  int32_t AddRef() noexcept override { return ++refs; }
  int32_t Release() noexcept override {
    const int32_t left = --refs;
    if (left == 0) delete this;
    return left;
  }
  int32_t value = 7;
  std::u16string label = u"start";

 private:
  ~Counter() { --gLive; }
  std::atomic<int32_t> refs{1};
};

// Goes back through IValueInterface, the type the pointer had when it became untyped. Casting
// straight to Counter would be wrong if the interface were not at the object's start.
Counter& Of(void* object) { return *static_cast<Counter*>(static_cast<IValueInterface*>(object)); }

void* pCreateCounter() { return static_cast<IValueInterface*>(new Counter); }
void* pCreateNothing() { return nullptr; }
// Empties the object without deleting it or lowering its count. The value -1 marks an object that
// has been through this routine.
void ReleaseCounter(void* object) {
  ++gReleased;
  Of(object).value = -1;
}
bool GetValue(void* object, SAccessRecord* access, CXError*) {
  access->pResult->SetInt32(Of(object).value);
  return true;
}
// The value arrives as the address of a raw 32-bit integer, which is copied by bytes so nothing is
// assumed about its alignment.
bool SetValue(void* object, const void* value, uintptr_t, CXError*) {
  std::memcpy(&Of(object).value, value, sizeof(int32_t));
  return true;
}
// For a text property the value is the address of a CRefString. Its text pointer can be null,
// which is stored as an empty label.
bool SetLabel(void* object, const void* value, uintptr_t, CXError*) {
  const auto* text = static_cast<const CRefString*>(value);
  Of(object).label = text->pszGet() ? text->pszGet() : u"";
  return true;
}
// Does the work of SetLabel for a property that passes a typed value. A value that does not
// convert to text fails without an error being set.
bool SetLabelFromValue(void* object, const void* value, uintptr_t, CXError*) {
  CRefString text;
  if (static_cast<const CTypedValue*>(value)->nGetRefString(&text) != 0) return false;
  Of(object).label = text.pszGet() ? text.pszGet() : u"";
  return true;
}
bool SetRefusing(void*, const void*, uintptr_t, CXError* error) {
  SetVmError(error, kErrElementNotUsable, u"refused");
  return false;
}
// Fails without filling the error, so the caller has to supply one.
bool SetSilently(void*, const void*, uintptr_t, CXError*) { return false; }
// Copies the number but not the label. The cast only satisfies Of, which takes a plain pointer;
// the source is not changed.
bool AssignCounter(void* target, const void* source, SAccessRecord*, CXError*) {
  Of(target).value = Of(const_cast<void*>(source)).value;
  return true;
}

// An object of the list type: counters reached by a 0-based position.
class CounterList final : public IValueInterface, public IListCollectionFace {
 public:
  int32_t AddRef() noexcept override { return ++refs; }
  int32_t Release() noexcept override {
    const int32_t left = --refs;
    if (left == 0) delete this;
    return left;
  }
  int32_t nElementCount() noexcept override { return int32_t(items.size()); }
  // The element goes out with a count of its own, which the receiver must give back. A position
  // outside the list, or the handsNothing switch, gives null.
  void* pElement(int32_t position) noexcept override {
    if (position < 0 || size_t(position) >= items.size() || handsNothing) return nullptr;
    items[size_t(position)]->AddRef();
    return static_cast<IValueInterface*>(items[size_t(position)]);
  }
  // A position past the end is brought back to the end. A negative one becomes a huge unsigned
  // number and lands there too: with 3 items, both 9 and -1 append at index 3.
  bool bInsertNew(int32_t position) noexcept override {
    if (cannotMake) return false;
    items.insert(items.begin() + std::min(size_t(position), items.size()), new Counter);
    return true;
  }
  bool bInsertCopy(int32_t position, void* element) noexcept override {
    if (!bInsertNew(position)) return false;
    // The size already includes the new element, so the last index is size minus 1. With one item
    // and position 5, the insert lands at index 1, and min(5, 1) finds it there.
    items[std::min(size_t(position), items.size() - 1)]->value = Of(element).value;
    return true;
  }
  bool bRemoveElement(int32_t position) noexcept override {
    if (position < 0 || size_t(position) >= items.size()) return false;
    // The list gives up its own count first. An element that is also held elsewhere survives its
    // removal.
    items[size_t(position)]->Release();
    items.erase(items.begin() + position);
    return true;
  }
  void Clear() noexcept override {
    for (Counter* item : items) item->Release();
    items.clear();
  }
  // Each pointer owns one count, which is given back on removal, on Clear and in the destructor.
  std::vector<Counter*> items;
  bool cannotMake = false, handsNothing = false;

 private:
  ~CounterList() { Clear(); }
  std::atomic<int32_t> refs{1};
};

CounterList& ListOf(void* object) { return *static_cast<CounterList*>(static_cast<IValueInterface*>(object)); }
void* pCreateList() { return static_cast<IValueInterface*>(new CounterList); }
bool gNoFace = false;  // the accessor hands out nothing
// Takes a count for the receiver. The cast to the list interface must come before the pointer
// becomes untyped, because the second base lies at a different address from the object's start.
void* pListFace(void* object) {
  if (gNoFace) return nullptr;
  ListOf(object).AddRef();
  return static_cast<IListCollectionFace*>(&ListOf(object));
}

// A routine address of 0 means the property lacks that routine; tests use this for properties that
// cannot be read or cannot be written.
SPropertyMemberRecord Property(uint32_t names, uint32_t type, uintptr_t getter, uintptr_t setter,
                               uintptr_t textSetter = 0) {
  SPropertyMemberRecord record{};
  record.name = names;
  record.valueType = type;
  record.getter = getter;
  record.setter = setter;
  record.textSetter = textSetter;
  return record;
}

// The read routine of the counter's JSON form: the members read set its value.
uint32_t nReadCounter(void* object, IObjectSerializer* serializer) {
  // Adding 40 shows that the routine ran even when there are no members: a count of 0 gives 40,
  // which differs from the starting 7.
  Of(object).value = int32_t(serializer->nMemberCount()) + 40;
  return 1;
}

// An own-form sink reading an object with no members.
class CNoMembersSink final : public IOwnFormSink {
 public:
  uint32_t nLevel() noexcept override { return 2; }
  uint32_t nFormatId() noexcept override { return 0; }
  void* pSlot2(const void*, uint32_t) noexcept override { return this; }
  void* pSlot3(void*, void*) noexcept override { return this; }
  void* pWriter() noexcept override { return nullptr; }
  void* pMembersRead() noexcept override { return nullptr; }
  uint32_t nOptions() noexcept override { return 0; }
};

// Codes of the fixture's types in signatures: 111 with the descriptor
// position in the high word.
constexpr uint32_t kCounterCode = 0x1006f, kPlainCode = 0x2006f, kNoTypeCode = 0x3006f;

class ComponentTypeClassesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The counters and the switch are globals shared by all tests of the process, so each test has
    // to start them afresh.
    gLive = gReleased = 0;
    gNoFace = false;
    creators[0].handler = uintptr_t(pCreateCounter);
    creators[3].handler = uintptr_t(pCreateList);
    creators[1].handler = 0;
    creators[2].handler = uintptr_t(pCreateNothing);
    // The properties cover the forms a record can take: read and write, read only, write only, two
    // failing setters, one with only a text setter, and one whose setter gets a typed value.
    properties[0] = Property(model.Names(u"Valeur", u"Value"), kTypeInt32, uintptr_t(GetValue), uintptr_t(SetValue));
    properties[1] = Property(model.Names(u"Lecture", u"Reading"), kTypeInt32, uintptr_t(GetValue), 0);
    properties[2] = Property(model.Names(u"Etiquette", u"Label"), kTypeText1252, 0, uintptr_t(SetLabel));
    properties[3] = Property(model.Names(u"Refus", u"Refusal"), kTypeInt32, 0, uintptr_t(SetRefusing));
    properties[4] = Property(model.Names(u"Muet", u"Silent"), kTypeInt32, 0, uintptr_t(SetSilently));
    properties[5] = Property(model.Names(u"Titre", u"Title"), kTypeString, 0, 0, uintptr_t(SetLabel));
    properties[6] = Property(model.Names(u"Contenu", u"Content"), 73, 0, uintptr_t(SetLabelFromValue));
    model.descriptors = {"+:070:0:MODEL:Compteur", "+:070:5:MODEL:SansRelease"};
    elements.name = model.Names(u"Element", u"Element");
    elements.valueType = kCounterCode;
    elements.handler = uintptr_t(pListFace);
    elements.kind = 4;
    // Each record is filled completely before the next type is added, so the reference need not
    // stay valid across a later addition.
    STypeRecord& counter = Add("+:070:0:MODEL:Compteur", u"Compteur", &creators[0], 1);
    counter.release = uintptr_t(ReleaseCounter);
    counter.assign = uintptr_t(AssignCounter);
    // Must equal the size of the properties array, since the record carries only an address and
    // this count.
    counter.propertyCount = 7;
    counter.deserialize = uintptr_t(nReadCounter);
    counter.properties = uintptr_t(properties);
    Add("+:070:1:MODEL:SansCreateur", u"SansCreateur", &creators[0], 0);  // no creator counted
    Add("+:070:2:MODEL:CreateurNul", u"CreateurNul", &creators[1], 1);    // an entry without handler
    Add("+:070:3:MODEL:ListeNulle", u"ListeNulle", nullptr, 1);           // a count without a list
    Add("+:070:4:MODEL:Vide", u"Vide", &creators[2], 1);                  // a creator that makes nothing
    // Freed by its count alone; it writes itself but has no read routine.
    Add("+:070:5:MODEL:SansRelease", u"SansRelease", &creators[0], 1).serialize = uintptr_t(nReadCounter);
    STypeRecord& list = Add("+:070:6:MODEL:Liste", u"Liste", &creators[3], 1);  // a list of counters
    list.operationCount = 1;
    list.operations = uintptr_t(&elements);
    model.Seal();
    ASSERT_TRUE(dictionary.bRegisterComponent(model, true, nullptr));
  }

  // Registers the same text as both names of the type. The count is passed apart from the list so
  // that a record can declare one that does not match it.
  STypeRecord& Add(const char* descriptor, const char16_t* name, const SOverloadEntry* list, uint32_t count) {
    STypeRecord& record = model.AddType(descriptor, model.Names(name, name));
    record.creators = uintptr_t(list);
    record.creatorCount = count;
    return record;
  }
  // Gives null both for a name the dictionary does not know and for a type that gets no class.
  CClassDescription* pClass(const char16_t* name) {
    const CValueType* type = dictionary.pFindTypeByName(name);
    return type ? pComponentTypeClass(*type) : nullptr;
  }

  FakeComponent model{70};
  CLanguageDictionary dictionary;
  // The records store the addresses of these arrays as integers, so they must live as long as the
  // model and the dictionary that read them.
  SOverloadEntry creators[4] = {};
  SPropertyMemberRecord properties[7] = {};
  SOperationMemberRecord elements = {};
};

TEST_F(ComponentTypeClassesTest, TheCreatorMakesTheObjectAndTheReleaseFreesIt) {
  CClassDescription* counter = pClass(u"Compteur");
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(pClass(u"compteur"), counter) << "one class per type";
  CXError error;
  CInstance* instance = pNewComponentTypeInstance(counter, &error);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(gLive, 1);
  // The value is still 7, so the instance wraps the object just as the creator made it.
  EXPECT_EQ(Of(pComponentTypeObject(instance)).value, 7);
  EXPECT_NE(pComponentTypeOfInstance(instance), nullptr);
  // Ending the instance does two things: it calls the record's release routine once, then drops
  // the count. ReleaseCounter alone would leave gLive at 1.
  CInstance::Release(instance, 0, nullptr, nullptr);
  EXPECT_EQ(gReleased, 1);
  EXPECT_EQ(gLive, 0);

  CInstance* plain = pNewComponentTypeInstance(pClass(u"SansRelease"), &error);
  ASSERT_NE(plain, nullptr);
  CInstance::Release(plain, 0, nullptr, nullptr);
  // This type names no release routine, so the total stays at 1 while the object still goes
  // through its count.
  EXPECT_EQ(gReleased, 1);
  EXPECT_EQ(gLive, 0);
}

// A record naming a serialize or deserialize routine gives its class a JSON
// form that hands the routines the instance's own object.
TEST_F(ComponentTypeClassesTest, SerializeRoutinesGiveTheClassItsJsonForm) {
  EXPECT_EQ(pOwnJsonForm(pClass(u"Vide")), nullptr) << "no routine, no form";
  CXError error;
  CNoMembersSink sink;
  IOwnJsonForm* counterForm = pOwnJsonForm(pClass(u"Compteur"));
  ASSERT_NE(counterForm, nullptr);
  CInstance* counter = pNewComponentTypeInstance(pClass(u"Compteur"), &error);
  ASSERT_NE(counter, nullptr);
  EXPECT_TRUE(counterForm->bReadOwnForm(counter, &sink, &error)) << error.nCode;
  // The sink has no members, so the routine computes 0 + 40.
  EXPECT_EQ(Of(pComponentTypeObject(counter)).value, 40);
  IOwnJsonForm* plainForm = pOwnJsonForm(pClass(u"SansRelease"));
  ASSERT_NE(plainForm, nullptr);
  CInstance* plain = pNewComponentTypeInstance(pClass(u"SansRelease"), &error);
  ASSERT_NE(plain, nullptr);
  // The type names the same function, but as its serialize routine. Had it been called to read,
  // the value would have become 40 instead of staying 7.
  EXPECT_FALSE(plainForm->bReadOwnForm(plain, &sink, &error));
  EXPECT_EQ(error.nCode, kErrJsonKindRefused);
  EXPECT_EQ(Of(pComponentTypeObject(plain)).value, 7) << "the write routine is not called to read";
  for (CInstance* instance : {counter, plain}) CInstance::Release(instance, 0, nullptr, nullptr);
}

TEST_F(ComponentTypeClassesTest, RecordsWithoutAUsableCreatorGiveNoClass) {
  for (const char16_t* name : {u"SansCreateur", u"CreateurNul", u"ListeNulle"})
    EXPECT_EQ(pClass(name), nullptr) << std::string(name, name + std::char_traits<char16_t>::length(name));
  CXError error;
  // This type does get a class, because its creator has a handler. The failure comes only when
  // that creator returns no object.
  EXPECT_EQ(pNewComponentTypeInstance(pClass(u"Vide"), &error), nullptr);
  EXPECT_EQ(error.nCode, 1063u);
  CXError other;
  // A null class is reported as an error, so the result of a failed class lookup can be passed
  // straight in.
  EXPECT_EQ(pNewComponentTypeInstance(nullptr, &other), nullptr);
  EXPECT_EQ(other.nCode, 1198u);
  EXPECT_EQ(pComponentTypeObject(nullptr), nullptr);
}

TEST_F(ComponentTypeClassesTest, PropertiesReadAndWriteThroughTheirRoutines) {
  CInterpreterHarness h;
  CXError error;
  CInstance* instance = pNewComponentTypeInstance(pClass(u"Compteur"), &error);
  ASSERT_NE(instance, nullptr);
  // The property is found by its second name and without regard to case.
  CComponentPropertyAccessor* value = CComponentPropertyAccessor::pNew(instance, u"VALUE", &error);
  ASSERT_NE(value, nullptr);
  CStackEntry out{};
  out.SetEmpty();
  ASSERT_TRUE(value->bGetPropriete(&out, &h.context, &error, 0));
  EXPECT_EQ(out.Get<int32_t>(), 7);
  CStackEntry given{};
  given.SetInt32(41);
  // The number reaches SetValue as a raw integer, and the check below reads it from the wrapped
  // object itself.
  ASSERT_TRUE(value->bSetPropriete(given, &h.context, &error, 0)) << error.nCode;
  EXPECT_EQ(Of(pComponentTypeObject(instance)).value, 41);
  value->Release();

  // Accents are ignored as well as case: the accented spelling finds the property registered as
  // "Etiquette".
  CComponentPropertyAccessor* label = CComponentPropertyAccessor::pNew(instance, u"étiquette", &error);
  ASSERT_NE(label, nullptr);
  CStackEntry text{};
  text.SetEmpty();
  CRefString fin;
  fin.nAssignWide(u"fin", 3);
  text.SetString(fin);
  ASSERT_TRUE(label->bSetPropriete(text, &h.context, &error, 0)) << error.nCode;
  EXPECT_EQ(Of(pComponentTypeObject(instance)).label, u"fin");
  // The accessor exists although the property cannot be read; the refusal comes only at the read,
  // with error 1102.
  EXPECT_FALSE(label->bGetPropriete(&out, &h.context, &error, 0)) << "no getter";
  EXPECT_EQ(error.nCode, 1102u);
  // The slot still holds the text, so it is cleared while the context is at hand.
  text.Clear(&h.context);
  label->Release();
  CInstance::Release(instance, 0, nullptr, nullptr);
  EXPECT_EQ(gLive, 0);
}

TEST_F(ComponentTypeClassesTest, RefusedWritesAndUnknownNamesReportTheirErrors) {
  CInterpreterHarness h;
  CXError error;
  CInstance* instance = pNewComponentTypeInstance(pClass(u"Compteur"), &error);
  ASSERT_NE(instance, nullptr);
  CStackEntry given{};
  given.SetInt32(3);
  // Each name gives an accessor, and it is the write that fails. The code 1198 is the
  // kErrElementNotUsable that SetRefusing puts into the error, passed on unchanged.
  struct Case { const char16_t* name; uint32_t error; } cases[] = {
      {u"Reading", 1149},  // no setter
      {u"Refus", 1198},    // the setter's own error
      {u"Silent", 1102},   // a refusal that says nothing is not taken for success
  };
  for (const Case& c : cases) {
    CXError refused;
    CComponentPropertyAccessor* accessor = CComponentPropertyAccessor::pNew(instance, c.name, &refused);
    ASSERT_NE(accessor, nullptr);
    EXPECT_FALSE(accessor->bSetPropriete(given, &h.context, &refused, 0));
    EXPECT_EQ(refused.nCode, c.error);
    accessor->Release();
  }
  // A name must match as a whole: one letter short, empty and one letter long all find nothing.
  for (const char16_t* name : {u"Valeu", u"", u"Valeurs"}) {
    CXError unknown;
    EXPECT_EQ(CComponentPropertyAccessor::pNew(instance, name, &unknown), nullptr);
    EXPECT_EQ(unknown.nCode, 1102u);
  }
  // None of the refused writes reached the object, which would otherwise hold 3.
  EXPECT_EQ(Of(pComponentTypeObject(instance)).value, 7);
  CInstance::Release(instance, 0, nullptr, nullptr);
}

// The assign routine copies one object's value into another; a type
// without one refuses (3303), and so does a value that is no object of
// the type.
TEST_F(ComponentTypeClassesTest, AssignmentsGoThroughTheAssignRoutine) {
  CInterpreterHarness h;
  CXError error;
  CClassDescription* counter = pClass(u"Compteur");
  CInstance* target = pNewComponentTypeInstance(counter, &error);
  CInstance* source = pNewComponentTypeInstance(counter, &error);
  ASSERT_TRUE(target && source);
  Of(pComponentTypeObject(source)).value = 12;
  CStackEntry given{};
  given.SetEmpty();
  given.SetObject(source);
  IComponentClass* owner = counter->m_pComponentClass;
  // The value written is the slot holding the source instance. The class passes the two wrapped
  // objects to AssignCounter, so the target's 7 becomes 12.
  ASSERT_TRUE(owner->bWriteValue(target, given, &h.context, &error));
  EXPECT_EQ(Of(pComponentTypeObject(target)).value, 12);
  EXPECT_NE(pComponentTypeObject(target), pComponentTypeObject(source)) << "copied, not shared";
  CStackEntry number{};
  number.SetInt32(5);
  CXError refused;
  // A plain number is no object of the type, so it is refused before any assignment, with the same
  // code as a missing routine.
  EXPECT_FALSE(owner->bWriteValue(target, number, &h.context, &refused));
  EXPECT_EQ(refused.nCode, 3303u);

  CClassDescription* plain = pClass(u"SansRelease");
  CInstance* other = pNewComponentTypeInstance(plain, &error);
  CInstance* otherSource = pNewComponentTypeInstance(plain, &error);
  ASSERT_TRUE(other && otherSource);
  CStackEntry otherGiven{};
  otherGiven.SetEmpty();
  otherGiven.SetObject(otherSource);
  CXError noRoutine;
  // Target and source are both of the right type here, so the missing assign routine is the only
  // reason left to refuse.
  EXPECT_FALSE(plain->m_pComponentClass->bWriteValue(other, otherGiven, &h.context, &noRoutine));
  EXPECT_EQ(noRoutine.nCode, 3303u);
  // The slots hold their own counts on the source instances. Without clearing them the objects
  // would outlive the releases below, and gLive would not reach 0.
  given.Clear(&h.context);
  otherGiven.Clear(&h.context);
  for (CInstance* instance : {target, source, other, otherSource}) CInstance::Release(instance, 0, nullptr, nullptr);
  EXPECT_EQ(gLive, 0);
}

// A record without a setter may name one that takes a text; a value
// property's setter gets a typed value; an error left in the caller's
// error object from earlier work does not fail a routine that succeeds.
TEST_F(ComponentTypeClassesTest, TextSettersAndValuePropertiesGetTheirForms) {
  CInterpreterHarness h;
  CXError error;
  CInstance* instance = pNewComponentTypeInstance(pClass(u"Compteur"), &error);
  ASSERT_NE(instance, nullptr);
  CRefString word;
  word.nAssignWide(u"mot", 3);
  CStackEntry text{};
  text.SetEmpty();
  text.SetString(word);
  // Title has only a text setter and receives a CRefString, while Content has an ordinary setter
  // and receives a typed value. Both must leave the same label.
  for (const char16_t* name : {u"Title", u"Content"}) {
    CComponentPropertyAccessor* accessor = CComponentPropertyAccessor::pNew(instance, name, &error);
    ASSERT_NE(accessor, nullptr);
    // Emptied on each pass, so the second property cannot succeed on the label the first one
    // wrote.
    Of(pComponentTypeObject(instance)).label.clear();
    ASSERT_TRUE(accessor->bSetPropriete(text, &h.context, &error, 0)) << error.nCode;
    EXPECT_EQ(Of(pComponentTypeObject(instance)).label, u"mot");
    accessor->Release();
  }
  CXError stale;
  SetVmError(&stale, kErrElementNotUsable, u"earlier");
  CComponentPropertyAccessor* value = CComponentPropertyAccessor::pNew(instance, u"Value", &error);
  ASSERT_NE(value, nullptr);
  CStackEntry out{};
  out.SetEmpty();
  // Success is judged by what the routine returns and not by the error object, which still carries
  // the earlier error.
  EXPECT_TRUE(value->bGetPropriete(&out, &h.context, &stale, 0));
  EXPECT_EQ(out.Get<int32_t>(), 7);
  value->Release();
  text.Clear(&h.context);
  CInstance::Release(instance, 0, nullptr, nullptr);
  EXPECT_EQ(gLive, 0);
}

// A function of the component hands back an object of one of its types:
// the result slot holds an instance of the type's class around it, with a
// count of its own on the object. A code naming no type of the running
// call's component, or no running call, is refused (1053).
TEST_F(ComponentTypeClassesTest, ResultsOfTheComponentsTypesBecomeInstances) {
  CInterpreterHarness h;
  CNoComponents components;
  CComponentElementTable table(components, &dictionary, 0);
  h.context.m_pElementTable = &table;
  // The running call names component 70, the number of the model; the type codes are looked up in
  // that component.
  CElementCallRecord call{&h.context, 70, 0, 0, 0, 0, 0};
  const struct {
    uint32_t code;
    CElementCallRecord* call;
    const char16_t* type;  // null: refused
  } cases[] = {
      {kCounterCode, &call, u"Compteur"},
      {kPlainCode, &call, u"SansRelease"},
      {kNoTypeCode, &call, nullptr},
      {kCounterCode, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    h.context.m_pCurrentElementCall = c.call;
    void* object = pCreateCounter();
    CStackEntry slot{};
    slot.SetEmpty();
    CXError error;
    EXPECT_EQ(bStoreComponentTypeResult(slot, &h.context, c.code, object, &error), c.type != nullptr) << c.code;
    // Gives up the test's own count before anything is checked. The object now lives only if the
    // slot took a count, and in the refused cases it is gone, so it is not touched again there.
    Of(object).Release();
    CInstance* held = slot.pGetInstance();
    if (c.type) {
      ASSERT_NE(held, nullptr);
      EXPECT_EQ(held->pDescription(), pClass(c.type));
      EXPECT_EQ(pComponentTypeObject(held), object);
      EXPECT_EQ(gLive, 1) << "the slot keeps the object";
      slot.Clear(&h.context);
      // An instance made by the creator calls the release routine when it ends. One wrapped around
      // a finished object only drops its count, so the function's result is not emptied for others
      // who hold it.
      EXPECT_EQ(gReleased, 0) << "an object handed over is not emptied as the instance goes";
    } else {
      EXPECT_EQ(held, nullptr);
      EXPECT_EQ(error.nCode, 1053u);
    }
    // After an accepted case this clears a slot that is already empty, which must do no harm.
    slot.Clear(&h.context);
    EXPECT_EQ(gLive, 0);
  }
  h.context.m_pCurrentElementCall = &call;
  CStackEntry none{};
  CXError error;
  // A function may return no object. That counts as success and leaves the slot without an
  // instance.
  EXPECT_TRUE(bStoreComponentTypeResult(none, &h.context, kCounterCode, nullptr, &error));
  EXPECT_EQ(none.pGetInstance(), nullptr);
  // The call record and the table are locals, so the context must drop both pointers before they
  // go.
  h.context.m_pCurrentElementCall = nullptr;
  h.context.m_pElementTable = nullptr;
}

// An argument for a parameter of a component's type is the address of the
// word holding the object; a slot without such an object gives a null
// word, and an object of another type is refused (1053). A code that names
// no type a component publishes is not taken.
TEST_F(ComponentTypeClassesTest, ArgumentsOfTheComponentsTypesAreTheirObjects) {
  CInterpreterHarness h;
  CNoComponents components;
  CComponentElementTable table(components, &dictionary, 0);
  h.context.m_pElementTable = &table;
  CXError error;
  CInstance* instance = pNewComponentTypeInstance(pClass(u"Compteur"), &error);
  ASSERT_NE(instance, nullptr);
  CStackEntry held{};
  held.SetEmpty();
  held.SetObject(instance);
  void* word = nullptr;
  ASSERT_TRUE(bComponentTypeArgument(&h.context, 70, kCounterCode, held, &word, &error));
  ASSERT_NE(word, nullptr);
  // The argument is the address of a word, and the word holds the object: one step gives the
  // object and not the instance around it.
  EXPECT_EQ(*static_cast<void**>(word), pComponentTypeObject(instance));
  CXError refused;
  // Starts as a non-null address, so finding null afterwards proves that the call wrote it.
  void* other = &refused;
  // True means only that the code names a published type. The refusal shows in the null argument
  // and in the error, so a caller must look at those too.
  ASSERT_TRUE(bComponentTypeArgument(&h.context, 70, kPlainCode, held, &other, &refused));
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(refused.nCode, 1053u);
  CStackEntry number{};
  number.SetInt32(4);
  void* none = nullptr;
  // A number gives no object but is not an error: the address is valid and its word is null,
  // unlike the null address for an object of the wrong type.
  ASSERT_TRUE(bComponentTypeArgument(&h.context, 70, kCounterCode, number, &none, &error));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(*static_cast<void**>(none), nullptr);
  void* untouched = nullptr;
  EXPECT_FALSE(bComponentTypeArgument(&h.context, 70, kNoTypeCode, held, &untouched, &error))
      << "a code that names no published type leaves the slot as the argument";
  // Component 0 publishes no types here, so even a code that is good for component 70 is not
  // taken.
  EXPECT_FALSE(bComponentTypeArgument(&h.context, 0, kCounterCode, held, &untouched, &error));
  held.Clear(&h.context);
  CInstance::Release(instance, 0, nullptr, nullptr);
  EXPECT_EQ(gLive, 0);
  h.context.m_pElementTable = nullptr;
}

}  // namespace

namespace {

// A slot gives the instance of a component's type it holds; any other
// slot, a null object among them, gives none.
TEST_F(ComponentTypeClassesTest, SlotsGiveTheInstanceOfAComponentTypeTheyHold) {
  CInterpreterHarness h;
  CXError error;
  CInstance* instance = pNewComponentTypeInstance(pClass(u"Compteur"), &error);
  ASSERT_NE(instance, nullptr);
  CStackEntry held{};
  held.SetEmpty();
  held.SetObject(instance);
  // The instance is lent without a count of its own; clearing the slot and one release below are
  // enough to free it.
  EXPECT_EQ(pComponentInstanceOfSlot(held), instance);
  CStackEntry nullObject{};
  nullObject.SetEmpty();
  nullObject.SetObject(nullptr);
  CStackEntry number{};
  number.SetInt32(1);
  CStackEntry empty{};
  empty.SetEmpty();
  for (const CStackEntry* slot : {&nullObject, &number, &empty}) EXPECT_EQ(pComponentInstanceOfSlot(*slot), nullptr);
  held.Clear(&h.context);
  CInstance::Release(instance, 0, nullptr, nullptr);
  EXPECT_EQ(gLive, 0);
}

// A copy of an instance is a new object that the assign routine fills; a
// type without one refuses (3303).
TEST_F(ComponentTypeClassesTest, ACopyIsANewObjectWithTheSameValue) {
  CInterpreterHarness h;
  CXError error;
  CInstance* source = pNewComponentTypeInstance(pClass(u"Compteur"), &error);
  ASSERT_NE(source, nullptr);
  Of(pComponentTypeObject(source)).value = 21;
  // The copy starts at the creator's 7 and gets 21 from the assign routine, so equal values with
  // different objects show that both steps ran.
  CInstance* copy = pCloneInstance(&h.context, source, &error);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(pComponentTypeObject(copy), pComponentTypeObject(source));
  EXPECT_EQ(Of(pComponentTypeObject(copy)).value, 21);
  CInstance* plain = pNewComponentTypeInstance(pClass(u"SansRelease"), &error);
  CXError refused;
  // The creator of this type works, but there is no assign routine to fill the new object. The
  // final check of gLive also covers an object made before the refusal.
  EXPECT_EQ(pCloneInstance(&h.context, plain, &refused), nullptr);
  EXPECT_EQ(refused.nCode, 3303u);
  for (CInstance* instance : {source, copy, plain}) CInstance::Release(instance, 0, nullptr, nullptr);
  EXPECT_EQ(gLive, 0);
}

// A type whose record declares a list member (kind 4) is counted, read by
// position and edited through the machine's collection interfaces; every
// element handed out is an instance of the element type around the
// list's own object. Positions outside the list are refused.
TEST_F(ComponentTypeClassesTest, AListMemberIsCountedReadAndEditedByPosition) {
  CInterpreterHarness h;
  CXError error;
  CInstance* instance = pNewComponentTypeInstance(pClass(u"Liste"), &error);
  ASSERT_NE(instance, nullptr);
  // Refers to the list inside the instance, so changes made through the interfaces can be checked
  // directly. It is valid only while the instance lives.
  CounterList& list = ListOf(pComponentTypeObject(instance));
  IArrayEditor* editor = nullptr;
  ASSERT_EQ(pQueryArrayEditor(instance, &editor, nullptr, &h.context, &error), 1);
  CStackEntry result{};
  result.SetEmpty();
  // The editor reports places counted from 1, so the first element added is at 1.
  ASSERT_EQ(editor->nAdd(&result, nullptr, &h.context, &error), kCollectionDone);
  EXPECT_EQ(result.Get<int32_t>(), 1);
  CInstance* given = pNewComponentTypeInstance(pClass(u"Compteur"), &error);
  Of(pComponentTypeObject(given)).value = 12;
  CStackEntry value{};
  value.SetEmpty();
  value.SetObject(given);
  ASSERT_EQ(editor->nAddValue(value, &result, &h.context, &error), kCollectionDone);
  EXPECT_EQ(result.Get<int32_t>(), 2);
  // Inserting at place 1 puts a new element in front. The values go from 7, 12 to 7, 7, 12, which
  // moves the copied one to index 2.
  ASSERT_EQ(editor->nInsert(1, &h.context, &error), kCollectionDone);
  ASSERT_EQ(list.items.size(), 3u);
  EXPECT_EQ(list.items[2]->value, 12);
  EXPECT_NE(static_cast<void*>(list.items[2]), pComponentTypeObject(given)) << "the list keeps a copy";

  ICollectionInfo* info = pQueryCollectionInfo(instance, nullptr, &h.context, &error);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->nCount(), 3);
  info->Release();
  IElementReader* reader = pQueryElementReader(instance, nullptr, &h.context, &error);
  ASSERT_NE(reader, nullptr);
  // The reader counts from 0 while the editor counts from 1: position 2 here is the element that
  // nDelete knows as place 3.
  IVariable* element = pElementToInstance(reader->pElementAt(2, &h.context, &error));
  ASSERT_NE(element, nullptr);
  CInstance* read = element->pGetObject();
  EXPECT_EQ(pComponentTypeObject(read), static_cast<void*>(list.items[2])) << "the list's own object";
  element->Release();
  // Ending the instance around a list's element must not call the release routine, which would
  // have left -1 in it.
  EXPECT_EQ(list.items[2]->value, 12) << "the element keeps its value once read";

  // The cases run in order on a list of three. Places below 1 give 1129, and place 4 is past the
  // end and gives 1153. Removing 3 takes the 12 and removing 1 takes the front element, which
  // leaves one with value 7.
  const struct {
    int32_t position;
    uint32_t error;  // 0: removed
  } removals[] = {{0, 1129}, {-1, 1129}, {4, 1153}, {3, 0}, {1, 0}};
  for (const auto& r : removals) {
    CXError removal;
    const uint32_t answer = editor->nDelete(r.position, &h.context, &removal);
    EXPECT_EQ(answer, r.error ? kCollectionFailed : kCollectionDone) << r.position;
    EXPECT_EQ(removal.nCode, r.error) << r.position;
  }
  EXPECT_EQ(list.items.size(), 1u);
  EXPECT_EQ(list.items[0]->value, 7);

  // The place is valid, so the list's own refusal to make an element is what gives 1063.
  list.cannotMake = true;
  CXError noMemory;
  EXPECT_EQ(editor->nInsert(1, &h.context, &noMemory), kCollectionFailed);
  EXPECT_EQ(noMemory.nCode, 1063u);
  list.handsNothing = true;
  CXError nothing;
  EXPECT_EQ(reader->pElementAt(0, &h.context, &nothing), nullptr);
  EXPECT_EQ(nothing.nCode, 1153u) << "a list that hands out nothing at a place it counts";
  reader->Release();
  // Emptying the list works with both switches still set, since it neither makes nor hands out an
  // element.
  ASSERT_EQ(editor->nDeleteAll(&h.context, &error), kCollectionDone);
  EXPECT_TRUE(list.items.empty());
  editor->Release();

  // Set only after the reader and the editor are released, so it affects just the new query.
  // Without a list face there is no collection, and the error is 1151.
  gNoFace = true;
  CXError noFace;
  EXPECT_EQ(pQueryCollectionInfo(instance, nullptr, &h.context, &noFace), nullptr);
  EXPECT_EQ(noFace.nCode, 1151u);
  value.Clear(&h.context);
  for (CInstance* held : {instance, given}) CInstance::Release(held, 0, nullptr, nullptr);
  EXPECT_EQ(gLive, 0);
}

// The language's collection functions reach such an instance through its
// default collection member: count, add, delete at a place (a place
// outside the list refused), delete all. A request the member does not
// serve (a queue's) is not served, and the functions report 1162.
TEST_F(ComponentTypeClassesTest, TheCollectionFunctionsReachTheListOfAnInstance) {
  CInterpreterHarness h;
  CXError error;
  CInstance* instance = pNewComponentTypeInstance(pClass(u"Liste"), &error);
  ASSERT_NE(instance, nullptr);
  CounterList& list = ListOf(pComponentTypeObject(instance));
  // Wraps the instance in the form the language's collection functions take; they find the list
  // through it.
  CInstanceCollection collection(instance, &h.context, u"Liste");
  const SCollectionCall call{collection, &h.context, &error};
  CStackEntry position{};
  position.SetEmpty();
  ASSERT_TRUE(bCollectionAdd(call, nullptr, &position));
  // Adding twice makes the reported place 2, which also shows that places are counted from 1 here.
  ASSERT_TRUE(bCollectionAdd(call, nullptr, &position));
  EXPECT_EQ(position.Get<int32_t>(), 2);
  int32_t count = 0;
  ASSERT_TRUE(bCollectionCount(call, &count));
  EXPECT_EQ(count, 2);
  // The list has two elements, so 0 lies before the first place (1129) and 3 just past the last
  // (1153).
  for (int32_t outside : {0, 3}) {
    CXError refused;
    EXPECT_FALSE(bCollectionDelete({collection, &h.context, &refused}, outside)) << outside;
    EXPECT_EQ(refused.nCode, outside ? 1153u : 1129u) << outside;
  }
  ASSERT_TRUE(bCollectionDelete(call, 2));
  EXPECT_EQ(list.items.size(), 1u);
  ASSERT_TRUE(bCollectionDeleteAll(call));
  EXPECT_TRUE(list.items.empty());
  // A made-up non-null pointer, so the check below can tell that a request not served sets the
  // output to null.
  void* queue = reinterpret_cast<void*>(1);
  EXPECT_EQ(collection.nRequest(ECollectionInterface::kQueue, 0, &queue, &error), kRequestNotServed);
  EXPECT_EQ(queue, nullptr);
  CXError notOffered;
  // Shuffling needs something the list member does not offer, so the function fails with 1162
  // although the list itself is usable.
  EXPECT_FALSE(bCollectionShuffle({collection, &h.context, &notOffered}));
  EXPECT_EQ(notOffered.nCode, 1162u);
  CInstance::Release(instance, 0, nullptr, nullptr);
  EXPECT_EQ(gLive, 0);
}

}  // namespace
