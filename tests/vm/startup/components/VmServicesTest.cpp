#include <gtest/gtest.h>

#include <string>

#include "vm/startup/components/TypeRegistryService.h"
#include "vm/types/state/VmServices.h"
#include "vm/types/dictionary/DictionaryInterfaces.h"
#include "vm/types/valuetypes/ValueType.h"

namespace {

// Types that answer one descriptor with one value type.
class CFakeTypes final : public IDictionaryTypes {
 public:
  bool bRegisterComponent(IComponentRecord*, bool, CXError*) noexcept override { return false; }
  bool bResolveValueType(int32_t, uint32_t, CValueType*) noexcept override { return false; }
  const CValueType* pFindTypeByName(const char16_t*, const char16_t**) noexcept override { return nullptr; }
  const CValueType* pFindOrCreateType(const char16_t* pszDescriptor) noexcept override {
    return std::u16string(pszDescriptor) == u"+:070:0:MODEL:RendezVous" ? &m_type : nullptr;
  }
  CMemberName* pDeclareMemberName(const char16_t* const[3], int32_t, uint32_t, uint32_t) noexcept override {
    return nullptr;
  }
  bool bFindTypeById(int32_t, int32_t, CValueType*) noexcept override { return false; }
  CValueType m_type{111, 0};
};

class VmServices : public ::testing::Test {
 protected:
  void TearDown() override { ResetVmServices(); }
};

TEST_F(VmServices, ServiceRequestAnswersTheInitialValues) {
  ResetVmServices();
  struct SCase {
    uintptr_t nService, nExpected;
  };
  for (const SCase& c : {SCase{1, 6}, SCase{2, 12}, SCase{4, 0}, SCase{5, 6}, SCase{8, 20}, SCase{7, 0},
                         SCase{0, 0}, SCase{16, 0}, SCase{uintptr_t(-1), 0}})
    EXPECT_EQ(nVmServiceExecution(3053, c.nService, 0), c.nExpected) << c.nService;
  auto* pszName = reinterpret_cast<const char16_t*>(nVmServiceExecution(3053, 3, 0));
  ASSERT_NE(pszName, nullptr);
  EXPECT_EQ(std::u16string(pszName), u"Kelvara");
  EXPECT_EQ(nVmServiceExecution(3052, 9, 0), 0u) << "only the service request is answered here";
}

TEST_F(VmServices, TypeRegistryIsHandedOutAsServiceNine) {
  CFakeTypes types;
  CTypeRegistry* pRegistry = pInstallTypeRegistry(types);
  ASSERT_NE(pRegistry, nullptr);
  auto* pHanded = reinterpret_cast<ITypeRegistry*>(nVmServiceExecution(3053, 9, 0));
  ASSERT_EQ(pHanded, static_cast<ITypeRegistry*>(pRegistry));
  EXPECT_EQ(pHanded->FindOrCreateType(u"+:070:0:MODEL:RendezVous", 0), &types.m_type);
  EXPECT_EQ(pHanded->FindOrCreateType(u"unknown", 0), nullptr);
  ResetVmServices();
  EXPECT_EQ(nVmServiceExecution(3053, 9, 0), reinterpret_cast<uintptr_t>(pHanded)) << "a reset keeps the registry";
}

TEST_F(VmServices, SetServicesAreAnswered) {
  int manager = 0;
  SetVmService(kVmServiceManager, reinterpret_cast<uintptr_t>(&manager));
  SetVmService(kVmServiceFlags, 0x40);
  SetVmService(16, 5);
  EXPECT_EQ(nVmServiceExecution(3053, 7, 0), reinterpret_cast<uintptr_t>(&manager));
  EXPECT_EQ(nVmServiceExecution(3053, 4, 0), 0x40u);
  EXPECT_EQ(nVmServiceExecution(3053, 16, 0), 0u);
}

}  // namespace
