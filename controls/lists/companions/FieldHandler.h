#pragma once
// CFieldHandler: the base of every input handler of the control library. A
// field's handler is the companion that receives its window's messages:
// the common window procedure asks it for the routine of a message
// (pRoutineFor) and calls it; the routines build event records and call
// the handler's overridable operations, whose base behaviour is here.
#include <cstdint>

#include "controls/lists/companions/FieldEvent.h"
#include "controls/objectmodel/windows/FieldWindowPart.h"

class CField;

// A function another thread may have run on a field's thread through the
// private message 1913 (first parameter the function, second its argument).
using FieldCall = int32_t (*)(CField* field, int32_t argument) noexcept;
// Only registered functions are ever called by that message.
void RegisterFieldCall(FieldCall call) noexcept;
bool bIsRegisteredFieldCall(uintptr_t address) noexcept;

inline constexpr uint32_t kMsgRunOnFieldThread = 1913;
inline constexpr uint32_t kMsgAdjustRect = 1730;
inline constexpr uint32_t kMsgSetProperty65 = 1867;

class CFieldHandler {
 public:
  explicit CFieldHandler(CField* owner) noexcept : owner_(owner) {}
  CFieldHandler(const CFieldHandler&) = delete;
  CFieldHandler& operator=(const CFieldHandler&) = delete;
  virtual ~CFieldHandler() = default;

  virtual int32_t OnBeginInteraction(int32_t a, int32_t) noexcept { return a; }
  virtual int32_t OnEndInteraction(int32_t a, int32_t) noexcept { return a; }
  virtual int32_t OnButtonDown(CFieldEvent& event) noexcept;
  virtual int32_t OnButtonUp(CFieldEvent& event) noexcept;
  virtual int32_t OnRightButtonDown(CFieldEvent&) noexcept { return 1; }
  virtual int32_t OnRightButtonUp(CFieldEvent&) noexcept { return 1; }
  virtual int32_t OnMiddleButtonDown(CFieldEvent&) noexcept { return 1; }
  virtual int32_t OnMiddleButtonUp(CFieldEvent&) noexcept { return 1; }
  virtual int32_t OnPointerMove(CFieldEvent&) noexcept { return 0; }
  // The pointer left the field's window after the field asked to be told.
  virtual void OnHoverEnd() noexcept {}
  virtual int32_t OnDoubleClick(CFieldEvent&) noexcept { return 1; }
  virtual int32_t OnRightDoubleClick(CFieldEvent&) noexcept { return 1; }
  virtual int32_t OnMiddleDoubleClick(CFieldEvent&) noexcept { return 1; }
  virtual int32_t OnKeyDown(CFieldEvent&) noexcept { return 1; }
  virtual int32_t OnKeyUp(CFieldEvent&, bool) noexcept { return 1; }
  virtual int32_t OnTimer(CFieldEvent&) noexcept { return 1; }
  virtual int32_t OnSize(CFieldEvent& event) noexcept;
  virtual int32_t OnMove(CFieldEvent& event) noexcept;
  virtual int32_t OnClose(CFieldEvent&) noexcept { return 1; }
  virtual int32_t OnFocusGained(CFieldEvent&) noexcept { return 1; }
  virtual int32_t OnFocusLost(CFieldEvent&) noexcept { return 1; }
  // Offers a key as a key-down; true when OnKeyDown took it (did not answer 1).
  bool bOfferKey(uint32_t key, int32_t flags, int32_t extra) noexcept;
  // False only when the owner's painter refuses the interaction.
  bool bBeginInteraction(int32_t a, int32_t b) noexcept;
  void EndInteraction() noexcept;
  // The owner field's default window procedure.
  int32_t nDefault(uint32_t message, uint32_t wParam, int32_t lParam) noexcept;
  // The routine of a message, null for a message the handler leaves alone.
  virtual WindowHandler pRoutineFor(uint32_t message) noexcept;
  // Answering 1 swallows a key-down before anything else sees it.
  virtual int32_t nFilter(CFieldEvent&) noexcept { return 0; }
  // Runs when the displayed plane of the field's window changes.
  virtual void OnPlaneChange(int32_t previous, int32_t next, uint32_t flags) noexcept;

  CField* pOwner() const noexcept { return owner_; }

 private:
  CField* owner_;
};
