// Translated texts of elements read from the running project's libraries:
// the element-text lookup the machine installs, the machine's records of
// the elements the code names by numbers, and the instructions that push
// such a text, for a table the libraries hold, one they do not hold (of an
// element in none of them, or held without any text part), and one they
// cannot give; and the texts the code of a component project reads from
// its own project.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unistd.h>

#include "platform/DevicePaths.h"
#include "tests/vm/builtins/codecalls/RunningMachine.h"
#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "tools/fixturekit/ApplicationWriter.h"
#include "tools/fixturekit/StoredFormats.h"
#include "vm/interpreter/contexttable/ContextTableHost.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/interpreter/project/ProjectTextLookup.h"
#include "vm/code/codestore/CodeLocks.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/code/project/ProjectTexts.h"
#include "vm/code/project/Project.h"
#include "vm/startup/library/MachineContextHost.h"

namespace {

using namespace builtincalls;

constexpr int32_t kFrench = 1;
constexpr int32_t kErrTextsNotLoaded = 2501;
constexpr int32_t kErrUnknownElement = 1017;
constexpr uint32_t kEventCode = 0x00010001;

// The elements of the project, each with the numbers (3, b) of the code
// it owns: a window with its French texts, one in no library, a report
// whose table is damaged, a window its library holds without any text
// part (the last of the elements (3, b) the project's code has).
struct SElement {
  const char16_t* name;
  uint32_t b;
};
constexpr SElement kPresent{u"FEN_Main", 4}, kMissing{u"FEN_Other", 5}, kDamaged{u"ETAT_Bad", 6},
    kWithoutTexts{u"FEN_Plain", 7};
constexpr SElement kElements[] = {kPresent, kMissing, kDamaged, kWithoutTexts};
// A procedure that is an element of its own: its code has no owner name.
constexpr uint32_t kProcedureA = 2, kProcedureB = 9;

// An event of the element, in the project's code under the element's numbers.
fixture::ProjectCodeSpec EventOf(const SElement& element) {
  fixture::ProjectCodeSpec code;
  code.codeId = kEventCode;
  code.text = "OP_PUSH_TEXT t:\"x\" d:0\nOP_RETURN_VALUE\n";
  code.procedure = u"Open";
  code.objectId = (uint64_t(element.b) << 32) | 3;
  code.owner = element.name;
  return code;
}

class RunningProjectTextsTest : public CBuiltinCallTest {
 protected:
  void SetUp() override {
    CBuiltinCallTest::SetUp();
    root = std::filesystem::temp_directory_path() / ("kp-runningtexts-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "App");
    platform::SetDeviceRoot(root.string());
    fixture::TextTableSpec damaged = fixture::TextTableOf({{5, u"Etat"}});
    damaged.subVersion = 8;  // one the reader refuses
    fixture::ApplicationSpec spec;
    for (const SElement& e : kElements) spec.code.push_back(EventOf(e));
    fixture::ProjectCodeSpec procedure = EventOf({u"", 0});
    procedure.procedure = u"PROC_Alone";
    procedure.objectId = (uint64_t(kProcedureB) << 32) | kProcedureA;
    spec.code.push_back(procedure);
    spec.textElements = {{kPresent.name, 2, {{kFrench, fixture::TextTableOf({{5, u"Fenêtre"}, {600, u"Titre"}})}}},
                         {kDamaged.name, 3, {{kFrench, damaged}}},
                         {kWithoutTexts.name, 2, {}}};
    std::string written;
    const fixture::Bytes bytes = fixture::WriteApplicationContainer(spec, &written);
    ASSERT_FALSE(bytes.empty()) << written;
    ASSERT_TRUE(fixture::WriteFileBytes((root / "App" / "App.kvl").string(), bytes));
    machine = std::make_unique<CRunningMachine>();
    ASSERT_TRUE(machine->bStart(elements));
    InterpreterHooks().NotifyFatalError = RecordRaised;  // the machine installed its own display
    CXError error;
    ASSERT_TRUE(machine->pProject()->bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
    machine->pProject()->Texts().SetLanguage(kFrench);
    InstallMachineContextHost();
    ASSERT_EQ(h.context.m_pProjectLink, nullptr);
    h.context.m_pProjectLink = pNewProjectLink(machine->pMainContext()->m_pProjectLink->pProject);
    TakeProjectLink(h.context.m_pProjectLink);
  }
  void TearDown() override {
    RemoveMachineContextHost();
    ReleaseResult();
    machine.reset();
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(root);
    CBuiltinCallTest::TearDown();
  }

  std::filesystem::path root;
  std::unique_ptr<CRunningMachine> machine;
};

// The machine answers the element of the numbers a call by number finds
// the code of: its name, information words 0; nothing past the last
// element, for another first number or for the numbers swapped.
TEST_F(RunningProjectTextsTest, TheMachineAnswersTheElementOfTheNumbersItsCodeHas) {
  const struct {
    uint32_t a, b;
    const char16_t* name;  // empty: no element
  } cases[] = {
      {3, kPresent.b, kPresent.name}, {3, kWithoutTexts.b, kWithoutTexts.name}, {3, kWithoutTexts.b + 1, u""},
      {2, kPresent.b, u""},           {kPresent.b, 3, u""},                     {3, 0, u""},
      {kProcedureA, kProcedureB, u"PROC_Alone"},
  };
  h.context.m_pCodeStore = &machine->pProject()->CodeStore();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + ", " + std::to_string(c.b));
    EXPECT_EQ(std::u16string(h.context.pszElementName(c.a, c.b)), c.name);
    EXPECT_EQ(h.context.nElementInfoA(c.a, c.b), 0u);
    EXPECT_EQ(h.context.nElementInfoB(c.a, c.b), 0u);
    CCodeEntry* pCode = nullptr;
    {
      const std::lock_guard<std::recursive_mutex> lock(CodeLock());
      h.context.nCodeByNumber(c.a, c.b, kEventCode, &pCode);
    }
    EXPECT_EQ(pCode != nullptr, *c.name != 0) << "the call by number finds the same element's code";
  }
  h.context.m_pCodeStore = nullptr;
  machine.reset();
  EXPECT_EQ(std::u16string(h.context.pszElementName(3, kPresent.b)), u"") << "no running project";
}

// The name answered stays readable after the element's code has gone (as
// when another thread closes its library), until the next record is asked.
TEST_F(RunningProjectTextsTest, TheElementNameOutlivesTheCodeOfTheElement) {
  CProject& project = *machine->pProject();
  const char16_t* pszName = h.context.pszElementName(3, kWithoutTexts.b);
  {
    const std::lock_guard<std::recursive_mutex> lock(CodeLock());
    CCodeEntry* pCode = project.pFindElementByNumbers(3, kWithoutTexts.b);
    ASSERT_NE(pCode, nullptr);
    project.CodeStore().RemoveEntry(pCode);
  }
  EXPECT_EQ(std::u16string(pszName), kWithoutTexts.name);
  EXPECT_EQ(std::u16string(h.context.pszElementName(3, kWithoutTexts.b)), u"") << "its code has gone";
}

TEST_F(RunningProjectTextsTest, TheLookupGivesTheEmptyTextForATableTheLibrariesDoNotHold) {
  const struct {
    SElement element;
    bool found;
    const char16_t* text;
    int32_t error;
  } cases[] = {
      {kPresent, true, u"Fenêtre", 0},
      {kMissing, true, u"", 0},
      {kDamaged, false, u"", kErrTextsNotLoaded},
      {kWithoutTexts, true, u"", 0},
  };
  for (const auto& c : cases) {
    const std::u16string name = c.element.name;
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    std::u16string text;
    CXError error;
    EXPECT_EQ(bElementText(nullptr, c.element.name, 5, text, &error), c.found);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(error.nCode, c.error);
  }
  std::u16string text;
  CXError error;
  EXPECT_FALSE(bElementText(nullptr, kPresent.name, 6, text, &error)) << "a text the table lacks";
  EXPECT_EQ(error.nCode, 2504);
  machine.reset();
  EXPECT_TRUE(bElementText(nullptr, kPresent.name, 5, text, &error)) << "no running project: no table";
  EXPECT_EQ(text, u"");
}

// Each instruction form on each element: the text, the empty text, or the
// load failure raised (the run then stops).
TEST_F(RunningProjectTextsTest, EachInstructionPushesTheTextOrTheEmptyTextOfAMissingTable) {
  const struct {
    SElement element;
    const char16_t* text;  // null: raised
  } elements[] = {{kPresent, u"Fenêtre"}, {kMissing, u""}, {kDamaged, nullptr}, {kWithoutTexts, u""}};
  const struct {
    const char* what;
    bool ofCode;  // the running code's element, else element (3, b)
    std::string prefix;
  } forms[] = {
      {"code text", true, "OP_PUSH_CODE_TEXT"},
      {"60/0", true, "60 b:0"},
      {"element text", false, "OP_PUSH_ELEMENT_TEXT"},
      {"60/1", false, "60 b:1"},
  };
  for (const auto& e : elements) {
    for (const auto& f : forms) {
      const std::u16string name = e.element.name;
      SCOPED_TRACE(f.what + std::string(" on ") + std::string(name.begin(), name.end()));
      gRaised = SRaised{};
      ReleaseResult();
      const std::string operands = f.ofCode ? " d:5" : " d:3 d:" + std::to_string(e.element.b) + " d:5";
      h.Load(f.prefix + operands + "\nOP_RETURN_VALUE", 100);
      h.block.elementName = f.ofCode ? name : u"Other";
      h.bRun();
      EXPECT_EQ(gRaised.nCode, e.text ? 0 : kErrTextsNotLoaded);
      if (e.text) {
        ASSERT_EQ(h.result.nKind(), 16);
        EXPECT_EQ(ResultText(), e.text);
      }
      EXPECT_EQ(h.context.nStackDepth(), 0u);
    }
  }
  // Numbers that name no element of the project.
  for (const auto& f : forms) {
    if (f.ofCode) continue;
    for (const char* numbers : {" d:3 d:8", " d:2 d:4"}) {
      SCOPED_TRACE(f.what + std::string(numbers));
      gRaised = SRaised{};
      ReleaseResult();
      h.Load(f.prefix + numbers + " d:5\nOP_RETURN_VALUE", 100);
      h.bRun();
      EXPECT_EQ(gRaised.nCode, kErrUnknownElement);
      EXPECT_EQ(h.context.nStackDepth(), 0u);
    }
  }
}

// A component project of the running project, with a window of its own
// (its texts in French and English) and the code of that window and of a
// window named as the running project's.
class ComponentProjectTextsTest : public RunningProjectTextsTest {
 protected:
  static constexpr int32_t kEnglish = 2;
  static constexpr SElement kOwn{u"FEN_Comp", 4}, kNamedAsRunning{kPresent.name, 5};

  void SetUp() override {
    RunningProjectTextsTest::SetUp();
    if (HasFatalFailure()) return;
    fixture::ApplicationSpec spec;
    spec.name = u"Comp";
    spec.code = {EventOf(kOwn), EventOf(kNamedAsRunning)};
    spec.textElements = {{kOwn.name, 2,
                          {{kFrench, fixture::TextTableOf({{5, u"Composant"}, {600, u"Titre du composant"}})},
                           {kEnglish, fixture::TextTableOf({{5, u"Component"}, {600, u"Component title"}})}}}};
    std::string written;
    const fixture::Bytes bytes = fixture::WriteApplicationContainer(spec, &written);
    ASSERT_FALSE(bytes.empty()) << written;
    std::filesystem::create_directories(root / "Comp");
    ASSERT_TRUE(fixture::WriteFileBytes((root / "Comp" / "Comp.kvl").string(), bytes));
    component = std::make_unique<CProject>(machine->pProject()->Environment(), machine->pProject());
    CXError error;
    ASSERT_TRUE(component->bLoadFromFile(u"\\Comp\\Comp.kvl", 0, error)) << error.nCode;
  }
  void TearDown() override {
    h.block.pModule = nullptr;
    component.reset();
    RunningProjectTextsTest::TearDown();
  }
  // The module of the element's code in the component; null when none.
  CCodeModule* pComponentModule(const SElement& element) {
    CCodeModule* module = nullptr;
    const std::lock_guard<std::recursive_mutex> lock(CodeLock());
    CCodeEntry* entry = component->pFindElementByNumbers(3, element.b);
    CXError error;
    if (!entry || component->CodeStore().nGetModule(entry, &module, false, &error) != kModuleReady) {
      ADD_FAILURE() << "no code of the element in the component";
      return nullptr;
    }
    return module;
  }
  // Runs an instruction of the element's code in the component; the text
  // pushed (null when raised).
  std::optional<std::u16string> RunInComponent(const SElement& element, const std::string& instruction) {
    CCodeModule* module = pComponentModule(element);
    if (!module) return std::nullopt;
    gRaised = SRaised{};
    ReleaseResult();
    h.Load(instruction + " d:5\nOP_RETURN_VALUE", 100);
    h.block.elementName = element.name;
    h.block.pModule = module;
    h.bRun();
    h.block.pModule = nullptr;
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    if (gRaised.nCode != 0 || h.result.nKind() != 16) return std::nullopt;
    return ResultText();
  }

  std::unique_ptr<CProject> component;
};

// The component's code reads the tables of the component's libraries, not
// the running project's, in the component's language, else the running
// project's.
TEST_F(ComponentProjectTextsTest, ComponentCodeReadsTheTablesOfItsOwnProject) {
  const struct {
    const char* what;
    SElement element;
    int32_t componentLanguage;  // 0: none set
    const char16_t* text;
  } cases[] = {
      {"its own window, the running project's language", kOwn, 0, u"Composant"},
      {"its own window, its own language", kOwn, kEnglish, u"Component"},
      {"a window only the running project holds", kNamedAsRunning, 0, u""},
  };
  for (const auto& c : cases) {
    for (const char* instruction : {"60 b:0", "OP_PUSH_CODE_TEXT"}) {
      SCOPED_TRACE(c.what + std::string(", ") + instruction);
      component->Texts().SetLanguage(c.componentLanguage);
      EXPECT_EQ(RunInComponent(c.element, instruction), std::optional<std::u16string>(c.text));
    }
  }
  std::u16string text;
  CXError error;
  ASSERT_TRUE(bElementText(nullptr, kOwn.name, 5, text, &error));
  EXPECT_EQ(text, u"") << "the running project's code does not read the component's table";
}

// A project text past the project's own numbers, asked while the
// component's code runs, comes from the table of that code's element in
// the component, in the component's language, else the running project's.
TEST_F(ComponentProjectTextsTest, ComponentCodeReadsItsElementsProjectTextsInItsOwnProject) {
  const struct {
    const char* what;
    SElement element;
    int32_t componentLanguage;  // 0: none set
    const char16_t* text;       // null: refused
  } cases[] = {
      {"its own window, the running project's language", kOwn, 0, u"Titre du composant"},
      {"its own window, its own language", kOwn, kEnglish, u"Component title"},
      {"a window only the running project holds", kNamedAsRunning, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    component->Texts().SetLanguage(c.componentLanguage);
    h.Load("OP_RETURN_VALUE", 100);
    h.block.elementName = c.element.name;
    h.block.pModule = pComponentModule(c.element);
    h.context.m_pCodeInstance = h.code.get();
    const char16_t* text = h.context.pszProjectText(600);
    h.context.m_pCodeInstance = nullptr;
    h.block.pModule = nullptr;
    if (c.text) {
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(std::u16string(text), c.text);
    } else {
      EXPECT_EQ(text, nullptr) << "the running project's table is not answered";
    }
  }
  h.Load("OP_RETURN_VALUE", 100);
  h.block.elementName = kPresent.name;
  h.context.m_pCodeInstance = h.code.get();
  const char16_t* text = h.context.pszProjectText(600);
  h.context.m_pCodeInstance = nullptr;
  ASSERT_NE(text, nullptr) << "the running project's code reads its own table";
  EXPECT_EQ(std::u16string(text), u"Titre");
}

}  // namespace
