#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

// A small window for the display fixture's own tests: titled by its argument, with a text box
// (control id 1) that has the focus and an OK button (control id 2) as the default. OK (Enter) prints the box's text
// and exits 0; Escape exits 3.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(argc > 1 ? QString::fromUtf8(argv[1]) : QStringLiteral("Probe"));
    auto* text = new QLineEdit(&dialog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    text->setProperty("controlId", 1);
    buttons->button(QDialogButtonBox::Ok)->setProperty("controlId", 2);
    text->setFocus();
    if (dialog.exec() != QDialog::Accepted) return 3;
    std::printf("%s\n", text->text().toUtf8().constData());
    return 0;
}
