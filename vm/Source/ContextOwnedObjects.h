#pragma once
// Objects a context holds until it goes: the head of the action-handler
// chain in front of it, which is told that the context goes, and the
// deferred procedure calls not made yet, which are discarded.
#include "vm/Source/ActionHandlers.h"

class CExecContext;

class IDeferredCall {
 public:
  // The call will not be made: the record frees itself.
  virtual void Discard() noexcept = 0;

 protected:
  ~IDeferredCall() = default;
};
