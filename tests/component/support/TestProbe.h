#pragma once
#include <cstdint>

// What the test component records of its link object, read back by the tests.
struct TestProbe {
  uint32_t inits, attaches, detaches, detachFlag, changes, lastMode, lastPlatform;
  bool initResult, checkResult, saveResult;
};
