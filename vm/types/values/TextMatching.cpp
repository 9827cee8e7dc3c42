// Text-matching exports: almost equal, starts with, contains and ends with,
// exact, loose (spaces at the ends, case and accents ignored) and very loose
// (texts folded first).
#include "common/text/TextMatch.h"
#include "common/values/TypeCodes.h"
#include "vm/types/values/ConversionSupport.h"
#include "vm/types/values/OperationFrame.h"
#include "vm/types/values/ValueExports.h"

namespace {

// One matching rule over both text widths; answers 1 for a match.
struct SMatcher {
  // Used for 8-bit text and also for byte buffers; lengths are in bytes.
  int32_t (*pAnsi)(const char*, int32_t, const char*, int32_t);
  // Used for UTF-16 text; lengths are in 16-bit units.
  int32_t (*pWide)(const char16_t*, int32_t, const char16_t*, int32_t);
};

// The comparison functions answer 0 for a match, whereas an SMatcher must answer 1. These four
// adapters turn the result round and fix the mode at compile time, so that each instance fits a
// plain function pointer.
template <int32_t kMode>
int32_t Trimmed(const char* t, int32_t nt, const char* p, int32_t np) { return nCompareTextTrimmed(t, nt, p, np, kMode) == 0; }
template <int32_t kMode>
int32_t TrimmedW(const char16_t* t, int32_t nt, const char16_t* p, int32_t np) { return nCompareTextTrimmed(t, nt, p, np, kMode) == 0; }
template <int32_t kMode>
int32_t Mapped(const char* t, int32_t nt, const char* p, int32_t np) { return nMatchMapped(t, nt, p, np, kMode) == 0; }
template <int32_t kMode>
int32_t MappedW(const char16_t* t, int32_t nt, const char16_t* p, int32_t np) { return nMatchMapped(t, nt, p, np, kMode) == 0; }

// The same name stands in both fields because the type of each field selects the matching
// overload, 8-bit or UTF-16.
constexpr SMatcher kStartsWith = {bTextStartsWith, bTextStartsWith};
constexpr SMatcher kContains = {bTextContains, bTextContains};
constexpr SMatcher kEndsWith = {bTextEndsWith, bTextEndsWith};
constexpr SMatcher kAlmostEqual = {Trimmed<kTrimmedAlmostEqual>, TrimmedW<kTrimmedAlmostEqual>};
constexpr SMatcher kStartsWithLoose = {Trimmed<kTrimmedStartsWith>, TrimmedW<kTrimmedStartsWith>};
constexpr SMatcher kContainsLoose = {bTextContainsTrimmed, bTextContainsTrimmed};
constexpr SMatcher kEndsWithLoose = {bTextEndsWithTrimmed, bTextEndsWithTrimmed};
constexpr SMatcher kEqualVeryLoose = {Mapped<kMappedEqual>, MappedW<kMappedEqual>};
constexpr SMatcher kStartsWithVeryLoose = {Mapped<kMappedStartsWith>, MappedW<kMappedStartsWith>};
constexpr SMatcher kContainsVeryLoose = {Mapped<kMappedContains>, MappedW<kMappedContains>};
constexpr SMatcher kEndsWithVeryLoose = {Mapped<kMappedEndsWith>, MappedW<kMappedEndsWith>};

// The methods of a comparison rule that leave both operands as text or bytes. Rules with another
// method are refused by nMatch.
constexpr uint8_t kMethodAnsiText = 12, kMethodWideText = 14, kMethodBytes = 31;

// Runs one matcher on two values of any types: the rule for comparing the two types decides the
// common form, the operands are brought into it, and the 8-bit or UTF-16 function is called.
// *pResult is written only when the match was carried out, so callers must check the returned code
// first.
int32_t nMatch(const SMatcher& matcher, const void* pLeft, uint32_t nLeftType, const void* pRight,
               uint32_t nRightType, int32_t* pResult, uint32_t nFlags, uint32_t* pReport) noexcept {
  try {
    const SOperationRule& rule = RuleFor(kOpCompare, nLeftType, nRightType);
    // Checked before the operands are prepared, so unsupported type pairs cost no conversion.
    if (rule.nMethod != kMethodAnsiText && rule.nMethod != kMethodWideText && rule.nMethod != kMethodBytes)
      return kResultNotSupported;
    // These must outlive text and pattern below, which are references obtained through their data.
    COperand left, right;
    const int nPending =
        nPrepareOperands(rule, pLeft, nLeftType, pRight, nRightType, nFlags, pReport, &left, &right);
    // Only failures stop here. Any other code is kept and returned after the match, so a warning
    // from preparing the operands still reaches the caller.
    if (IsFailure(nPending)) return nPending;
    const CRefString& text = HandleAt(left.pData());
    const CRefString& pattern = HandleAt(right.pData());
    // The method, not the original types, selects the width, since both operands now have the
    // rule's form. Byte buffers share the 8-bit branch with their byte lengths.
    if (rule.nMethod == kMethodWideText)
      *pResult = matcher.pWide(text.pszGet(), int32_t(text.nWideLength()), pattern.pszGet(),
                               int32_t(pattern.nWideLength()));
    else
      *pResult = matcher.pAnsi(text.pszGetA(), int32_t(text.nByteLength()), pattern.pszGetA(),
                               int32_t(pattern.nByteLength()));
    return nPending;
  } catch (...) {
    // The function is noexcept, so an escaping exception would end the process; each one is
    // answered as lack of memory instead.
    return kResultNoMemory;
  }
}

}  // namespace

// Defines an exported function that only binds a matcher to nMatch. The parameter names used in
// the body come from KP_VALUE_BINARY_TEST_ARGS and must stay in step with it. The plain exports
// further down call these with flags 0.
#define KP_MATCH_EXPORT(name, matcher)                                                        \
  KP_EXPORT int32_t name(KP_VALUE_BINARY_TEST_ARGS) noexcept {                                \
    return nMatch(matcher, pLeft, nLeftType, pRight, nRightType, pResult, nFlags, pReport); \
  }
KP_MATCH_EXPORT(nCommenceParEx, kStartsWith)
KP_MATCH_EXPORT(nContientEx, kContains)
KP_MATCH_EXPORT(nTermineParEx, kEndsWith)
KP_MATCH_EXPORT(nPresqueEgalEx, kAlmostEqual)
KP_MATCH_EXPORT(nCommenceParSoupleEx, kStartsWithLoose)
KP_MATCH_EXPORT(nContientSoupleEx, kContainsLoose)
KP_MATCH_EXPORT(nTermineParSoupleEx, kEndsWithLoose)
KP_MATCH_EXPORT(nSoupleEgalEx, kEqualVeryLoose)
KP_MATCH_EXPORT(nCommenceParTresSoupleEx, kStartsWithVeryLoose)
KP_MATCH_EXPORT(nContientTresSoupleEx, kContainsVeryLoose)
KP_MATCH_EXPORT(nTermineParTresSoupleEx, kEndsWithVeryLoose)

#define KP_MATCH_PLAIN(name, ex) \
  KP_EXPORT int32_t name(KP_VALUE_PLAIN_TEST_ARGS) noexcept { return ex(pLeft, nLeftType, pRight, nRightType, pResult, 0, pReport); }
KP_MATCH_PLAIN(nPresqueEgal, nPresqueEgalEx)
KP_MATCH_PLAIN(nSoupleEgal, nSoupleEgalEx)
KP_MATCH_PLAIN(nCommencePar, nCommenceParEx)
KP_MATCH_PLAIN(nCommenceParSouple, nCommenceParSoupleEx)
KP_MATCH_PLAIN(nCommenceParTresSouple, nCommenceParTresSoupleEx)
