#pragma once
// The running of a window's or a field's event code: the machine's
// execution context runs the event's compiled code with the object as its
// current object, and around every run the event observer, the event hook,
// the pending input error and the busy cursor are dealt with.
#include <cstdint>
#include <span>

class CField;
class CTypedValue;
class CXError;

// Told the number of every event its field runs.
class IEventObserver {
 public:
  virtual void OnEvent(uint32_t event) noexcept = 0;

 protected:
  ~IEventObserver() = default;
};

// Event numbers the runner itself tells apart.
inline constexpr uint32_t kEventInitialisation = 0;
inline constexpr uint32_t kEventSecond = 2;
inline constexpr uint32_t kEventFocusGained = 11;
inline constexpr uint32_t kEventFocusLost = 12;
inline constexpr uint32_t kEventClick = 18;
inline constexpr uint32_t kEventAfterOpening = 34;
inline constexpr uint32_t kEventOpened = 234;
inline constexpr uint32_t kEventBindingValue = 200;

// Runs an event of an object with the context (null: only the observer and
// the hook) and the parameters already pushed on it; the error object
// (may be null) receives the run's errors.
void RunEventCode(uint32_t event, CField* object, void* context, uint32_t parameterCount, CXError* error) noexcept;
// The same with the arguments pushed on the context just before the run
// (nothing is pushed when the code does not run).
void RunEventCodeWith(uint32_t event, CField* object, void* context, std::span<const CTypedValue> arguments,
                      CXError* error) noexcept;

// Whether an event's returned value refuses what ran the event: the
// boolean False does; nothing returned accepts.
bool bAnswersFalse(const CTypedValue& answer) noexcept;

// The binding record of a bound value: a first word, the binding's object
// and a third word.
struct BindingRecord {
  uint32_t first;
  CField* object;
  uint32_t third;
};

// Computes a bound value through event 200 of the binding's object, run on
// `target` into `value`: true when the run reported no error.
bool bRunBindingEvent(const BindingRecord& binding, void* target, CTypedValue* value) noexcept;

// The window whose code context a field uses: the field itself when it is
// a window with one, else its owning window when that has one; null else.
class CWindow;
CWindow* pCodeContextHolderOf(CField* field) noexcept;
// The code context of a field: its own window's, else its owning window's.
void* pCodeContextOf(CField* field) noexcept;

// After an event: the field whose typed value was refused gets its error
// handled (it takes the focus) and leaves the application's slot.
void HandlePendingInputError(void* context) noexcept;
