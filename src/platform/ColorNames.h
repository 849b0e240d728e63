#pragma once
// The platform's named colours for the web (the SVG / CSS colour names).

#include "platform/Graphics.h"

#include <string>

// The first name of the platform's list whose colour is c (a system colour
// resolved first), in lower case; empty when no name has that colour or
// for clNone.
std::string ColorToWebName(TColor c);
