/*
 * Builds the shared system class list once, on the first call.
 */
#include "platform/ui/ControlClasses.h"

namespace platform::ui {

const std::vector<SystemClass>& SystemClassList() {
  static const std::vector<SystemClass> list;
  return list;
}

}  // namespace platform::ui
