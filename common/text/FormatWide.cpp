/*
 * Formats UTF-16 text printf-style and estimates the room such a result needs. Formatting and
 * counting share one parser, which moves both the format pointer and the argument list forward.
 * Numbers are rendered by the narrow snprintf and widened, while texts and characters are padded
 * here. Output goes through a sink that counts each unit but stores only what fits, so the full
 * length is known even when the text is cut.
 */
#include "common/text/FormatWide.h"

#include <cstdio>
#include <string>

#include "common/text/CodePages.h"

namespace {

// One parsed conversion.
struct Conversion {
  // The flags are kept as typed because they are pasted into the narrow format; -1 in width or
  // precision means not given.
  std::string flags;
  int32_t width = -1;
  int32_t precision = -1;
  bool shortSize = false, longSize = false, wide64 = false, longDouble = false;
  char letter = 0;
};

// Reads a run of digits, or takes an int argument for '*'. No digits at all read as 0.
template <class Char>
int32_t nReadNumber(const Char** p, va_list* arguments, bool* fromArgument) {
  if (**p == '*') {
    ++*p;
    *fromArgument = true;
    return va_arg(*arguments, int);
  }
  int32_t value = 0;
  // Further digits are consumed but ignored once the value reaches 100000000, so the result is at
  // most 999999999 and fits in 32 bits.
  for (; **p >= '0' && **p <= '9'; ++*p)
    if (value < 100000000) value = value * 10 + (**p - '0');
  return value;
}

// Parses the part of a conversion after '%'; *p ends after the conversion letter.
template <class Char>
Conversion ParseConversion(const Char** p, va_list* arguments) {
  Conversion conv;
  for (; **p == '-' || **p == '+' || **p == ' ' || **p == '0' || **p == '#'; ++*p) conv.flags += char(**p);
  bool fromArgument = false;
  conv.width = nReadNumber(p, arguments, &fromArgument);
  // A negative width argument means left alignment: -8 becomes the flag '-' and width 8.
  if (fromArgument && conv.width < 0) conv.flags += '-', conv.width = -conv.width;
  if (!fromArgument && conv.width == 0) conv.width = -1;
  if (**p == '.') {
    ++*p;
    fromArgument = false;
    conv.precision = nReadNumber(p, arguments, &fromArgument);
    // A negative precision argument counts as none, whereas a bare "." gives precision 0.
    if (conv.precision < 0) conv.precision = -1;
  }
  // Multi-character sizes step over their extra units here and the loop's own increment takes the
  // last one, so "I64" advances three in all.
  for (;; ++*p) {
    Char c = **p;
    if (c == 'h') conv.shortSize = true;
    else if (c == 'l' && (*p)[1] == 'l') conv.wide64 = true, ++*p;
    else if (c == 'l') conv.longSize = true;
    else if (c == 'I' && (*p)[1] == '6' && (*p)[2] == '4') conv.wide64 = true, *p += 2;
    else if (c == 'I' && (*p)[1] == '3' && (*p)[2] == '2') *p += 2;
    else if (c == 'L') conv.longDouble = true;
    else if (c == 'F' || c == 'N' || c == 'w') continue;
    else break;
  }
  conv.letter = **p ? char(**p) : 0;
  // At the end of the format the pointer stays on the terminator, so the caller's loop stops
  // instead of running past it.
  if (**p) ++*p;
  return conv;
}

// Bounded output that keeps counting past the end. With size 4 and six units put, three are
// stored, a terminator follows, and Finish answers 6. A null destination only counts.
class Sink {
public:
  Sink(char16_t* destination, int32_t size) : m_destination(destination), m_size(size) {}
  void Put(char16_t c) {
    if (m_destination && m_length < m_size - 1) m_destination[m_length] = c;
    ++m_length;
  }
  void PutAscii(const std::string& text) {
    for (char c : text) Put(char16_t(static_cast<unsigned char>(c)));
  }
  void Pad(int32_t n) {
    for (; n > 0; --n) Put(' ');
  }
  int32_t Finish() {
    if (m_destination && m_size > 0) m_destination[m_length < m_size - 1 ? m_length : m_size - 1] = 0;
    return m_length;
  }

private:
  char16_t* m_destination;
  int32_t m_size;
  int32_t m_length = 0;
};

// The narrow printf format of a numeric conversion.
std::string NarrowFormat(const Conversion& conv, const char* size, char conversion) {
  std::string text = "%" + conv.flags;
  if (conv.width >= 0) text += std::to_string(conv.width);
  if (conv.precision >= 0) text += "." + std::to_string(conv.precision);
  return text + size + conversion;
}

template <class T>
std::string Formatted(const std::string& narrow, T value) {
  // The first call only measures. A result of 0 is legitimate, as for "%.0d" with the value 0.
  int n = snprintf(nullptr, 0, narrow.c_str(), value);
  if (n <= 0) return std::string();
  // The extra character holds the terminator snprintf writes; the resize below removes it again.
  std::string text(size_t(n) + 1, '\0');
  snprintf(text.data(), text.size(), narrow.c_str(), value);
  text.resize(size_t(n));
  return text;
}

template <class Char>
int32_t nLength(const Char* text, int32_t cap) {
  int32_t n = 0;
  while ((cap < 0 || n < cap) && text[n]) ++n;
  return n;
}

// Precision cuts the text before width pads it: "%5.2s" with "abc" gives three spaces and "ab".
// Padding is always spaces, and the cut applies to "(null)" too.
void PutText(Sink& sink, const Conversion& conv, const char16_t* wide, const char* ansi) {
  static const char16_t kNull[] = u"(null)";
  if (!wide && !ansi) wide = kNull;
  int32_t n = wide ? nLength(wide, conv.precision) : nLength(ansi, conv.precision);
  bool left = conv.flags.find('-') != std::string::npos;
  if (!left) sink.Pad(conv.width - n);
  for (int32_t i = 0; i < n; ++i) sink.Put(wide ? wide[i] : nAnsi1252ToWideChar(uint8_t(ansi[i])));
  if (left) sink.Pad(conv.width - n);
}

// The type passed to va_arg must match size and signedness, and the narrow format must agree with
// it, or the later arguments are misread.
void PutInteger(Sink& sink, const Conversion& conv, va_list* arguments) {
  char c = conv.letter;
  bool isSigned = c == 'd' || c == 'i';
  if (conv.wide64) {
    std::string narrow = NarrowFormat(conv, "ll", c);
    if (isSigned) sink.PutAscii(Formatted(narrow, va_arg(*arguments, long long)));
    else sink.PutAscii(Formatted(narrow, va_arg(*arguments, unsigned long long)));
    return;
  }
  std::string narrow = NarrowFormat(conv, "", c);
  if (isSigned) {
    int value = va_arg(*arguments, int);
    // A short arrives promoted to int, so it is read as int and narrowed afterwards: 65537 with
    // "%hd" prints 1.
    sink.PutAscii(Formatted(narrow, conv.shortSize ? int(short(value)) : value));
  } else {
    unsigned value = va_arg(*arguments, unsigned);
    sink.PutAscii(Formatted(narrow, conv.shortSize ? unsigned(uint16_t(value)) : value));
  }
}

}  // namespace

int32_t nFormatWide(char16_t* destination, int32_t size, const char16_t* format, va_list arguments) {
  Sink sink(destination, size);
  va_list args;
  // The copy leaves the caller's list unconsumed. It is also a local va_list whose address can be
  // passed on, which a parameter may not allow where va_list is an array type.
  va_copy(args, arguments);
  for (const char16_t* p = format; p && *p;) {
    if (*p != '%') {
      sink.Put(*p++);
      continue;
    }
    ++p;
    if (*p == '%') {
      sink.Put(*p++);
      continue;
    }
    Conversion conv = ParseConversion(&p, &args);
    switch (conv.letter) {
      case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
        PutInteger(sink, conv, &args);
        break;
      case 'p':
        // The value is printed with at least eight uppercase hex digits; parsed flags and width do
        // not apply.
        sink.PutAscii(Formatted("%08zX", size_t(uintptr_t(va_arg(args, void*)))));
        break;
      case 'c': case 'C': {
        int value = va_arg(args, int);
        bool ansi = conv.shortSize || (conv.letter == 'C' && !conv.longSize);
        char16_t c = ansi ? nAnsi1252ToWideChar(uint8_t(value)) : char16_t(value);
        char16_t text[2] = {c, 0};
        Conversion plain = conv;
        // Precision 1 overrides one in the format, so "%.0c" still prints its character. A zero
        // character measures 0 and leaves only the padding.
        plain.precision = 1;
        PutText(sink, plain, text, nullptr);
        break;
      }
      case 's': case 'S': {
        bool ansi = conv.shortSize || (conv.letter == 'S' && !conv.longSize);
        if (ansi) PutText(sink, conv, nullptr, va_arg(args, const char*));
        else PutText(sink, conv, va_arg(args, const char16_t*), nullptr);
        break;
      }
      case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
        if (conv.longDouble)
          sink.PutAscii(Formatted(NarrowFormat(conv, "L", conv.letter), va_arg(args, long double)));
        else
          sink.PutAscii(Formatted(NarrowFormat(conv, "", conv.letter), va_arg(args, double)));
        break;
      case 'n':
        (void)va_arg(args, void*);  // never written through: formats must not store into memory
        break;
      // The format ended inside a conversion; nothing is put.
      case 0:
        break;
      default:
        // An unknown letter is put as itself and takes no argument.
        sink.Put(char16_t(static_cast<unsigned char>(conv.letter)));
    }
  }
  va_end(args);
  return sink.Finish();
}

namespace {

// Counting of nFormattedLength; wideForm tells which family the format is.
template <class Char>
int32_t nCountFormat(const Char* format, va_list arguments, bool wideForm) {
  // A literal counts as two in the wide form and one in the 8-bit form.
  int32_t literal = wideForm ? 2 : 1;
  int64_t total = 0;
  va_list args;
  va_copy(args, arguments);
  for (const Char* p = format; p && *p;) {
    if (*p != '%') {
      total += literal, ++p;
      continue;
    }
    ++p;
    if (*p == '%') {
      total += literal, ++p;
      continue;
    }
    Conversion conv = ParseConversion(&p, &args);
    int64_t width = conv.width < 0 ? 0 : conv.width, precision = conv.precision < 0 ? 0 : conv.precision;
    if (conv.flags.find('#') != std::string::npos) total += 2;
    char c = conv.letter;
    if (c == 'c' || c == 'C') {
      (void)va_arg(args, int);
      total += 2;
    } else if (c == 's' || c == 'S') {
      // Plain "%s" follows the format's own width and "%S" the opposite one; the size prefixes
      // override this.
      bool wideText = (c == 's') == wideForm;
      if (conv.shortSize) wideText = false;
      if (conv.longSize) wideText = true;
      const void* text = va_arg(args, const void*);
      // A null text counts 6, the length of "(null)".
      int64_t n = !text ? 6 : wideText ? nLength(static_cast<const char16_t*>(text), -1)
                                      : nLength(static_cast<const char*>(text), -1);
      if (n < 1) n = 1;
      if (conv.precision >= 0 && n >= conv.precision) n = conv.precision;
      else if (width > n) n = width;
      total += n;
    } else if (c == 'n') {
      (void)va_arg(args, void*);
    } else if (c == 'd' || c == 'X' || (c >= 'h' && c <= 'z')) {
      // A 64-bit value in octal takes 22 digits, which lies within the minimum of 32.
      total += width + precision > 32 ? width + precision : 32;
      if (conv.wide64 && c != 'p') (void)va_arg(args, long long);
      else (void)va_arg(args, int);
    } else if (c) {
      // At default precision "%f" of a double needs at most 317 characters: sign, 309 digits,
      // point and six decimals.
      total += width + precision > 512 ? width + precision : 512;
      if (conv.longDouble) (void)va_arg(args, long double);
      else (void)va_arg(args, double);
    }
  }
  va_end(args);
  // The 64-bit sum is clamped before narrowing; adding a terminator and doubling the result still
  // fits in int32_t.
  return total > INT32_MAX / 4 ? INT32_MAX / 4 : int32_t(total);
}

}  // namespace

int32_t nFormattedLength(const char16_t* format, va_list arguments) { return nCountFormat(format, arguments, true); }

int32_t nFormattedLengthAnsi(const char* format, va_list arguments) { return nCountFormat(format, arguments, false); }
