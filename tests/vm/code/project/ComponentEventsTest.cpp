// The special events of a component project and the handlers its record
// gives for them.
#include <gtest/gtest.h>

#include <memory>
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

// The default handling: after its own handler, the project hands the event
// to the handler of each library's component project; libraries without a
// component, the project's own library and components without a handler
// of the event are passed over, and other events reach nobody.
TEST_F(ComponentEventsTest, TheDefaultHandlingReachesEveryLibrarysComponent) {
  CProject project(environment_, nullptr);
  CProject first(environment_, nullptr);
  CProject second(environment_, nullptr);
  CProject withoutHandler(environment_, nullptr);
  CRecordingHandler own, firstHandler, secondHandler, otherEvent;
  ASSERT_TRUE(project.bSetComponentEventHandler(0xD0003, &own));
  ASSERT_TRUE(first.bSetComponentEventHandler(0xD0003, &firstHandler));
  ASSERT_TRUE(second.bSetComponentEventHandler(0xD0003, &secondHandler));
  ASSERT_TRUE(withoutHandler.bSetComponentEventHandler(9, &otherEvent));
  CProjectComponentLink links[4];
  links[0].project = &first;
  links[1].project = &project;  // its own library
  links[2].project = &withoutHandler;
  links[3].project = &second;
  CProjectComponentLink* const used[] = {&links[0], &links[1], nullptr, &links[2], &links[3]};
  for (CProjectComponentLink* link : used) {
    project.Libraries().push_back(std::make_unique<CProjectLibrary>());
    project.Libraries().back()->link = link;
  }
  project.OnComponentEvent(0xD0003);
  project.OnComponentEvent(0xD0002);
  ASSERT_EQ(own.calls.size(), 1u) << "the project's own handler, once";
  ASSERT_EQ(firstHandler.calls.size(), 1u);
  EXPECT_EQ(firstHandler.calls[0], std::make_pair(&first, 0xD0003u));
  ASSERT_EQ(secondHandler.calls.size(), 1u);
  EXPECT_EQ(secondHandler.calls[0], std::make_pair(&second, 0xD0003u));
  EXPECT_TRUE(otherEvent.calls.empty());
  project.Libraries().clear();
}

}  // namespace
}  // namespace projecttest
