#pragma once
// Event procedures registered for many fields at once: every field and
// window, the fields of one window, one window itself, or the fields of one
// of a window's groups. They run after a field's own procedures, in the
// order they were registered, each only on the thread that registered it.
// Registrations are made and run on the user-interface thread.
#include <cstdint>
#include <string>

class CField;
class IEventProcedure;

enum EventTargetKind : int32_t {
  kEventEveryField = 1,
  kEventWindowFields = 2,
  kEventWindowItself = 3,
  kEventWindowGroup = 5,
};

// Identifiers of application-wide registrations carry this bit.
inline constexpr uint32_t kGlobalEventBit = 0x4000;

// The next number of an event registration, from one counter: never 0,
// never with the application-wide bit, below 2^31, so that the identifiers
// of a field's and of an application-wide registration never meet.
uint32_t nNextEventNumber() noexcept;

struct GlobalEventTarget {
  EventTargetKind kind = kEventEveryField;
  CField* window = nullptr;  // the window of kinds 2, 3 and 5
  std::u16string group;      // kind 5
};

// Registers the procedure for a message (0: every message); the
// registration holds a reference on the procedure and on the window.
// False when it could not be kept.
bool bAddGlobalEventProcedure(IEventProcedure* procedure, uint32_t identifier, uint32_t message,
                              const GlobalEventTarget& target) noexcept;
// Removes the registration with the identifier: false when none has it.
bool bRemoveGlobalEventProcedure(uint32_t identifier) noexcept;
// Whether any registration is kept.
bool bHasGlobalEventProcedures() noexcept;
// The n-th (from 1) procedure registered on this thread that applies to a
// message of the field, with one reference for the caller; false when
// fewer apply. Message 0 asks nothing.
bool bFindRegistration(CField* field, uint32_t message, int32_t n, IEventProcedure** found) noexcept;
// Removes the first registration that belongs to a closing window: one
// made from its code or its fields' code for every field, or one aimed at
// the window or its fields; false when none is left. Callers repeat until
// false.
bool bRemoveRegistrationOf(CField* window) noexcept;
// Every registration goes (the library ends).
void ReleaseGlobalEventProcedures() noexcept;
