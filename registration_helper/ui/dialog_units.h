#pragma once

#include <QRect>

namespace harvexa::registration {

// A rectangle given in dialog units, in pixels for the 8-point dialog font the layout was
// drawn for: a horizontal unit is a quarter of its 6-pixel average character width, a
// vertical unit an eighth of its 13-pixel height.
QRect DialogUnitsToPixels(int x, int y, int width, int height);

}  // namespace harvexa::registration
