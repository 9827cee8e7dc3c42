#pragma once
// Queued events can be suspended for the whole process through a context's
// user flags; the runner of queued events asks before it runs one.

// Whether queued events are suspended.
bool bQueuedEventsSuspended() noexcept;
