#pragma once
// Objects a context holds until it goes: the head of the action-handler
// chain in front of it, which is told that the context goes, and the
// deferred procedure calls not made yet, which are discarded.
#include "vm/interpreter/events/ActionHandlers.h"
#include "vm/code/codeinstances/DeferredCallList.h"

class CExecContext;
