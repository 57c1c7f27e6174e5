#include "browser_module/dialogs/widget_application.h"

#include <QApplication>

#include <cstdlib>

namespace harvexa::browser {

namespace {

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') return true;
    }
    return false;
}

}  // namespace

bool EnsureWidgetApplication() {
    if (QCoreApplication::instance() != nullptr) return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (!HasDisplay()) return false;
    // Qt keeps references to argc and argv for the application's whole life.
    static int argc = 1;
    static char name[] = "Harvexa.so";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the host may still run Qt code of its own after our last object.
    new QApplication(argc, argv);
    return true;
}

}  // namespace harvexa::browser
