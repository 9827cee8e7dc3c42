#pragma once
// The media player's event interface and CMediaPlayerEvents, the sink the
// multimedia field connects to it. The sink does no work on the player's
// call: a status change and the end of a stream become message 5559
// (wParam 0 and 1) posted to the field's window.
#include <atomic>
#include <cstdint>

#include "platform/ui/Window.h"

// An interface identifier, compared as its 16 bytes.
struct InterfaceId {
  uint8_t bytes[16];
};
// {19A6627B-DA9E-47C1-BB23-00B5E668236A}
inline constexpr InterfaceId kMediaPlayerEventsId = {
    {0x7B, 0x62, 0xA6, 0x19, 0x9E, 0xDA, 0xC1, 0x47, 0xBB, 0x23, 0x00, 0xB5, 0xE6, 0x68, 0x23, 0x6A}};
// {00000000-0000-0000-C000-000000000046}
inline constexpr InterfaceId kUnknownId = {{0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr int32_t kResultNoInterface = int32_t(0x80004002u);

// The counting operations every interface of the player's objects begins
// with: the query by identifier and the reference count.
class IUnknown {
 public:
  virtual int32_t QueryInterface(const InterfaceId& id, void** out) noexcept = 0;
  virtual uint32_t AddRef() noexcept = 0;
  virtual uint32_t Release() noexcept = 0;

 protected:
  virtual ~IUnknown() = default;
};

// The events the player reports, after the counting operations.
class IWMPEvents : public IUnknown {
 public:
  virtual void StatusChange() noexcept = 0;
  virtual void EndOfStream(int32_t result) noexcept = 0;

 protected:
  ~IWMPEvents() override = default;
};

class CMediaPlayerEvents final : public IWMPEvents {
 public:
  static constexpr uint32_t kMsgPlayerNotice = 5559;
  // Made with no reference; the player's connection holds them.
  explicit CMediaPlayerEvents(platform::ui::Hwnd owner) noexcept : owner_(owner) {}
  // Only the event interface's identifier is answered, not even the
  // counting operations' own.
  int32_t QueryInterface(const InterfaceId& id, void** out) noexcept override;
  uint32_t AddRef() noexcept override { return ++count_; }
  uint32_t Release() noexcept override;
  void StatusChange() noexcept override { PostNotice(0); }
  void EndOfStream(int32_t) noexcept override { PostNotice(1); }

 private:
  ~CMediaPlayerEvents() override = default;
  // Nothing is posted once the owner's window is gone.
  void PostNotice(uint32_t notice) noexcept;

  std::atomic<uint32_t> count_{0};
  const platform::ui::Hwnd owner_;
};
