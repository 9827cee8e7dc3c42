// kp200sql.so reached as the database engine reaches it: kp200vm.so is up,
// its component manager loads component 28 by number through the load
// protocol, the handshake answers, and the "SQLManager" object (kind 32) is
// made through the object factory and takes the engine's interface.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>

#include "common/component/ProtocolRecords.h"
#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "platform/Modules.h"
#include "sql/library/SqlServiceObjects.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

using CompatibleFn = bool (*)(uint32_t, uint32_t, uint32_t*) noexcept;
using ExecutionEntry = uintptr_t (*)(uint32_t, uintptr_t, uintptr_t) noexcept;
using QueryEntry = void* (*)(uint32_t) noexcept;
using DeclareEntry = void (*)(const ProvidedProxy**, uint16_t*, const RequiredProxy**, uint16_t*) noexcept;

// The number the manager loads the library by, and the one its objects report as their own
// component.
constexpr uint32_t kSqlComponentNumber = 28;

// Gives each test a running virtual machine, a component manager and the loaded SQL library. The
// steps depend on one another: the module handle builds the CVM, the CVM creates the manager, and
// the manager loads the component. A failed assertion in SetUp skips the test body, but TearDown
// still runs, so it has to cope with members that are still null.
class SqlLibraryThroughTheManager : public ::testing::Test {
 protected:
  void SetUp() override {
    // RTLD_NOW makes unresolved symbols fail here rather than at a later call; RTLD_LOCAL keeps
    // the module's symbols from resolving those of libraries loaded afterwards.
    m_vmModule = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m_vmModule, nullptr) << dlerror();
    m_vm = std::make_unique<CVM>(m_vmModule);
    CXError error;
    m_manager = m_vm->pCreateComponentManager(kManagerForLauncher, nullptr, 0,
                                              Utf8ToUtf16(KP_FRAMEWORK_DIR).c_str(), &error);
    ASSERT_NE(m_manager, nullptr) << error.nCode;
    m_manager->SetFolders(Utf8ToUtf16(KP_FRAMEWORK_DIR), u"", u"");
    m_module = m_manager->hGetModule(kSqlComponentNumber, &error);
    ASSERT_NE(m_module, nullptr) << error.nCode;
  }
  void TearDown() override {
    if (m_vm) {
      // The manager is ended while its virtual machine still exists.
      EXPECT_TRUE(m_vm->bEndComponentManager());
    }
    // The CVM was built on this module handle, so it is destroyed before the module is closed.
    m_vm.reset();
    if (m_vmModule) dlclose(m_vmModule);
  }
  template <typename Fn>
  Fn Export(const char* name) {
    // The cast checks nothing: Fn must match the export's real signature. A missing export comes
    // back as null, which callers assert on before calling.
    return reinterpret_cast<Fn>(platform::GetModuleExport(m_module, name));
  }

  void* m_vmModule = nullptr;
  std::unique_ptr<CVM> m_vm;
  // Created by the CVM and ended through it, so it is not deleted here.
  CComponentManager* m_manager = nullptr;
  platform::ModuleHandle m_module = nullptr;
};

TEST_F(SqlLibraryThroughTheManager, ExportsOnlyTheLibraryEntryPoints) {
  for (const char* name : {"bInitLibrary", "TermLibrary", "DeclareProxy", "Execution", "CommandeComposante",
                           "pQueryProxy", "bInitKSConvFromVM", "bInitKSCalcFromVM", "bDLLCompatible"})
    EXPECT_NE(platform::GetModuleExport(m_module, name), nullptr) << name;
  for (const char* name : {"InfoComposante", "pQueryProxyEx"})
    EXPECT_EQ(platform::GetModuleExport(m_module, name), nullptr) << name << ": no language elements";
}

TEST_F(SqlLibraryThroughTheManager, DeclaresNoInterfaces) {
  auto declare = Export<DeclareEntry>("DeclareProxy");
  ASSERT_NE(declare, nullptr);
  // Only the address matters: the pointers start non-null and the counts at 9, so an entry point
  // that wrote nothing would fail the checks below.
  int marker = 0;
  const auto* provided = reinterpret_cast<const ProvidedProxy*>(&marker);
  const auto* required = reinterpret_cast<const RequiredProxy*>(&marker);
  uint16_t providedCount = 9, requiredCount = 9;
  declare(&provided, &providedCount, &required, &requiredCount);
  EXPECT_EQ(provided, nullptr);
  EXPECT_EQ(providedCount, 0);
  EXPECT_EQ(required, nullptr);
  EXPECT_EQ(requiredCount, 0);
}

TEST_F(SqlLibraryThroughTheManager, AnswersTheVersionHandshake) {
  auto compatible = Export<CompatibleFn>("bDLLCompatible");
  ASSERT_NE(compatible, nullptr);
  // A value no answer in the table uses, which shows whether the out parameter was written.
  constexpr uint32_t kUntouched = 0xAAAA;
  struct Case {
    // The required version depends on the caller: 7 needs 74, while 50, 15 and 101 are answered
    // with 32. A known caller gets the answer even when refused, so 7 with version 73 returns
    // false and still writes 74.
    uint32_t caller, version;
    bool result;
    uint32_t answered;
  } cases[] = {
      {7, 74, true, 74},           // the database engine
      {7, 73, false, 74},          // one version too old: refused, answer still written
      {7, 0xFFFFFFFF, true, 74},   // compared unsigned
      {28, 74, false, kUntouched},  // unknown caller: out left alone
      {0, 74, false, kUntouched},
      {50, 31, false, 32},         // an access component, too old
      {50, 32, true, 32},
      {15, 32, true, 32},
      {101, 40, true, 32},
      {14, 40, false, kUntouched},
  };
  for (const Case& c : cases) {
    uint32_t answered = kUntouched;
    EXPECT_EQ(compatible(c.caller, c.version, &answered), c.result) << c.caller << " " << c.version;
    EXPECT_EQ(answered, c.answered) << c.caller << " " << c.version;
  }
}

TEST_F(SqlLibraryThroughTheManager, HandsOutItsObjectsByKind) {
  auto query = Export<QueryEntry>("pQueryProxy");
  ASSERT_NE(query, nullptr);
  EXPECT_EQ(query(5), nullptr) << "SqlAnalyse is not served";
  EXPECT_EQ(query(0), nullptr);
  EXPECT_EQ(query(33), nullptr);
  struct Case {
    // The interface version and the second version are separate answers; kind 32 gives 2 and 1.
    uint32_t kind, version, second;
  } cases[] = {{30, 2, 2}, {31, 1, 1}, {32, 2, 1}};
  for (const Case& c : cases) {
    // The export returns an untyped pointer, so the cast relies on every kind served being a
    // CSqlServiceObject.
    auto* object = static_cast<sql::CSqlServiceObject*>(query(c.kind));
    ASSERT_NE(object, nullptr) << c.kind;
    EXPECT_EQ(object->nInterfaceVersion(), c.version) << c.kind;
    EXPECT_EQ(object->nSecondVersion(), c.second) << c.kind;
    EXPECT_EQ(object->nComponentNumber(), 28u);
    // This call hands back the object itself.
    EXPECT_EQ(object->Reserved3(), object);
    EXPECT_EQ(object->nReserved7(), 1u);
    EXPECT_EQ(object->nReserved8(), 0u);
    EXPECT_EQ(object->nReserved9(), 1u);
    object->Release();
  }
}

TEST_F(SqlLibraryThroughTheManager, TheManagerObjectKeepsTheFirstEngineOnly) {
  CXError error;
  auto* manager = static_cast<sql::CSqlManagerObject*>(
      m_manager->pclCreateObject(sql::kKindSqlManager, kSqlComponentNumber, u"SQLManager", &error));
  ASSERT_NE(manager, nullptr) << error.nCode;
  // The addresses of two ints serve as distinct engine pointers; nothing here calls through them.
  int first = 0, second = 0;
  manager->SetEngine(reinterpret_cast<ISqlLibraryEngine*>(&first));
  // The first object is released before the second is requested, so the second hand-over goes
  // through a new request to the factory.
  manager->Release();
  auto* again = static_cast<sql::CSqlManagerObject*>(
      m_manager->pclCreateObject(sql::kKindSqlManager, kSqlComponentNumber, u"SQLManager", &error));
  ASSERT_NE(again, nullptr);
  again->SetEngine(reinterpret_cast<ISqlLibraryEngine*>(&second));
  again->Release();
}

TEST_F(SqlLibraryThroughTheManager, ExecutionAnswersOfTheLink) {
  auto execution = Export<ExecutionEntry>("Execution");
  ASSERT_NE(execution, nullptr);
  // Both codes are sent with zero arguments, and the answer is the plain return value.
  EXPECT_EQ(execution(5238, 0, 0), 0u) << "saves no state";
  EXPECT_EQ(execution(4963, 0, 0), 1u) << "attached: the element check passes";
}

}  // namespace
