/*
 * Converts dialog units to whole pixels, adding half the divisor to round to nearest: 7 horizontal
 * units give (42 + 2) / 4 = 11.
 */
#include "registration_helper/ui/dialog_units.h"

namespace harvexa::registration {
namespace {

constexpr int kCharWidth = 6;
constexpr int kCharHeight = 13;

int Horizontal(int units) { return (units * kCharWidth + 2) / 4; }
int Vertical(int units) { return (units * kCharHeight + 4) / 8; }

}  // namespace

QRect DialogUnitsToPixels(int x, int y, int width, int height) {
    return QRect(Horizontal(x), Vertical(y), Horizontal(width), Vertical(height));
}

}  // namespace harvexa::registration
