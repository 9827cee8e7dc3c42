#pragma once
// KP_ADDRESS_SANITIZER is 1 when the address sanitizer instruments this
// build. GCC says so by a macro; clang (the fuzzing builds) only answers a
// feature test.
#if defined(__SANITIZE_ADDRESS__)
#define KP_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KP_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef KP_ADDRESS_SANITIZER
#define KP_ADDRESS_SANITIZER 0
#endif
