/*
 * Registers the built-in window classes and the shell and voice recorder modules behind a single
 * once-flag, so repeated or simultaneous calls do the work once and late callers wait until it is
 * finished.
 */
#include "platform/controls/Controls.h"

#include <mutex>

#include "platform/controls/ControlBase.h"
#include "platform/media/VoiceRecorder.h"
#include "platform/ui/Shell.h"

namespace platform::ui {

void RegisterSystemClasses() noexcept {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterStaticClass();
    RegisterButtonClass();
    RegisterEditClass();
    RegisterListBoxClasses();
    RegisterComboBoxClass();
    RegisterStatusClass();
    RegisterProgressClass();
    RegisterToolbarClasses();
    RegisterDialogClass();
    RegisterMenuClasses();
    RegisterShellModules();
    media::RegisterVoiceRecorderModule();
  });
}

}  // namespace platform::ui
