/*
 * Holds the container's bytes in one record for the whole process and attaches them to the running
 * project when a box first asks. Two flags on the application object remember the attempt and its
 * result, so later calls only return the stored result. The bytes must be set before that first
 * attempt.
 */
#include "controls/windows/boxes/BuiltInElements.h"

#include "common/errors/CXError.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/windows/events/ExecContext.h"
#include "platform/MessageBox.h"
#include "platform/Threads.h"
#include "platform/ui/InputScript.h"

namespace {

struct BuiltInElements {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
};

// Its address is the module the resource is registered for.
BuiltInElements g_elements;

}  // namespace

void SetBuiltInElements(const uint8_t* data, uint32_t size) noexcept { g_elements = {data, size}; }

bool bBoxesAnswered() noexcept { return platform::bMessageBoxesAnswered() || platform::ui::bScriptedInputGiven(); }

bool bLoadBuiltInElements(void* machine) noexcept {
  CApplication* application = pTheApplication();
  if (!application || !machine) return false;
  if (application->bBuiltInElementsAsked) return application->bBuiltInElementsLoaded;
  // Checked before the asked flag is set, so a call from another thread doesn't use up the single
  // attempt.
  if (application->nUiThread() != platform::CurrentThreadId()) return false;
  // Set ahead of the checks below, so a failure there also counts as the attempt.
  application->bBuiltInElementsAsked = true;
  if (!g_elements.data || !g_elements.size) return false;
  if (!bBoxesAnswered()) return false;
  CXError error;
  application->bBuiltInElementsLoaded = exec_context::bAttachComponentLibrary(
      machine, &g_elements, kBuiltInElementsResource, g_elements.data, g_elements.size, &error);
  return application->bBuiltInElementsLoaded;
}
