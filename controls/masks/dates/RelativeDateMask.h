#pragma once
// CRelativeDateMask: a stored date and time shown relative to the present
// moment ("yesterday", "3 hours ago", "in 2 weeks") through 24 texts the
// application may replace; date tokens inside a text show the value's
// parts.
#include <array>
#include <string>

#include "controls/masks/dates/DateMask.h"

// Counts of a difference between two moments, as the texts show them.
struct RelativeCounts {
  int64_t years = 0, months = 0, weeks = 0, days = 0, hours = 0, minutes = 0, seconds = 0;
};

// The months and days from one "AAAAMMJJ" date to a later one.
void SplitMonthsAndDays(const std::u16string& earlier, const std::u16string& later, int64_t* months, int64_t* days);

class CRelativeDateMask : public CDateMask {
 public:
  static constexpr int32_t kId = 74;
  static constexpr size_t kTextCount = 24;
  static constexpr int32_t kToday = 23;

  CRelativeDateMask(const std::u16string& mask, const std::u16string& storageMask) noexcept;

  void Attach(IMaskClient* client, uint32_t options, uint32_t codePage) noexcept override;
  void FormatForDisplay(const std::u16string& value, std::u16string* out) noexcept override;
  int32_t GetPredefinedId() noexcept override { return kId; }
  // The index of the text for a value and the present moment (compact
  // "AAAAMMJJ" dates and milliseconds of the day).
  static int32_t nChooseText(const std::u16string& valueDate, int32_t valueMs, const std::u16string& nowDate,
                             int32_t nowMs);

 private:
  std::u16string FillText(std::u16string text) const;

  std::array<std::u16string, kTextCount> texts_;
  size_t textCount_ = 0;
  // The two moments of the value being shown.
  int32_t valueDay_ = 0, valueMonth_ = 0, valueYear_ = 0, nowDay_ = 0, nowMonth_ = 0, nowYear_ = 0;
  int64_t difference_ = 0, weeks_ = 0;
  int32_t dayDifference_ = 0;
};
