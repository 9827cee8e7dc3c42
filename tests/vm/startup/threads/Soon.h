#pragma once
// Polls a condition for at most the patience given (two seconds unless
// said): true once it holds.
#include <chrono>
#include <thread>

template <class Condition>
bool bSoon(Condition condition, std::chrono::milliseconds patience = std::chrono::seconds(2)) {
  using namespace std::chrono_literals;
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}
