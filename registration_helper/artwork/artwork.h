#pragma once

#include <QImage>

namespace harvexa::artwork {

// The main program's mark, also the browser button's: a download arrow over a tray. The hot
// form is the button's look under the mouse.
enum class ButtonLook { Normal, Hot };
QImage HarvexaIcon(int size, ButtonLook look = ButtonLook::Normal);

// The registration program's mark: a tick in a ring.
QImage TolvaneIcon(int size);

}  // namespace harvexa::artwork
