/*
 * Runs each listed class's registration function once per process; threads that call meanwhile
 * wait until it has finished.
 */
#include "platform/ui/Controls.h"

#include <mutex>

#include "platform/ui/ControlClasses.h"

namespace platform::ui {

void RegisterSystemClasses() noexcept {
  static std::once_flag once;
  std::call_once(once, [] {
    for (const SystemClass& cls : SystemClassList()) cls.registerClass();
  });
}

}  // namespace platform::ui
