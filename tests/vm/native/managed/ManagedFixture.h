#pragma once
// A context with a reserved stack and the recording bridge in place.
#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "tests/vm/native/managed/RecordingBridge.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/ThreadRecord.h"

class ManagedFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(context.bReserveStack()); }
  void TearDown() override { context.PopN(context.nStackDepth()); }

  // The names of the bridge's calls, in order.
  std::vector<std::string> Operations() const {
    std::vector<std::string> names;
    for (const SBridgeCall& call : bridge.calls) names.push_back(call.operation);
    return names;
  }

  SThreadRecord thread;
  CExecContext context{nullptr, nullptr, nullptr, &thread, 5, nullptr};
  CRecordingBridge bridge;
};
