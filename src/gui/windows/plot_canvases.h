#pragma once
// The two note views' canvases, inside the root page or in a window of their own.
#include "gui/canvas_netplot.h"
#include "gui/canvas_tunplot.h"
