#pragma once
// The handlers of the language functions this build offers. Each receives
// the machine's call record, the component's library object and one
// pointer per declared parameter (null when the call left it out).
class CComponentBase;

// End drawing on the current or the given destination: nothing to end
// while no destination is current.
void EndDrawingHandler(void* call, CComponentBase* library, void** arguments);
// The raster mode every later call of the library's functions draws with.
void RasterModeHandler(void* call, CComponentBase* library, void** arguments);
// A syntax that takes its arguments and does nothing.
void NothingHandler(void* call, CComponentBase* library, void** arguments);
