// Functions that the native-call tests call by name, ordinal and address:
// one per argument kind, one per result kind, a long argument row, a
// function that leaves a system error, and an object with methods.
#include <cstdint>
#include <cstring>

#include "platform/LastError.h"

#define KP_NATIVE_TEST extern "C" __attribute__((visibility("default")))

namespace {

// Texts the string results point at.
const char16_t kWideResult[] = u"r\u00e9sultat";
const char kAnsiResult[] = "ansi result";

}  // namespace

KP_NATIVE_TEST int32_t NoArguments() { return 42; }
KP_NATIVE_TEST int32_t AddInt32(int32_t a, int32_t b) { return a + b; }
KP_NATIVE_TEST int32_t NotBoolean(int32_t b) { return b ? 0 : 1; }
KP_NATIVE_TEST int64_t TwiceInt64(int64_t n) { return n * 2; }
KP_NATIVE_TEST float HalfReal32(float f) { return f / 2; }
KP_NATIVE_TEST double HalfReal64(double d) { return d / 2; }
KP_NATIVE_TEST int32_t CharCode(char c) { return c; }
KP_NATIVE_TEST int32_t WideCharCode(char16_t c) { return c; }

// Length of a wide text, and the length of an 8-bit text.
KP_NATIVE_TEST int32_t WideLength(const char16_t* p) {
  int32_t n = 0;
  while (p[n]) ++n;
  return n;
}
KP_NATIVE_TEST int32_t AnsiLength(const char* p) { return int32_t(std::strlen(p)); }
// The sum of the first n bytes of a buffer.
KP_NATIVE_TEST int32_t BufferSum(const uint8_t* p, int32_t n) {
  int32_t sum = 0;
  for (int32_t i = 0; i < n; ++i) sum += p[i];
  return sum;
}
// Fills a wide text buffer of n characters with "x" and terminates it.
KP_NATIVE_TEST int32_t FillWide(char16_t* p, int32_t n) {
  for (int32_t i = 0; i < n; ++i) p[i] = u'x';
  p[n] = 0;
  return n;
}

// Eight arguments: each weighted by its position, so any shift shows.
KP_NATIVE_TEST int32_t Weighted8(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g,
                                 int32_t h) {
  return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h;
}
// A mixed row: words and double words interleaved.
KP_NATIVE_TEST double Mixed(int32_t a, double b, int64_t c, float d, int32_t e) {
  return a + b + double(c) + d + e;
}

KP_NATIVE_TEST const char16_t* WideResult() { return kWideResult; }
KP_NATIVE_TEST const char* AnsiResult() { return kAnsiResult; }
KP_NATIVE_TEST const char16_t* NullWideResult() { return nullptr; }
KP_NATIVE_TEST int32_t CharResult() { return 0x141; }  // only the low byte counts
KP_NATIVE_TEST int32_t WideCharResult() { return 0x12345; }

// Leaves error 5 (access denied) and still answers.
KP_NATIVE_TEST int32_t LeavesSystemError() {
  platform::SetLastError(5);
  return 7;
}

// An object whose methods take the object as their first argument.
class CNativeTestObject {
 public:
  virtual int32_t Base() { return m_base; }
  virtual int32_t Add(int32_t n) { return m_base + n; }
  virtual ~CNativeTestObject() = default;
  int32_t m_base = 100;
};

KP_NATIVE_TEST void* NewTestObject() { return new CNativeTestObject(); }
KP_NATIVE_TEST void DeleteTestObject(void* p) { delete static_cast<CNativeTestObject*>(p); }
