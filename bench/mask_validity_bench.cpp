// The masks' checks per keystroke and their display formats, each beside a
// peer: the validity check after every typed character on the rows of the
// IPv4 address (22), the strict e-mail address (27), the IBAN (30) and the
// list of e-mail addresses (63), for texts of 10 to 2,000 characters and
// adversarial ones, beside ICU's regular expressions on the same
// expressions; and 100,000 cells through the date mask beside ICU's date
// formatter and through the number mask beside ICU's number formatter.
#include <benchmark/benchmark.h>
#include <unicode/regex.h>
#include <unicode/decimfmt.h>
#include <unicode/smpdtfmt.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "controls/masks/dates/DateMask.h"
#include "controls/masks/numbers/NumberMask.h"
#include "controls/masks/regex/PredefinedMasks.h"
#include "controls/masks/regex/RegexMask.h"

namespace {

// Times the validity checks of four masks and the display formatting of two against ICU doing
// comparable work. The keystroke pair shares TypedText and KeystrokeArguments, so both sides see
// the same rows and texts, and each checks every prefix of a text in turn. The other benchmarks
// format kCells values per iteration, with the values and the formatter prepared before the timed
// loop. Items are keystrokes or cells, so the rates of peers can be compared directly.
constexpr int kCells = 100000;

// A text of the row's own kind, repeated up to the length; adversarial
// texts lead the expressions into their longest searches before failing.
std::u16string TypedText(int32_t row, int32_t length, bool adversarial) {
  std::u16string unit;
  switch (row) {
    case 22: unit = adversarial ? u"1.1." : u"192.168.1.10"; break;
    case 27: unit = adversarial ? u"a.a" : u"jean.dupont"; break;
    case 30: unit = adversarial ? u"FR76 " : u"FR7630006000011234567890189"; break;
    default: unit = adversarial ? u"a.a@b" : u"jean@mail.fr;"; break;
  }
  std::u16string text;
  while (int32_t(text.size()) < length) text += unit;
  // Whole units overshoot the length, so the last one is cut: row 22 at length 10 gives
  // "192.168.1.".
  text.resize(size_t(length));
  // Appended after the cut, so an adversarial text has length + 1 characters and only its last
  // prefix holds the '!'.
  if (adversarial) text += u'!';
  return text;
}

void BM_MaskValidityPerKeystroke(benchmark::State& state) {
  const int32_t row = int32_t(state.range(0)), length = int32_t(state.range(1));
  const std::u16string text = TypedText(row, length, state.range(2) != 0);
  auto mask = CRegexMask::CreatePredefinedMask(row);
  int64_t accepted = 0;
  // The work grows with the square of the length: at 2,000 characters one iteration checks
  // prefixes of 2,001,000 characters in total, and the copies made by substr are timed too.
  for (auto _ : state)
    for (size_t typed = 1; typed <= text.size(); ++typed) accepted += mask->IsValidText(text.substr(0, typed));
  benchmark::DoNotOptimize(accepted);
  state.SetItemsProcessed(state.iterations() * int64_t(text.size()));
}

void BM_IcuRegexPerKeystroke(benchmark::State& state) {
  const int32_t row = int32_t(state.range(0)), length = int32_t(state.range(1));
  const std::u16string text = TypedText(row, length, state.range(2) != 0);
  const std::u16string& expression = pFindPredefinedRow(row)->input;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexPattern> pattern(
      icu::RegexPattern::compile(icu::UnicodeString(expression.data(), int32_t(expression.size())), 0, status));
  // compile answers null on failure, so returning here keeps the loop from using an empty pattern.
  if (U_FAILURE(status)) return state.SkipWithError("ICU does not compile the row");
  int64_t accepted = 0;
  for (auto _ : state)
    for (size_t typed = 1; typed <= text.size(); ++typed) {
      // The matcher refers to this string instead of copying it, so the prefix must outlive the
      // matches call.
      const icu::UnicodeString prefix(text.data(), int32_t(typed));
      std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(prefix, status));
      // matches accepts only if the whole prefix fits the expression, so a partly typed text that
      // could still be completed is not counted.
      accepted += matcher->matches(status);
    }
  benchmark::DoNotOptimize(accepted);
  state.SetItemsProcessed(state.iterations() * int64_t(text.size()));
}

void KeystrokeArguments(benchmark::internal::Benchmark* bench) {
  // Four rows, three lengths and two kinds of text give 24 runs. The order within Args is the one
  // the benchmarks read back through range(0), range(1) and range(2).
  for (int64_t row : {22, 27, 30, 63})
    for (int64_t length : {10, 100, 2000})
      for (int64_t adversarial : {0, 1}) bench->Args({row, length, adversarial});
}

std::vector<std::u16string> StoredDates() {
  std::vector<std::u16string> values;
  for (int n = 0; n < kCells; ++n) {
    // Days stop at 28, so each date exists in every month. For n = 31 the parts are 1931, 8 and 4,
    // and the text is "19310804".
    const int year = 1900 + n % 190, month = 1 + n % 12, day = 1 + n % 28;
    const std::string text = std::to_string(year * 10000 + month * 100 + day);
    values.emplace_back(text.begin(), text.end());
  }
  return values;
}

void BM_DateMaskCells(benchmark::State& state) {
  const std::vector<std::u16string> values = StoredDates();
  CDateMask mask(u"JJ/MM/AAAA", CDateMask::kDateMode);
  std::u16string out;
  for (auto _ : state)
    for (const std::u16string& value : values) mask.FormatForDisplay(value, &out);
  benchmark::DoNotOptimize(out);
  state.SetItemsProcessed(state.iterations() * kCells);
}

void BM_IcuDateFormatCells(benchmark::State& state) {
  UErrorCode status = U_ZERO_ERROR;
  icu::SimpleDateFormat format(icu::UnicodeString(u"dd/MM/yyyy"), icu::Locale::getRoot(), status);
  if (U_FAILURE(status)) return state.SkipWithError("no ICU date format");
  // The format takes ownership of the zone. UTC keeps the midnights built below on their own day,
  // whatever the machine's zone.
  format.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString(u"UTC")));
  std::vector<UDate> dates;
  // UDate counts milliseconds from 1970: the dates start at 1 January 1900 and advance a day per
  // cell, reaching 2088 before they repeat after 69,000.
  for (int n = 0; n < kCells; ++n) dates.push_back(UDate(-2208988800000.0 + double(n % 69000) * 86400000.0));
  icu::UnicodeString out;
  for (auto _ : state)
    for (UDate date : dates) {
      // format appends to its argument, so without this the string would grow with each cell.
      out.remove();
      format.format(date, out);
    }
  benchmark::DoNotOptimize(out);
  state.SetItemsProcessed(state.iterations() * kCells);
}

std::vector<double> Amounts() {
  std::vector<double> amounts;
  // The largest product, 99,999 * 7,919 = 791,892,081, fits an int. Amounts lie from -250,000.00
  // to 749,999.99; n = 1 gives 79.19 - 250,000 = -249,920.81.
  for (int n = 0; n < kCells; ++n) amounts.push_back(double((n * 7919) % 100000000) / 100.0 - 250000.0);
  return amounts;
}

void BM_NumberMaskCells(benchmark::State& state) {
  std::vector<std::u16string> values;
  for (double amount : Amounts()) {
    // std::to_string writes six decimals, so that amount reaches the mask as "-249920.810000",
    // while ICU is given the double.
    const std::string text = std::to_string(amount);
    values.emplace_back(text.begin(), text.end());
  }
  CNumberMask mask(u"+999 999 999,99");
  std::u16string out;
  for (auto _ : state)
    for (const std::u16string& value : values) mask.FormatForDisplay(value, &out);
  benchmark::DoNotOptimize(out);
  state.SetItemsProcessed(state.iterations() * kCells);
}

void BM_IcuNumberFormatCells(benchmark::State& state) {
  UErrorCode status = U_ZERO_ERROR;
  icu::DecimalFormatSymbols symbols(icu::Locale::getRoot(), status);
  symbols.setSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol, u" ");
  symbols.setSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol, u",");
  // In the pattern ',' and '.' only mark grouping and decimals; the printed characters come from
  // symbols, which must therefore be set first. The example amount prints as "-249 920,81".
  icu::DecimalFormat format(icu::UnicodeString(u"#,##0.00"), symbols, status);
  if (U_FAILURE(status)) return state.SkipWithError("no ICU number format");
  const std::vector<double> amounts = Amounts();
  icu::UnicodeString out;
  for (auto _ : state)
    for (double amount : amounts) {
      out.remove();
      format.format(amount, out);
    }
  benchmark::DoNotOptimize(out);
  state.SetItemsProcessed(state.iterations() * kCells);
}

}  // namespace

BENCHMARK(BM_MaskValidityPerKeystroke)->Apply(KeystrokeArguments);
BENCHMARK(BM_IcuRegexPerKeystroke)->Apply(KeystrokeArguments);
BENCHMARK(BM_DateMaskCells);
BENCHMARK(BM_IcuDateFormatCells);
BENCHMARK(BM_NumberMaskCells);
BENCHMARK(BM_IcuNumberFormatCells);
