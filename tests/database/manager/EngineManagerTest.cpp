// kp200nd.so reached as the machine reaches it: kp200vm.so is up, its
// component manager loads component 7 by number through the load protocol
// on the first request for the engine manager "NDManager" (class 76), and
// the run's own road makes and keeps that manager.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>

#include "common/component/DatabaseManager.h"
#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "platform/Modules.h"
#include "vm/startup/components/ComponentManager.h"
#include "tests/support/MachineComponentManagerTest.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/types/dictionary/LanguageDictionary.h"

namespace {

// The machine `m_vm` and its component manager `m_manager` come from the base class. GoogleTest
// builds a new fixture object for each test, so no test may count on the engine having been loaded
// by an earlier one.
class EngineThroughTheManager : public MachineComponentManagerTest {};

TEST_F(EngineThroughTheManager, ComponentSevenLoadsAndHandsOutItsManager) {
  CXError error;
  // This request, made by class number, component number and name, is what brings the component
  // in, so `hGetLoadedModule` can only be asked for the module after it.
  auto* engine = static_cast<IDatabaseManager*>(
      m_manager->pclCreateObject(kClassDatabaseManager, kDatabaseComponent, kDatabaseManagerName, &error));
  ASSERT_NE(engine, nullptr) << error.nCode;
  EXPECT_FALSE(error.bIsError());
  EXPECT_EQ(engine->nPumpingMessages(), 0u);
  EXPECT_EQ(engine->nGetInterfaceVersion(), 15u);
  EXPECT_EQ(engine->nGetOldestCompatibleVersion(), 2u);
  EXPECT_EQ(engine->nGetComponentNumber(), kDatabaseComponent);
  // The machine is handed over and withdrawn at once. Nothing is read back, so the two lines only
  // show that the manager accepts a machine and then null.
  engine->SetVirtualMachine(m_vm.get());
  engine->SetVirtualMachine(nullptr);

  platform::ModuleHandle module = m_manager->hGetLoadedModule(kDatabaseComponent);
  ASSERT_NE(module, nullptr) << "loaded by number";
  for (const char* name : {"bInitLibrary", "TermLibrary", "DeclareProxy", "Execution", "CommandeComposante",
                           "InfoComposante", "pQueryProxy", "bDLLCompatible", "bInitKSConvFromVM", "bInitKSCalcFromVM"})
    EXPECT_NE(platform::GetModuleExport(module, name), nullptr) << name;
  EXPECT_EQ(platform::GetModuleExport(module, "pQueryProxyEx"), nullptr) << "the machine falls back to pQueryProxy";

  auto* again = static_cast<IDatabaseManager*>(
      m_manager->pclCreateObject(kClassDatabaseManager, kDatabaseComponent, kDatabaseManagerName, &error));
  EXPECT_EQ(again, engine) << "one manager for the library";
  // The component is loaded by now, so only the class number can be refused: 76 + 1 = 77 is not
  // one it makes. The null result needs no `Release`.
  auto* other = m_manager->pclCreateObject(kClassDatabaseManager + 1, kDatabaseComponent, u"Other", &error);
  EXPECT_EQ(other, nullptr) << "an unknown class gives nothing";
  // Both successful requests gave the same pointer, yet each is paired with its own `Release`.
  // Both come before the component manager is ended, because the manager's code lives in the
  // library that goes away with it.
  again->Release();
  engine->Release();
  // This has to stay last: after the unloading, `engine`, `again` and `module` must not be used
  // any more.
  EXPECT_TRUE(m_vm->bEndComponentManager()) << "the component unloads";
}

// A library start after the first only counts; the end that matches it
// leaves the engine running for the machine that loaded it.
TEST_F(EngineThroughTheManager, OnlyTheLastOfMatchedLibraryEndsTearsTheEngineDown) {
  CXError error;
  auto* engine = static_cast<IDatabaseManager*>(
      m_manager->pclCreateObject(kClassDatabaseManager, kDatabaseComponent, kDatabaseManagerName, &error));
  ASSERT_NE(engine, nullptr) << error.nCode;
  platform::ModuleHandle module = m_manager->hGetLoadedModule(kDatabaseComponent);
  // An export is looked up by name and comes back without a type, so the compiler cannot check
  // these casts. They must be kept in step with the signatures the library exports.
  auto start = reinterpret_cast<bool (*)(void*) noexcept>(platform::GetModuleExport(module, "bInitLibrary"));
  auto end = reinterpret_cast<void (*)() noexcept>(platform::GetModuleExport(module, "TermLibrary"));
  ASSERT_TRUE(start && end);
  // Creating the manager above already started the library once, so this is the second start and
  // `end()` is its match. Calling `end()` without it would use up the machine's own start.
  EXPECT_TRUE(start(module));
  end();
  auto* again = static_cast<IDatabaseManager*>(
      m_manager->pclCreateObject(kClassDatabaseManager, kDatabaseComponent, kDatabaseManagerName, &error));
  EXPECT_EQ(again, engine) << "the manager of the first start is still there";
  // `EXPECT_EQ` lets the test go on after a failure, so `again` may still be null here.
  if (again) again->Release();
  engine->Release();
}

TEST_F(EngineThroughTheManager, TheEngineAnswersTheVersionHandshake) {
  CXError error;
  // No manager is created in this test. `hGetModule` loads the component by itself, and it is
  // asserted because the lookup below relies on the module being there.
  ASSERT_NE(m_manager->hGetModule(kDatabaseComponent, &error), nullptr) << error.nCode;
  auto compatible = reinterpret_cast<bool (*)(uint32_t, uint32_t, uint32_t*) noexcept>(
      platform::GetModuleExport(m_manager->hGetLoadedModule(kDatabaseComponent), "bDLLCompatible"));
  ASSERT_NE(compatible, nullptr);
  // Starting from 0 shows that the 74 checked below was written by the call. It equals the second
  // argument, not the first, 28.
  uint32_t answered = 0;
  EXPECT_TRUE(compatible(28, 74, &answered));
  EXPECT_EQ(answered, 74u);
}

TEST_F(EngineThroughTheManager, TheRunRoadLoadsTheEngineWithItsManager) {
  // The load is asked of the machine and then looked for in `m_manager`, which shows that both
  // work on the same set of loaded components.
  EXPECT_NE(m_vm->pLoadComponent(kDatabaseComponent, 0, nullptr), nullptr) << m_vm->Error().nCode;
  EXPECT_FALSE(m_vm->Error().bIsError());
  EXPECT_NE(m_manager->hGetLoadedModule(kDatabaseComponent), nullptr);
}

TEST_F(EngineThroughTheManager, TheMachineRegistersTheRecordTypesOfTheEngine) {
  ASSERT_NE(m_vm->pLoadComponent(kDatabaseComponent, 0, nullptr), nullptr) << m_vm->Error().nCode;
  CLanguageDictionary* dictionary = m_vm->pDictionary();
  ASSERT_NE(dictionary, nullptr);
  // `index` is the type's number within the component. The names are listed in the order of the
  // language argument of `pszTypeName`, 0 for French and 1 for English.
  struct Case { int32_t index; const char16_t *french, *english; } cases[] = {
      {7, u"Enregistrement", u"Record"},
      {8, u"RubriqueEnregistrement", u"RecordItem"},
  };
  for (const Case& c : cases) {
    CValueType type;
    ASSERT_TRUE(dictionary->bFindTypeById(kDatabaseComponent, c.index, type)) << c.index;
    // The object addresses are compared, so both names must lead to the very type found by number
    // and not to an equal copy.
    EXPECT_EQ(dictionary->pFindTypeByName(c.french)->pObject(), type.pObject());
    EXPECT_EQ(dictionary->pFindTypeByName(c.english)->pObject(), type.pObject());
    EXPECT_EQ(std::u16string(dictionary->pszTypeName(kDatabaseComponent, c.index, 0)), c.french);
    EXPECT_EQ(std::u16string(dictionary->pszTypeName(kDatabaseComponent, c.index, 1)), c.english);
    auto* description = static_cast<CComponentType*>(type.pNamedType());
    ASSERT_NE(description->record, nullptr);
    // The mask drops bit 0, so 0xeb200010 and 0xeb200011 both pass while a difference in any other
    // bit fails.
    EXPECT_EQ(description->record->flags & 0xfffffffe, 0xeb200010u);
    // `description` was reached through `type`, so the release waits until the last check on it is
    // done.
    type.Release();
  }
  // Signature words name the published descriptors by position.
  struct Word { uint32_t position; const char16_t* key; } words[] = {
      {1, u"+:007:7"}, {3, u"+:007:1"}, {9, u"+:000:6"}, {11, u"+:007:5"}};
  for (const Word& w : words) {
    CValueType resolved;
    // The shift binds tighter than the `|`, so the position fills the high 16 bits and 111 the low
    // ones: position 3 gives 3 * 65536 + 111 = 196719.
    ASSERT_TRUE(dictionary->bResolveValueType(kDatabaseComponent, w.position << 16 | 111, resolved)) << w.position;
    EXPECT_EQ(resolved.pObject(), dictionary->pFindOrCreateType(w.key)->pObject()) << w.position;
    resolved.Release();
  }
  CValueType past;
  // Position 11 resolves in the loop above and 12 must not, which pins the end of the published
  // list. A descriptor added to the engine at position 12 would make this check fail.
  EXPECT_FALSE(dictionary->bResolveValueType(kDatabaseComponent, 12u << 16 | 111, past));
}

}  // namespace
