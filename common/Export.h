#pragma once
// Marks a C entry point that a deliverable exports by name (it must also be
// listed in the deliverable's version script).
#define KP_EXPORT extern "C" __attribute__((visibility("default")))
