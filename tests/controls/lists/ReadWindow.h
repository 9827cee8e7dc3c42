#pragma once
// A window made by the factory and read from its description, the way an
// application's window is read. The read goes on past a damaged field: the
// error is the pending one, else the error of the first field it dropped.
#include <cstdint>

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/windows/window/Window.h"
#include "tests/controls/fields/TestKinds.h"
#include "tools/fixturekit/WindowDescriptionWriter.h"

namespace readwindow {

// The window (one reference for the caller) and its read's error in *code.
inline CWindow* pReadWindow(const fixture::WindowSpec& spec, uint32_t* code) {
  const fixture::Bytes bytes = fixture::WindowDescription(spec);
  IFieldWindowPart* made = nullptr;
  *code = 0;
  if (nCreateObjectOfType(CWindow::kControlType, &made) != 0 || !made) return nullptr;
  auto* window = static_cast<CWindow*>(pFieldOfInterface(made));
  CBinaryStream stream;
  stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
  stream.bSetPosition(0);
  window->Load(stream);
  *code = testkinds::TakePendingCode();
  if (*code == 0 && !window->DroppedEntries.empty()) *code = window->DroppedEntries.front().error;
  return window;
}

}  // namespace readwindow
