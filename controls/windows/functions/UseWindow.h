#pragma once
// UseWindow: every open window of the application closes and the window of
// the open text becomes its only one, opened by the machine once the
// running code has ended.
class CComponentBase;

// Element 73: (open text). A description the machine cannot give raises
// 10019 and leaves every window open.
void UseWindow(void* call, CComponentBase* library, void** arguments);
