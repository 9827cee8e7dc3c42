#include "database/foundation/ProgressGauge.h"

#include <cmath>

namespace {

// The whole part, kept inside the 64-bit range.
int64_t WholeOf(double value) noexcept {
  const double whole = std::floor(value);
  return whole >= 9.2e18 ? INT64_MAX : whole <= -9.2e18 ? INT64_MIN + 1 : int64_t(whole);
}

}  // namespace

CProgressGauge::CProgressGauge(IProgressSink* sink, int64_t minimum, int64_t maximum) noexcept
    : m_sink(sink), m_minimum(minimum), m_maximum(maximum) {}

void CProgressGauge::SetMinimum(int64_t value) noexcept {
  m_minimum = value;
  Refresh();
}

void CProgressGauge::SetMaximum(int64_t value) noexcept {
  m_maximum = value;
  Refresh();
}

void CProgressGauge::SetPosition(int64_t value) noexcept { SetPosition(double(value)); }

void CProgressGauge::SetPosition(double value) noexcept {
  if (!std::isfinite(value)) return;
  m_position = value;
  const int64_t position = WholeOf(value);
  if (m_lastShown == INT64_MIN || position - m_lastShown >= m_granularity || position < m_lastShown) Refresh();
}

void CProgressGauge::Refresh() noexcept {
  m_lastShown = WholeOf(m_position);
  ++m_shown;
  if (m_sink) m_sink->Show(m_lastShown, m_minimum, m_maximum);
}
