#pragma once
// Equality of two objects of code 111 (class instances held by handle), as
// the value comparisons ask it: a present instance whose class reports a
// capability level of kCompareByClass or more is equal to the other object
// when its class says so; any other instance equals only itself.

#include <cstdint>

// 1 equal, 0 different (the left instance is never null here).
int32_t nInstanceObjectsEqual(const void* pLeft, const void* pRight) noexcept;

// Installs it at library start.
void InstallInstanceEquality() noexcept;
