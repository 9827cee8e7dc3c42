// Reading dialog templates (declared in Dialog.h).
#include <cstring>

#include "platform/LastError.h"
#include "platform/controls/Dialog.h"

namespace platform::ui {

namespace {

constexpr uint16_t kOrdinalMark = 0xFFFF;
// Two 32-bit styles, the 16-bit item count and four 16-bit coordinates: 4 + 4 + 2 + 8 = 18.
constexpr size_t kHeaderBytes = 18;
// The fixed start of an item: two 32-bit styles, four 16-bit coordinates and a 16-bit id, 4 + 4 +
// 8 + 2 = 18.
constexpr size_t kItemBytes = 18;

struct Predefined {
  uint16_t atom;
  const char16_t* name;
};
constexpr Predefined kPredefinedClasses[] = {{0x80, u"BUTTON"},    {0x81, u"EDIT"},      {0x82, u"STATIC"},
                                             {0x83, u"LISTBOX"},   {0x84, u"SCROLLBAR"}, {0x85, u"ComboBox"}};

// Reads little-endian values in order and never moves past size_. A failed read may already have
// consumed part of a value or text, so callers give up at the first false.
class Reader {
 public:
  Reader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}
  bool U16(uint16_t* v) {
    if (at_ + 2 > size_) return false;
    *v = static_cast<uint16_t>(bytes_[at_] | bytes_[at_ + 1] << 8);
    at_ += 2;
    return true;
  }
  bool U32(uint32_t* v) {
    uint16_t low, high;
    if (!U16(&low) || !U16(&high)) return false;
    *v = low | static_cast<uint32_t>(high) << 16;
    return true;
  }
  bool S16(int16_t* v) {
    uint16_t u;
    if (!U16(&u)) return false;
    *v = static_cast<int16_t>(u);
    return true;
  }
  // A text ended by 0.
  bool Text(std::u16string* out) {
    out->clear();
    for (uint16_t c; U16(&c);) {
      if (c == 0) return true;
      out->push_back(static_cast<char16_t>(c));
    }
    return false;
  }
  // A text or an ordinal (0xFFFF then the number).
  bool TextOrOrdinal(std::u16string* text, uint16_t* ordinal) {
    uint16_t first;
    if (!U16(&first)) return false;
    *ordinal = 0;
    text->clear();
    if (first == 0) return true;
    // The first word picks the form: 0 is an empty text, 0xFFFF puts the next word in ordinal, and
    // anything else is already the first character, so it is kept before Text reads the rest.
    if (first == kOrdinalMark) return U16(ordinal);
    text->push_back(static_cast<char16_t>(first));
    std::u16string rest;
    if (!Text(&rest)) return false;
    *text += rest;
    return true;
  }
  bool Skip(size_t count) {
    // at_ never exceeds size_, so the subtraction cannot wrap, whereas at_ + count could for a
    // huge count.
    if (count > size_ - at_) return false;
    at_ += count;
    return true;
  }
  // Aligns the offset from the start of the bytes, not the address: at 30 it skips 2, at 32 it
  // skips (4 - 0) % 4 = 0.
  bool AlignTo4() { return Skip((4 - at_ % 4) % 4); }
  const uint8_t* Here() const { return bytes_ + at_; }

 private:
  const uint8_t* bytes_;
  size_t size_;
  size_t at_ = 0;
};

bool Fail() {
  SetLastError(kErrorInvalidData);
  return false;
}

std::u16string ClassName(const std::u16string& text, uint16_t atom) {
  if (!atom) return text;
  for (const Predefined& p : kPredefinedClasses)
    if (p.atom == atom) return p.name;
  // An ordinal outside the table gives an empty name, which ReadItem turns into a failure.
  return {};
}

bool ReadItem(Reader& r, DialogItemTemplate* item) {
  if (!r.AlignTo4()) return false;
  uint16_t id = 0, classAtom = 0, dataSize = 0;
  std::u16string className;
  if (!r.U32(&item->style) || !r.U32(&item->exStyle) || !r.S16(&item->x) || !r.S16(&item->y) || !r.S16(&item->cx) ||
      !r.S16(&item->cy) || !r.U16(&id) || !r.TextOrOrdinal(&className, &classAtom) ||
      !r.TextOrOrdinal(&item->title, &item->titleResource) || !r.U16(&dataSize))
    return false;
  item->id = id;
  item->className = ClassName(className, classAtom);
  if (item->className.empty()) return false;
  // Skip moves the position, so the start of the data is taken first; the copy waits until Skip
  // has shown that dataSize bytes are there.
  const uint8_t* data = r.Here();
  if (!r.Skip(dataSize)) return false;
  item->creationData.assign(data, data + dataSize);
  return true;
}

}  // namespace

bool ParseDialogTemplate(const uint8_t* bytes, size_t size, DialogTemplate* out) noexcept {
  if (!bytes || !out || size < kHeaderBytes) return Fail();
  Reader r(bytes, size);
  // Filled apart from out, so a template that fails halfway leaves the caller's object as it was.
  DialogTemplate parsed;
  uint16_t count = 0, menuOrdinal = 0, classOrdinal = 0, titleOrdinal = 0;
  if (!r.U32(&parsed.style) || !r.U32(&parsed.exStyle) || !r.U16(&count) || !r.S16(&parsed.x) || !r.S16(&parsed.y) ||
      !r.S16(&parsed.cx) || !r.S16(&parsed.cy))
    return Fail();
  if (!r.TextOrOrdinal(&parsed.menu, &menuOrdinal) || !r.TextOrOrdinal(&parsed.className, &classOrdinal) ||
      !r.TextOrOrdinal(&parsed.title, &titleOrdinal))
    return Fail();
  // The point size and face are in the bytes just when DS_SETFONT is set; reading them without it
  // would take the first item's bytes.
  if ((parsed.style & DS_SETFONT) && (!r.U16(&parsed.pointSize) || !r.Text(&parsed.fontFace))) return Fail();
  // Each item takes at least its fixed part: a count past the bytes fails early.
  if (count > size / kItemBytes) return Fail();
  parsed.items.resize(count);
  for (DialogItemTemplate& item : parsed.items)
    if (!ReadItem(r, &item)) return Fail();
  *out = std::move(parsed);
  return true;
}

}  // namespace platform::ui
