#pragma once
// The store of global variables that every context starts with: the
// globals of the project the context runs (its default instance, or the
// holder that a call made in another context's name lends it).
#include <cstdint>

class IGlobalStore;

// Selectors of the owner a global access names.
enum : uint8_t { kGlobalsOfProject = 0 };

// The store (one for the process): variable d of the context's project
// globals for selector 0. Error 1084 while those globals are not all
// created, 1017 for another selector or an index beyond them.
IGlobalStore* pProjectGlobalStore() noexcept;
