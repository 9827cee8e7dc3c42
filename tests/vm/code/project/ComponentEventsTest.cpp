// The special events of a component project and the handlers its record
// gives for them.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/vm/code/project/ProjectFixture.h"

namespace projecttest {
namespace {

struct CRecordingHandler final : IComponentEventHandler {
  void OnEvent(CProject& project, uint32_t event) noexcept override { calls.push_back({&project, event}); }
  std::vector<std::pair<CProject*, uint32_t>> calls;
};

using ComponentEventsTest = ProjectTest;

TEST_F(ComponentEventsTest, EachSpecialEventReachesItsOwnHandler) {
  CProject project(environment_, nullptr);
  CRecordingHandler handlers[4];
  const uint32_t events[] = {9, 10, 0xD0003, 0xD0004};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(project.bSetComponentEventHandler(events[i], &handlers[i]));
  for (uint32_t event : events) project.OnComponentEvent(event);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(events[i]);
    ASSERT_EQ(handlers[i].calls.size(), 1u);
    EXPECT_EQ(handlers[i].calls[0], std::make_pair(&project, events[i]));
  }
}

// Events next to the special ones are no special events: no handler is set
// for them and none is called. An event without a handler, and one whose
// handler was removed, do nothing.
TEST_F(ComponentEventsTest, OtherEventsAndRemovedHandlersCallNothing) {
  CProject project(environment_, nullptr);
  CRecordingHandler handler;
  for (uint32_t event : {0u, 8u, 11u, 0xD0002u, 0xD0005u, 0x30002u}) {
    SCOPED_TRACE(event);
    EXPECT_FALSE(project.bSetComponentEventHandler(event, &handler));
    project.OnComponentEvent(event);
  }
  project.OnComponentEvent(9);  // no handler yet
  ASSERT_TRUE(project.bSetComponentEventHandler(10, &handler));
  project.OnComponentEvent(9);
  project.OnComponentEvent(10);
  ASSERT_TRUE(project.bSetComponentEventHandler(10, nullptr));
  project.OnComponentEvent(10);
  ASSERT_EQ(handler.calls.size(), 1u);
  EXPECT_EQ(handler.calls[0].second, 10u);
}

}  // namespace
}  // namespace projecttest
