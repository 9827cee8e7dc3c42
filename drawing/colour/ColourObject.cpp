#include "drawing/colour/ColourObject.h"

#include <atomic>
#include <new>

#include "drawing/colour/ColourValues.h"
#include "platform/Threads.h"

namespace {

// The pool: a list through the objects' first word, its count, and the
// spin lock (1 held), retried after 1 ms while held. The kept objects go
// back to memory when the library unloads.
struct ColourPool {
  ~ColourPool() { CColourObject::EmptyPool(); }
  std::atomic<uint32_t> lock{0};
  CColourObject* head = nullptr;
  uint32_t count = 0;
};

ColourPool g_pool;

class PoolHold {
 public:
  PoolHold() noexcept {
    while (g_pool.lock.exchange(1, std::memory_order_acquire) == 1) platform::Sleep(1);
  }
  ~PoolHold() { g_pool.lock.exchange(0, std::memory_order_release); }
};

}  // namespace

CColourObject* CColourObject::pCreate() noexcept {
  {
    const PoolHold hold;
    if (CColourObject* kept = g_pool.head) {
      g_pool.head = kept->m_next;
      --g_pool.count;
      kept->Reset();
      return kept;
    }
  }
  return new (std::nothrow) CColourObject;
}

int32_t CColourObject::Release() noexcept {
  const int32_t left = m_references.fetch_sub(1) - 1;
  if (left == 0) Destroy();
  return left;
}

void CColourObject::Destroy() noexcept {
  Unlink();
  {
    const PoolHold hold;
    if (g_pool.count < kColourPoolLimit) {
      m_next = g_pool.head;
      g_pool.head = this;
      ++g_pool.count;
      return;
    }
  }
  delete this;
}

uint32_t CColourObject::nPooled() noexcept {
  const PoolHold hold;
  return g_pool.count;
}

void CColourObject::EmptyPool() noexcept {
  CColourObject* list;
  {
    const PoolHold hold;
    list = g_pool.head;
    g_pool.head = nullptr;
    g_pool.count = 0;
  }
  while (list) {
    CColourObject* next = list->m_next;
    delete list;
    list = next;
  }
}

void CColourObject::Reset() noexcept {
  m_next = nullptr;
  m_references = 1;
  m_colour = kBlack;
  m_alpha = 255;
  m_owner = nullptr;
  m_ownerWords[0] = m_ownerWords[1] = 0;
}

int32_t CColourObject::nGet(uint32_t property) const noexcept {
  const uint32_t hsl = nRgbToHsl(m_colour);
  switch (property) {
    case kPropertyRed:
      return int32_t(m_colour & 0xFF);
    case kPropertyGreen:
      return int32_t(m_colour >> 8 & 0xFF);
    case kPropertyBlue:
      return int32_t(m_colour >> 16 & 0xFF);
    case kPropertyAlpha:
      return m_alpha;
    case kPropertyHue:
      return int32_t(hsl & 0xFF);
    case kPropertySaturation:
      return int32_t(hsl >> 8 & 0xFF);
    case kPropertyLightness:
      return int32_t(hsl >> 16 & 0xFF);
    case kPropertyColour:
      return int32_t(m_colour);
    default:
      return 0;
  }
}

void CColourObject::Set(uint32_t property, int32_t value) noexcept {
  const uint32_t low = uint32_t(value) & 0xFF;
  // The byte of the colour (or of its hue-saturation-lightness word) that
  // the property replaces.
  const auto replace = [low](uint32_t word, uint32_t shift) { return (word & ~(0xFFu << shift)) | low << shift; };
  switch (property) {
    case kPropertyRed:
    case kPropertyGreen:
    case kPropertyBlue:
      m_colour = replace(m_colour, 8 * (property - kPropertyRed));
      break;
    case kPropertyAlpha:
      m_alpha = uint8_t(low);
      break;
    case kPropertyHue:
    case kPropertySaturation:
    case kPropertyLightness:
      m_colour = nHslToRgb(replace(nRgbToHsl(m_colour), 8 * (property - kPropertyHue)));
      break;
    case kPropertyColour:
      m_colour = nColourToRgb(uint32_t(value));
      m_alpha = 255;
      break;
    default:
      return;
  }
  Tell();
}

void CColourObject::Assign(const CColourObject& source) noexcept {
  m_colour = source.m_colour;
  m_alpha = source.m_alpha;
  Tell();
}

void CColourObject::Clear() noexcept {
  Unlink();
  m_colour = kBlack;
  m_alpha = 255;
}

void CColourObject::Link(IColourOwner* owner, uint32_t first, uint32_t second) noexcept {
  m_owner = owner;
  m_ownerWords[0] = first;
  m_ownerWords[1] = second;
}

void CColourObject::Tell() noexcept {
  if (m_owner) m_owner->ColourChanged(m_ownerWords[0], m_ownerWords[1], m_colour, m_alpha);
}

void CColourObject::Unlink() noexcept {
  if (m_owner) m_owner->ColourGone(m_ownerWords[0], m_ownerWords[1]);
  m_owner = nullptr;
}
