#pragma once
// A place held in an operation table of another component whose operation
// this library never calls: it keeps the following operations at their
// positions.
#define KP_RESERVED_SLOT(n) virtual void Reserved##n() noexcept {}
