#pragma once
// CProgressGauge: the progress of a long engine operation. It keeps a
// range (0 to 100 at first), a real position (0) and a step (1.0); a
// display sink, when given, is shown the whole position each time it
// changes by the repaint granularity. Without a sink the gauge computes
// the same values and shows nothing.
#include <cstdint>

class IProgressSink {
 public:
  virtual void Show(int64_t position, int64_t minimum, int64_t maximum) noexcept = 0;

 protected:
  ~IProgressSink() = default;
};

class CProgressGauge {
 public:
  explicit CProgressGauge(IProgressSink* sink = nullptr, int64_t minimum = 0, int64_t maximum = 100) noexcept;

  void SetMinimum(int64_t value) noexcept;
  void SetMaximum(int64_t value) noexcept;
  void SetStep(double step) noexcept { m_step = step; }
  // The whole form shows only when the whole position changes.
  void SetPosition(int64_t value) noexcept;
  void SetPosition(double value) noexcept;
  void Advance() noexcept { SetPosition(m_position + m_step * m_scale); }
  void Advance(double amount) noexcept { SetPosition(m_position + amount * m_scale); }
  // One percent of the range.
  void StepPercent() noexcept { SetPosition(m_position + double(m_maximum - m_minimum) / 100.0 * m_scale); }
  // The whole positions between two showings (at least 1).
  void SetGranularity(int64_t granularity) noexcept { m_granularity = granularity > 0 ? granularity : 1; }
  // The part of the advances that a pass may use (1.0: all of them).
  void SetPassScale(double scale) noexcept { m_scale = scale; }
  // Shows the current position now.
  void Refresh() noexcept;

  int64_t nGetMinimum() const noexcept { return m_minimum; }
  int64_t nGetMaximum() const noexcept { return m_maximum; }
  // The value that means complete.
  int64_t nEndValue() const noexcept { return m_maximum; }
  double dGetPosition() const noexcept { return m_position; }
  double dGetStep() const noexcept { return m_step; }
  uint32_t nShown() const noexcept { return m_shown; }

 private:
  IProgressSink* m_sink;
  int64_t m_minimum;
  int64_t m_maximum;
  double m_position = 0;
  double m_step = 1.0;
  double m_scale = 1.0;
  int64_t m_granularity = 1;
  int64_t m_lastShown = INT64_MIN;
  uint32_t m_shown = 0;
};
