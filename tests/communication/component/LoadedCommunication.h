#pragma once
// kp200com.so reached as the machine reaches it: the machine's own
// kp200vm.so is up, its component manager loads component 10 by number,
// attaches it and makes its library object; the tests read its tables
// through its own InfoComposante.
#include <gtest/gtest.h>

#include "common/component/ComponentBase.h"
#include "common/component/ProtocolRecords.h"
#include "platform/Modules.h"
#include "tests/support/MachineComponentManagerTest.h"
#include "vm/types/dictionary/ElementRecords.h"

constexpr uint32_t kCommunication = 10;

class LoadedCommunication : public MachineComponentManagerTest {
 protected:
  void SetUp() override {
    MachineComponentManagerTest::SetUp();
    CXError error;
    m_library = static_cast<CComponentBase*>(m_manager->pclGetLibrary(kCommunication, false, 0, &error));
    ASSERT_NE(m_library, nullptr) << error.nCode;
    m_module = m_manager->hGetLoadedModule(kCommunication);
    ASSERT_NE(m_module, nullptr);
    info = reinterpret_cast<InfoComposanteFn>(platform::GetModuleExport(m_module, "InfoComposante"));
    queryProxy = reinterpret_cast<QueryProxyFn>(platform::GetModuleExport(m_module, "pQueryProxy"));
    ASSERT_TRUE(info && queryProxy);
  }
  template <class T>
  const T* Table(uint32_t query) const {
    return reinterpret_cast<const T*>(info(query, 0));
  }
  const SElementRecord* Functions() const { return Table<SElementRecord>(33); }
  static const SOverloadEntry* Overloads(const SElementRecord& record) {
    return reinterpret_cast<const SOverloadEntry*>(record.word28);
  }

  CComponentBase* m_library = nullptr;
  platform::ModuleHandle m_module = nullptr;
  InfoComposanteFn info = nullptr;
  QueryProxyFn queryProxy = nullptr;
};
