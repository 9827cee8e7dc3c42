#pragma once
// Calling an operation of an interface handed over the library boundary by
// its number alone, for interfaces whose full table this side does not
// declare: the interface's first word is its table of operations, each
// taking the interface first.
#include <cstdint>
#include <cstring>

template <class R, class... Args>
R CallNumberedOperation(void* object, uint32_t place, Args... args) noexcept {
  using Operation = R (*)(void*, Args...);
  void* const* table;
  std::memcpy(&table, object, sizeof table);
  Operation operation;
  std::memcpy(&operation, &table[place], sizeof operation);
  return operation(object, args...);
}
