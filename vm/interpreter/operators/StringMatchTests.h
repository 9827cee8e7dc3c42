#pragma once
// The string tests of the matching operators on two string handles of one
// width: the left string is tested, the right one is the pattern. An empty
// handle is the empty text.
class CRefString;

#define KP_STRING_MATCH_TEST(name) bool name(const CRefString& left, const CRefString& right) noexcept
// ~= and ~~
KP_STRING_MATCH_TEST(bAnsiLooseEqual);
KP_STRING_MATCH_TEST(bWideLooseEqual);
KP_STRING_MATCH_TEST(bAnsiVeryLooseEqual);
KP_STRING_MATCH_TEST(bWideVeryLooseEqual);
// [=, [~ and [~~
KP_STRING_MATCH_TEST(bAnsiStartsWith);
KP_STRING_MATCH_TEST(bWideStartsWith);
KP_STRING_MATCH_TEST(bAnsiStartsWithLoose);
KP_STRING_MATCH_TEST(bWideStartsWithLoose);
KP_STRING_MATCH_TEST(bAnsiStartsWithVeryLoose);
KP_STRING_MATCH_TEST(bWideStartsWithVeryLoose);
// [=], [~] and [~~] (the very loose UTF-16 form is bContainsWideVeryLoose)
KP_STRING_MATCH_TEST(bAnsiContains);
KP_STRING_MATCH_TEST(bWideContains);
KP_STRING_MATCH_TEST(bAnsiContainsLoose);
KP_STRING_MATCH_TEST(bWideContainsLoose);
KP_STRING_MATCH_TEST(bAnsiContainsVeryLoose);
// =], ~] and ~~] (the very loose UTF-16 form is bEndsWithWideVeryLoose)
KP_STRING_MATCH_TEST(bAnsiEndsWith);
KP_STRING_MATCH_TEST(bWideEndsWith);
KP_STRING_MATCH_TEST(bAnsiEndsWithLoose);
KP_STRING_MATCH_TEST(bWideEndsWithLoose);
KP_STRING_MATCH_TEST(bAnsiEndsWithVeryLoose);
#undef KP_STRING_MATCH_TEST
