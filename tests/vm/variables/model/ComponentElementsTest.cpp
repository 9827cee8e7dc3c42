/*
 * Checks how a table of component elements loads a component, finds its functions and variables,
 * and reaches their storage through the component's library object. FakeSource supplies the
 * element tables and FakeLibrary the storage; both record what is asked of them, so the tests can
 * check calls as well as results. A lookup goes from the table to the source on first use, then to
 * the library with a lookup record as its context. Variable objects sit on top and add stepping,
 * locking and storing back. Error codes tell a missing platform, a newer runtime and a library
 * refusal apart.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"
#include "common/values/CTypedValue.h"
#include "tests/vm/types/dictionary/DictionaryFixture.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/SingleThreadMode.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/model/ComponentElementTable.h"
#include "vm/variables/model/ComponentVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

using dictionary_test::FakeComponent;

// Entries are indexed by component number, so loading this one makes the entry count 8.
constexpr int32_t kComponent = 7;

// A component's library object: hands out the storage of its variables by
// identifier and counts what the table asks of it.
class FakeLibrary : public CComponentBase {
 public:
  // The error object has to exist before Action can report a refusal through pGetError(); the
  // destructor gives it back.
  FakeLibrary() { TakeErrorObject(); }
  ~FakeLibrary() { ReleaseErrorObject(0); }

  // The interface version, which a test lowers to 6 to stand for a library that is not asked to
  // save its state.
  uint32_t Kind() noexcept override { return version; }
  // Expects context() to point to a lookup record during the call. The record is copied, so the
  // tests can look at it after the call. An identifier that is not in the map yields 0, which the
  // table takes as not handed out.
  uintptr_t Query(uintptr_t identifier) noexcept override {
    lastCall = *static_cast<const SComponentVariableLookup*>(context());
    auto it = storage.find(uint16_t(identifier));
    return it == storage.end() ? 0 : reinterpret_cast<uintptr_t>(it->second);
  }
  // Returns nothing, so the error object is the one way to refuse. A refused store is counted in
  // commits too.
  void Action(uintptr_t identifier, uintptr_t) noexcept override {
    ++commits;
    if (refuseCommit) SetVmError(pGetError(), kErrNothingToRelease);
    lastCommitted = uint16_t(identifier);
  }
  void OnTerm(uintptr_t, uintptr_t) noexcept override { ++terminated; }
  void Operation32(uintptr_t target, uintptr_t) noexcept override { savedTarget = target; }
  // Only counts: the fakes are fixture members or locals and must not be deleted here.
  void Destroy(uint32_t) noexcept override { ++released; }

  uint32_t version = 7;
  std::map<uint16_t, void*> storage;
  SComponentVariableLookup lastCall{};
  bool refuseCommit = false;
  int commits = 0;
  uint16_t lastCommitted = 0;
  int terminated = 0;
  int released = 0;
  uintptr_t savedTarget = 0;
};

class FakeSource : public IComponentElementSource {
 public:
  // Counts failed loads too, and leaves *pEntry untouched when the component is unknown.
  bool bLoadComponentElementTables(int32_t nComponent, uint32_t nLoadWord, void*, SComponentEntry* pEntry,
                                   CXError*) noexcept override {
    ++loads;
    loadWord = nLoadWord;
    auto it = available.find(nComponent);
    if (it == available.end()) return false;
    *pEntry = it->second;
    return true;
  }
  const char16_t* pszComponentName(int32_t) noexcept override { return u"Composant"; }
  // The comparison comes first because operator[] on the map would insert an empty entry for an
  // unknown number. With the default of -1, no component the tests load is held by the manager.
  CComponentBase* pManagerLibraryObject(int32_t nComponent) noexcept override {
    return nComponent == managerHeldComponent ? available[nComponent].pLibrary : nullptr;
  }
  int32_t nPlatformCode() noexcept override { return platformCode; }
  const char16_t* pszPlatformName() noexcept override { return u"Plateforme"; }

  std::map<int32_t, SComponentEntry> available;
  int32_t managerHeldComponent = -1;
  int32_t platformCode = 0;
  int loads = 0;
  uint32_t loadWord = 0;
};

// A component with two functions (the second absent from this build) and
// variables of identifiers 3 (32-bit integer), 9 (string) and 12 (named
// type), registered in a dictionary that names them.
class ComponentElementsTest : public ::testing::Test {
 protected:
  // The table is handed source and dictionary, so both have to be declared, and thereby
  // constructed, before it.
  ComponentElementsTest() : component(kComponent), table(source, &dictionary, 0x55) {
    component.AddFunction(component.Names(u"FonctionUn", u"FunctionOne"));
    component.AddFunction(component.Names(u"FonctionDeux", u"FunctionTwo"));
    AddVariable(u"VarEntier", 3, 8);
    AddVariable(u"VarTexte", 9, 16);
    AddVariable(u"VarType", 12, 111);
    component.Seal();
    dictionary_test::RegisterAll(dictionary);

    // A copy, so marking the first function as present leaves the component's own records as they
    // were registered.
    functions = component.functions;
    functions[0].word28 = 0x1234;  // present; the second has no handler
    // The entry points into both vectors. Adding a function or variable after this could move
    // their elements and leave the table with dangling pointers.
    source.available[kComponent] = {&library, 2, functions.data(), uint32_t(component.variables.size()),
                                    component.variables.data()};
    library.storage[3] = &integer;
    library.storage[9] = &text;
    text.nAssignWideZ(u"ab");
  }
  // Empties the table while everything it points to is alive. The members functions, integer and
  // text are declared after the table and so would be destroyed before it.
  ~ComponentElementsTest() override { table.DestroyComponentEntries(); }

  void AddVariable(const char16_t* name, uint16_t identifier, uint8_t typeByte) {
    // Packs the type byte into the top 8 bits and the identifier into the low 16: type 16 with
    // identifier 9 gives 0x10000009.
    component.AddVariable(component.Names(name, name)).id = uint32_t(typeByte) << 24 | identifier;
  }

  FakeComponent component;
  CLanguageDictionary dictionary;
  FakeSource source;
  FakeLibrary library;
  CComponentElementTable table;
  std::vector<SElementRecord> functions;
  int32_t integer = 41;
  CRefString text;
};

// Turns null into an empty string, since a std::u16string must not be built from a null pointer.
std::u16string Text(const char16_t* psz) { return psz ? psz : u""; }

TEST_F(ComponentElementsTest, FunctionsAreFoundOrRefusedWithTheirError) {
  CComponentBase* pLibrary = nullptr;
  const SElementRecord* pEntry = nullptr;
  CXError error;
  ASSERT_TRUE(table.bFindFunctionEntry(kComponent, 0, &pLibrary, &pEntry, &error));
  EXPECT_EQ(pLibrary, &library);
  EXPECT_EQ(pEntry, &functions[0]);
  EXPECT_EQ(source.loadWord, 0x55u);

  // Present in the tables but not in this build.
  EXPECT_FALSE(table.bFindFunctionEntry(kComponent, 1, &pLibrary, &pEntry, &error));
  EXPECT_EQ(error.nCode, int32_t(kErrFunctionNotOnPlatform));

  // An index equal to the count needs a newer runtime.
  CXError newer;
  // With two functions the valid indexes are 0 and 1, so 2 is the first one past the end.
  EXPECT_FALSE(table.bFindFunctionEntry(kComponent, 2, &pLibrary, &pEntry, &newer));
  EXPECT_EQ(newer.nCode, int32_t(kErrNewerRuntimeNeeded));
  EXPECT_NE(Text(newer.pszDebug).find(u"nouvelle fonction"), std::u16string::npos);

  // Without an error object: fails, nothing else.
  EXPECT_FALSE(table.bFindFunctionEntry(kComponent, 99, &pLibrary, &pEntry, nullptr));
  // Four lookups have been made by now, three of them refused, and none but the first reached the
  // source.
  EXPECT_EQ(source.loads, 1) << "the component's tables are loaded once";

  CXError missing;
  EXPECT_EQ(table.pGetComponentLibraryObject(kComponent + 1, &missing), nullptr);
  EXPECT_EQ(table.pGetComponentLibraryObject(-1, &missing), nullptr);
  EXPECT_EQ(table.pGetComponentLibraryObject(200, &missing), nullptr);
  // Still 8, set by component 7: the request for 200 did not stretch the table.
  EXPECT_EQ(table.nEntryCount(), uint32_t(kComponent + 1)) << "a failed load adds no entry";
}

TEST_F(ComponentElementsTest, FunctionNamesComeFromTheDictionary) {
  char16_t* pszName = nullptr;
  // Old text is put in first, to show that success replaces it and failure clears it.
  HStrAssign(&pszName, u"ancien");
  // Function 1 has no handler in this build, yet its name is found, because the name does not
  // depend on the handler.
  EXPECT_TRUE(table.bGetComponentFunctionName(&pszName, kComponent, 1, nullptr));
  EXPECT_EQ(Text(pszName), u"FunctionTwo");
  EXPECT_FALSE(table.bGetComponentFunctionName(&pszName, kComponent, 2, nullptr));
  EXPECT_EQ(Text(pszName), u"") << "the string is emptied first";
  HStrFree(&pszName);
}

// Each platform code has its own hiding bit: 0x4 for 0 and 3, 0x200 for 6, 0x80 for 20 and 0x8 for
// 30. The row with 0x284 sets 0x200, 0x80 and 0x4 together, the bits that hide on the others, and
// platform 30 still sees the variable.
TEST_F(ComponentElementsTest, PlatformBitsHideVariables) {
  struct Case {
    int32_t platform;
    uint32_t flags;
    bool available;
  } cases[] = {
      {0, 0x4, false},  {0, 0x8, true},    {6, 0x200, false}, {6, 0x4, true}, {20, 0x80, false},
      {30, 0x8, false}, {30, 0x284, true}, {3, 0x4, false},   {3, 0x8, true},
  };
  for (const Case& c : cases) {
    // Changes the record in place. The table holds a pointer to it, so the new flags count without
    // another load.
    component.variables[0].flags = c.flags;
    source.platformCode = c.platform;
    CComponentBase* pLibrary = nullptr;
    const SElementRecord* pEntry = nullptr;
    CXError error;
    EXPECT_EQ(table.bFindComponentVariable(kComponent, 3, &pLibrary, &pEntry, &error), c.available)
        << c.platform << " " << c.flags;
    EXPECT_EQ(error.nCode, c.available ? 0 : int32_t(kErrVariableNotOnPlatform)) << c.platform;
    if (c.available) {
      EXPECT_EQ(pEntry, &component.variables[0]);
    }
  }
}

TEST_F(ComponentElementsTest, UnknownVariableNeedsANewerRuntime) {
  CComponentBase* pLibrary = nullptr;
  const SElementRecord* pEntry = nullptr;
  CXError error;
  // Identifier 4 lies in the gap between 3 and 9, so a check against the highest identifier alone
  // would not refuse it.
  EXPECT_FALSE(table.bFindComponentVariable(kComponent, 4, &pLibrary, &pEntry, &error));
  EXPECT_EQ(error.nCode, int32_t(kErrNewerRuntimeNeeded));
  EXPECT_NE(Text(error.pszDebug).find(u"nouvelle variable"), std::u16string::npos);
  EXPECT_FALSE(table.bFindComponentVariable(kComponent, 4, &pLibrary, &pEntry, nullptr));
}

TEST_F(ComponentElementsTest, VariablesAreFetchedAndStoredBackThroughTheLibrary) {
  CExecContext context;
  SComponentVariableLookup lookup = MakeVariableLookup(&context, kComponent, 3, 5);
  const SElementRecord* pEntry = nullptr;
  CXError error;
  // The result is the address of the fixture's integer itself, so a write through it changes the
  // component's value.
  EXPECT_EQ(table.pGetComponentVariableValue(lookup, &pEntry, &error), &integer);
  EXPECT_EQ(pEntry, &component.variables[0]);
  // The library sees the whole lookup record.
  EXPECT_EQ(library.lastCall.call.word0, reinterpret_cast<uintptr_t>(&context));
  EXPECT_EQ(library.lastCall.call.word1, uintptr_t(kComponent));
  EXPECT_EQ(library.lastCall.call.arg, 3u);
  EXPECT_EQ(library.lastCall.call.arg2, 5u);
  EXPECT_EQ(library.lastCall.nMinusOne, uintptr_t(-1));
  EXPECT_EQ(library.lastCall.nOne, 1u);
  EXPECT_EQ(library.lastCall.nZero, 0u);

  EXPECT_TRUE(table.bStoreComponentVariable(lookup, &error));
  EXPECT_EQ(library.lastCommitted, 3);
  EXPECT_FALSE(error.bIsError());
}

TEST_F(ComponentElementsTest, ARefusedVariableReportsTheLibrarysError) {
  CExecContext context;
  const SElementRecord* pEntry = nullptr;
  // Known to the tables but not handed out, the library's error clear: not
  // on this platform.
  library.storage.erase(3);
  SComponentVariableLookup lookup = MakeVariableLookup(&context, kComponent, 3, -1);
  CXError error;
  EXPECT_EQ(table.pGetComponentVariableValue(lookup, &pEntry, &error), nullptr);
  EXPECT_EQ(error.nCode, int32_t(kErrVariableNotOnPlatform));

  // The library's own error is handed on.
  library.refuseCommit = true;
  // A new error object, because the first one already carries the platform error.
  CXError refused;
  EXPECT_FALSE(table.bStoreComponentVariable(lookup, &refused));
  EXPECT_EQ(refused.nCode, int32_t(kErrNothingToRelease));
  EXPECT_TRUE(refused.bIsError());
}

TEST_F(ComponentElementsTest, WrittenVariablesSkipNamedTypes) {
  CExecContext context;
  CXError error;
  CBinaryStream stream;
  int32_t namedTypeObject = 0;
  library.storage[12] = &namedTypeObject;  // handed out, yet never written
  // Loads the component first; the writer is expected to find it among the loaded entries.
  ASSERT_TRUE(table.pGetComponentLibraryObject(kComponent, &error));
  EXPECT_EQ(table.WriteComponentVariables(stream, &context, &error), 0);

  stream.bSetPosition(0);
  // A block's size counts its own four bytes, so the outer one equals the whole stream and an
  // empty block holds just 4.
  EXPECT_EQ(stream.ReadInt32(), stream.nSize()) << "outer block";
  EXPECT_EQ(stream.ReadInt32(), 4u) << "empty block";
  EXPECT_EQ(stream.ReadInt32(), 1u) << "components written";
  EXPECT_EQ(stream.ReadInt32(), uint32_t(kComponent + 1)) << "entry count";
  EXPECT_EQ(stream.ReadInt32(), uint32_t(kComponent));
  // The 20 bytes are the five 32-bit words before this block: outer size, empty block, components
  // written, entry count and component number.
  EXPECT_EQ(stream.ReadInt32() + 20, stream.nSize()) << "component block";
  EXPECT_EQ(stream.ReadInt32(), 4u);
  EXPECT_EQ(stream.ReadInt32(), 2u) << "variables written";
  // Identifier 12 is higher but has a named type, so it counts neither here nor among the two
  // variables written.
  EXPECT_EQ(stream.ReadInt32(), 9u) << "highest identifier";

  struct Expected {
    uint32_t identifier;
    uint16_t type;
  } expected[] = {{3, 8}, {9, 16}};
  for (const Expected& e : expected) {
    // Taken before the size is read, because the size includes its own word; start + size is then
    // where the next variable begins.
    uint32_t start = stream.nPosition();
    uint32_t size = stream.ReadInt32();
    EXPECT_EQ(stream.ReadInt32(), e.identifier);
    CTypedValue value;
    EXPECT_EQ(value.ReadTaggedFromStream(stream), 0);
    EXPECT_EQ(value.nType(), e.type);
    EXPECT_EQ(stream.nPosition(), start + size);
    if (e.type == 8) {
      int32_t n = 0;
      value.nGetInt32(&n);
      EXPECT_EQ(n, 41);
    } else {
      CRefString s;
      value.nGetRefString(&s);
      EXPECT_EQ(Text(s.pszGet()), u"ab");
    }
  }
  // Nothing may follow the last variable.
  EXPECT_EQ(stream.nPosition(), stream.nSize());
}

TEST_F(ComponentElementsTest, OnlyOwnedLibraryObjectsAreTerminated) {
  FakeLibrary held;
  // No functions and no variables: an entry needs no element tables for its library object to be
  // loaded.
  source.available[2] = {&held, 0, nullptr, 0, nullptr};
  source.managerHeldComponent = 2;
  FakeLibrary oldProtocol;
  oldProtocol.version = 6;
  source.available[4] = {&oldProtocol, 0, nullptr, 0, nullptr};
  for (int32_t n : {2, 4, kComponent}) ASSERT_TRUE(table.pGetComponentLibraryObject(n, nullptr));

  int target = 0;
  table.SaveComponentStates(&target);
  EXPECT_EQ(library.savedTarget, reinterpret_cast<uintptr_t>(&target));
  EXPECT_EQ(held.savedTarget, reinterpret_cast<uintptr_t>(&target));
  EXPECT_EQ(oldProtocol.savedTarget, 0u) << "interface version 6 knows no save-state";

  // Called here and not left to the fixture, since held and oldProtocol are locals that are gone
  // when the fixture's destructor runs. That destructor then calls it again on an empty table.
  table.DestroyComponentEntries();
  EXPECT_EQ(table.nEntryCount(), 0u);
  EXPECT_EQ(held.terminated + held.released, 0) << "the component manager's own object stays";
  EXPECT_EQ(library.terminated, 1);
  EXPECT_EQ(library.released, 1);
  EXPECT_EQ(oldProtocol.released, 1);
}

// A lock pair for the call context that counts, or refuses with the
// context's error set.
struct SLockRecord {
  bool fails = false;
  int locks = 0;
  int unlocks = 0;
} gLock;
// A refusal counts no lock and puts its reason into the context's error, so m_pError has to be set
// before this is used.
bool bCountingLock(CExecContext* pContext) noexcept {
  if (gLock.fails) {
    SetVmError(pContext->m_pError, kErrNothingToRelease);
    return false;
  }
  ++gLock.locks;
  return true;
}
void CountingUnlock(CExecContext*) noexcept { ++gLock.unlocks; }

TEST_F(ComponentElementsTest, ComponentVariablesStepTheComponentsValue) {
  CExecContext context;
  CXError contextError;
  context.m_pElementTable = &table;
  context.m_pError = &contextError;
  context.m_pfnLockComponentVariables = bCountingLock;
  context.m_pfnUnlockComponentVariables = CountingUnlock;
  // The record is global, so counts from an earlier run have to be cleared.
  gLock = {};
  CComponentVariable* pVariable = pAllocComponentVariable(kComponent, 3, -1);
  ASSERT_NE(pVariable, nullptr);
  EXPECT_EQ(pVariable->nKind(), kVarKindFull);
  // The value belongs to the component, here the fixture's integer, so releasing the variable must
  // not free it.
  EXPECT_TRUE(pVariable->m_nFlags & kVarNotOwned);
  CXError error;

  EXPECT_TRUE(pVariable->bIncrement(&context, &error));
  EXPECT_EQ(integer, 42);
  EXPECT_EQ(library.commits, 1) << "stored back into the component";

  EXPECT_EQ(gLock.locks, 0) << "no lock while one thread runs";
  // A global switch, set back to true near the end so that later tests run without locking again.
  gbSingleThread = false;  // language threads run
  EXPECT_TRUE(pVariable->bDecrement(&context, &error));
  EXPECT_TRUE(pVariable->bDecrement(&context, &error));
  EXPECT_EQ(integer, 40);
  EXPECT_EQ(gLock.locks, 2);
  EXPECT_EQ(gLock.unlocks, 2);

  gLock.fails = true;
  CXError locked;
  EXPECT_FALSE(pVariable->bIncrement(&context, &locked));
  EXPECT_EQ(integer, 40);
  EXPECT_EQ(locked.nCode, int32_t(kErrNothingToRelease)) << "the context's error is handed on";
  // A lock that was refused must not be unlocked, so the count stays at 2 and the value at 40.
  EXPECT_EQ(gLock.unlocks, 2);

  // A component refusing the store fails the step; a string cannot step.
  gLock.fails = false;
  library.refuseCommit = true;
  EXPECT_FALSE(pVariable->bIncrement(&context, &error));
  CComponentVariable* pText = pAllocComponentVariable(kComponent, 9, -1);
  CXError stringError;
  EXPECT_FALSE(pText->bIncrement(&context, &stringError));
  EXPECT_TRUE(stringError.bIsError());
  // Both failures above happen with locking on, so equal counts show that a failed step does not
  // leave the lock held.
  EXPECT_EQ(gLock.locks, gLock.unlocks);
  gbSingleThread = true;

  // Without an element table in the context the variable cannot reach its component, and the step
  // must report that.
  context.m_pElementTable = nullptr;
  CXError unbound;
  EXPECT_FALSE(pVariable->bIncrement(&context, &unbound));
  EXPECT_TRUE(unbound.bIsError());
  pText->Release();
  pVariable->Release();
}

// A named-type variable (type byte 111) steps the object the component
// hands out, which must be usable: none, or a destroyed one, is refused.
TEST_F(ComponentElementsTest, NamedTypeVariablesStepTheObjectTheComponentGives) {
  CExecContext context;
  context.m_pElementTable = &table;
  CComponentVariable* pVariable = pAllocComponentVariable(kComponent, 12, -1);
  ASSERT_NE(pVariable, nullptr);
  CXError none;
  // Nothing is stored under identifier 12 yet, so the library hands out 0.
  EXPECT_FALSE(pVariable->bIncrement(&context, &none));
  EXPECT_TRUE(none.bIsError()) << "no object to step";

  auto* pClass = new CClassDescription(nullptr, nullptr, 0, 0);
  CInstance* pInstance = CInstance::pNew(pClass);
  // Has to come before the release: it keeps the memory alive, so the library can hand out an
  // instance that is destroyed but still readable.
  pInstance->AddStorageRef();
  CInstance::Release(pInstance, 0, nullptr, nullptr);  // destroyed, its memory kept
  library.storage[12] = pInstance;
  CXError destroyed;
  EXPECT_FALSE(pVariable->bDecrement(&context, &destroyed));
  EXPECT_EQ(destroyed.nCode, 3302);
  EXPECT_EQ(library.commits, 0) << "an object is never stored back";
  // Frees the kept memory after the last use of the pointer, and before the class itself is
  // released.
  pInstance->ReleaseStorage();
  pClass->Release();
  pVariable->Release();
}

}  // namespace
