/*
 * Reduces a picture to a palette in two passes over its pixels. The first feeds the colours read
 * by PixelAt into an Octree, which merges leaves whenever it holds too many, and BuildTable then
 * averages the remaining leaves into palette entries. The second reads the pixels again and gives
 * each the index found by Nearest, so a pixel need not get the entry its own leaf produced. The
 * leaf list points into the tree, which must outlive it.
 */
#include "images/writers/ColourQuantizer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <list>
#include <memory>
#include <new>

#include "images/writers/PackedDib.h"
#include "platform/gdi/Records.h"

namespace images {

namespace {

constexpr uint32_t kDepth = 8;
constexpr uint32_t kMinimumLeaves = 16;
constexpr size_t kTableEntries = 256;

struct Colour {
  uint8_t blue, green, red, alpha;
};

// Only leaves carry a count and sums; an interior node stays at 0 until Reduce folds its children
// into it. 64 bits are ample: the parser's limit of 65536 by 65536 pixels at 255 sums to less than
// 2^40.
struct Node {
  uint64_t count = 0;
  uint64_t red = 0, green = 0, blue = 0, alpha = 0;
  bool leaf = false;
  std::array<std::unique_ptr<Node>, 8> children;
};

class Octree {
 public:
  Octree(uint32_t maximumLeaves, Colour transparent) : m_maximum(maximumLeaves), m_transparent(transparent) {
    // This list points at the tree's own root, so an Octree must stay where it was built.
    m_reducible[0].push_front(&m_root);
  }

  void Add(Colour c) {
    Node* node = &m_root;
    for (uint32_t level = 0; level < kDepth && !node->leaf; ++level) {
      const uint32_t bit = 7 - level;
      // One bit of each channel picks the child, red weighing most: at level 0, red 0x80, green 0
      // and blue 0xFF give 5. An unmerged leaf at the bottom has used up all eight bits and so
      // stands for one exact colour.
      const uint32_t index = (c.red >> bit & 1) << 2 | (c.green >> bit & 1) << 1 | (c.blue >> bit & 1);
      std::unique_ptr<Node>& child = node->children[index];
      if (!child) {
        child = std::make_unique<Node>();
        if (level + 1 == kDepth) {
          child->leaf = true;
          ++m_leaves;
        } else {
          m_reducible[level + 1].push_front(child.get());
        }
      }
      node = child.get();
    }
    ++node->count;
    node->red += c.red;
    node->green += c.green;
    node->blue += c.blue;
    node->alpha += c.alpha;
    while (m_leaves > m_maximum && Reduce()) {
    }
  }

  // The leaves in the order of their colour bits.
  void Leaves(std::vector<const Node*>& out) const { Collect(m_root, out); }

 private:
  // Merges the first node of the deepest list; false when none is left.
  bool Reduce() {
    // Taking the deepest list first means that the children deleted below are no longer in a list,
    // so no dangling pointer is left behind.
    uint32_t level = kDepth - 1;
    while (level > 0 && m_reducible[level].empty()) --level;
    if (m_reducible[level].empty()) return false;
    Node* node = m_reducible[level].front();
    m_reducible[level].pop_front();
    uint32_t merged = 0;
    // A node is dropped from its list unmerged when a child's sums equal its count times the
    // transparent colour, so that leaf keeps its exact average. The answer is still true, which
    // sends Add on to the next node. An interior child has count 0 and passes the test too, so the
    // ancestors of a kept node also stay unmerged.
    for (const std::unique_ptr<Node>& child : node->children)
      if (child && bOnlyTransparent(*child)) return true;
    for (std::unique_ptr<Node>& child : node->children) {
      if (!child) continue;
      node->count += child->count;
      node->red += child->red;
      node->green += child->green;
      node->blue += child->blue;
      node->alpha += child->alpha;
      child.reset();
      ++merged;
    }
    node->leaf = true;
    m_leaves = m_leaves + 1 - merged;
    return true;
  }

  bool bOnlyTransparent(const Node& node) const {
    return node.red == node.count * m_transparent.red && node.green == node.count * m_transparent.green &&
           node.blue == node.count * m_transparent.blue;
  }

  static void Collect(const Node& node, std::vector<const Node*>& out) {
    if (node.leaf) {
      out.push_back(&node);
      return;
    }
    for (const std::unique_ptr<Node>& child : node.children)
      if (child) Collect(*child, out);
  }

  Node m_root;
  std::array<std::list<Node*>, kDepth> m_reducible;
  uint32_t m_maximum;
  uint32_t m_leaves = 0;
  Colour m_transparent;
};

Colour Average(const Node& node) {
  const uint64_t n = std::max<uint64_t>(node.count, 1);
  return {uint8_t(node.blue / n), uint8_t(node.green / n), uint8_t(node.red / n), uint8_t(node.alpha / n)};
}

// Pixel (x, y), y from the top: its table entry, or its own bytes.
Colour PixelAt(const PackedDib& dib, int32_t x, int32_t y) {
  const uint8_t* row = dib.Row(y);
  if (dib.bits >= 24) {
    const uint8_t* p = row + size_t(x) * (dib.bits / 8);
    return {p[0], p[1], p[2], 0};
  }
  const uint32_t perByte = 8 / dib.bits;
  // The leftmost pixel sits in the highest bits: at 4 bits, x = 2 shifts byte 1 by 4 and x = 3
  // shifts it by 0.
  const uint32_t shift = 8 - dib.bits * (1 + uint32_t(x) % perByte);
  const uint32_t index = (row[size_t(x) / perByte] >> shift) & ((1u << dib.bits) - 1);
  if (size_t(index) * 4 + 4 > dib.tableBytes) return {0, 0, 0, 0};
  const uint8_t* entry = dib.table + size_t(index) * 4;
  return {entry[0], entry[1], entry[2], entry[3]};
}

// The table: every leaf in turn, or for fewer than 16 colours the leaves
// merged in runs weighted by their pixels. Answers the entries used.
size_t BuildTable(const std::vector<const Node*>& leaves, uint32_t count, std::array<Colour, kTableEntries>& table) {
  table.fill({0, 0, 0, 0});
  if (count >= kMinimumLeaves || leaves.size() <= count) {
    const size_t used = std::min(leaves.size(), kTableEntries);
    for (size_t i = 0; i < used; ++i) table[i] = Average(*leaves[i]);
    return used;
  }
  const size_t total = leaves.size();
  for (size_t j = 0; j < count; ++j) {
    uint64_t n = 0, red = 0, green = 0, blue = 0, alpha = 0;
    // Integer bounds make the runs meet without gap or overlap: 16 leaves for 10 colours give leaf
    // 0, then 1 and 2, then 3. There are more leaves than colours here, so no run is empty.
    for (size_t i = j * total / count; i < (j + 1) * total / count; ++i) {
      const Node& leaf = *leaves[i];
      n += leaf.count;
      red += leaf.red;
      green += leaf.green;
      blue += leaf.blue;
      alpha += leaf.alpha;
    }
    if (n) table[j] = {uint8_t(blue / n), uint8_t(green / n), uint8_t(red / n), uint8_t(alpha / n)};
  }
  return count;
}

// Only the used entries compete, so the zero filling behind them cannot attract dark pixels; a tie
// keeps the lower index.
uint8_t Nearest(Colour c, const std::array<Colour, kTableEntries>& table, size_t used) {
  size_t best = 0;
  int64_t bestDistance = INT64_MAX;
  for (size_t i = 0; i < used; ++i) {
    const int64_t r = int64_t(c.red) - table[i].red, g = int64_t(c.green) - table[i].green,
                  b = int64_t(c.blue) - table[i].blue;
    const int64_t distance = r * r + g * g + b * b;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return uint8_t(best);
}

}  // namespace

std::vector<uint8_t> QuantizeDib(const uint8_t* dib, size_t size, uint32_t count, uint32_t transparent) noexcept {
  PackedDib layout;
  if (count < 8 || count > 256 || !bParsePackedDib(dib, size, layout)) return {};
  try {
    // For 8 to 15 colours the tree still keeps up to 16 leaves and BuildTable does the remaining
    // reduction.
    Octree tree(std::max(count, kMinimumLeaves),
                {uint8_t(transparent >> 16), uint8_t(transparent >> 8), uint8_t(transparent), 255});
    for (int32_t y = 0; y < layout.height; ++y)
      for (int32_t x = 0; x < layout.width; ++x) tree.Add(PixelAt(layout, x, y));
    std::vector<const Node*> leaves;
    tree.Leaves(leaves);
    std::array<Colour, kTableEntries> table;
    const size_t used = std::max<size_t>(BuildTable(leaves, count, table), 1);

    const size_t rowBytes = size_t(nDibRowBytes(uint64_t(layout.width), 8));
    std::vector<uint8_t> out(sizeof(platform::gdi::BitmapInfoHeader) + kTableEntries * 4 + rowBytes * size_t(layout.height));
    platform::gdi::BitmapInfoHeader header{};
    header.size = sizeof header;
    header.width = layout.width;
    header.height = layout.height;
    header.planes = 1;
    header.bitCount = 8;
    header.sizeImage = uint32_t(rowBytes * size_t(layout.height));
    std::memcpy(out.data(), &header, sizeof header);
    // The table goes out at its full 256 entries however few are used, because the rows are placed
    // after that fixed size.
    std::memcpy(out.data() + sizeof header, table.data(), kTableEntries * 4);
    uint8_t* rows = out.data() + sizeof header + kTableEntries * 4;
    for (int32_t y = 0; y < layout.height; ++y) {
      uint8_t* row = rows + size_t(layout.height - 1 - y) * rowBytes;
      for (int32_t x = 0; x < layout.width; ++x) row[x] = Nearest(PixelAt(layout, x, y), table, used);
    }
    return out;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace images
