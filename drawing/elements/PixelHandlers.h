#pragma once
// The pixel queries (elements 38 and 39): (destination, x, y) or (x, y) on
// the current destination; the answer is the call's integer result.
class CComponentBase;

void PixelColourHandler(void* call, CComponentBase* library, void** arguments);
void PixelColourHereHandler(void* call, CComponentBase* library, void** arguments);
void PixelOpacityHandler(void* call, CComponentBase* library, void** arguments);
void PixelOpacityHereHandler(void* call, CComponentBase* library, void** arguments);
