#pragma once
// A list of procedure calls queued to run later: a code instance keeps the
// calls its code queues until its call leaves, a context keeps its queues
// until it runs them. What is still listed when its holder ends is
// discarded.
#include <vector>

class IDeferredCall {
 public:
  // The call will not be made: the record frees itself.
  virtual void Discard() noexcept = 0;

 protected:
  ~IDeferredCall() = default;
};

using DeferredCallList = std::vector<IDeferredCall*>;

// Discards every listed call and empties the list.
inline void DiscardDeferredCalls(DeferredCallList& calls) noexcept {
  for (IDeferredCall* pCall : calls) pCall->Discard();
  calls.clear();
}

// Appends the calls of from to the end of to, in their order, and empties
// from; when to has no room they are discarded instead.
inline void MoveDeferredCalls(DeferredCallList& from, DeferredCallList& to) noexcept {
  try {
    to.insert(to.end(), from.begin(), from.end());
    from.clear();
  } catch (...) {
    DiscardDeferredCalls(from);
  }
}
