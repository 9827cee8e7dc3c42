/*
 * Checks how a code instance turns a name into a variable, an object or a value. Apart from the
 * test of the search forms, each test takes a bound instance from Running, fills the host's scope
 * records, with-scope, class members, objects or compilable texts, and then asks by name. What the
 * host noted shows which forms of the name were tried.
 */
#include <gtest/gtest.h>

#include "tests/vm/code/codeinstances/CodeInstanceTestSupport.h"
#include "vm/code/codeinstances/NameResolution.h"

namespace {

TEST(NameResolution, SearchFormsOfAName) {
  const struct {
    const char16_t* text;
    const char16_t* unquoted;
    const char16_t* quoted;
  } cases[] = {
      {u"Total", u"Total", u"Total"},
      {u"objet:Client", u":Client", u":Client"},
      {u"OBJECT:Client", u":Client", u":Client"},
      {u"Öbjet:x", u":x", u":x"},  // accents ignored
      {u"\"Nom\".Valeur", u"Nom.Valeur", u"\"Nom\".Valeur"},
      {u"object:\"a b\"", u":a b", u":\"a b\""},
      {u"objets", u"objets", u"objets"},
  };
  for (const auto& c : cases) {
    // Both forms shorten the object prefix to its colon and differ only in keeping the quotes. The
    // prefix counts only with a colon after it, so "objets" stays whole.
    const SSearchForm form = NormalizeObjectName(c.text);
    EXPECT_EQ(form.unquoted, c.unquoted);
    EXPECT_EQ(form.quoted, c.quoted);
  }
}

// A procedure with one parameter nValue and the owner class Customer.
struct Running {
  Running() {
    fixture::CodeModuleSpec spec;
    // The part before the dot is the class under which "::Street" is looked up, as
    // "Customer.Street".
    spec.headerName = u"Customer.Go";
    spec.mandatory = spec.declared = 1;
    // The order fixes the frame positions the tests use: nValue is at 0, Counter at 1.
    spec.locals = {Var(u"nValue", 0), Var(u"Counter")};
    spec.codeId = 0x00010001;
    module = LoadModule(spec, &host.error);
    instance.reset(CCodeInstance::pNew(module.get(), &host));
    CStackEntry args[2];
    args[0].SetInt32(5);
    args[1].SetEmpty();
    // The pointer is to the entry above the last argument, so the single argument is args[0] below
    // it and nValue becomes 5.
    instance->bBindArguments(1, 0, false, &args[1]);
  }
  // Members are destroyed in reverse order, so the instance ends while its module and host still
  // exist.
  FakeHost host;
  ModulePtr module;
  InstancePtr instance;
};

TEST(NameResolution, ScopeRecordsAnswerBeforeLocals) {
  Running run;
  ASSERT_EQ(run.instance->nState(), 2u);
  // The first and second names of a record carry their own numbers, the third an index into the
  // frame. Item with index 0 therefore reads nValue, which is 5.
  SNameScope current;
  current.firstName = u"Counter";
  current.nFirst = 77;
  current.thirdName = u"Item";
  current.nParameterIndex = 0;  // the frame's first variable
  run.host.pScope = &current;
  SNameScope older;
  older.secondName = u"Row";
  older.nSecond = 3;
  // The empty record is the latest saved one, so finding Row shows that the search goes on past it
  // to older records.
  run.instance->savedScopes = {older, SNameScope()};

  const struct {
    const char16_t* name;
    bool bFound;
    int32_t nValue;
  } cases[] = {
      {u"counter", true, 77},  // the record wins over the local
      {u"ITEM", true, 5},      // the third name reads the frame item
      {u"Row", true, 3},       // an earlier saved state
      {u"\"Row\"", true, 3},   // quotes dropped
      {u"Nothing", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    CStackEntry result;
    result.SetEmpty();
    EXPECT_EQ(run.instance->bResolveValue(nullptr, c.name, &result, nullptr, false), c.bFound);
    if (c.bFound) {
      EXPECT_EQ(result.Get<int32_t>(), c.nValue);
    }
  }
  EXPECT_TRUE(run.instance->bNameExists(nullptr, u"row"));
  EXPECT_FALSE(run.instance->bNameExists(nullptr, u"Nothing"));
  // The third name of the current record stands for its frame item.
  EXPECT_EQ(run.instance->pVariableByName(u"Item", false), run.instance->Frame().pAt(0));

  // Saved states come back last first; an empty list leaves the target.
  SNameScope popped;
  popped.firstName = u"Before";
  // The result tells whether more states remain, not whether one was restored. The first call
  // restores the empty record, wiping "Before", and gives true; the second restores Row and gives
  // false because the list is now empty; the third changes nothing.
  EXPECT_TRUE(run.instance->bPopSavedState(popped));
  EXPECT_EQ(popped.firstName, u"");
  EXPECT_FALSE(run.instance->bPopSavedState(popped));
  EXPECT_EQ(popped.secondName, u"Row");
  EXPECT_FALSE(run.instance->bPopSavedState(popped));
  EXPECT_EQ(popped.nSecond, 3);
}

TEST(NameResolution, VariableFormsSearchTheirOwnPlaces) {
  Running run;
  CVariable* pWith = run.instance->Frame().pAt(1);     // stands in for a with-scope member
  CVariable* pMember = run.instance->Frame().pAt(0);   // stands in for a class member
  run.host.withScope[u"Street"] = pWith;
  run.host.classMembers[u"Customer.Street"] = pMember;
  CCodeInstance& instance = *run.instance;
  // A plain name searches the frame, one colon the with-scope, two colons the members of the
  // running class. Passing true lets a plain name go on to the with-scope and then the class, so
  // Street gives pWith until the scope is cleared, then pMember.
  EXPECT_EQ(instance.pVariableByName(u"nvalue", false), run.instance->Frame().pAt(0));
  EXPECT_EQ(instance.pVariableByName(u":Street", false), pWith);
  EXPECT_EQ(instance.pVariableByName(u"::Street", false), pMember);
  EXPECT_EQ(instance.pVariableByName(u"Street", false), nullptr);
  EXPECT_EQ(instance.pVariableByName(u"Street", true), pWith);
  run.host.withScope.clear();
  EXPECT_EQ(instance.pVariableByName(u"Street", true), pMember);
  // The colon keeps the search out of the frame, although nValue is there.
  EXPECT_EQ(instance.pVariableByName(u":nValue", true), nullptr);
}

TEST(NameResolution, ObjectsThenCompilerThenWithScopeRetry) {
  Running run;
  int32_t nStored = 9;
  FakeObject object(&nStored);
  // Stored in the search form, since "Object:Client" is shortened to ":Client" before the host is
  // asked.
  run.host.objects[u":Client"] = &object;
  run.host.compilable[u"1+1"] = 2;
  run.host.compilable[u":Street"] = 12;
  CCodeInstance& instance = *run.instance;

  CStackEntry result;
  result.SetEmpty();
  INamedObject* pFound = nullptr;
  ASSERT_TRUE(instance.bResolveValue(nullptr, u"Object:Client", &result, &pFound, false));
  EXPECT_EQ(result.Get<int32_t>(), 9);
  EXPECT_EQ(pFound, &object);
  EXPECT_TRUE(instance.bResolveValue(nullptr, u"1+1", &result, nullptr, false));
  EXPECT_EQ(result.Get<int32_t>(), 2);

  // A name that is not found is tried again in the with-scope, only when
  // there is one and the retry is asked for.
  EXPECT_FALSE(instance.bResolveValue(nullptr, u"Street", &result, nullptr, true));
  // The null entry only makes the host report a with-scope; the value 12 has to come from
  // compiling ":Street".
  run.host.withScope[u"Street"] = nullptr;
  EXPECT_FALSE(instance.bResolveValue(nullptr, u"Street", &result, nullptr, false));
  ASSERT_TRUE(instance.bResolveValue(nullptr, u"Street", &result, nullptr, true));
  EXPECT_EQ(result.Get<int32_t>(), 12);
  EXPECT_EQ(run.host.compiled.back(), u":Street");
}

TEST(NameResolution, RequestsRetryTheFirstNameAndAssignThroughObjects) {
  Running run;
  int32_t nStored = 9;
  FakeObject object(&nStored);
  run.host.objects[u"Gauge"] = &object;
  run.host.compilable[u"Total"] = 40;
  CCodeInstance& instance = *run.instance;
  CStackEntry result;
  result.SetEmpty();

  // Only "Total" can be evaluated, so the full name fails and the first name is tried. The request
  // keeps the name that worked, and the later assignment goes to it as "=Total".
  SEvalRequest request{u"Total.Sub", u"Total"};
  ASSERT_TRUE(instance.bResolveRequest(nullptr, request, &result, true));
  EXPECT_EQ(result.Get<int32_t>(), 40);
  EXPECT_EQ(request.currentName, u"Total");

  SEvalRequest byObject{u"Gauge", u"Gauge"};
  ASSERT_TRUE(instance.bResolveRequest(nullptr, byObject, &result, true));
  // This flag records that an object answered; the assignment then reaches nStored through that
  // object.
  EXPECT_TRUE(byObject.nFlags & kRequestFoundAsObject);
  CStackEntry value;
  value.SetInt32(3);
  EXPECT_TRUE(instance.bAssignByName(byObject, value));
  EXPECT_EQ(nStored, 3);
  EXPECT_TRUE(instance.bAssignByName(request, value));
  EXPECT_EQ(run.host.evaluated.back(), u"=Total");

  // With a with-scope the retry puts ":" in front and, failing, comes back.
  run.host.withScope[u"x"] = nullptr;
  SEvalRequest unknown{u"Nothing", u"Nothing"};
  EXPECT_FALSE(instance.bResolveRequest(nullptr, unknown, &result, true));
  EXPECT_EQ(run.host.evaluated.back(), u":Nothing");
  // The colon of the failed retry is taken off again, so the request can be used further under its
  // own name.
  EXPECT_EQ(unknown.currentName, u"Nothing");
}

}  // namespace
