/*
 * Passes a gate's factory request to its library, if any.
 */
#include "images/component/ImageGate.h"

#include "images/library/ImageLibrary.h"

CImageFactory* CImageGate::pGetFactory() noexcept { return m_library ? m_library->pGetFactory() : nullptr; }
