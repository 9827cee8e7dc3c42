#include "platform/RegistryHive.h"

#include <algorithm>
#include <cstring>

#include "platform/DeviceNames.h"

namespace platform {

namespace {

constexpr char kTag[8] = {'K', 'P', 'R', 'E', 'G', 'H', 'I', 'V'};
constexpr uint32_t kVersion = 1;

template <typename Node>
Node* FindNamed(std::vector<Node>& nodes, std::u16string_view name) {
  auto found = std::find_if(nodes.begin(), nodes.end(), [&](const Node& node) { return DeviceNamesEqual(node.name, name); });
  return found == nodes.end() ? nullptr : &*found;
}

class Writer {
 public:
  void U32(uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
  void Name(const std::u16string& name) {
    U32(static_cast<uint32_t>(name.size()));
    for (char16_t unit : name) {
      bytes.push_back(static_cast<uint8_t>(unit));
      bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
  }
  void Key(const RegistryKeyNode& key) {
    Name(key.name);
    U32(static_cast<uint32_t>(key.values.size()));
    for (const RegistryValueNode& value : key.values) {
      Name(value.name);
      U32(value.type);
      U32(static_cast<uint32_t>(value.data.size()));
      bytes.insert(bytes.end(), value.data.begin(), value.data.end());
    }
    U32(static_cast<uint32_t>(key.subKeys.size()));
    for (const RegistryKeyNode& subKey : key.subKeys) Key(subKey);
  }
  std::vector<uint8_t> bytes;
};

// Every count is checked against the bytes left before anything is reserved.
class Reader {
 public:
  Reader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

  bool U32(uint32_t* value) {
    if (size_ - offset_ < 4) return false;
    *value = 0;
    for (int i = 3; i >= 0; --i) *value = (*value << 8) | bytes_[offset_ + i];
    offset_ += 4;
    return true;
  }
  bool Bytes(size_t count, uint8_t* out) {
    if (size_ - offset_ < count) return false;
    if (count) std::memcpy(out, bytes_ + offset_, count);
    offset_ += count;
    return true;
  }
  bool Name(std::u16string* name) {
    uint32_t length;
    if (!U32(&length) || (size_ - offset_) / 2 < length) return false;
    name->resize(length);
    for (uint32_t i = 0; i < length; ++i, offset_ += 2) {
      (*name)[i] = static_cast<char16_t>(bytes_[offset_] | bytes_[offset_ + 1] << 8);
    }
    return true;
  }
  // At least `minimum` bytes must remain for each of `count` records.
  bool Fits(uint32_t count, size_t minimum) const { return count <= (size_ - offset_) / minimum; }

  bool Key(RegistryKeyNode* key, size_t depth) {
    uint32_t count;
    if (depth > kMaxRegistryDepth || !Name(&key->name) || !U32(&count) || !Fits(count, 12)) return false;
    key->values.resize(count);
    for (RegistryValueNode& value : key->values) {
      uint32_t size;
      if (!Name(&value.name) || !U32(&value.type) || !U32(&size) || size > size_ - offset_) return false;
      value.data.resize(size);
      if (!Bytes(size, value.data.data())) return false;
    }
    if (!U32(&count) || !Fits(count, 12)) return false;
    key->subKeys.resize(count);
    for (RegistryKeyNode& subKey : key->subKeys) {
      if (!Key(&subKey, depth + 1)) return false;
    }
    return true;
  }
  bool AtEnd() const { return offset_ == size_; }

 private:
  const uint8_t* bytes_;
  size_t size_;
  size_t offset_ = 0;
};

}  // namespace

RegistryKeyNode* RegistryKeyNode::FindSubKey(std::u16string_view subKeyName) { return FindNamed(subKeys, subKeyName); }

RegistryValueNode* RegistryKeyNode::FindValue(std::u16string_view valueName) { return FindNamed(values, valueName); }

std::vector<uint8_t> SerializeRegistryHive(const RegistryKeyNode& hive) {
  Writer writer;
  writer.bytes.assign(kTag, kTag + sizeof kTag);
  writer.U32(kVersion);
  writer.Key(hive);
  return std::move(writer.bytes);
}

bool ParseRegistryHive(const uint8_t* bytes, size_t size, RegistryKeyNode* hive) {
  if (size < sizeof kTag || std::memcmp(bytes, kTag, sizeof kTag) != 0) return false;
  Reader reader(bytes + sizeof kTag, size - sizeof kTag);
  uint32_t version;
  return reader.U32(&version) && version == kVersion && reader.Key(hive, 0) && reader.AtEnd();
}

}  // namespace platform
