// The calendar's date texts and its painting, beside ICU's Gregorian
// calendar: a walk over 100 years one day at a time (each step with the
// day of the week), a walk by months, and the painting of a month whose
// special days include Easter rules (the Easter of a year kept between
// cells), a painted month against ICU walking the same 42 days.
#include <benchmark/benchmark.h>
#include <unicode/gregocal.h>

#include <memory>

#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/standard/calendar/Calendar.h"
#include "controls/windows/functions/SpecialDays.h"
#include "common/errors/CXError.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Objects.h"

namespace {

constexpr int32_t kDays = 36525, kMonths = 1200, kCells = 42;

std::unique_ptr<icu::GregorianCalendar> IcuCalendar(int32_t year, int32_t month, int32_t day) {
  UErrorCode status = U_ZERO_ERROR;
  auto calendar = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(), status);
  calendar->set(year, month - 1, day);
  return calendar;
}

void BM_DateTextDays(benchmark::State& state) {
  int64_t weekdays = 0;
  for (auto _ : state) {
    DateText date = u"19500101";
    for (int32_t i = 0; i < kDays; ++i) {
      DateTextAddDays(date, 1);
      weekdays += nDayOfWeekOfDateText(date);
    }
  }
  benchmark::DoNotOptimize(weekdays);
  state.SetItemsProcessed(state.iterations() * kDays);
}

void BM_IcuDays(benchmark::State& state) {
  int64_t weekdays = 0;
  for (auto _ : state) {
    auto calendar = IcuCalendar(1950, 1, 1);
    UErrorCode status = U_ZERO_ERROR;
    for (int32_t i = 0; i < kDays; ++i) {
      calendar->add(UCAL_DATE, 1, status);
      weekdays += calendar->get(UCAL_DAY_OF_WEEK, status) - 1;
    }
  }
  benchmark::DoNotOptimize(weekdays);
  state.SetItemsProcessed(state.iterations() * kDays);
}

void BM_DateTextMonths(benchmark::State& state) {
  int64_t lengths = 0;
  for (auto _ : state) {
    DateText date = u"19500131";
    for (int32_t i = 0; i < kMonths; ++i) {
      DateTextAddMonths(date, 1);
      lengths += nDaysInMonthOfDateText(date);
    }
  }
  benchmark::DoNotOptimize(lengths);
  state.SetItemsProcessed(state.iterations() * kMonths);
}

void BM_IcuMonths(benchmark::State& state) {
  int64_t lengths = 0;
  for (auto _ : state) {
    auto calendar = IcuCalendar(1950, 1, 31);
    UErrorCode status = U_ZERO_ERROR;
    for (int32_t i = 0; i < kMonths; ++i) {
      calendar->add(UCAL_MONTH, 1, status);
      lengths += calendar->getActualMaximum(UCAL_DATE, status);
    }
  }
  benchmark::DoNotOptimize(lengths);
  state.SetItemsProcessed(state.iterations() * kMonths);
}

// A calendar of 210 x 180 painted into a memory context, the month
// stepped each time; special days with all five Easter rules.
void BM_CalendarPaintMonth(benchmark::State& state) {
  static const bool started = [] {
    CXError error;
    const bool ok = nStartControlsLibrary(reinterpret_cast<void*>(0x7714)) == 1;
    AddSpecialDays(u"@1\r\n@2\r\n@3\r\n@4\r\n@5\r\n0101\r\n11-4-4", &error);
    return ok;
  }();
  IFieldWindowPart* made = nullptr;
  if (!started || nCreateObjectOfType(CCalendar::kControlType, &made) != 0) return state.SkipWithError("no calendar");
  auto* calendar = dynamic_cast<CCalendar*>(pFieldOfInterface(made));
  calendar->nClientWidth = 210, calendar->nClientHeight = 180;
  const platform::ui::Hdc dc = platform::gdi::CreateMemoryDc(0);
  const platform::ui::Hgdi bitmap = platform::gdi::CreateCompatibleBitmap(dc, 210, 180);
  const platform::ui::Hgdi old = platform::gdi::SelectObject(dc, bitmap);
  for (auto _ : state) {
    calendar->Painter().Paint(dc);
    DateTextAddMonths(calendar->displayedMonth, 1);
  }
  platform::gdi::SelectObject(dc, old);
  platform::gdi::DeleteObject(bitmap);
  platform::gdi::DeleteDc(dc);
  calendar->nReleaseReference();
  state.SetItemsProcessed(state.iterations() * kCells);
}

// ICU's side of a painted month: the 42 days of its grid with their
// weekdays.
void BM_IcuMonthGrid(benchmark::State& state) {
  int64_t weekdays = 0;
  auto calendar = IcuCalendar(2008, 12, 1);
  for (auto _ : state) {
    UErrorCode status = U_ZERO_ERROR;
    auto day = std::unique_ptr<icu::Calendar>(calendar->clone());
    for (int32_t i = 0; i < kCells; ++i) {
      weekdays += day->get(UCAL_DAY_OF_WEEK, status);
      day->add(UCAL_DATE, 1, status);
    }
    calendar->add(UCAL_MONTH, 1, status);
  }
  benchmark::DoNotOptimize(weekdays);
  state.SetItemsProcessed(state.iterations() * kCells);
}

}  // namespace

BENCHMARK(BM_DateTextDays);
BENCHMARK(BM_IcuDays);
BENCHMARK(BM_DateTextMonths);
BENCHMARK(BM_IcuMonths);
BENCHMARK(BM_CalendarPaintMonth);
BENCHMARK(BM_IcuMonthGrid);
