#pragma once
// The call entry of "API" objects: an object of the type called like a
// function calls the native function its description designates with all
// the call's arguments, and the converted result is the call's.
struct SOverloadEntry;

const SOverloadEntry* pApiCallEntry() noexcept;
