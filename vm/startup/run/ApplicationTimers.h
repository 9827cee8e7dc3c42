#pragma once
// The window layer's timer service of the machine's timer table: the
// control library's application object makes and kills the timers, and a
// timer that fires runs the call of its record.

class ITimerService;

// The service once the run has the application object, which the main
// thread of a run with a user interface makes at its first ask; null
// without it (the timer table asks again at the next start).
ITimerService* pApplicationTimerService() noexcept;
// Hands the service to the timer table (library start).
void InstallApplicationTimers() noexcept;
