#include "platform/VersionResources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/LastError.h"

namespace platform {
namespace {

constexpr std::string_view kSectionName{".kpversion\0", 11};  // with its terminator
constexpr uint8_t kBlockMagic[4] = {'K', 'P', 'V', 'B'};
constexpr uint32_t kSectionNoBits = 8;     // SHT_NOBITS: no bytes in the file
constexpr uint64_t kMaxBlockSize = 1 << 20;  // far above any real block

// Bounds-checked reads at offsets of an image: every read is refused unless
// all its bytes are there.
class ImageSource {
 public:
  explicit ImageSource(uint64_t size) : size_(size) {}
  virtual ~ImageSource() = default;
  uint64_t nSize() const { return size_; }
  bool bRead(uint64_t offset, void* out, size_t n) {
    if (offset > size_ || n > size_ - offset) return false;
    return bReadChecked(offset, out, n);
  }
  template <class T>
  bool bReadLE(uint64_t offset, T* value) {
    uint8_t bytes[sizeof(T)];
    if (!bRead(offset, bytes, sizeof bytes)) return false;
    *value = 0;
    for (size_t i = sizeof bytes; i-- > 0;) *value = static_cast<T>((*value << 8) | bytes[i]);
    return true;
  }

 protected:
  virtual bool bReadChecked(uint64_t offset, void* out, size_t n) = 0;

 private:
  uint64_t size_;
};

class MemorySource final : public ImageSource {
 public:
  MemorySource(const uint8_t* data, size_t size) : ImageSource(data ? size : 0), data_(data) {}

 private:
  bool bReadChecked(uint64_t offset, void* out, size_t n) override {
    if (n) std::memcpy(out, data_ + offset, n);
    return true;
  }
  const uint8_t* data_;
};

class FileSource final : public ImageSource {
 public:
  FileSource(int fd, uint64_t size) : ImageSource(size), fd_(fd) {}

 private:
  bool bReadChecked(uint64_t offset, void* out, size_t n) override {
    auto* bytes = static_cast<uint8_t*>(out);
    while (n > 0) {
      ssize_t got = pread(fd_, bytes, n, static_cast<off_t>(offset));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      bytes += got;
      offset += static_cast<uint64_t>(got);
      n -= static_cast<size_t>(got);
    }
    return true;
  }
  int fd_;
};

// Where the fields of the ELF file and section headers are, by file class.
struct ElfLayout {
  uint32_t sectionTableOffset, sectionEntrySizeOffset, sectionCountOffset, namesIndexOffset;
  uint32_t minEntrySize, sectionOffsetField, sectionSizeField;
  bool wide;  // 64-bit offsets
};
constexpr ElfLayout kElf32{0x20, 0x2E, 0x30, 0x32, 40, 16, 20, false};
constexpr ElfLayout kElf64{0x28, 0x3A, 0x3C, 0x3E, 64, 24, 32, true};

struct Section {
  uint32_t name = 0, type = 0;
  uint64_t offset = 0, size = 0;
};

bool bReadOffset(ImageSource& source, uint64_t at, bool wide, uint64_t* value) {
  if (wide) return source.bReadLE(at, value);
  uint32_t narrow = 0;
  if (!source.bReadLE(at, &narrow)) return false;
  *value = narrow;
  return true;
}

class ElfReader {
 public:
  explicit ElfReader(ImageSource& source) : source_(source) {}

  // Finds the version section; false when it is missing or not wholly in the file.
  bool bFindVersionSection(Section* found) {
    if (!bReadHeader()) return false;
    Section names;
    if (!bSection(namesIndex_, &names) || !bInFile(names)) return false;
    for (uint16_t i = 0; i < sectionCount_; ++i) {
      Section section;
      if (!bSection(i, &section)) return false;
      if (bNameIs(names, section.name)) {
        *found = section;
        return bInFile(section);
      }
    }
    return false;
  }

 private:
  bool bReadHeader() {
    uint8_t ident[6];
    if (!source_.bRead(0, ident, sizeof ident) || std::memcmp(ident, "\x7F" "ELF", 4) != 0) return false;
    if (ident[5] != 1) return false;  // little-endian only
    if (ident[4] == 1) layout_ = &kElf32;
    else if (ident[4] == 2) layout_ = &kElf64;
    else return false;
    return bReadOffset(source_, layout_->sectionTableOffset, layout_->wide, &tableOffset_) &&
           source_.bReadLE(layout_->sectionEntrySizeOffset, &entrySize_) &&
           source_.bReadLE(layout_->sectionCountOffset, &sectionCount_) &&
           source_.bReadLE(layout_->namesIndexOffset, &namesIndex_) && entrySize_ >= layout_->minEntrySize &&
           namesIndex_ < sectionCount_ && bTableInFile();
  }

  // The whole section table lies in the file.
  bool bTableInFile() const {
    uint64_t span = static_cast<uint64_t>(sectionCount_) * entrySize_;
    return tableOffset_ <= source_.nSize() && span <= source_.nSize() - tableOffset_;
  }

  bool bSection(uint16_t index, Section* section) {
    uint64_t at = tableOffset_ + static_cast<uint64_t>(index) * entrySize_;
    return source_.bReadLE(at, &section->name) && source_.bReadLE(at + 4, &section->type) &&
           bReadOffset(source_, at + layout_->sectionOffsetField, layout_->wide, &section->offset) &&
           bReadOffset(source_, at + layout_->sectionSizeField, layout_->wide, &section->size);
  }

  // Whether all the bytes of a section are in the file.
  bool bInFile(const Section& section) const {
    return section.type != kSectionNoBits && section.offset <= source_.nSize() &&
           section.size <= source_.nSize() - section.offset;
  }

  // Whether the name at an offset of the names section is the version
  // section's (the whole name and its terminator lie inside that section).
  bool bNameIs(const Section& names, uint32_t nameOffset) {
    if (nameOffset > names.size || kSectionName.size() > names.size - nameOffset) return false;
    char name[kSectionName.size()];
    return source_.bRead(names.offset + nameOffset, name, sizeof name) &&
           std::string_view(name, sizeof name) == kSectionName;
  }

  ImageSource& source_;
  const ElfLayout* layout_ = nullptr;
  uint64_t tableOffset_ = 0;
  uint16_t entrySize_ = 0, sectionCount_ = 0, namesIndex_ = 0;
};

// Reads count UTF-16LE units at a cursor of the block.
bool bTakeText(const uint8_t* block, size_t size, size_t* at, uint16_t count, std::u16string* text) {
  size_t bytes = static_cast<size_t>(count) * 2;
  if (*at > size || bytes > size - *at) return false;
  text->resize(count);
  for (uint16_t i = 0; i < count; ++i)
    (*text)[i] = static_cast<char16_t>(block[*at + 2 * i] | block[*at + 2 * i + 1] << 8);
  *at += bytes;
  return true;
}

uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

bool bParseBlock(const uint8_t* block, size_t size, std::vector<VersionValue>* values) {
  if (size < 8 || std::memcmp(block, kBlockMagic, sizeof kBlockMagic) != 0) return false;
  uint32_t count = Le32(block + 4);
  std::vector<VersionValue> parsed;
  size_t at = 8;
  for (uint32_t i = 0; i < count; ++i) {
    if (size - at < 8) return false;
    VersionValue entry;
    entry.translation = Le32(block + at);
    uint16_t nameLength = static_cast<uint16_t>(block[at + 4] | block[at + 5] << 8);
    uint16_t valueLength = static_cast<uint16_t>(block[at + 6] | block[at + 7] << 8);
    at += 8;
    if (!bTakeText(block, size, &at, nameLength, &entry.name) ||
        !bTakeText(block, size, &at, valueLength, &entry.value))
      return false;
    parsed.push_back(std::move(entry));
  }
  *values = std::move(parsed);
  return true;
}

bool bReadVersionValues(ImageSource& source, std::vector<VersionValue>* values) {
  Section section;
  if (!ElfReader(source).bFindVersionSection(&section) || section.size > kMaxBlockSize) return false;
  std::vector<uint8_t> block(static_cast<size_t>(section.size));
  return source.bRead(section.offset, block.data(), block.size()) &&
         bParseBlock(block.data(), block.size(), values);
}

}  // namespace

bool ParseVersionValues(const uint8_t* image, size_t size, std::vector<VersionValue>* values) {
  if (!values) return false;
  try {
    MemorySource source(image, size);
    return bReadVersionValues(source, values);
  } catch (...) {
    return false;
  }
}

bool ReadFileVersionValues(const std::string& hostPath, std::vector<VersionValue>* values) {
  if (!values) return false;
  int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetLastErrorFromErrno(errno);
    return false;
  }
  struct stat info {};
  bool read = false;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    try {
      FileSource source(fd, static_cast<uint64_t>(info.st_size));
      read = bReadVersionValues(source, values);
    } catch (...) {
      read = false;
    }
  }
  close(fd);
  if (!read) SetLastError(kErrorInvalidData);
  return read;
}

}  // namespace platform
