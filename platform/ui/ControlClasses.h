#pragma once
// The list of system classes, each registered by its own file.
#include <vector>

namespace platform::ui {

struct SystemClass {
  void (*registerClass)();
};

const std::vector<SystemClass>& SystemClassList();

}  // namespace platform::ui
