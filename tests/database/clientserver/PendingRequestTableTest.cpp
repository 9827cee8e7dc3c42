// The pending-request slots: 255 at most, handed out from 1, a failed
// connection's error kept and copied to every wait and every new request.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "common/errors/CXError.h"
#include "database/clientserver/frames/PendingRequests.h"
#include "database/clientserver/peer/ServerPeer.h"
#include "database/foundation/EngineError.h"

namespace {

// Both peers in the second test give this same address text, so only the object's own address can
// tell one connection from the other.
class CPeer final : public IServerPeer {
 public:
  bool bHasCapability(uint32_t) const noexcept override { return false; }
  const char16_t* pszGetAddress() const noexcept override { return u"server:4900"; }
  uint32_t nGetPeerKind() const noexcept override { return 0; }
};

TEST(PendingRequestTable, HandsOutSlots1To255AndBlocksThe256th) {
  CPendingRequestTable table;
  CPeer peer;
  std::vector<CRequestWait*> waits;
  std::set<uint32_t> slots;
  for (uint32_t i = 0; i < 255; ++i) {
    waits.push_back(table.TakeRequestSlot(17, &peer));
    // 255 distinct values with lowest 1 and highest 255 can only be each number from 1 to 255
    // once.
    slots.insert(waits.back()->slot);
  }
  EXPECT_EQ(slots.size(), 255u);
  EXPECT_EQ(*slots.begin(), 1u);
  EXPECT_EQ(*slots.rbegin(), 255u);
  std::atomic<bool> taken{false};
  std::thread late([&] {
    CRequestWait* wait = table.TakeRequestSlot(17, &peer);
    taken = true;
    table.ReleaseRequestSlot(wait->slot);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(taken) << "the 256th request waits";
  // This release is what lets the blocked thread return, so it must come before the join. Index 40
  // is skipped in the final loop because its slot is given back here.
  table.ReleaseRequestSlot(waits[40]->slot);
  late.join();
  EXPECT_TRUE(taken);
  for (size_t i = 0; i < waits.size(); ++i)
    if (i != 40) table.ReleaseRequestSlot(waits[i]->slot);
  EXPECT_EQ(table.nSlotsInUse(), 0u);
  table.Trim();
  EXPECT_EQ(table.nSpareWaits(), CPendingRequestTable::kSparesKept);
}

TEST(PendingRequestTable, AFailedConnectionFailsWaitsAndNewRequests) {
  CPendingRequestTable table;
  CPeer failing, other;
  CRequestWaitHolder pending(table, table.TakeRequestSlot(1000, &failing));
  CRequestWaitHolder unrelated(table, table.TakeRequestSlot(1000, &other));
  _CXErrorModule7 lost(73203, u"server:4900");
  table.FailConnection(lost.Error(), &failing);
  try {
    // The failure is recorded before this wait begins, so the wait raises the kept error instead
    // of blocking. The name passed here is the one read back from the error below, not the address
    // the error was built with.
    WaitPlain(pending, u"file.fic");
    FAIL();
  } catch (_CXErrorModule7& error) {
    EXPECT_EQ(error.Error().nCode, 73203);
    const char16_t* function = nullptr;
    ASSERT_TRUE(error.Error().bGetInfoItem(EIT_SERVEURCS, &function));
    EXPECT_EQ(std::u16string(function), u"file.fic") << "the request's name";
  }
  EXPECT_FALSE(unrelated->semaphore.bWait(0)) << "another connection's request keeps waiting";
  const uint32_t before = table.nSlotsInUse();
  try {
    table.TakeRequestSlot(17, &failing);
    FAIL();
  } catch (_CXErrorModule7& error) {
    EXPECT_EQ(error.Error().nCode, 73203);
  }
  EXPECT_EQ(table.nSlotsInUse(), before) << "the slot taken is put back";
  // The error is kept per peer pointer: until it is forgotten, a request on this peer throws as
  // above, and afterwards the same peer gets a slot again.
  table.ForgetConnection(&failing);
  CRequestWaitHolder again(table, table.TakeRequestSlot(17, &failing));
}

}  // namespace
