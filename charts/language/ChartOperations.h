#pragma once
// The chart operations the language functions and the chart handle share:
// creation by name, drawing into the chart's destination, the release of
// that destination, the removal of data and the axis settings.
#include <cstdint>
#include <string>

class IExecContext;

namespace charts {

class CChart;
class CChartComponent;

// The step value that asks for an automatic step.
inline constexpr double kAutomaticStep = -2000000000.0;
// The language's constant for it.
inline constexpr double kAutomaticStepConstant = -2000000.0;

// Makes (or re-types and empties) the chart of the name; null without
// memory. Types above 36 leave 60003 pending on the chart.
CChart* pCreateNamedChart(CChartComponent& component, const std::u16string& name, int32_t type, bool bPersistent) noexcept;
// Draws the chart into its destination with the caller's context; the
// chart may be re-made for its requested type (the pointer is updated).
void DrawChart(CChartComponent& component, CChart*& chart, IExecContext* context) noexcept;
// The destination of a chart drawn into a host is let go.
void ReleaseDestination(CChart& chart) noexcept;
// Every series removed, the last first, and the category labels emptied.
void RemoveAllData(CChart& chart) noexcept;
// Fixed axis bounds of the axis kind (1 X, 0 Y, 2 secondary Y, 3 the
// fourth axis); 60003 for a minimum above the maximum or another kind.
void SetAxisBoundsOfKind(CChart& chart, double low, double high, int32_t kind, bool bByProgram) noexcept;
void SetGraduationStep(CChart& chart, double value, int32_t kind) noexcept;
void SetAutomaticBounds(CChart& chart, int32_t kind) noexcept;

}  // namespace charts
