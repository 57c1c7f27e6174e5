#pragma once

namespace harvexa::browser {

// The loading process's QApplication, created here when it has none, so the module can show
// windows inside any host. False when windows cannot be shown: the process made a
// QCoreApplication without widgets, or there is no display to connect to (Qt would end the
// process instead of failing). Call on the thread that calls the objects.
bool EnsureWidgetApplication();

}  // namespace harvexa::browser
