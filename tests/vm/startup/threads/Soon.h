#pragma once
// Polls a condition for at most two seconds: true once it holds.
#include <chrono>
#include <thread>

template <class Condition>
bool bSoon(Condition condition) {
  using namespace std::chrono_literals;
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}
