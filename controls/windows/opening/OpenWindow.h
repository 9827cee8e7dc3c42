#pragma once
// The request that opens a window from its description: the window object
// of kind 1 reads the description, makes its system window, runs its
// initialisation code and its opening and, opened modally, runs until it is
// destroyed. A failure at any step leaves no window behind.
#include <cstdint>
#include <vector>

class CTypedValue;
class CWindow;
class CXError;
struct WindowOpenParameters;

struct WindowOpenRequest {
  const uint8_t* description = nullptr;
  uint32_t size = 0;
  const char16_t* openName = nullptr;  // the name the window is opened with
  CWindow* parent = nullptr;           // the window whose code opens it
  void* databaseContext = nullptr;     // handed over by the caller (null: none)
  // The window's code context in the machine (one reference taken; null: none).
  void* codeContext = nullptr;
  // Without one: the machine's context of the code that opens the window,
  // below which the window's code context is made (null: none is made).
  void* machineContext = nullptr;
  // What the open text asks of the window's place and showing (null: none).
  const WindowOpenParameters* parameters = nullptr;
  // The values the opening call gives the window's parameters (null: none).
  const std::vector<CTypedValue>* arguments = nullptr;
  bool child = false;  // opened as a child window
  bool popup = false;  // opened as a popup of a field of the parent
  uint32_t popupFlags = 0;  // where a popup goes beside its field
  const char16_t* openerField = nullptr;  // the field it is opened for (null: none)
  bool modal = true;
};

// The window, with one reference for the caller, once it is open (for a
// modal window: once its run has ended, its return value in `returned`
// when not null); null when a step failed, the failure in `error` (or
// left as the library's pending error when the description was refused).
CWindow* pOpenWindow(const WindowOpenRequest& request, CTypedValue* returned, CXError* error) noexcept;

// A new window object of the control factory, with one reference for the
// caller; null when none can be made.
CWindow* pMakeWindowObject() noexcept;
