// The machine's side of the component protocol as a host or a component
// reaches it: by exported name, from kp200vm.so loaded by file name.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/component/ProtocolRecords.h"
#include "common/currency/CurrencyTable.h"

namespace {

// The library stays loaded, as a host keeps it.
class VmComponentProtocol : public ::testing::Test {
 protected:
  void SetUp() override {
    // No test closes this handle, so each later dlopen in the process returns the same library
    // with its state kept. RTLD_LOCAL keeps its symbols out of the global scope, which is why
    // tests fetch them through Export.
    handle = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
  }
  template <class F>
  F Export(const char* name) {
    auto f = reinterpret_cast<F>(dlsym(handle, name));
    // A fatal assertion needs a function returning void, so a missing export is recorded here by
    // name and the null pointer still goes back to the caller.
    EXPECT_NE(f, nullptr) << name;
    return f;
  }
  void* handle = nullptr;
};

TEST_F(VmComponentProtocol, DeclaresItsClassVersionsAndStarts) {
  const ProvidedProxy* provided = nullptr;
  const RequiredProxy* required = nullptr;
  uint16_t providedCount = 0, requiredCount = 0;
  Export<DeclareProxyFn>("DeclareProxy")(&provided, &providedCount, &required, &requiredCount);
  // Fatal, because the checks below index both records.
  ASSERT_EQ(providedCount, 2);
  EXPECT_EQ(provided[0].classId, 1u);
  EXPECT_EQ(provided[0].versionMajor, 22);
  EXPECT_EQ(provided[0].oldestMajor, 19);
  EXPECT_EQ(provided[1].classId, 2u);
  EXPECT_EQ(provided[1].versionMinor, 110);
  EXPECT_EQ(provided[1].oldestMinor, 6);
  ASSERT_EQ(requiredCount, 1);
  EXPECT_EQ(required[0].componentNumber, 7u);
  EXPECT_EQ(required[0].classId, 72u);
  EXPECT_EQ(required[0].versionMajor, 94);
  EXPECT_EQ(required[0].versionMinor, 118);

  EXPECT_TRUE(Export<bool (*)(void*) noexcept>("bInitLibrary")(handle));
  // The library is ended but still mapped, and InfoComposante must go on answering after that.
  Export<void (*)() noexcept>("TermLibrary")();
  auto info = Export<InfoComposanteFn>("InfoComposante");
  EXPECT_EQ(info(0, 0), 13u);  // protocol version
  EXPECT_EQ(info(1, 0), 0u);   // the machine is component 0
  EXPECT_EQ(info(3, 0), 1u);
  EXPECT_EQ(info(33, 0), 0u);  // no function table of its own yet
}

TEST_F(VmComponentProtocol, MessagesByNumberFromItsTable) {
  auto command = Export<CommandeComposanteFn>("CommandeComposante");
  EXPECT_EQ(command(kCommandGetMessageKind, 65535), 0);  // the closing record
  // A number without a record gives -1, which keeps it apart from kind 0 of the closing record.
  EXPECT_EQ(command(kCommandGetMessageKind, 28003), -1);
  char16_t buffer[8] = {u'x'};
  // The 99 is a seed: a result of 0 afterwards has to come from the call.
  MessageTextRequest request{20, 28003, buffer, 8, 99};
  EXPECT_EQ(command(kCommandGetMessageText, reinterpret_cast<uintptr_t>(&request)), 0);
  EXPECT_EQ(request.result, 0u);
  EXPECT_EQ(command(kCommandManagerText, 0), 0);
  EXPECT_EQ(command(kCommandMessageCallback, 0), 0);
  EXPECT_EQ(command(99, 0), 0);
}

TEST_F(VmComponentProtocol, HandsTheTextServiceAndTheStringAllocatorToLibraries) {
  auto execution = Export<ExecutionFn>("Execution");
  // Execution answers 0 for a service outside its table, so nonzero shows the service exists.
  EXPECT_NE(execution(kExecGetService, kServiceTextService, 0), 0u);
  EXPECT_NE(execution(kExecGetService, kServiceStringAllocator, 0), 0u);
}

TEST_F(VmComponentProtocol, CurrencyTableIsBuiltOnceWithItsFixedRates) {
  auto table = Export<const SCurrencyTable* (*)() noexcept>("OBJ_pclGetTauxDeChange");
  const SCurrencyTable* first = table();
  ASSERT_NE(first, nullptr);
  // The same address twice shows the second call did not build another table.
  EXPECT_EQ(table(), first);
  ASSERT_EQ(first->nCount, 36);
  EXPECT_EQ(std::u16string(first->pNames[0]), u"\u20AC");
  EXPECT_EQ(first->pRates[0], 1000000);
  EXPECT_EQ(std::u16string(first->pNames[1]), u"F");
  // Rates are integers in millionths per euro: 6559570 / 1e6 = 6.55957 francs.
  EXPECT_DOUBLE_EQ(first->pRates[1] / 1e6, 6.55957);
  // The machine's table holds no word for the free slots: they keep theirs.
  EXPECT_EQ(std::u16string(first->pNames[16]), u"libre 1");
  // Free slots run from 16 to 25, numbered index minus 15; single digits are padded with a space.
  EXPECT_EQ(std::u16string(first->pNames[25]), u"libre10");
  EXPECT_EQ(std::u16string(first->pNames[35]), u"SKK");
  EXPECT_EQ(first->pRates[35], 30126000);
}

}  // namespace
