#pragma once
// A test link's request as a test runner writes it: the launch block with
// the options text, and the request that names it, in shared memory under
// the names the machine builds from its program name.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testlink {

using Bytes = std::vector<uint8_t>;

inline void Word(Bytes& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}
inline void Record(Bytes& out, uint32_t kind, const Bytes& data) {
  Word(out, kind);
  Word(out, uint32_t(data.size()));
  out.insert(out.end(), data.begin(), data.end());
}
inline Bytes Wide(const std::u16string& text) {
  Bytes out;
  for (char16_t c : text) {
    out.push_back(uint8_t(c));
    out.push_back(uint8_t(c >> 8));
  }
  out.push_back(0);
  out.push_back(0);
  return out;
}
// Lists A and B with one record each, list C with the given records.
inline Bytes Area(const std::vector<std::pair<uint32_t, Bytes>>& third) {
  Bytes out = {0xAB, 0xCD};
  Word(out, 1);
  Record(out, 8, {1});
  Word(out, 1);
  Record(out, 8, {2});
  Word(out, uint32_t(third.size()));
  for (const auto& [kind, data] : third) Record(out, kind, data);
  return out;
}
// The name of the shared memory that holds the request of a program.
inline std::u16string RequestName(const std::u16string& program) {
  std::u16string upper = program;
  for (char16_t& c : upper) c = c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
  return u"KV_EXTERN_DBG_" + upper + u"_MEM";
}

}  // namespace testlink
