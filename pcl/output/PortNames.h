#pragma once
// How a printer port name chooses its output channel: "IRDA:" and a device
// name the infrared printer port, a dotted IPv4 address with an optional
// port and connect wait a TCP connection, anything else a file.
#include <cstdint>
#include <string_view>

enum PortKind : int32_t {
  kPortFile = 1,
  kPortInfrared = 3,
  kPortTcp = 4,
};

struct TcpAddress {
  uint8_t bytes[4] = {};
  uint16_t port = 9100;
  uint32_t waitMs = 2000;
};

inline constexpr uint16_t kDefaultPrinterPort = 9100;
inline constexpr uint32_t kDefaultConnectWaitMs = 2000;

PortKind ClassifyPortName(std::u16string_view name) noexcept;
// Whether the name has the TCP address form: four groups of 1-3 digits
// separated by ".", then nothing, ":port" or ":port:wait".
bool bIsTcpAddress(std::u16string_view name) noexcept;
// The address, port and wait of a name of that form (each address number
// cut to its low 8 bits; an empty digit run keeps the default).
TcpAddress ParseTcpAddress(std::u16string_view name) noexcept;
