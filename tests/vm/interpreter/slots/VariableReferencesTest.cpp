/*
 * Runs short byte-code programs through an interpreter harness and checks what the instructions
 * that produce variable references push, change and give back. Programs are written as text:
 * Prepare clears the last error and loads them, and a run either fills the harness's result or
 * stops on an error that the hook copies into gRaised. Because that hook is process-wide, a test
 * that reads gRaised keeps a CKeptErrors alive around its runs. The first tests look up globals of
 * the context, of an owner, of windows and of a library; the later ones work on instances and
 * structures of a small class. Reference counts are compared before and after, so a lookup that
 * keeps or drops one too many shows up even when the value is right.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/WindowsDouble.h"
#include "tests/vm/code/codeinstances/CodeInstanceTestSupport.h"
#include "tests/vm/types/instances/InstanceInts.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/contexttable/ContextTableHost.h"
#include "vm/interpreter/project/GlobalStore.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/interpreter/procedures/ResolveScopes.h"
#include "vm/interpreter/errors/ReferenceErrors.h"
#include "vm/interpreter/members/RunTimeNames.h"
#include "vm/types/classes/Instance.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/storage/StructInstance.h"

namespace {

using sourcetest::CWindowsDouble;

// The error a run stopped on, with its detail lines.
struct SRaised {
  int32_t nCode = 0;
  std::u16string detail;
};
// The hook is a plain function pointer without a context argument, so the error it receives has to
// be kept in a global. Prepare resets it; code 0 after a run therefore means that no error was
// passed on since then.
SRaised gRaised;

void KeepRaised(CXError* pError) noexcept {
  gRaised.nCode = pError->nCode;
  // The text is copied because gRaised is read after the run, when the error object may have been
  // reset. An error without detail gives an empty string, so searches in it stay valid.
  gRaised.detail = pError->pszDebug ? pError->pszDebug : u"";
}

// While it lives, the errors that stop the harness's runs are kept.
class CKeptErrors {
 public:
  // The hook in place is remembered and put back by the destructor, so these objects may be nested
  // as long as they end in reverse order.
  CKeptErrors() : m_pfnPrevious(InterpreterHooks().PassErrorToEmbedder) {
    InterpreterHooks().PassErrorToEmbedder = KeepRaised;
  }
  ~CKeptErrors() { InterpreterHooks().PassErrorToEmbedder = m_pfnPrevious; }

 private:
  void (*m_pfnPrevious)(CXError*) noexcept;
};

// Loads the code into a harness, forgetting the last error kept.
void Prepare(CInterpreterHarness& h, const std::string& text, uint32_t nVersion = 600) {
  gRaised = {};
  h.Load(text, nVersion);
}

// A 32-bit integer global bound into a holder; the holder keeps it.
CVariable* AddGlobal(CGlobalsOwner& holder, CExecContext& context, int32_t nValue,
                     const char16_t* pszName = u"gCount") {
  SCodeVariable declaration;
  declaration.pszName = pszName;
  declaration.type = CValueType(kTypeInt32, 0);
  declaration.nStorageSize = 4;
  CXError error;
  EXPECT_TRUE(holder.frame.bBind(declaration, nullptr, &context, &error));
  // A newly bound variable is the last of the frame. In a fresh holder the first call gives index
  // 0, the operand the byte code uses, and a second call gives index 1.
  CVariable* pVariable = holder.frame.pAt(holder.frame.nCount() - 1);
  CStackEntry value{};
  value.SetInt32(nValue);
  // The value goes through the variable's own setter, with the context given. EXPECT is used since
  // gtest's ASSERT macros need a function that returns void.
  EXPECT_TRUE(pVariable->bSetPropriete(value, &context, &error, 0));
  return pVariable;
}

// Reads the variable directly, without byte code, so a test can tell a value that was really
// stored from one the run merely returned.
int32_t nValueOf(CVariable* pVariable) {
  CStackEntry value{};
  value.SetEmpty();
  EXPECT_TRUE(pVariable->bGetPropriete(&value, nullptr, nullptr, 0));
  return value.Get<int32_t>();
}

// Writes 7 through a reference the first line pushes, then reads it back.
std::string AssignAndReadBack(const std::string& reference) {
  // The value is pushed first and lies under the reference when OP_ASSIGN_REF takes both. The
  // reference text appears twice, so its lookup runs twice and has two references to give back.
  // Text that pushes operands of its own, such as a window handle, works too, because the 7 stays
  // below them.
  return "OP_PUSH_INT32 7\n" + reference + "\nOP_ASSIGN_REF\n" + reference + "\nOP_DEREF\nOP_RETURN_VALUE";
}

TEST(VariableReferencesTest, DefaultInstanceGlobalsOnceTheyAreAllCreated) {
  const CKeptErrors kept;
  for (uint32_t nState : {2u, 1u}) {
    SCOPED_TRACE(nState);
    CInterpreterHarness h;
    CVariable* pGlobal = AddGlobal(h.context.m_clDefaultInstance, h.context, 0);
    // State 2 opens the globals to the code, while 1 stands for a creation still going on. With 1
    // the first reference is refused, so the assignment is not reached and the global keeps its 0.
    h.context.m_clDefaultInstance.nState = nState;
    const int32_t nReferences = pGlobal->nRefCount();
    Prepare(h, AssignAndReadBack("OP_REF_DEFAULT_VAR 0"));
    const bool bRan = h.bRun();
    // Compared for both states, since a run that stops in the middle must not keep a reference
    // either.
    EXPECT_EQ(pGlobal->nRefCount(), nReferences);
    if (nState == 2) {
      ASSERT_TRUE(bRan);
      EXPECT_EQ(h.result.Get<int32_t>(), 7);
      EXPECT_EQ(nValueOf(pGlobal), 7);
    } else {
      EXPECT_FALSE(bRan);
      EXPECT_EQ(gRaised.nCode, int32_t(kErrVariablesNotReady));
      EXPECT_EQ(nValueOf(pGlobal), 0);
    }
  }
}

TEST(VariableReferencesTest, TheLastUserOfTheContextFreesItsGlobals) {
  CExecContext context;
  AddGlobal(context.m_clDefaultInstance, context, 3);
  context.m_clDefaultInstance.nState = 2;
  // With this extra user it takes two calls of ResetAfterRun to free the globals: after the first
  // the frame still holds one variable, after the second none.
  context.m_nDefaultUsers.fetch_add(1);
  context.ResetAfterRun();
  EXPECT_EQ(context.m_clDefaultInstance.frame.nCount(), 1u) << "another user remains";
  context.ResetAfterRun();
  EXPECT_EQ(context.m_clDefaultInstance.frame.nCount(), 0u);
  // The state must leave 2 along with the variables, or a later lookup would take the emptied
  // frame for a ready one.
  EXPECT_NE(context.m_clDefaultInstance.nState, 2u);
}

// The instruction carries just an index; the owner comes from the code instance. The module's
// header name is Tools.Go, and the part before the dot leads to the owner that the host lists as
// TOOLS. Without an instance there is no name to start from, which ends in the same error as an
// unknown owner.
TEST(VariableReferencesTest, OwnerGlobalsThroughTheCodeInstance) {
  const CKeptErrors kept;
  const struct {
    const char* pszCase;
    bool bInstance;
    bool bOwner;
    uint32_t nOwnerState;
    int32_t nError;  // 0: the owner's global is written and read
  } cases[] = {
      {"owner ready", true, true, 2, 0},
      {"owner still creating", true, true, 1, int32_t(kErrVariablesNotReady)},
      {"no owner of that name", true, false, 2, int32_t(kErrOwnerNotFound)},
      {"code without instance", false, false, 2, int32_t(kErrOwnerNotFound)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszCase);
    FakeHost host;
    fixture::CodeModuleSpec spec;
    spec.headerName = u"Tools.Go";
    spec.byteCode = {0};
    ModulePtr module = LoadModule(spec, &host.error);
    ASSERT_TRUE(module);
    InstancePtr instance(CCodeInstance::pNew(module.get(), &host));
    CInterpreterHarness h;
    // Stays null when the case has no owner. It is read further down just for error 0, which
    // occurs in the table only together with an owner.
    CVariable* pGlobal = nullptr;
    if (c.bOwner) {
      CGlobalsOwner& owner = host.collections[u"TOOLS"];
      pGlobal = AddGlobal(owner, h.context, 0);
      owner.nState = c.nOwnerState;
    }
    Prepare(h, AssignAndReadBack("OP_REF_OWNER_VAR 0"));
    // Set after Prepare, which loads the code this pointer is stored in. The pointer is borrowed:
    // the instance, its module and the host are declared before the harness and so outlive it.
    if (c.bInstance) h.code->m_pInstance = instance.get();
    const bool bRan = h.bRun();
    EXPECT_EQ(bRan, c.nError == 0);
    EXPECT_EQ(gRaised.nCode, c.nError);
    if (c.nError == 0) {
      EXPECT_EQ(h.result.Get<int32_t>(), 7);
      EXPECT_EQ(nValueOf(pGlobal), 7);
    }
  }
}

// The handle of a window as the byte code pushes it.
std::string WindowOperand(void* pWindow) { return std::to_string(int32_t(reinterpret_cast<uintptr_t>(pWindow))); }

TEST(VariableReferencesTest, WindowGlobalsThroughTheWindowsContext) {
  const CKeptErrors kept;
  const struct {
    const char* pszCase;
    bool bServices;
    const char16_t* pszWindow;
    uint16_t nIndex;
    int32_t nError;  // 0: the window's global is written and read
    const char16_t* pszDetail;
  } cases[] = {
      {"known window", true, u"FEN_Main", 0, 0, u""},
      {"window without context", true, u"FEN_Other", 0, int32_t(kErrNoWindowContext),
       u"Impossible de retrouver le contexte VM de la fenetre"},
      {"no such global", true, u"FEN_Main", 5, int32_t(kErrWindowVariableNotFound),
       u"Variable globale de fenetre introuvable"},
      {"nobody serves windows", false, u"FEN_Main", 0, int32_t(kErrNoWindowContext),
       u"Impossible de retrouver le contexte VM de la fenetre"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszCase);
    CExecContext window;
    CVariable* pGlobal = AddGlobal(window.m_clDefaultInstance, window, 0);
    window.m_clDefaultInstance.nState = 2;
    const int32_t nReferences = pGlobal->nRefCount();
    // Created just for the cases where windows are served; left empty, it gives the run in which
    // nobody answers for a window handle.
    std::optional<CWindowsDouble> windows;
    if (c.bServices) {
      windows.emplace();
      (*windows)[u"FEN_Main"].pContext = &window;
    }
    // Indexing the double by FEN_Other yields an element that was given no context, which is the
    // second case. When there is no double, the address of the context merely serves as some
    // handle that is not null.
    void* pWindow = windows ? static_cast<void*>(&(*windows)[c.pszWindow]) : &window;
    CInterpreterHarness h;
    const std::string reference = "OP_PUSH_INT32 " + WindowOperand(pWindow) + "\nOP_REF_WINDOW_VAR " + std::to_string(c.nIndex);
    Prepare(h, AssignAndReadBack(reference));
    const bool bRan = h.bRun();
    EXPECT_EQ(bRan, c.nError == 0);
    EXPECT_EQ(gRaised.nCode, c.nError);
    // The successful case expects an empty text, which find locates at position 0 in any string,
    // so this check has an effect for the failing cases alone.
    EXPECT_NE(gRaised.detail.find(c.pszDetail), std::u16string::npos);
    EXPECT_EQ(pGlobal->nRefCount(), nReferences);
    // The context is a local object here, so its count has to be back at its initial 1 whichever
    // way the run ended. A count left higher would mean the lookup kept the window's context.
    EXPECT_EQ(window.m_nRefCount.load(), 1);
    if (c.nError == 0) {
      EXPECT_EQ(nValueOf(pGlobal), 7);
    }
  }
}

TEST(VariableReferencesTest, WindowGlobalsByName) {
  CExecContext window;
  CVariable* pGlobal = AddGlobal(window.m_clDefaultInstance, window, 0);
  window.m_clDefaultInstance.nState = 2;
  CWindowsDouble windows;
  windows[u"FEN_Main"].pContext = &window;
  // This context has no globals of its own, so whatever the lookup returns can only come from the
  // window.
  CExecContext context;
  void* pWindow = &windows[u"FEN_Main"];
  CVariable* pFound = context.pWindowGlobalOf(pWindow, 9, u"GCOUNT");
  EXPECT_EQ(pFound, pGlobal) << "names are compared without regard to case; the index is not used";
  // The lookup hands its caller a reference, which must be released here.
  if (pFound) pFound->Release();
  // Index 0 would designate gCount, yet the result is null: the name alone decides.
  EXPECT_EQ(context.pWindowGlobalOf(pWindow, 0, u"gOther"), nullptr);
  EXPECT_EQ(context.m_clError.nCode, int32_t(kErrWindowVariableNotFound));
}

// The three forms of the lookup by name in the three tables: the window
// object on top gives way to a value object holding its global; a name
// the window's globals do not have, or a window without context, stops
// the code. The global and the window's context are given back.
TEST(VariableReferencesTest, WindowGlobalsByNameThroughTheInstructions) {
  const CKeptErrors kept;
  const struct {
    uint32_t nVersion;
    const char* pszForm;  // the lookup by opcode, its name operand at %s or last
  } forms[] = {
      {100, "222 t:"},
      {400, "222 t:"},
      {400, "16 t:%s d:0"},
      {600, "16 t:%s d:0"},
      {600, "100 t:\"Other\" d:0 t:%s d:0"},
  };
  const struct {
    const char* pszCase;
    const char* pszWindow;
    const char* pszName;
    int32_t nError;  // 0: the window's global is written and read
  } cases[] = {
      {"known global", "FEN_Main", "\"GCOUNT\"", 0},
      {"no such global", "FEN_Main", "\"gOther\"", int32_t(kErrWindowVariableNotFound)},
      {"window without context", "FEN_Other", "\"gCount\"", int32_t(kErrNoWindowContext)},
  };
  for (const auto& form : forms) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(form.pszForm) + " " + std::to_string(form.nVersion) + " " + c.pszCase);
      CExecContext window;
      CVariable* pGlobal = AddGlobal(window.m_clDefaultInstance, window, 0);
      window.m_clDefaultInstance.nState = 2;
      const int32_t nReferences = pGlobal->nRefCount();
      CWindowsDouble windows;
      windows[u"FEN_Main"].pContext = &window;
      std::string lookup = form.pszForm;
      // The names in the table bring their own quotes. The text 16 t:%s d:0 thus becomes 16
      // t:"GCOUNT" d:0, and 222 t:, which has no placeholder, gets the name appended and becomes
      // 222 t:"GCOUNT".
      const size_t nAt = lookup.find("%s");
      if (nAt == std::string::npos)
        lookup += c.pszName;
      else
        lookup.replace(nAt, 2, c.pszName);
      // Widening character by character is enough because the window names are plain ASCII.
      const std::u16string windowName(c.pszWindow, c.pszWindow + std::strlen(c.pszWindow));
      const std::string reference = "OP_PUSH_INT32 " + WindowOperand(&windows[windowName]) + "\n" + lookup;
      CInterpreterHarness h;
      Prepare(h, AssignAndReadBack(reference), form.nVersion);
      const bool bRan = h.bRun();
      EXPECT_EQ(bRan, c.nError == 0);
      EXPECT_EQ(gRaised.nCode, c.nError);
      if (c.nError == 0) {
        EXPECT_EQ(h.result.Get<int32_t>(), 7);
        EXPECT_EQ(nValueOf(pGlobal), 7);
      }
      // A run that stopped on an error may leave entries on the stack, and these can hold
      // references. They are popped before the counts are compared.
      h.context.PopN(h.context.nStackDepth());
      EXPECT_EQ(pGlobal->nRefCount(), nReferences);
      EXPECT_EQ(window.m_nRefCount.load(), 1);
    }
  }
}

// A project that uses the component "Lib", with a code index of its own.
class CLibraryHost final : public IContextTableHost {
 public:
  // The host is installed for the whole process. The destructor installs null instead of an
  // earlier host, so two of these objects must not overlap.
  CLibraryHost() { InstallContextTableHost(this); }
  ~CLibraryHost() { InstallContextTableHost(nullptr); }
  // A copy would remove the installed host in its destructor while the original is still in use.
  CLibraryHost(const CLibraryHost&) = delete;
  CLibraryHost& operator=(const CLibraryHost&) = delete;
  CCodeStore* pFindLibraryByName(const SProjectLink* pLink, const char16_t* pszName, CXError* pError) noexcept override {
    // The pointer returned designates a member of this host, and the context stores it as its
    // resolve scope. The host therefore has to outlive the harnesses that use it.
    if (std::u16string(pszName) == u"Lib") return &library;
    return IContextTableHost::pFindLibraryByName(pLink, pszName, pError);
  }
  // Nothing is put into this index. Its address is what identifies the component, both as the
  // scope and as the key under which the windows double files the library's elements.
  CCodeStore library;
};

// Setting the resolve scope and finding an element in a library, in each
// form of the three tables: the project's own name leaves the scope at 0
// unless an element is asked; a component's index becomes the scope; an
// unknown library (3103) and an element the library lacks (1017) stop the
// code. The element is the library's own, never the project's; it comes as
// a value object with one reference that the slot gives back.
TEST(VariableReferencesTest, TheResolveScopeAndElementsOfALibrary) {
  const CKeptErrors kept;
  // Version 400 is listed with both pairs of opcodes, the one it shares with version 100 and the
  // one it shares with version 600.
  const struct {
    uint32_t nVersion;
    const char* pszScope;    // the scope alone, the library name at %s
    const char* pszElement;  // with an element: library at %s, element at %e
  } forms[] = {
      {100, "242 t:%s", "255 t:%s t:%e"},
      {400, "242 t:%s", "255 t:%s t:%e"},
      {400, "62 t:%s d:0", "68 t:%s d:0 t:%e d:0"},
      {600, "62 t:%s d:0", "68 t:%s d:0 t:%e d:0"},
  };
  // The project has FEN_Main and FEN_Own, the component "Lib" FEN_Main and
  // FEN_Lib, each of its own object; the lookup of FEN_Broken fails with an
  // error of its own, wherever it is asked.
  enum { kNone, kProjects, kComponents };
  // A lookup that fails with an error must pass that error on unchanged. Turning it into the error
  // for an absent element would hide the real cause, so the FEN_Broken cases expect this code.
  constexpr int32_t kBrokenError = int32_t(kErrNoWindowContext);
  const struct {
    const char* pszCase;
    const char* pszLibrary;
    const char* pszElement;  // null: the scope alone
    int32_t nError;
    // The scope is set before the element is looked up. That is why cases that fail on the element
    // still expect 1 or 2, whereas an element found in the project gives 1 where the project's
    // name alone gives 0.
    int nScope;   // 0: none, 1: the project's own index, 2: the component's
    int nObject;  // whose element is pushed
  } cases[] = {
      {"the project itself", "MYPROJ", nullptr, 0, 0, kNone},
      {"the project, with an element", "MyProj", "FEN_Main", 0, 1, kProjects},
      {"the project, with an element of the component only", "MyProj", "FEN_Lib",
       int32_t(kErrNoVariableOfName), 1, kNone},
      {"a component", "Lib", nullptr, 0, 2, kNone},
      {"a component, with an element only it has", "Lib", "FEN_Lib", 0, 2, kComponents},
      {"a component, with an element the project has too", "Lib", "FEN_Main", 0, 2, kComponents},
      {"a component, with an element only the project has", "Lib", "FEN_Own", int32_t(kErrNoVariableOfName), 2,
       kNone},
      {"a component, with an element neither has", "Lib", "FEN_None", int32_t(kErrNoVariableOfName), 2, kNone},
      {"a component, with blanks after the element's name", "Lib", "FEN_Lib  ", 0, 2, kComponents},
      {"the project, its lookup failing", "MyProj", "FEN_Broken", kBrokenError, 1, kNone},
      {"a component, its lookup failing", "Lib", "FEN_Broken", kBrokenError, 2, kNone},
      {"no such library", "Nowhere", nullptr, int32_t(kErrNoLibraryOfName), 0, kNone},
      {"no such library, with an element", "Nowhere", "FEN_Main", int32_t(kErrNoLibraryOfName), 0, kNone},
  };
  CLibraryHost host;
  char16_t szProject[] = u"MyProj";
  for (const auto& form : forms) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(form.nVersion) + " " + form.pszScope + " " + c.pszCase);
      CInterpreterHarness h;
      CCodeStore own;
      h.context.m_pCodeStore = &own;
      SProjectLink link;
      link.pszName = szProject;
      h.context.m_pProjectLink = &link;
      // The two globals serve as the objects of the windows, gCount for the project's and gOther
      // for the component's. FEN_Main exists on both sides, so the pointer that comes back tells
      // which side answered.
      CVariable* pGlobal = AddGlobal(h.context.m_clDefaultInstance, h.context, 0);
      CVariable* pOther = AddGlobal(h.context.m_clDefaultInstance, h.context, 0, u"gOther");
      h.context.m_clDefaultInstance.nState = 2;
      CWindowsDouble windows;
      windows.failingName = u"FEN_Broken";
      windows.nFailingError = kBrokenError;
      windows[u"FEN_Main"].pObject = pGlobal;
      windows[u"FEN_Own"].pObject = pGlobal;
      windows.InLibrary(&host.library, u"FEN_Main").pObject = pOther;
      windows.InLibrary(&host.library, u"FEN_Lib").pObject = pOther;
      const int32_t nReferences = pGlobal->nRefCount();
      const int32_t nOtherReferences = pOther->nRefCount();
      std::string instruction = c.pszElement ? form.pszElement : form.pszScope;
      instruction.replace(instruction.find("%s"), 2, "\"" + std::string(c.pszLibrary) + "\"");
      if (c.pszElement) instruction.replace(instruction.find("%e"), 2, "\"" + std::string(c.pszElement) + "\"");
      // Setting the scope alone pushes nothing, so a constant is pushed for the return instruction
      // to take. With an element, the value object itself is returned.
      Prepare(h, instruction + (c.pszElement ? "" : "\nOP_PUSH_INT32 1") + "\nOP_RETURN_VALUE", form.nVersion);
      const bool bRan = h.bRun();
      EXPECT_EQ(bRan, c.nError == 0);
      EXPECT_EQ(gRaised.nCode, c.nError);
      if (bRan) {
        EXPECT_EQ(h.result.nCode(), c.pszElement ? kSlotValueObject : 8);
        if (c.pszElement) {
          EXPECT_EQ(h.result.pPointer(), static_cast<void*>(c.nObject == kProjects ? pGlobal : pOther));
        }
      }
      // The result still holds the element's reference; it has to go before the counts are
      // compared.
      h.result.Clear(&h.context);
      h.context.PopN(h.context.nStackDepth());
      EXPECT_EQ(pGlobal->nRefCount(), nReferences);
      EXPECT_EQ(pOther->nRefCount(), nOtherReferences);
      // The scope the run leaves behind is reset at its end: asked directly.
      const std::string library = c.pszLibrary;
      const std::u16string libraryName(library.begin(), library.end());
      const std::string elementName = c.pszElement ? c.pszElement : "";
      const std::u16string element(elementName.begin(), elementName.end());
      // Starting from the project's own index makes a scope put back to 0 visible. Starting from
      // null, the case that expects 0 would pass even if nothing were written.
      h.context.m_pResolveScope = &own;
      // The direct call reports into the context's error and not through the hook, so what the run
      // left there is cleared first.
      h.context.m_clError.Reset();
      EXPECT_EQ(nSetResolveScope(&h.context, libraryName.c_str(), c.pszElement ? element.c_str() : nullptr),
                c.nError == 0 ? 1 : 0);
      EXPECT_EQ(h.context.m_clError.nCode, c.nError);
      CCodeStore* const scopes[] = {nullptr, &own, &host.library};
      // For an unknown library nothing is checked about the scope; the return value and the error
      // are what count.
      if (c.nError != int32_t(kErrNoLibraryOfName)) {
        EXPECT_EQ(h.context.m_pResolveScope, scopes[c.nScope]);
      }
      h.context.PopN(h.context.nStackDepth());
      EXPECT_EQ(pGlobal->nRefCount(), nReferences);
      EXPECT_EQ(pOther->nRefCount(), nOtherReferences);
      // Each element found, by the run and by the direct call, is given back.
      EXPECT_EQ(windows.nElementReleases, c.nObject == kNone ? 0 : 2);
      // The link and the index are declared after the harness and are destroyed before it, so the
      // context must not go on pointing at them while it is torn down.
      h.context.m_pProjectLink = nullptr;
      h.context.m_pCodeStore = nullptr;
    }
  }
}

// The global gCount of the context is also the object of the window
// FEN_Main, the parent field of the element being run and the window that
// holds the context's window element: variables come as references,
// elements as value objects, each with one reference that the slot gives
// back.
TEST(VariableReferencesTest, ReferencesTheLookupsFind) {
  const CKeptErrors kept;
  const struct {
    uint32_t nVersion;
    const char* pszReference;
    uint16_t nSlot;
  } cases[] = {
      {600, "OP_REF_SPECIAL 4", kSlotValueObject},
      {600, "OP_PUSH_TEXT t:\"gCount\" d:0\nOP_PUSH_INT32 5\nOP_REF_INDIRECT", kSlotVariableRef},
      {600, "OP_PUSH_TEXT t:\"gCount\" d:0\nOP_REF_BY_NAME", kSlotVariableRef},
      {600, "OP_REF_BY_TEXT b:1 t:\"FEN_Main\" d:0", kSlotValueObject},
      {600, "OP_REF_BY_TEXT b:2 t:\"FEN_Main  \" d:0", kSlotValueObject},  // blanks at the end
      {300, "0x74 t:\".Member\"", kSlotValueObject},
      {102, "0x74 t:\"FEN_Main\"", kSlotValueObject},
      {300, "0xF8 b:1 t:\"FEN_Main\"", kSlotValueObject},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszReference);
    CInterpreterHarness h;
    CVariable* pGlobal = AddGlobal(h.context.m_clDefaultInstance, h.context, 0);
    h.context.m_clDefaultInstance.nState = 2;
    CWindowsDouble windows;
    CWindowsDouble::SElement& window = windows[u"FEN_Main"];
    CWindowsDouble::SElement& button = windows[u"BTN_OK"];
    window.pObject = pGlobal;
    // The window is the button's parent and its object is the global, so the special reference to
    // the parent and the lookup of FEN_Main end at the same pointer.
    button.nKind = 4;
    button.pParent = &window;
    // Gives a lookup that names no window a place to start. The text .Member matches no window
    // registered here; it is answered through the window that holds this element.
    h.context.m_pWindowElement = &button;
    Prepare(h, std::string(c.pszReference) + "\nOP_RETURN_VALUE", c.nVersion);
    const int32_t nReferences = pGlobal->nRefCount();
    // The button's code runs.
    ASSERT_TRUE(h.context.bRunInstance(h.code.get(), &button, &h.result, false)) << gRaised.nCode;
    EXPECT_EQ(h.result.nCode(), c.nSlot);
    EXPECT_EQ(h.result.pPointer(), static_cast<void*>(pGlobal));
    // The result owns one reference until it is cleared. The count must be exactly one higher here
    // and back at its former value afterwards, which catches both a leak and a missing reference.
    EXPECT_EQ(pGlobal->nRefCount(), nReferences + 1);
    h.result.Clear(&h.context);
    EXPECT_EQ(pGlobal->nRefCount(), nReferences);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

TEST(VariableReferencesTest, ByNameKeepsAReferenceAndReportsWhatIsNotFound) {
  const CKeptErrors kept;
  CInterpreterHarness h;
  h.AddLocal(kTypeInt32);
  // OP_REF_BY_NAME finds a reference on top instead of a name and leaves it there. The assignment
  // then stores 8 in the local, and reading the local back gives 8.
  Prepare(h, "OP_PUSH_INT32 8\nOP_REF_LOCAL 0\nOP_REF_BY_NAME\nOP_ASSIGN_REF\nOP_PUSH_LOCAL 0\nOP_RETURN_VALUE");
  ASSERT_TRUE(h.bRun());
  EXPECT_EQ(h.result.Get<int32_t>(), 8) << "a reference on top is not looked up";

  CInterpreterHarness failing;
  Prepare(failing, "OP_PUSH_TEXT t:\"missing\" d:0\nOP_REF_BY_NAME\nOP_POP");
  EXPECT_FALSE(failing.bRun());
  EXPECT_EQ(gRaised.nCode, int32_t(kErrNoVariableOfName));
}

// The harness offers no running element, no current object and no windows, and kind 40 is not one
// the instruction accepts. The lookup stops each program, so the OP_POP after it is not reached.
TEST(VariableReferencesTest, LookupsNobodyServesAnswerTheirErrors) {
  const CKeptErrors kept;
  const struct {
    const char* pszCode;
    int32_t nError;
  } cases[] = {
      {"OP_REF_SPECIAL 0", int32_t(kErrNoRunningElement)},
      {"OP_REF_SPECIAL 2", int32_t(kErrNoCurrentObject)},
      {"OP_REF_SPECIAL 11", int32_t(kErrNoOwnElement)},
      {"OP_REF_SPECIAL 40", int32_t(kErrInvalidInstruction)},
      {"OP_PUSH_TEXT t:\"gTotal\" d:0\nOP_REF_BY_NAME", int32_t(kErrNoVariableOfName)},
      {"OP_REF_BY_TEXT b:2 t:\"FEN_Main\" d:0", int32_t(kErrNoVariableOfName)},
      // The resolver serves indirections itself: an empty name slot is no text.
      {"OP_PUSH_EMPTY\nOP_PUSH_INT32 3\nOP_REF_INDIRECT", int32_t(kErrNameNotText)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszCode);
    CInterpreterHarness h;
    Prepare(h, std::string(c.pszCode) + "\nOP_POP\nOP_RETURN");
    EXPECT_FALSE(h.bRun());
    EXPECT_EQ(gRaised.nCode, c.nError);
  }
}

TEST(VariableReferencesTest, FixedTextLocalsAreReadAtAnyAddress) {
  for (uint16_t nCode : {uint16_t(kTypeString), uint16_t(kTypeAnsiString)}) {
    SCOPED_TRACE(nCode);
    alignas(8) uint8_t abStorage[32] = {};
    // One byte past an 8-aligned start is an odd address, which an aligned read of 16-bit units
    // could not handle. Ten such units with a terminator need 22 bytes, so the text ends at byte
    // 23 of 32.
    uint8_t* pText = abStorage + 1;
    if (nCode == kTypeString)
      std::memcpy(pText, u"abc", sizeof u"abc");
    else
      std::memcpy(pText, "abc", sizeof "abc");
    // The variable works on the buffer in place. The buffer is declared before the harness and is
    // still there when the harness ends.
    CVariable* pFixed = pAllocVariable(CValueType(nCode, 10), pText, nullptr, 0);
    CInterpreterHarness h;
    // Reserves index 0 with a type of no importance, since the fixed text takes its place once the
    // code is loaded.
    h.AddLocal(kTypeInt32);
    Prepare(h, nCode == kTypeString ? "OP_PUSH_LOCAL_STRING 0\nOP_RETURN_VALUE" : "OP_PUSH_LOCAL_ANSI 0\nOP_RETURN_VALUE");
    h.code->SetLocal(0, pFixed);
    // The code keeps a reference of its own from SetLocal, so the test's one can go before the
    // run.
    pFixed->Release();
    ASSERT_TRUE(h.bRun());
    EXPECT_EQ(h.result.nCode(), nCode);
    CRefString text;
    EXPECT_EQ(h.result.nToRefString(&text, 0), 0);
    EXPECT_EQ(std::u16string(text.pszGet() ? text.pszGet() : u""), u"abc");
    h.result.Clear(&h.context);
  }
}

// A variable store whose lookup fails with an error that ends the program
// once the instruction has finished.
class CEndingGlobals final : public IGlobalStore {
 public:
  // The level set here is what makes the error special: the instruction reports failure, yet the
  // run goes on to its end and returns normally, with the program marked as ended.
  CVariable* pFindGlobal(CExecContext*, uint8_t, uint16_t, CXError* pError) noexcept override {
    SetVmError(pError, kErrNoVariableOfName, u"g");
    pError->nLevel = kLevelEndProgram;
    return nullptr;
  }
};

// The instructions after the failed access still run and expect a slot to consume. In the first
// program the assignment takes the 9 and the slot left by the access, so the 5 is the single value
// left to return. Had the failure pushed nothing, the assignment would be one entry short. In the
// last program the dereference of that slot gives a value of code 0.
TEST(VariableReferencesTest, FailedGlobalAccessLeavesTheStackAsItsSuccessWould) {
  const struct {
    const char* pszCode;
    uint16_t nResultCode;
  } cases[] = {
      {"OP_PUSH_INT32 9\nOP_GLOBAL_ACCESS 1 7 0\nOP_ASSIGN_REF\nOP_PUSH_INT32 5", kTypeInt32},
      {"OP_GLOBAL_ACCESS 1 7 0\nOP_INC_REF\nOP_PUSH_INT32 5", kTypeInt32},
      {"OP_GLOBAL_ACCESS 1 7 0\nOP_POP\nOP_PUSH_INT32 5", kTypeInt32},
      {"OP_GLOBAL_ACCESS 1 7 0\nOP_DEREF", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszCode);
    CInterpreterHarness h;
    CEndingGlobals globals;
    h.context.m_pGlobalStore = &globals;
    Prepare(h, std::string(c.pszCode) + "\nOP_RETURN_VALUE");
    ASSERT_TRUE(h.bRun());
    EXPECT_TRUE(bProgramEnded());
    EXPECT_EQ(h.result.nCode(), c.nResultCode);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

using namespace testclasses;

// Class instances of one class with two integer members.
class InstanceReferencesTest : public ::testing::Test {
 protected:
  // X lies at offset 0 and Y at offset 4. The tests read the instances' integers at these offsets,
  // so the two must change together.
  void SetUp() override {
    point = NewClass(u"Point");
    AddVariable(point, u"X", 0);
    AddVariable(point, u"Y", 4);
    Finish(point);
  }
  // Instances go before the class that describes them. One reference of each is released here, so
  // a test has to leave that one in place.
  void TearDown() override {
    for (CInstance* p : instances) CInstance::Release(p, 0, nullptr, nullptr);
    Free({point});
  }
  // The fixture owns the instance; the caller gets a plain pointer and must not release it.
  CInstance* Make(int32_t x, int32_t y) { return instances.emplace_back(NewWithInts(point, x, y)); }
  // The type of the code naming Point (one reference, the caller's).
  CValueType PointType(uint16_t nCode) {
    CValueType type(nCode, 0);
    type.SetDescription(point);
    return type;
  }
  // A prepared local of that type.
  CVariable* AddPointLocal(CInterpreterHarness& h, uint16_t nCode) {
    CValueType type = PointType(nCode);
    CVariable* pLocal = h.AddTypedLocal(type);
    // The local was made with the type already and keeps what it needs, so the caller's reference
    // to the class is given back here.
    type.Release();
    return pLocal;
  }
  // Gives a local holding the test's object the type naming Point.
  void TypeAsPoint(CVariable* pLocal, uint16_t nCode) {
    CValueType type = PointType(nCode);
    pLocal->m_type.Assign(type);
    type.Release();
  }
  // Runs the swap of the references to two object locals of the type code.
  static bool bSwapLocals(CInterpreterHarness& h, uint16_t nCode, CInstance* pFirst, CInstance* pSecond) {
    h.AddObjectLocal(nCode, pFirst);
    h.AddObjectLocal(nCode, pSecond);
    Prepare(h, "OP_REF_LOCAL 0\nOP_REF_LOCAL 1\nOP_SWAP_REFS\nOP_RETURN");
    return h.bRun();
  }

  CClassDescription* point = nullptr;
  std::vector<CInstance*> instances;
};

TEST_F(InstanceReferencesTest, SwapOfObjectReferencesExchangesTheInstancesContents) {
  const CKeptErrors kept;
  CInstance* pFirst = Make(1, 2);
  CInstance* pSecond = Make(3, 4);
  CInterpreterHarness h;
  // With code 111 the swap exchanges what the instances contain, while code 37, tested further
  // down, exchanges the pointers in the locals. Here (1, 2) and (3, 4) change places although both
  // locals keep their pointers.
  ASSERT_TRUE(bSwapLocals(h, 111, pFirst, pSecond)) << gRaised.nCode;
  EXPECT_EQ(std::make_pair(IntAt(pFirst, 0), IntAt(pFirst, 4)), std::make_pair(3, 4));
  EXPECT_EQ(std::make_pair(IntAt(pSecond, 0), IntAt(pSecond, 4)), std::make_pair(1, 2));
  // The locals still exist at this point, so a count of 1 also shows that a local set up by the
  // harness holds the instance without counting it.
  for (CInstance* p : {pFirst, pSecond}) EXPECT_EQ(p->nObjectCount(), 1);
  CInstance* pStored;
  std::memcpy(&pStored, h.pLocalStorage(0), sizeof pStored);
  EXPECT_EQ(pStored, pFirst) << "the references still designate their own instances";
}

TEST_F(InstanceReferencesTest, SwapOfAnInstanceWithItselfOrWithNothing) {
  const CKeptErrors kept;
  CInstance* pInstance = Make(1, 2);
  // Swapping an instance with itself must succeed and leave 1 and 2 in place. Swapping with the
  // empty second local stops with 2401 before anything is changed.
  for (const auto& [pszCode, nError] : {std::pair{"OP_REF_LOCAL 0\nOP_REF_LOCAL 0", 0},
                                        std::pair{"OP_REF_LOCAL 0\nOP_REF_LOCAL 1", 2401}}) {
    SCOPED_TRACE(pszCode);
    CInterpreterHarness h;
    h.AddObjectLocal(111, pInstance);
    h.AddObjectLocal(111, nullptr);
    Prepare(h, std::string(pszCode) + "\nOP_SWAP_REFS\nOP_RETURN");
    EXPECT_EQ(h.bRun(), nError == 0);
    EXPECT_EQ(gRaised.nCode, nError);
    EXPECT_EQ(std::make_pair(IntAt(pInstance, 0), IntAt(pInstance, 4)), std::make_pair(1, 2));
    EXPECT_EQ(pInstance->nObjectCount(), 1);
  }
}

TEST_F(InstanceReferencesTest, SwapOfClassInstanceVariablesExchangesTheirStorages) {
  const CKeptErrors kept;
  CInstance* pFirst = Make(1, 2);
  CInstance* pSecond = Make(3, 4);
  CInterpreterHarness h;
  ASSERT_TRUE(bSwapLocals(h, 37, pFirst, pSecond)) << gRaised.nCode;
  CInstance* apStored[2];
  // The locals' storage is copied out bytewise to get at the stored pointers themselves, since
  // these are what the swap exchanges here.
  for (uint32_t i = 0; i < 2; ++i) std::memcpy(&apStored[i], h.pLocalStorage(i), sizeof(CInstance*));
  EXPECT_EQ(apStored[0], pSecond);
  EXPECT_EQ(apStored[1], pFirst);
  EXPECT_EQ(IntAt(pFirst, 0), 1) << "the instances are not copied";
}

TEST_F(InstanceReferencesTest, LocalBecomesTheCurrentObject) {
  const CKeptErrors kept;
  CInstance* pInstance = Make(5, 6);
  for (uint16_t nCode : {uint16_t(111), uint16_t(37)}) {
    SCOPED_TRACE(nCode);
    CInterpreterHarness h;
    h.AddObjectLocal(nCode, pInstance);
    // The instruction is given twice so that the second one replaces a holder already filled with
    // the same instance. A count of 2 later proves that the first reference was released; a leak
    // would give 3.
    Prepare(h, "OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_LOCAL_TO_CURRENT_OBJECT 0\nOP_RETURN");
    // A run from outside leaves no current object behind: its message
    // frame releases the one the code set.
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(h.context.m_CurrentObject.pObject, nullptr);
    EXPECT_EQ(pInstance->nObjectCount(), 1);
    // The code is run again from its start, this time without the message frame of a run from
    // outside, so the current object is still there to be inspected. It then has to be released by
    // hand.
    h.code->SetPosition(0);
    h.Execute();
    ASSERT_EQ(h.context.m_nState, kStateRunning) << gRaised.nCode;
    EXPECT_EQ(h.context.m_CurrentObject.nKind, uint32_t(kHolderInstanceReference));
    EXPECT_EQ(h.context.m_CurrentObject.pObject, pInstance);
    EXPECT_EQ(pInstance->nObjectCount(), 2) << "the holder keeps one reference, the replaced one was released";
    ReleaseObjectHolder(h.context.m_CurrentObject, &h.context);
    EXPECT_EQ(pInstance->nObjectCount(), 1);
  }

  // The operation fills any holder the same way, from a variable holding
  // the instance or from the instance itself.
  CInterpreterHarness direct;
  // The first source is a local that holds the instance, the second the instance itself. Both must
  // give the same holder, with one reference added.
  IVariable* apSources[] = {direct.AddObjectLocal(111, pInstance), pInstance};
  for (IVariable* pSource : apSources) {
    SObjectHolder holder{};
    ASSERT_TRUE(pSource->bToCurrentObject(&holder, &direct.context, &direct.context.m_clError));
    EXPECT_EQ(holder.nKind, uint32_t(kHolderInstanceReference));
    EXPECT_EQ(holder.pObject, pInstance);
    EXPECT_EQ(pInstance->nObjectCount(), 2);
    ReleaseObjectHolder(holder, &direct.context);
    EXPECT_EQ(pInstance->nObjectCount(), 1);
  }

  // An object local that holds nothing fails with 2401, and an integer, which can never be an
  // object, with 2403. Neither may leave a current object behind.
  for (const auto& [nCode, nError] : {std::pair{uint16_t(111), 2401}, std::pair{uint16_t(kTypeInt32), 2403}}) {
    SCOPED_TRACE(nCode);
    CInterpreterHarness failing;
    if (nCode == 111)
      failing.AddObjectLocal(nCode, nullptr);
    else
      failing.AddLocal(nCode);
    Prepare(failing, "OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_RETURN");
    EXPECT_FALSE(failing.bRun());
    EXPECT_EQ(gRaised.nCode, nError);
    EXPECT_EQ(failing.context.m_CurrentObject.pObject, nullptr);
  }
}

TEST_F(InstanceReferencesTest, StructuresAndClassSlotsBecomeTheCurrentObjectThroughTheirStorage) {
  const CKeptErrors kept;
  CStructInstance* pStructure = CStructInstance::pNew(point);
  ASSERT_NE(pStructure, nullptr);
  struct SCase {
    uint16_t nCode;
    bool bHeld;  // the storage holds the structure (else the storage is the structure's data)
    uint32_t nKind;
  } const cases[] = {{36, false, 11}, {35, false, 1}, {4132, true, 12}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nCode);
    CInterpreterHarness h;
    // A held structure is put into the local as a pointer; the other codes get a local whose own
    // storage is the structure's data. This decides what the holder must point at further down.
    CVariable* pLocal = c.bHeld ? h.AddObjectLocal(c.nCode, pStructure) : AddPointLocal(h, c.nCode);
    if (c.bHeld) TypeAsPoint(pLocal, c.nCode);
    Prepare(h, "OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_RETURN");
    // Executed directly, since a full run would release the current object before it could be
    // looked at.
    h.Execute();
    ASSERT_EQ(h.context.m_nState, kStateRunning) << gRaised.nCode;
    const SObjectHolder& current = h.context.m_CurrentObject;
    EXPECT_EQ(current.nKind, c.nKind);
    EXPECT_EQ(current.pObject, c.bHeld ? static_cast<void*>(pStructure) : pLocal->m_pStorage);
    // Bare storage is recorded together with the member table of its class, which gives the holder
    // the layout of the data it points at.
    if (!c.bHeld) EXPECT_EQ(current.pClassView, &point->MemberTable());
    // For data inside the local, pStructure takes no part and its count stays 1.
    EXPECT_EQ(pStructure->nRefCount(), c.bHeld ? 2 : 1) << "a held structure is counted once by the holder";
    ReleaseObjectHolder(h.context.m_CurrentObject, &h.context);
    EXPECT_EQ(pStructure->nRefCount(), 1);
  }
  ReleaseStructureInstance(pStructure, nullptr);

  // A class slot that holds no instance, and a structure reference that
  // holds no structure, are refused with their own errors.
  for (const auto& [nCode, nError] : {std::pair{uint16_t(37), 2414}, std::pair{uint16_t(4133), 2414},
                                      std::pair{uint16_t(4132), 2401}}) {
    SCOPED_TRACE(nCode);
    CInterpreterHarness failing;
    // The type names Point even though the slot is empty, so the refusal comes from the missing
    // object and not from a missing class.
    TypeAsPoint(failing.AddObjectLocal(nCode, nullptr), nCode);
    Prepare(failing, "OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_RETURN");
    EXPECT_FALSE(failing.bRun());
    EXPECT_EQ(gRaised.nCode, nError);
    EXPECT_EQ(failing.context.m_CurrentObject.pObject, nullptr);
  }
}

TEST_F(InstanceReferencesTest, AMemberPathOfAStructureOrClassLocalIsFoundByName) {
  const CKeptErrors kept;
  CInstance* pInstance = Make(5, 6);
  // The path asks for y while the member is called Y, so it also checks that members are found
  // without regard to case.
  const std::string path = "OP_REF_LOCAL 0\nOP_PUSH_TEXT t:\"y\" d:0\nOP_REF_INDIRECT\nOP_DEREF\nOP_RETURN_VALUE";
  for (uint16_t nCode : {uint16_t(37), uint16_t(36)}) {
    SCOPED_TRACE(nCode);
    CInterpreterHarness h;
    CVariable* pLocal = nCode == 37 ? h.AddObjectLocal(nCode, pInstance) : AddPointLocal(h, nCode);
    if (nCode == 37) TypeAsPoint(pLocal, nCode);
    // The structure's data lies in the local, so its Y is given 8 beforehand through the member's
    // own setter. The class local reads the 6 of the instance, and the different values show which
    // storage was read.
    if (nCode == 36) {
      IVariable* pMember = pLocal->pFindMember(u"Y", &h.context, nullptr);
      ASSERT_NE(pMember, nullptr);
      CStackEntry eight{};
      eight.SetInt32(8);
      EXPECT_TRUE(pMember->bSetPropriete(eight, &h.context, nullptr, 0));
      // The member found comes with a reference that belongs to the caller.
      pMember->Release();
    }
    Prepare(h, path);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), nCode == 37 ? 6 : 8);
    EXPECT_EQ(pInstance->nObjectCount(), 1);
  }
  CInterpreterHarness missing;
  TypeAsPoint(missing.AddObjectLocal(37, pInstance), 37);
  Prepare(missing, "OP_REF_LOCAL 0\nOP_PUSH_TEXT t:\"Z\" d:0\nOP_REF_INDIRECT\nOP_DEREF\nOP_RETURN_VALUE");
  EXPECT_FALSE(missing.bRun());
  EXPECT_EQ(gRaised.nCode, 2405) << "the class has no member of that name";
}

}  // namespace
