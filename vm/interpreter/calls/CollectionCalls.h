#pragma once
// Requests through the procedure collection of running code: a search asks
// the collection of the running code, then those of its callers in turn,
// until one answers.
#include <cstdint>

// What a request through a collection answers with: its first operation
// takes two words.
class ICollectionCallback {
 public:
  virtual uintptr_t nAnswer(uintptr_t a, uintptr_t b) noexcept = 0;

 protected:
  ~ICollectionCallback() = default;
};

// The procedure collection a code block keeps: it runs a request with the
// callback, three words and the request's data.
class IProcedureCollection {
 public:
  virtual uintptr_t nRunRequest(ICollectionCallback& callback, uint32_t a, uint32_t b, uint32_t c,
                                void* pData) noexcept = 0;

 protected:
  ~IProcedureCollection() = default;
};

// The second word of a search through the call chain.
constexpr uint32_t kCollectionSearchFlag = 1;
