#pragma once
// The platform layer is one shared library used by every deliverable, standing
// in for the device's operating system; its entry points are the only symbols
// it exports.
#define KP_PLATFORM_API __attribute__((visibility("default")))
