#pragma once
// The error words of the chart engine: a chart keeps the last one in its
// nLastError (60000 when there is none) until the operation the language
// or the gate called raises it through the library object's error object.
#include <cstdint>

namespace charts {

enum ChartError : int32_t {
  kChartNoError = 60000,
  kErrNoDestination = 60001,     // no destination to draw into, or a host that cannot show the chart
  kErrOutOfRange = 60003,        // a parameter value out of range (a chart type above 36)
  kErrNoSeries = 60004,          // a series, point or label that cannot be reached or stored
  kErrNoChart = 60006,           // no chart of that name
  kErrNoFont = 60007,            // no declared font of that number
  kErrSeriesKind = 60011,        // a negative series kind
  kErrNoMemory = 60015,          // not enough memory (a picture too large), or no hit-test owner
  kErrNoLastPosition = 60026,    // no hit test was made yet
  kErrHeldElsewhere = 60028,     // the chart is held by another language object
  kErrNotForThisKind = 60029,    // the operation does not exist for this chart kind
  kErrBadArgument = 60030,       // a source kind, colour index or pixel kind out of range
  kErrNoSurface = 60031,         // no drawing surface could be obtained
  kErrNotType34 = 60032,         // an operation of the three-value charts on another chart
  kErrUnlinkable = 60025,        // a linked chart of a kind that cannot be linked
  kWarnNoMargins = 60100,
  kWarnXGraduation = 60101,
  kWarnYGraduation = 60102,
  kWarnMayNotDraw = 60103,
  kWarnNegativeRing = 60104,
};

// The message parameter every chart error is recorded with.
inline constexpr uint32_t kChartErrorParameter = 59904;

}  // namespace charts
