// kp200vm.so loaded the way a launcher loads it: by name, then driven only
// through its exports.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "common/component/ComponentBase.h"
#include "common/component/ComponentGlue.h"
#include "common/component/ComponentManager.h"
#include "common/component/ProtocolRecords.h"
#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/strings/StringAllocator.h"
#include "common/text/Utf8.h"
#include "tests/component/managed/ManagedProbe.h"
#include "vm/startup/components/ConversionObject.h"
#include "vm/startup/components/ProjectInterface.h"
#include "vm/startup/components/SmallInterface.h"
#include "vm/startup/library/VmInterfaces.h"
#include "vm/startup/requests/ElementRequests.h"
#include "vm/types/componenttypes/ComponentObjects.h"
#include "vm/types/dictionary/DictionaryInterfaces.h"
#include "tests/vm/startup/support/StartupBytes.h"

namespace {

using QueryFn = void* (*)(uint32_t, uintptr_t, uintptr_t) noexcept;
// The buffer argument of KS_ListeDLL_W as the launcher lays it out, so the order and size of its
// fields must agree with what the library reads. The tests leave operations null and own the
// bytes: data points into a local vector that has to live through the call.
struct SByteBuffer {
  const void* operations;
  const uint8_t* data;
  uint32_t size;
};

class VmLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    // RTLD_NOW makes an unresolved symbol fail here instead of in the middle of a test. RTLD_LOCAL
    // keeps the library's symbols out of the global lookup, so its functions are reached through
    // dlsym.
    m_vm = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m_vm, nullptr) << dlerror();
    execution = reinterpret_cast<ExecutionFn>(dlsym(m_vm, "Execution"));
    query = reinterpret_cast<QueryFn>(dlsym(m_vm, "pQueryProxy"));
    info = reinterpret_cast<InfoComposanteFn>(dlsym(m_vm, "InfoComposante"));
    command = reinterpret_cast<CommandeComposanteFn>(dlsym(m_vm, "CommandeComposante"));
    ASSERT_TRUE(execution && query && info && command);
  }
  // Objects, texts and words obtained from the library must not be used after this, so the tests
  // keep such pointers local to their bodies.
  void TearDown() override { dlclose(m_vm); }

  // A name the library does not export gives a null of type F, without a failure of its own. With
  // F as void* this serves as a mere test of presence.
  template <class F>
  F Export(const char* name) {
    return reinterpret_cast<F>(dlsym(m_vm, name));
  }

  void* m_vm = nullptr;
  ExecutionFn execution = nullptr;
  QueryFn query = nullptr;
  InfoComposanteFn info = nullptr;
  CommandeComposanteFn command = nullptr;
};

TEST_F(VmLibrary, StartsWithItsObjectAndServices) {
  EXPECT_NE(query(1, 0, 0), nullptr) << "the one virtual-machine object exists";
  // Selector 3053 is a numbered query whose number is the second argument. Its one integer answer
  // may be a value, a text or an object, so the caller has to know from the number which cast
  // applies.
  EXPECT_EQ(execution(3053, 1, 0), 6u);
  EXPECT_EQ(execution(3053, 2, 0), 12u);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(execution(3053, 3, 0))), u"Kelvara");
  EXPECT_EQ(execution(3053, 5, 0), 6u);
  EXPECT_EQ(execution(3053, 8, 0), 20u);
  EXPECT_NE(execution(3053, 9, 0), 0u) << "the type registry";
  EXPECT_NE(execution(3053, 12, 0), 0u) << "the text service";
  EXPECT_NE(execution(3053, 13, 0), 0u) << "the string allocator";
  // Query 14 answers the address of the word, not its value, so a caller asks once and can read
  // the current state later.
  const auto* threadsActive = reinterpret_cast<const uint32_t*>(execution(3053, 14, 0));
  ASSERT_NE(threadsActive, nullptr) << "the threads-active word";
  EXPECT_EQ(*threadsActive, 0u) << "no language thread runs";
  EXPECT_EQ(execution(3053, 7, 0), 0u) << "no component manager before a launcher asks";
  // Numbers 0 and 16, on either side of those asked above, answer 0 rather than fail.
  EXPECT_EQ(execution(3053, 0, 0), 0u);
  EXPECT_EQ(execution(3053, 16, 0), 0u);
  EXPECT_EQ(execution(3052, 0, 2816), 1u) << "no project yet: nothing to end";
  EXPECT_EQ(execution(3645, 0, 0), 1u);
  EXPECT_EQ(execution(3795, 0, 0), 1u);
  EXPECT_EQ(execution(3184, 0, 0), 0u);
  // The text service is one object with two ways to it: proxy query 115 and execution query 12
  // must agree.
  EXPECT_EQ(query(115, 0, 0), reinterpret_cast<void*>(execution(3053, 12, 0)));
  EXPECT_EQ(query(105, 0, 0), query(105, 0, 0)) << "one locked list";
}

TEST_F(VmLibrary, AnswersAsComponentZero) {
  EXPECT_EQ(info(0, 0), 13u);
  EXPECT_EQ(info(1, 0), 0u) << "its component number";
  // The same 1541 comes back as ElementCount() of the library object that query 60 makes.
  EXPECT_EQ(info(2, 0), 1541u);
  EXPECT_EQ(info(32, 0), 13u);
  auto* types = reinterpret_cast<const char* const*>(info(31, 0));
  ASSERT_NE(types, nullptr);
  EXPECT_STREQ(types[3], "+:000:3:VM:API");
  // The index into this table is not the type's number: entry 3 happens to hold type 3, but entry
  // 12 holds type 9.
  EXPECT_STREQ(types[12], "+:000:9:VM:MembreVariant");
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(info(4, 2))), u"");
  EXPECT_EQ(info(5, 0), 0u);

  auto declare = Export<DeclareProxyFn>("DeclareProxy");
  const ProvidedProxy* provided = nullptr;
  const RequiredProxy* required = nullptr;
  uint16_t nProvided = 0, nRequired = 0;
  declare(&provided, &nProvided, &required, &nRequired);
  // The counts are asserted before the arrays are read, since the checks below index two provided
  // entries and one required entry directly.
  ASSERT_EQ(nProvided, 2u);
  ASSERT_EQ(nRequired, 1u);
  // The machine object (22.0, oldest 19.0), the execution context (22.110,
  // oldest 19.6); the database engine's context interface (component 7,
  // class 72) of version 94.118.
  const uint16_t provides[2][5] = {{1, 22, 0, 19, 0}, {2, 22, 110, 19, 6}};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(provided[i].classId, provides[i][0]) << i;
    EXPECT_EQ(provided[i].versionMajor, provides[i][1]) << i;
    EXPECT_EQ(provided[i].versionMinor, provides[i][2]) << i;
    EXPECT_EQ(provided[i].oldestMajor, provides[i][3]) << i;
    EXPECT_EQ(provided[i].oldestMinor, provides[i][4]) << i;
  }
  EXPECT_EQ(required[0].componentNumber, 7u);
  EXPECT_EQ(required[0].classId, 72u);
  EXPECT_EQ(required[0].versionMajor, 94u);
  EXPECT_EQ(required[0].versionMinor, 118u);
  EXPECT_EQ(command(2, 0), 0);
  EXPECT_EQ(command(4, 33005), 0);
  // These exports are only looked up, not called; the test shows that a launcher would find them.
  EXPECT_TRUE(Export<void*>("bInitLibrary") && Export<void*>("TermLibrary") && Export<void*>("InitDLL") &&
              Export<void*>("InitDLLEx") && Export<void*>("TermDLL"));
}

TEST_F(VmLibrary, MakesANewLibraryObjectForEachRequest) {
  auto* first = static_cast<CComponentBase*>(query(60, 0, 0));
  auto* second = static_cast<CComponentBase*>(query(60, 0, 0));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Unlike the machine object, which the library keeps, each object from query 60 belongs to the
  // caller, who gives it back with Release().
  EXPECT_NE(first, second);
  EXPECT_EQ(first->Kind(), 7u);
  EXPECT_EQ(first->ElementCount(), 1541u);
  EXPECT_TRUE(first->bInit(0, 0));
  EXPECT_NE(first->pGetError(), nullptr);
  // Term() pairs with bInit() and comes before Release(), after which the object must not be
  // touched.
  first->Term(0, 0);
  first->Release();
  // This object was never initialised, so it is released without a Term().
  second->Release();
}

TEST_F(VmLibrary, FindsTheLanguageTypesOfTheMachineInItsDictionary) {
  // A type found here is not yet a registered one: before a manager exists, a descriptor can be
  // known while its record is still null, as the next test shows.
  auto* registry = reinterpret_cast<ITypeRegistry*>(execution(3053, 9, 0));
  ASSERT_NE(registry, nullptr);
  for (const char16_t* type : {u"+:000:3:VM:API", u"+:000:11:VM:SignalAutomatique", u"+:000:12:VM:SignalManuel"})
    EXPECT_NE(registry->FindOrCreateType(type, 0), nullptr);
}

// Building its component manager, the machine registers its own type
// records with their names, each with its class's registration.
TEST_F(VmLibrary, RegistersItsOwnTypeRecordsWithItsManager) {
  auto* registry = reinterpret_cast<ITypeRegistry*>(execution(3053, 9, 0));
  ASSERT_NE(registry, nullptr);
  // Looks the descriptor up afresh at each call, so the checks before and after the hand-over see
  // the dictionary as it stands at that moment. The cast relies on the registry handing out
  // CValueType objects; a descriptor without a type gives null.
  auto recordOf = [&](const char16_t* descriptor) -> const CComponentType* {
    auto* type = static_cast<const CValueType*>(registry->FindOrCreateType(descriptor, 0));
    return type ? pComponentTypeOf(*type) : nullptr;
  };
  ASSERT_NE(recordOf(u"+:000:1:VM:COMObjet"), nullptr);
  EXPECT_EQ(recordOf(u"+:000:1:VM:COMObjet")->record, nullptr) << "known by its descriptor alone before";
  auto list = DllListBlock({{1, "kp200xml.dll", 4, 4}});
  SByteBuffer buffer{nullptr, list.data(), uint32_t(list.size())};
  const std::u16string folder = Utf8ToUtf16(KP_TEST_MODULE_DIR);
  auto handOver = Export<uint32_t (*)(const SByteBuffer*, const char16_t*)>("KS_ListeDLL_W");
  // The hand-over is the step that builds the manager, and with it the machine's records; the
  // component in the list only serves to make the list valid input and is not what is checked.
  ASSERT_EQ(handOver(&buffer, folder.c_str()), 1u);
  for (const char16_t* descriptor : {u"+:000:1:VM:COMObjet", u"+:000:9:VM:MembreVariant", u"+:000:12:VM:SignalManuel"}) {
    const CComponentType* type = recordOf(descriptor);
    ASSERT_NE(type, nullptr);
    // The record was null for COMObjet before the hand-over; now it is there, carries a
    // registration and has its name beside it.
    ASSERT_NE(type->record, nullptr);
    EXPECT_NE(type->record->registered, 0u);
    EXPECT_FALSE(type->name.empty());
  }
  EXPECT_EQ(recordOf(u"+:000:1:VM:COMObjet")->name, u"COMObjet");
  // Parameter 1012 ends the project and takes the manager down, which has to happen while the
  // library is still loaded, so before TearDown closes it.
  EXPECT_EQ(Export<uintptr_t (*)(uint32_t, uintptr_t)>("KS_SetParam")(1012, 0), 1u);
}

// Components name the machine's functions through service 15, in the
// column of the run's language, which launcher parameter 1001 changes.
TEST_F(VmLibrary, NamesItsFunctionsInTheRunsLanguage) {
  auto list = DllListBlock({{1, "kp200xml.dll", 4, 4}});
  SByteBuffer buffer{nullptr, list.data(), uint32_t(list.size())};
  const std::u16string folder = Utf8ToUtf16(KP_TEST_MODULE_DIR);
  ASSERT_EQ(Export<uint32_t (*)(const SByteBuffer*, const char16_t*)>("KS_ListeDLL_W")(&buffer, folder.c_str()), 1u);
  auto setParam = Export<uintptr_t (*)(uint32_t, uintptr_t)>("KS_SetParam");
  // Service 15 is asked for once and kept: the language changes below have to show through the
  // same object.
  auto* names = reinterpret_cast<IElementNames*>(execution(3053, 15, 0));
  ASSERT_NE(names, nullptr);
  // The cases run in order on one library. Languages 9 and 4 both give the English name, and the
  // final 12 shows that the French column comes back after a change, so the language is not fixed
  // by the first use.
  const struct {
    uint32_t language;
    const char16_t* name;
  } cases[] = {{12, u"FinProgramme"}, {9, u"EndProgram"}, {4, u"EndProgram"}, {12, u"FinProgramme"}};
  for (const auto& c : cases) {
    setParam(1001, c.language);
    EXPECT_EQ(execution(3053, 2, 0), c.language);
    // kColumnOfRun leaves the column to the run's language, so the same call with the same index
    // 17 gives another name after each change of parameter 1001.
    EXPECT_EQ(std::u16string(names->pszFunctionNameAt(0, 17, kColumnOfRun)), c.name) << c.language;
  }
  // An index without a name answers an empty text, not null; the string built from it here would
  // otherwise read through a null pointer.
  EXPECT_EQ(std::u16string(names->pszFunctionNameAt(0, 343, kColumnOfRun)), u"");
  EXPECT_EQ(setParam(1012, 0), 1u);
}

TEST_F(VmLibrary, ALauncherHandsOverTheListAndLoadsComponentsByNumber) {
  // The test opens the component itself, before the machine does. The loader counts references to
  // one loaded copy, so the probe read here is the one the machine's component writes, and it
  // stays mapped after the machine has unloaded that component.
  void* managed = dlopen(KP_TEST_MODULE_DIR "/kp200tcm.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(managed, nullptr) << dlerror();
  ManagedProbe* probe = reinterpret_cast<ManagedProbe* (*)()>(dlsym(managed, "ManagedComponentProbe"))();
  *probe = ManagedProbe{};
  // The list names the files with the ending .dll, while the module on disk is kp200tcm.so: the
  // name in the list is not the file name that is opened.
  auto list = DllListBlock({{5, "kp200tcm.dll", uint16_t(kManagedComponentNumber), uint16_t(kManagedComponentNumber)},
                           {1, "kp200xml.dll", 4, 4}});
  SByteBuffer buffer{nullptr, list.data(), uint32_t(list.size())};
  const std::u16string folder = Utf8ToUtf16(KP_TEST_MODULE_DIR);
  auto handOver = Export<uint32_t (*)(const SByteBuffer*, const char16_t*)>("KS_ListeDLL_W");
  auto setParam = Export<uintptr_t (*)(uint32_t, uintptr_t)>("KS_SetParam");
  ASSERT_EQ(handOver(&buffer, folder.c_str()), 1u);
  // The manager is reached in three ways, by launcher parameter 1007, execution query 7 and proxy
  // query 6, and all of them must give the same object.
  auto* manager = reinterpret_cast<IComponentManager*>(setParam(1007, 0));
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(manager), execution(3053, 7, 0));
  EXPECT_EQ(query(6, 0, 0), manager);
  // Asking for a class by component number is what loads the component. The probe was zeroed after
  // the test's own dlopen, so the one attach counted next comes from the manager.
  EXPECT_NE(manager->pclCreateObject(kManagedClassPlain, kManagedComponentNumber, nullptr, nullptr), nullptr);
  EXPECT_EQ(probe->attaches, 1u);
  // Number 0 is not in the list handed over: the manager answers it with the machine itself.
  EXPECT_NE(manager->pclGetLibrary(0, false, 0, nullptr), nullptr) << "the machine's own library object";
  EXPECT_EQ(setParam(1012, 0), 1u);
  // The probe can still be read after the unload because the test holds its own handle to the
  // module, closed last.
  EXPECT_EQ(probe->detaches, 1u) << "the end of the project unloads every component";
  EXPECT_EQ(execution(3053, 7, 0), 0u);
  dlclose(managed);
}

TEST_F(VmLibrary, KeepsTheDataFolderCopyWithinItsBuffer) {
  auto giveFolder = Export<const char16_t* (*)(const char16_t*)>("KS_DonneREP_W");
  auto giveFolderNarrowName = Export<const char16_t* (*)(const char16_t*)>("KS_DonneREP");
  const std::u16string shortFolder = u"/data/app";
  const char16_t* copy = giveFolder(shortFolder.c_str());
  EXPECT_EQ(std::u16string(copy), shortFolder);
  // 259 characters fit the copy; 260 and 300 keep their first 259 there.
  for (size_t length : {size_t(259), size_t(260), size_t(300)}) {
    const std::u16string folder(length, u'd');
    // Both exports fill one fixed buffer and return its address, so each call overwrites the text
    // an earlier caller still points to. Whoever needs the folder longer has to copy it.
    EXPECT_EQ(giveFolderNarrowName(folder.c_str()), copy) << "one fixed copy";
    // With 260 characters the last is dropped and with 300 the last 41, leaving 259 each time;
    // comparing the whole text also shows that it ends there.
    EXPECT_EQ(std::u16string(copy), folder.substr(0, 259)) << length;
  }
  // A null folder empties the copy and still returns a readable text, not null.
  EXPECT_EQ(std::u16string(giveFolder(nullptr)), u"");
}

TEST_F(VmLibrary, TheMachineInterfaceAnswersComponents) {
  // The query answers an untyped pointer, so this cast is right only because query 1 hands out
  // exactly this interface; nothing checks it at run time.
  auto* vm = static_cast<IVirtualMachine*>(query(1, 0, 0));
  ASSERT_NE(vm, nullptr);
  EXPECT_EQ(vm->nInterfaceVersion(), 22u);
  EXPECT_EQ(vm->nOldestVersion(), 19u);
  EXPECT_EQ(vm->nCurrentNation(), 2u);
  EXPECT_EQ(vm->pNumberedQuery(3, 0), 6u) << "the run mode";
  EXPECT_EQ(vm->pNumberedQuery(4, 0), 0u) << "no character set yet";
  EXPECT_NE(vm->pSmallInterface(), nullptr);
  // A component's own thread: its record is taken once and given back once.
  uint32_t answers[4] = {};
  const auto* threadsActive = reinterpret_cast<const uint32_t*>(execution(3053, 14, 0));
  ASSERT_NE(threadsActive, nullptr);
  // Taken by the worker while its record is held, since the word is back at 0 by the time the main
  // thread looks.
  uint32_t activeWhileRegistered = 0;
  std::thread worker([&] {
    // Notice 3 takes a record for the calling thread and notice 4 gives it back, so both have to
    // come from the same thread. The second 4 finds nothing to give back and answers 0, as does
    // the unknown notice 5.
    answers[0] = vm->nThreadNotice(3);
    activeWhileRegistered = *threadsActive;
    answers[1] = vm->nThreadNotice(4);
    answers[2] = vm->nThreadNotice(4);
    answers[3] = vm->nThreadNotice(5);
  });
  // The join orders the worker's writes before the reads below, so the plain variables need no
  // lock.
  worker.join();
  EXPECT_EQ(answers[0], 1u);
  EXPECT_EQ(answers[1], 1u);
  EXPECT_EQ(answers[2], 0u) << "no record left to give back";
  EXPECT_EQ(answers[3], 0u) << "not a notice";
  EXPECT_NE(activeWhileRegistered, 0u) << "a component's thread makes the machine multithreaded";
  EXPECT_EQ(*threadsActive, 0u) << "and its end single-threaded again";
}

// The library's own string allocator makes the name; the test binds it so
// that the name is given back where it was taken.
TEST_F(VmLibrary, TheMachineInterfaceNamesTypeCodes) {
  auto* vm = static_cast<IVirtualMachine*>(query(1, 0, 0));
  ASSERT_NE(vm, nullptr);
  BindStringAllocator(reinterpret_cast<IStringAllocator*>(execution(3053, 13, 0)));
  {
    // The inner block ends before the allocator is unbound: the name's text goes back to the
    // library's allocator when the block closes, which needs the binding still in place. One name
    // takes all the answers, each call replacing the text before it.
    CRefString name;
    EXPECT_EQ(vm->nTypeCodeName(1, &name), 1u);
    EXPECT_EQ(std::u16string(name.pszGet()), u"booléen");
    EXPECT_EQ(vm->nTypeCodeName(110, &name), 1u) << "the owned wide text is named as the wide string";
    EXPECT_EQ(std::u16string(name.pszGet()), u"chaîne Unicode");
    // A code without a type is no failure: the answer is still 1, and the text says that the type
    // is unknown.
    EXPECT_EQ(vm->nTypeCodeName(150, &name), 1u);
    EXPECT_EQ(std::u16string(name.pszGet()), u"type inconnu");
    // Only the missing target makes this fail; the same code 1 succeeded above.
    EXPECT_EQ(vm->nTypeCodeName(1, nullptr), 0u);
  }
  BindStringAllocator(nullptr);
}

// Without a running project no element is found: both forms answer the
// machine's error object, which names the element.
TEST_F(VmLibrary, TheMachineInterfaceRequestsElementsByNames) {
  auto* vm = static_cast<IVirtualMachine*>(query(1, 0, 0));
  ASSERT_NE(vm, nullptr);
  // The caller does not own this error object and does not release it; a result that is not null
  // means here that the request failed.
  CXError* error = vm->pRequestElement(u"FEN_Main", nullptr, nullptr, 2, 0);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->nCode, int32_t(kErrExecutionPartNotFound));
  ASSERT_NE(error->pszMessage, nullptr);
  EXPECT_NE(std::u16string(error->pszMessage).find(u"<FEN_Main>"), std::u16string::npos);
  // This form gives a file in place of a name, and the message then carries that path between its
  // angle brackets.
  CXError* again = vm->pRequestElementEx(nullptr, u"\\App\\Absent.kcw", nullptr, 2, 5, 0);
  // Because it is the same object, the second request has overwritten the first one's code and
  // message; a caller that needs the earlier message has to copy it before asking again.
  EXPECT_EQ(again, error) << "the machine's one error object";
  EXPECT_EQ(again->nCode, int32_t(kErrExecutionPartNotFound));
  EXPECT_NE(std::u16string(again->pszMessage).find(u"<\\App\\Absent.kcw>"), std::u16string::npos);
}

TEST_F(VmLibrary, HandsOutTheProjectInterfaceHostServicesAndConversionObject) {
  auto* project = static_cast<IVmProject*>(query(3, 0, 0));
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(project, query(3, 0, 0)) << "owned by the machine";
  EXPECT_EQ(project->nKind(), 14u);
  EXPECT_EQ(std::u16string(project->pszProjectName()), u"") << "no project, no application name";
  // With no project running, the project's name falls back to the application name set here; null
  // takes that name away again.
  project->SetApplicationName(u"Inventaire");
  EXPECT_EQ(std::u16string(project->pszProjectName()), u"Inventaire");
  project->SetApplicationName(nullptr);
  const std::u16string key = project->pszRegistryKey();
  // rfind() with position 0 can match only at the start, so this is a test for the prefix; the
  // rest of the key is left open.
  EXPECT_EQ(key.rfind(u"HKEY_CURRENT_USER\\SOFTWARE\\", 0), 0u) << "the application's key";
  uintptr_t cursor = 0;
  EXPECT_FALSE(project->bEnumerateFiles(&cursor)) << "no project, no files";
  EXPECT_EQ(project->nDescriptionFlags(), 0u);
  // Without a project this text is null, while the project name above is empty, so callers have to
  // check this one before reading it.
  EXPECT_EQ(project->pszConfigurationName(), nullptr);
  EXPECT_EQ(project->pQuery(3, 0, 0), 6u);

  auto* host = static_cast<IVmHostServices*>(query(100, 0, 0));
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->pQuery(2, 0), 0u) << "not the described run mode";
  EXPECT_EQ(host->pDescriptionInterface(), nullptr);
  EXPECT_EQ(host->pFirstContainer(), nullptr) << "no container open";
  // A host library is registered with the component manager, and no list has been handed over in
  // this test, so the call answers false.
  EXPECT_FALSE(host->bRegisterHostLibrary(12, u"kp200xyz.so", true, nullptr, nullptr)) << "no manager yet";

  auto* conversion = static_cast<IConversionObject*>(query(102, 0, 0));
  ASSERT_NE(conversion, nullptr);
  EXPECT_EQ(conversion, query(102, 0, 0));
  const uint32_t codePage = 1252;
  const int32_t small = -70000;
  int64_t wide = 0;
  // -70000 does not fit 16 bits and is negative, so the result shows that all four bytes are read
  // and the sign is carried over: widened without its sign it would be 4294897296.
  EXPECT_EQ(conversion->nConvert(&small, 8, &wide, 9, 4, &codePage), 0) << "a 4-byte integer to an 8-byte one";
  // The conversion is closed on its target, with the target's type 9, before the value is read.
  conversion->EndConversion(&wide, 9);
  EXPECT_EQ(wide, -70000);
  int32_t narrow = 0;
  // A target type without a conversion is refused through the answer 104, the code the type
  // services also give for a failed conversion.
  EXPECT_EQ(conversion->nConvert(&small, 8, &narrow, 250, 4, &codePage), 104) << "no such conversion";
}

}  // namespace
