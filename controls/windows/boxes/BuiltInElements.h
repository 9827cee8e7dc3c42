#pragma once
// The control library's library of built-in elements: a container packed at
// build time that holds the message box window "KelvaraMessageBox", the
// dialog box window "KelvaraQuestionDefaut" and its two procedures. Its
// bytes are handed over at library start; the first box of an application
// registers them as the library's resource "RT_KVL" 6812 and attaches the
// container to the running project, after the project's own elements, so
// that a project's own box window wins.
#include <cstdint>

inline constexpr uint32_t kBuiltInElementsResource = 6812;

// The container's bytes (they stay the caller's; null when the library has
// none, as in a test build of its code).
void SetBuiltInElements(const uint8_t* data, uint32_t size) noexcept;

// Whether the built-in elements are part of the running project: attached
// once per application, only on its user-interface thread; false (and the
// system boxes stand in) when there are no bytes, when the container is
// refused, or when nobody could answer a box window (no person at the
// screen, no scripted input): the plain boxes then answer with their
// default button, where a window would wait for ever.
bool bLoadBuiltInElements(void* machine) noexcept;

// Whether someone answers the boxes: a person at the screen or the run's
// scripted input.
bool bBoxesAnswered() noexcept;
