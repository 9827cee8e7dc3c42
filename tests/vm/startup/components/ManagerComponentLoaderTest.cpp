// The component manager as the loader of the dictionary's full
// registration: a component the table lists as available is loaded from
// the framework folder and handed over; one that is unlisted, unavailable,
// out of range or whose library is missing is left out without an error.
#include "vm/startup/components/ManagerComponentLoader.h"

#include "tests/support/MachineComponentManagerTest.h"
#include "vm/startup/components/ComponentRecord.h"

namespace {

class ManagerComponentLoaderTest : public MachineComponentManagerTest {};

TEST_F(ManagerComponentLoaderTest, ListedComponentsLoadAndOthersAreLeftOut) {
  CManagerComponentLoader loader(*m_manager);
  EXPECT_EQ(loader.nSlotCount(), 256);
  const struct {
    int32_t number;
    bool handed;
    const char* why;
  } rows[] = {
      {0, true, "the machine itself"},
      {4, true, "a library of the framework folder"},
      {2, false, "listed as unavailable on this platform"},
      {3, false, "listed, but no library of that name in the folder"},
      {23, false, "not listed"},
      {-1, false, "below the first slot"},
      {255, false, "the last slot, not listed"},
      {256, false, "past the last slot"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.why);
    IComponentRecord* record = loader.pLoadComponent(row.number);
    EXPECT_EQ(record != nullptr, row.handed);
    if (!record) continue;
    EXPECT_EQ(record->nComponentNumber(), row.number);
    EXPECT_NE(record->pInfoComposante(), nullptr);
    EXPECT_TRUE(static_cast<CComponentRecord*>(record)->bLoaded());
  }
  EXPECT_EQ(m_manager->Error().nCode, 0) << "a component left out reports nothing";
}

}  // namespace
