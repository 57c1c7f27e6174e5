// Build step: writes the button icons "icon1.ico" and "icon2.ico" into the modules' folder and
// the desktop entries' icons into an icon theme folder (hicolor/<n>x<n>/apps/<name>.png).

#include <cstdio>

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>

#include "registration_helper/artwork/artwork.h"

namespace {

// The format is named explicitly, so it does not depend on the file's extension. A failure is
// printed with its path and Qt's reason, and the false result stops the caller's chain.
bool Save(const QImage& image, const QString& path, const char* format) {
    QImageWriter writer(path, format);
    if (writer.write(image)) return true;
    std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: harvexa_draw_icons <modules folder> <hicolor folder>\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    using harvexa::artwork::ButtonLook;
    const QString modules = QString::fromLocal8Bit(argv[1]);
    const QString theme = QString::fromLocal8Bit(argv[2]);
    // The order matters: the image writer does not create folders, so mkpath has to succeed first.
    // The first failure skips the remaining steps, including both passes of the loop below.
    bool written = QDir().mkpath(modules) &&
                   Save(harvexa::artwork::HarvexaIcon(32), modules + "/icon1.ico", "ico") &&
                   Save(harvexa::artwork::HarvexaIcon(32, ButtonLook::Hot), modules + "/icon2.ico", "ico");
    for (int size : {48, 256}) {
        // The second argument fills both %2 places, so size 48 gives "<theme>/48x48/apps".
        const QString apps = QStringLiteral("%1/%2x%2/apps").arg(theme).arg(size);
        written = written && QDir().mkpath(apps) &&
                  Save(harvexa::artwork::HarvexaIcon(size), apps + "/harvexa.png", "png") &&
                  Save(harvexa::artwork::TolvaneIcon(size), apps + "/tolvane.png", "png");
    }
    // Files written before a failure stay on disk; the status of 1 tells the build that the set is
    // incomplete.
    return written ? 0 : 1;
}
