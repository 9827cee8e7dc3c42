#include "vm/startup/SingleThreadMode.h"

std::atomic<bool> gbSingleThread{true};
