#pragma once
// What the charts ask of the machine and of the other components: the
// chart errors raised on an error object, the engine's warnings handed to
// the caller's execution context, the drawing gate "MainPnt" and the image
// component's factory.
#include <cstdint>
#include <string>

class CXError;
class CImageFactory;
class IComponentManager;
class IDrawingObjectFactory;
class IExecContext;

namespace charts {

// The chart error with its message parameter; an argument, when one is
// given, is the message's insert.
void RaiseChartError(CXError* error, int32_t code) noexcept;
void RaiseChartError(CXError* error, int32_t code, int32_t argument) noexcept;
// A warning of the engine (60100 to 60104) for a context that takes them.
void RaiseChartWarning(IExecContext* context, int32_t code, const std::u16string& chartName) noexcept;

// The machine's component manager as the component knows it.
IComponentManager* pComponentManager() noexcept;
// A new "MainPnt" gate (the caller destroys it), or null.
IDrawingObjectFactory* pRequestPaintGate() noexcept;

}  // namespace charts
