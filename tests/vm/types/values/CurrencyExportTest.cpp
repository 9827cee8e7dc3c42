// The currency table as the machine exports it: bound by name from
// kp200vm.so, and named after the word of the machine's message table.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/Export.h"
#include "common/component/MessageTextCodec.h"
#include "common/component/ModuleInfo.h"
#include "common/currency/CurrencyTable.h"
#include "common/errors/ModuleMessages.h"

KP_EXPORT const SCurrencyTable* OBJ_pclGetTauxDeChange() noexcept;

namespace {

// A message table of one message: 3389, the word for a free slot.
const std::vector<uint8_t>& StoredWord() {
  static const std::vector<uint8_t> stored = [] {
    const std::u16string word = u"Libre:";
    return EncodeMessageText({reinterpret_cast<const uint8_t*>(word.data()), word.size() * 2});
  }();
  return stored;
}

bool bLookUp(MessageLookup* request) noexcept {
  if (request->number != 3389) return false;
  request->text = StoredWord().data();
  request->storedBytes = uint32_t(StoredWord().size());
  request->charSize = 2;
  return true;
}

TEST(CurrencyExport, FreeSlotsTakeTheWordOfTheMachinesMessageTable) {
  ModuleInfo machine = *VmModuleInfo();
  machine.messageLookup = bLookUp;
  SetVmModuleInfo(&machine);
  const SCurrencyTable* table = OBJ_pclGetTauxDeChange();
  SetVmModuleInfo(nullptr);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(std::u16string(table->pNames[16]), u"Libre1") << "the word less its last character";
  EXPECT_EQ(std::u16string(table->pNames[24]), u"Libre9");
  EXPECT_EQ(std::u16string(table->pNames[25]), u"Libr10") << "one character less for two digits";
  EXPECT_EQ(std::u16string(table->pNames[0]), u"\u20AC");
  EXPECT_EQ(OBJ_pclGetTauxDeChange(), table) << "built once";
}

TEST(CurrencyExport, BoundByNameFromTheLoadedMachine) {
  void* handle = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  auto table = reinterpret_cast<const SCurrencyTable* (*)() noexcept>(dlsym(handle, "OBJ_pclGetTauxDeChange"));
  ASSERT_NE(table, nullptr);
  const SCurrencyTable* first = table();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(table(), first);
  ASSERT_EQ(first->nCount, 36);
  EXPECT_EQ(first->pRates[0], 1000000);
  EXPECT_EQ(std::u16string(first->pNames[1]), u"F");
  EXPECT_DOUBLE_EQ(first->pRates[1] / 1e6, 6.55957);
  // The machine's own table holds no word for the free slots: they keep theirs.
  EXPECT_EQ(std::u16string(first->pNames[16]), u"libre 1");
  EXPECT_EQ(std::u16string(first->pNames[25]), u"libre10");
  EXPECT_EQ(std::u16string(first->pNames[35]), u"SKK");
  EXPECT_EQ(first->pRates[35], 30126000);
}

}  // namespace
