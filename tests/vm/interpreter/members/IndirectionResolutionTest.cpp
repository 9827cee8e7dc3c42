/*
 * Runs small byte code programs that turn a text into a reference to a live object, and checks
 * which object answers or which error is raised. CWorld plays the project: it installs itself as
 * the run-time name and element services, and holds one variable with a distinct value behind each
 * lookup, so the number read back tells which lookup was used. SResolving pairs that world with an
 * interpreter context that has its own global and database context. Objects are handed out with an
 * added reference, and the world's destructor checks that each count is back to 1. The services
 * are installed globally, so the world built last is the one that answers.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/interpreter/support/RefusingDatabase.h"
#include "vm/interpreter/calls/CallsByNameContext.h"
#include "vm/interpreter/loops/DatabaseBrowse.h"
#include "vm/interpreter/members/NameResolution.h"
#include "vm/interpreter/errors/ReferenceErrors.h"
#include "vm/interpreter/members/RunTimeNames.h"
#include "vm/code/codeinstances/CodeInstanceHost.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// An object with members by name (the reference instructions read only
// plain variables: it is never read itself).
class CNamedObject final : public CVariableObject {
 public:
  int32_t nGetKind() noexcept override { return 99; }
  // Finds by exact name and gives the caller a reference of its own to release. An unknown name
  // answers null and leaves the error object untouched, so raising an error is left to the caller.
  IVariable* pFindMember(const char16_t* pszName, CExecContext*, CXError*) noexcept override {
    const auto it = members.find(pszName);
    if (it == members.end()) return nullptr;
    it->second->AddRef();
    return it->second;
  }
  // Does nothing because a unique_ptr in CWorld owns the object; deleting it here as well would
  // destroy it twice.
  void DeleteThis(bool) noexcept override {}
  std::map<std::u16string, CVariable*> members;
};

// Element handles of the doubles.
void* const kMainWindow = reinterpret_cast<void*>(uintptr_t(0x100));
void* const kPanel = reinterpret_cast<void*>(uintptr_t(0x200));
void* const kButton = reinterpret_cast<void*>(uintptr_t(0x300));
void* const kForm = reinterpret_cast<void*>(uintptr_t(0x400));

// Its browses answer 1: no record.
sourcetest::CRefusingDatabase gDatabase(1);
// Hands every context the same static database, whatever context asks.
IDatabaseContext* pProvideDatabase(CExecContext*, CXError*) noexcept { return &gDatabase; }

// The project's windows, data files and outside objects, every object
// kept by the test.
class CWorld final : public IRunTimeNameServices, public IEventElementServices {
 public:
  // Fills the tables before installing the services, so no lookup can meet a half-built world.
  // Installing replaces the services of an earlier world that is still alive.
  CWorld() {
    for (auto [pElement, nValue] : {std::pair{kMainWindow, 11}, std::pair{kPanel, 12}, std::pair{kButton, 13}})
      elements[pElement] = pNew(nValue);
    auto* pForm = m_named.emplace_back(std::make_unique<CNamedObject>()).get();
    pForm->members[u"Title"] = pNew(14);
    elements[kForm] = pForm;
    // The value is 300 plus the tab number: tab 0 reads 300 and tab 3 reads 303. Other numbers,
    // such as 7, have no tab.
    for (int32_t nTab : {0, 3}) tabs[nTab] = pNew(300 + nTab);
    // Each outside object holds the kind it was asked with, so a test sees from the value which
    // kind the resolver passed.
    for (int32_t nKind : {kExternalForElement, kExternalForVariable, kExternalForAny}) externals[nKind] = pNew(nKind);
    // Class 0 reads 30, class 1 reads 31 and class 6 reads 36, which tells the name classes apart
    // in the expected answers.
    for (int32_t nClass : {0, 1, 6}) databaseNames[nClass] = pNew(30 + nClass);
    itemData = pNew(60);
    madeItem = pNew(61);
    itemReference = pNew(100);
    window.m_clDefaultInstance.nState = 2;
    AddGlobal(window.m_clDefaultInstance, u"gWin", 21);
    InstallRunTimeNameServices(this);
    InstallElementServices(this);
    SetDatabaseContextProvider(pProvideDatabase);
  }
  // Uninstalls the services before freeing anything, so no lookup can reach an object being
  // destroyed. A count other than 1 means that the code under test kept a reference or released
  // one too many.
  ~CWorld() {
    InstallRunTimeNameServices(nullptr);
    InstallElementServices(nullptr);
    SetDatabaseContextProvider(nullptr);
    for (const auto& pNamed : m_named) EXPECT_EQ(pNamed->nRefCount(), 1) << "a reference was lost or kept";
    for (const auto& held : m_held) {
      EXPECT_EQ(held->p->nRefCount(), 1) << "a reference was lost or kept";
      held->p->FreeVariableStorage();
      held->p->Release();
    }
  }
  // A plain integer variable that the test keeps.
  CVariable* pNew(int32_t nValue) {
    // The record is allocated on its own because the variable is given the address of its storage;
    // that address must stay put when the vector grows.
    auto& held = m_held.emplace_back(std::make_unique<SHeld>());
    held->p = pAllocVariable(CValueType(kTypeInt32, 0), held->storage, nullptr, 0);
    CXError error;
    EXPECT_EQ(held->p->bInitVariable(0, nullptr, &error), 1);
    CStackEntry value{};
    value.SetInt32(nValue);
    EXPECT_TRUE(held->p->bSetPropriete(value, nullptr, &error, 0));
    return held->p;
  }
  // A global of a holder, bound with its value.
  void AddGlobal(CGlobalsOwner& holder, const char16_t* pszName, int32_t nValue) {
    // Binds a four-byte integer declaration to the holder's frame. The holder may belong to
    // another context, as with gCount, but the binding itself is always given the world's window
    // context.
    SCodeVariable declaration;
    declaration.pszName = pszName;
    declaration.type = CValueType(kTypeInt32, 0);
    declaration.nStorageSize = 4;
    CStackEntry value{};
    value.SetInt32(nValue);
    CXError error;
    EXPECT_TRUE(holder.frame.bBind(declaration, &value, &window, &error));
  }

  // Run-time name services.
  IVariable* pElementObject(CExecContext*, void* pElement, CXError*) noexcept override {
    // Expects an element registered by the constructor, since pGive dereferences whatever the map
    // returns.
    return pGive(elements[pElement]);
  }
  // Only the main window answers 1. The search for a containing window relies on this to pass over
  // the button and the panel.
  uint32_t nElementKind(void* pElement) noexcept override { return pElement == kMainWindow ? 1 : 4; }
  // The chain is button, panel, main window, then null. The form has no parent either.
  void* pParentElement(void* pElement) noexcept override {
    return pElement == kButton ? kPanel : pElement == kPanel ? kMainWindow : nullptr;
  }
  // Only the button has tabs, so tab names resolve only while its code runs. The count test keeps
  // an unknown number from adding a null entry that pGive would dereference.
  IVariable* pTabOfElement(CExecContext*, void* pElement, int32_t nTab) noexcept override {
    return pElement == kButton && tabs.count(nTab) ? pGive(tabs[nTab]) : nullptr;
  }
  IVariable* pExternalObject(CExecContext*, const char16_t* pszName, int32_t nKind) noexcept override {
    return std::u16string(pszName).starts_with(u"LIB_") ? pGive(externals[nKind]) : nullptr;
  }
  int32_t nProjectNameKind(CExecContext*, const char16_t* pszName) noexcept override {
    return std::u16string(pszName) == u"Order" ? kProjectNameDataFile : 0;
  }
  int32_t nDatabaseNameClass(IDatabaseContext*, const char16_t* pszName) noexcept override {
    const std::u16string name = pszName;
    return name == u"Client" ? 0 : name == u"Query" ? 1 : name == u"Link" ? 6 : -1;
  }
  IVariable* pNewDatabaseElement(IDatabaseContext*, const char16_t*, int32_t nClass) noexcept override {
    return pGive(databaseNames[nClass]);
  }
  // Looks at the file name alone: "Client.Missing" passes here and is only found absent by the
  // item lookups, whereas "Other.Name" is turned down at this point.
  bool bKnowsItem(IDatabaseContext*, const char16_t* pszFile, const char16_t*) noexcept override {
    return std::u16string(pszFile) == u"Client";
  }
  // Has three outcomes: "Broken" fails with an error set, "Name" is found with a counted
  // reference, and any other item is absent with the output left untouched.
  int32_t nItemData(IDatabaseContext*, const char16_t*, const char16_t* pszItem, IVariable** ppObject,
                    CXError* pError) noexcept override {
    const std::u16string item = pszItem;
    if (item == u"Broken") {
      SetVmError(pError, kErrNoDatabaseContext, u"items");
      return kNameLookupFailed;
    }
    if (item != u"Name") return kNameLookupAbsent;
    *ppObject = pGive(itemData);
    return kNameLookupFound;
  }
  // Covers an item that nItemData reports absent: "Made" gets an object here and reads 61, while
  // "Missing" gets null and ends as an item not found.
  IVariable* pMakeItemData(IDatabaseContext*, const char16_t*, const char16_t* pszItem) noexcept override {
    return std::u16string(pszItem) == u"Made" ? pGive(madeItem) : nullptr;
  }
  IVariable* pNewItemReference(IDatabaseContext*, const char16_t*, const char16_t*) noexcept override {
    return pGive(itemReference);
  }

  // Element services: "FEN_Main" is the window, "broken" fails.
  int nFindElement(CExecContext* p, const char16_t* pszName, void** ppElement) noexcept override {
    const std::u16string name = pszName;
    if (name == u"broken") {
      SetVmError(&p->m_clError, kErrNoWindowContext, u"broken");
      return 2;
    }
    // A dotted name is one whole key. "FEN_Main.BTN_OK" is therefore an element, while
    // "FEN_Main.gWin" is unknown here and can only be found as a global of the window.
    const std::map<std::u16string, void*> known = {
        {u"FEN_Main", kMainWindow}, {u"FEN_Main.BTN_OK", kButton}, {u"FEN_Form", kForm}};
    const auto it = known.find(name);
    if (it == known.end()) return 1;
    *ppElement = it->second;
    return 0;
  }
  void ReleaseElement(void*) noexcept override {}
  // Only the main window has a context. It is a member of the world, so the count added here is
  // for the caller to give back and does not control its lifetime.
  CExecContext* pElementContext(void* pElement, int32_t) noexcept override {
    if (pElement != kMainWindow) return nullptr;
    window.AddRef();
    return &window;
  }
  std::u16string ElementFullName(void*) noexcept override { return u"FEN_Main"; }
  int32_t nEventNumber(void*, int32_t) noexcept override { return -1; }
  int32_t nEventNumberOfCode(void*, const std::u16string&) noexcept override { return -1; }
  CCodeEntry* pEventProcedure(CExecContext*, void*, int32_t) noexcept override { return nullptr; }
  const SEventHook* pEventHook(void*, int32_t) noexcept override { return nullptr; }

  CExecContext window;
  std::map<void*, CVariableObject*> elements;
  std::map<int32_t, CVariable*> tabs, externals, databaseNames;
  CVariable* itemData = nullptr;
  CVariable* madeItem = nullptr;
  CVariable* itemReference = nullptr;

 private:
  struct SHeld {
    alignas(8) uint8_t storage[16] = {};
    CVariable* p = nullptr;
  };
  // Every object the services return passes through here, so the caller owns one reference; the
  // destructor's count check depends on it.
  static IVariable* pGive(CVariableObject* pObject) {
    pObject->AddRef();
    return pObject;
  }
  std::vector<std::unique_ptr<CNamedObject>> m_named;
  std::vector<std::unique_ptr<SHeld>> m_held;
};

// A harness whose context has a window global gCount = 5, runs the
// element BTN_OK's code and works with the test's database context.
struct SResolving {
  SResolving() {
    h.context.m_clDefaultInstance.nState = 2;
    world.AddGlobal(h.context.m_clDefaultInstance, u"gCount", 5);
    h.context.m_pDatabaseContext = &gDatabase;
  }
  // Runs the code that resolves the text with the kind and reads the
  // object's value: the value, or minus the error number.
  int32_t nResolve(const std::string& name, int32_t nKind) {
    // The name is pushed first and the kind on top of it. The reference instruction turns both
    // into an object, and the next one reads its value.
    h.Load("OP_PUSH_TEXT t:\"" + name + "\" d:0\nOP_PUSH_INT32 " + std::to_string(nKind) +
               "\nOP_REF_INDIRECT\nOP_DEREF\nOP_RETURN_VALUE",
           600);
    // Clears the previous run's error and result, so that a row cannot pass on what an earlier row
    // left behind.
    gRaised = SRaised{};
    h.result.SetEmpty();
    // Runs as the button's code, because tab names are looked up from the running element.
    const bool bRan = h.context.bRunInstance(h.code.get(), kButton, &h.result, false);
    // Checked before the failure return, so a refused name must leave the stack empty too.
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    if (!bRan) return -gRaised.nCode;
    const int32_t nValue = h.result.Get<int32_t>();
    h.result.Clear(&h.context);
    return nValue;
  }
  // Declared before the harness and so destroyed after it: references the harness still holds are
  // gone when the world checks its counts.
  CWorld world;
  CInterpreterHarness h;
};

using IndirectionResolutionTest = CRaisedErrorsTest;

// Case and trailing blanks do not matter for "GCOUNT   ", but a doubled dot or a trailing letter
// after a tab number does. "Order.Number" reads 100, the item reference, because Order is a data
// file of the project but not a file whose items the database knows. An empty name has its own
// error, while a name of blanks is merely not resolved.
TEST_F(IndirectionResolutionTest, NamesResolveByTheirKind) {
  const struct {
    const char* pszName;
    int32_t nKind;
    int32_t nAnswer;  // the value of the object found, or minus the error
  } cases[] = {
      // Elements, and what is not one.
      {"FEN_Main", kIndirectElement, 11},
      {"FEN_Main", kIndirectElementThird, 11},
      {"FEN_Missing", kIndirectElement, -int32_t(kErrNameNotResolved)},
      {"broken", kIndirectElement, -int32_t(kErrNoWindowContext)},
      {"FEN_Main", kIndirectInvalid, -int32_t(kErrNameNotResolved)},
      // Elements, outside objects, then tabs of the running element's window.
      {"FEN_Main", kIndirectElementOrTab, 11},
      {"LIB_Object", kIndirectElementOrTab, kExternalForElement},
      {"_Onglet3", kIndirectElementOrTab, 303},
      {"_ONGLET3", kIndirectElementOrTab, 303},
      {"_Onglet", kIndirectElementOrTab, 300},
      {"_Onglet3x", kIndirectElementOrTab, -int32_t(kErrNameNotResolved)},
      {"_Onglet7", kIndirectElementOrTab, -int32_t(kErrNameNotResolved)},
      // Variables: globals, a window's global, a member of a variable.
      {"gCount", kIndirectVariable, 5},
      {"GCOUNT   ", kIndirectVariable, 5},
      {"FEN_Main.gWin", kIndirectVariable, 21},
      {"FEN_Main.gWin.Missing", kIndirectVariable, -int32_t(kErrNameNotResolved)},
      {"FEN_Main..gWin", kIndirectVariable, -int32_t(kErrNameNotResolved)},
      {"LIB_Object", kIndirectVariable, kExternalForVariable},
      {"gMissing", kIndirectVariable, -int32_t(kErrNameNotResolved)},
      // Data files by class.
      {"Client", kIndirectDataFile, 30},
      {"Query", kIndirectDataFile, -int32_t(kErrUnknownDataFile)},
      {"Unknown", kIndirectDataFile, -int32_t(kErrUnknownDataFile)},
      {"Link", kIndirectDatabaseName6, 36},
      {"Client", kIndirectDatabaseName6, -int32_t(kErrUnknownDataFile)},
      // Items "File.Item".
      {"Client.Name", kIndirectItem, 60},
      {"Client.Made", kIndirectItem, 61},
      {"Client.Missing", kIndirectItem, -int32_t(kErrItemNotFound)},
      {"Client.Broken", kIndirectItem, -int32_t(kErrNoDatabaseContext)},
      {"Other.Name", kIndirectItem, -int32_t(kErrNameNotResolved)},
      {"Client", kIndirectItem, -int32_t(kErrNameNotResolved)},
      {"Client.Name", kIndirectItemReference, 100},
      {"Client", kIndirectItemReference, -int32_t(kErrNameNotResolved)},
      // Any kind: variables, elements, data files, items, tabs, then the outside.
      {"gCount", kIndirectAny, 5},
      {"FEN_Main", kIndirectAny, 11},
      {"Client", kIndirectAny, 30},
      {"Client.Name", kIndirectAny, 60},
      {"Order.Number", kIndirectAny, 100},
      {"FEN_Main.BTN_OK", kIndirectAny, 13},
      {"_Onglet3", kIndirectAny, 303},
      {"LIB_Object", kIndirectAny, kExternalForAny},
      {"LIB_Object", 11, -int32_t(kErrNameNotResolved)},
      {"gCount", 11, 5},
      // Names that are no names.
      {"", kIndirectElement, -int32_t(kErrEmptyName)},
      {"   ", kIndirectElement, -int32_t(kErrNameNotResolved)},
  };
  // One world serves all the rows, so a reference lost by any of them shows when it is destroyed
  // at the end.
  SResolving resolving;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pszName) + " kind " + std::to_string(c.nKind));
    EXPECT_EQ(resolving.nResolve(c.pszName, c.nKind), c.nAnswer);
  }
}

TEST_F(IndirectionResolutionTest, AnItemMissingFromItsFileSaysWhatWasSought) {
  SResolving resolving;
  ASSERT_EQ(resolving.nResolve("Client.Missing", kIndirectItem), -int32_t(kErrItemNotFound));
  EXPECT_NE(gRaised.details.find(u"Recuperation d'un ItemData a partir de son nom complet"), std::u16string::npos);
}

// A number on top is a kind and needs a text below it; a text on top is a member path and needs an
// object below it. The first two programs put the number 4 in the lower place, and the last two
// ask the form for a malformed path and for a member it lacks.
TEST_F(IndirectionResolutionTest, OperandsThatAreNoNameOrNoObject) {
  const struct {
    const char* pszCode;
    int32_t nError;
  } cases[] = {
      {"OP_PUSH_INT32 4\nOP_PUSH_INT32 1", int32_t(kErrNameNotText)},
      {"OP_PUSH_INT32 4\nOP_PUSH_TEXT t:\"Title\" d:0", int32_t(kErrNameNotText)},
      {"OP_PUSH_TEXT t:\"FEN_Form\" d:0\nOP_PUSH_INT32 1\nOP_REF_INDIRECT\nOP_PUSH_TEXT t:\"Title..\" d:0",
       int32_t(kErrNameNotResolved)},
      {"OP_PUSH_TEXT t:\"FEN_Form\" d:0\nOP_PUSH_INT32 1\nOP_REF_INDIRECT\nOP_PUSH_TEXT t:\"Size\" d:0",
       int32_t(kErrNameNotResolved)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszCode);
    // A fresh world for each program ties a lost reference to the program that lost it.
    SResolving resolving;
    resolving.h.Load(std::string(c.pszCode) + "\nOP_REF_INDIRECT\nOP_DEREF\nOP_RETURN_VALUE", 600);
    gRaised = SRaised{};
    EXPECT_FALSE(resolving.h.bRun());
    EXPECT_EQ(gRaised.nCode, c.nError);
  }
}

// Both worlds are alive at once and the second one's services answer. The second context has no
// database context when its code starts, yet the file and the item are found, and its own global
// still resolves.
TEST_F(IndirectionResolutionTest, ACodeWithoutADatabaseContextOfItsOwnFindsTheFilesOfTheProjectsContext) {
  SResolving main;
  ASSERT_NE(pEnsureDatabaseContext(&main.h.context, nullptr), nullptr);
  SResolving window;
  window.h.context.m_pDatabaseContext = nullptr;
  EXPECT_EQ(window.nResolve("Client", kIndirectAny), 30);
  EXPECT_EQ(window.nResolve("Client.Name", kIndirectAny), 60);
  EXPECT_EQ(window.nResolve("gCount", kIndirectAny), 5);
}

// "FEN_Form" gives the form object, which is never read itself; "Title" is then looked up by its
// pFindMember, and the variable found reads 14.
TEST_F(IndirectionResolutionTest, AMemberPathIsAskedOfTheObjectBelowIt) {
  SResolving resolving;
  resolving.h.Load(
      "OP_PUSH_TEXT t:\"FEN_Form\" d:0\nOP_PUSH_INT32 1\nOP_REF_INDIRECT\nOP_PUSH_TEXT t:\"Title\" d:0\n"
      "OP_REF_INDIRECT\nOP_DEREF\nOP_RETURN_VALUE",
      600);
  ASSERT_TRUE(resolving.h.bRun()) << gRaised.nCode;
  EXPECT_EQ(resolving.h.result.Get<int32_t>(), 14);
  EXPECT_EQ(resolving.h.context.nStackDepth(), 0u);
}

// The search starts at the element itself: the main window finds itself, the panel climbs one step
// and the button two.
TEST_F(IndirectionResolutionTest, TheContainingWindowIsTheNearestWindowAbove) {
  SResolving resolving;
  CExecContext& context = resolving.h.context;
  EXPECT_EQ(context.pContainerWindowObject(), nullptr) << "a context without element has no window";
  for (void* pElement : {kButton, kPanel, kMainWindow}) {
    context.m_pWindowElement = pElement;
    IVariable* pWindow = context.pContainerWindowObject();
    EXPECT_EQ(pWindow, resolving.world.elements[kMainWindow]);
    // The object comes with a reference that the caller must give back. The null test lets a
    // failed expectation be reported instead of crashing the run.
    if (pWindow) pWindow->Release();
  }
}

}  // namespace
