#include "controls/standard/StandardKinds.h"

#include "controls/standard/statictext/StaticText.h"

void InstallStandardKinds() noexcept { InstallStaticTextKind(); }
