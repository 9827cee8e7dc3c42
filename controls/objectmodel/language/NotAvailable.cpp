#include "controls/objectmodel/language/NotAvailable.h"

namespace {
bool gNotAvailable = false;
}

void RaiseNotAvailable() noexcept { gNotAvailable = true; }
void ClearNotAvailable() noexcept { gNotAvailable = false; }
bool bNotAvailable() noexcept { return gNotAvailable; }
