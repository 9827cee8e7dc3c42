#pragma once
// Event procedures: language procedures attached to a window message of a
// field, run before the field handles the message. A field keeps them in a
// map from message number (0: every message) to a list of entries; each
// entry holds its procedure, an identifier and the thread that registered
// it, on which alone it runs.
#include <cstdint>

#include "controls/objectmodel/library/StaticObjects.h"

class CField;

// The procedure of an entry (the language's procedure object).
class IEventProcedure {
 public:
  virtual void AddReference() noexcept = 0;
  virtual void Release() noexcept = 0;
  // Runs for a message; true when it handled it, with its result.
  virtual bool bRun(CField& field, uint32_t message, uint32_t wParam, int32_t lParam, int32_t* result) noexcept = 0;
  // The code context the procedure runs in; null for one of its own.
  virtual void* pCodeContext() const noexcept { return nullptr; }

 protected:
  ~IEventProcedure() = default;
};

struct EventProcedureEntry {
  IEventProcedure* procedure;  // one reference held
  uint32_t identifier;
  uint32_t thread;
  EventProcedureEntry* next;
};

// Modes of bRegisterEventProcedure.
inline constexpr uint32_t kKeepFirstProcedure = 2;
inline constexpr uint32_t kNoIdentifier = 0xFFFFFFFF;
inline constexpr uint32_t kEveryMessage = 0;

class CEventProcedureMap {
 public:
  static constexpr uint32_t kBuckets = 63;
  CEventProcedureMap();
  ~CEventProcedureMap();
  CEventProcedureMap(const CEventProcedureMap&) = delete;
  CEventProcedureMap& operator=(const CEventProcedureMap&) = delete;

  void Register(uint32_t message, EventProcedureEntry* entry, uint32_t mode) noexcept;
  bool bRemove(uint32_t identifier) noexcept;
  // The last entry of a message's list, or null.
  EventProcedureEntry* pLast(uint32_t message) noexcept;

 private:
  CWordHashMap lists_;
};

// Registers a procedure for a message of the field with identifier -1 and
// the calling thread; a message that has one keeps it.
bool AddEventProcedure(CField* field, uint32_t message, IEventProcedure* procedure) noexcept;
// Enters an entry in the field's map (made on first use); 1.
int32_t bRegisterEventProcedure(CField* field, uint32_t message, EventProcedureEntry* entry, uint32_t mode) noexcept;
// Removes the entry with the identifier; 1 when one was found.
int32_t bRemoveEventProcedure(CField* field, uint32_t identifier) noexcept;
// Runs the procedures that apply to a message: the message's own, then the
// ones for every message, then the application-wide ones
// (GlobalEventProcedures.h); stops at the first that handles it.
void RunEventProcedures(CField* field, uint32_t message, uint32_t wParam, int32_t lParam, int32_t* result,
                        int32_t* handled) noexcept;
