#include "controls/windows/functions/UseWindow.h"

#include "common/binarystream/BinaryStream.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/windows/elements/OpenElements.h"
#include "controls/windows/events/ExecContext.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/opening/OpenText.h"

namespace {

// Whether the machine gives the description of that name; 10019 when not.
bool bCheckWindowDescription(const CFunctionCall& call, const char16_t* name) noexcept {
  CBinaryStream description;
  return bRequestWindowDescription(call.pContext(), name, &description, call.pError());
}

}  // namespace

void UseWindow(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  const char16_t* text = call.pszText(0);
  try {
    if (!bCheckWindowDescription(call, ParseWindowOpenText(text).name.c_str())) return;
  } catch (...) {
    RaiseControlsError(call.pError(), kErrDescriptionNotLoaded, text, u"");
    return;
  }
  exec_context::RestartWithWindow(call.pContext(), text);
  if (CApplication* application = pTheApplication()) application->CloseAllWindows();
}
