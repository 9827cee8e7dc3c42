#include "database/component/EscapeCheck.h"

#include "database/component/DatabaseModule.h"
#include "database/component/EngineManager.h"
#include "database/engine/errors/ErrorReporting.h"
#include "platform/ui/Input.h"

void CheckEscape(const CEngineManager& manager) {
  if (manager.bRunsWithoutInterface()) return;
  if (platform::ui::KeyDownOrPressed(platform::ui::VK_ESCAPE)) ThrowInternalError(kModuleEscapeCheck, 1, kErrEscapePressed);
}
