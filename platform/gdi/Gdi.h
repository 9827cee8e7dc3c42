#pragma once
// Every call of the drawing layer, for code that uses many of them.
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/RasterOps.h"
#include "platform/gdi/Text.h"
