#include "vm/interpreter/operators/StringMatchTests.h"

#include "common/strings/CRefString.h"
#include "common/text/TextMatch.h"
#include "vm/types/values/StringPrimitives.h"

namespace {

int32_t nWide(const CRefString& s) noexcept { return int32_t(s.nWideLength()); }
int32_t nAnsi(const CRefString& s) noexcept { return int32_t(s.nByteLength()); }

bool bWideLoose(const CRefString& s, const CRefString& t, int nMode) noexcept {
  return nCompareWideLoose(s.pszGet(), nWide(s), t.pszGet(), nWide(t), nMode) == 0;
}
bool bAnsiLoose(const CRefString& s, const CRefString& t, int nMode) noexcept {
  return nCompareAnsiLoose(s.pszGetA(), nAnsi(s), t.pszGetA(), nAnsi(t), nMode) == 0;
}
bool bWideVeryLoose(const CRefString& s, const CRefString& t, int nMode) noexcept {
  return nCompareWideVeryLoose(s.pszGet(), nWide(s), t.pszGet(), nWide(t), nMode) == 0;
}
bool bAnsiVeryLoose(const CRefString& s, const CRefString& t, int nMode) noexcept {
  return nCompareAnsiVeryLoose(s.pszGetA(), nAnsi(s), t.pszGetA(), nAnsi(t), nMode) == 0;
}

}  // namespace

bool bAnsiLooseEqual(const CRefString& s, const CRefString& t) noexcept { return bAnsiLoose(s, t, kTrimmedAlmostEqual); }
bool bWideLooseEqual(const CRefString& s, const CRefString& t) noexcept { return bWideLoose(s, t, kTrimmedAlmostEqual); }
bool bAnsiVeryLooseEqual(const CRefString& s, const CRefString& t) noexcept { return bAnsiVeryLoose(s, t, kMappedEqual); }
bool bWideVeryLooseEqual(const CRefString& s, const CRefString& t) noexcept { return bWideVeryLoose(s, t, kMappedEqual); }

bool bAnsiStartsWith(const CRefString& s, const CRefString& t) noexcept {
  return s.nByteLength() >= t.nByteLength() && nCompareAnsiExact(s, t, nAnsi(t)) == 0;
}
bool bWideStartsWith(const CRefString& s, const CRefString& t) noexcept {
  return s.nByteLength() >= t.nByteLength() && nCompareWideExact(s, t, nWide(t)) == 0;
}
bool bAnsiStartsWithLoose(const CRefString& s, const CRefString& t) noexcept {
  return bAnsiLoose(s, t, kTrimmedStartsWith);
}
bool bWideStartsWithLoose(const CRefString& s, const CRefString& t) noexcept {
  return bWideLoose(s, t, kTrimmedStartsWith);
}
bool bAnsiStartsWithVeryLoose(const CRefString& s, const CRefString& t) noexcept {
  return bAnsiVeryLoose(s, t, kMappedStartsWith);
}
bool bWideStartsWithVeryLoose(const CRefString& s, const CRefString& t) noexcept {
  return bWideVeryLoose(s, t, kMappedStartsWith);
}

bool bAnsiContains(const CRefString& s, const CRefString& t) noexcept {
  return bTextContains(s.pszGetA(), nAnsi(s), t.pszGetA(), nAnsi(t)) != 0;
}
bool bWideContains(const CRefString& s, const CRefString& t) noexcept {
  return bTextContains(s.pszGet(), nWide(s), t.pszGet(), nWide(t)) != 0;
}
bool bAnsiContainsLoose(const CRefString& s, const CRefString& t) noexcept {
  return bContainsAnsiLoose(s.pszGetA(), nAnsi(s), t.pszGetA(), nAnsi(t));
}
bool bWideContainsLoose(const CRefString& s, const CRefString& t) noexcept {
  return bTextContainsTrimmed(s.pszGet(), nWide(s), t.pszGet(), nWide(t)) != 0;
}
bool bAnsiContainsVeryLoose(const CRefString& s, const CRefString& t) noexcept {
  return bAnsiVeryLoose(s, t, kMappedContains);
}

bool bAnsiEndsWith(const CRefString& s, const CRefString& t) noexcept {
  return bTextEndsWith(s.pszGetA(), nAnsi(s), t.pszGetA(), nAnsi(t)) != 0;
}
bool bWideEndsWith(const CRefString& s, const CRefString& t) noexcept {
  return bTextEndsWith(s.pszGet(), nWide(s), t.pszGet(), nWide(t)) != 0;
}
bool bAnsiEndsWithLoose(const CRefString& s, const CRefString& t) noexcept {
  return bEndsWithAnsiLoose(s.pszGetA(), nAnsi(s), t.pszGetA(), nAnsi(t));
}
bool bWideEndsWithLoose(const CRefString& s, const CRefString& t) noexcept {
  return bEndsWithWideLoose(s.pszGet(), nWide(s), t.pszGet(), nWide(t));
}
bool bAnsiEndsWithVeryLoose(const CRefString& s, const CRefString& t) noexcept {
  return bAnsiVeryLoose(s, t, kMappedEndsWith);
}
