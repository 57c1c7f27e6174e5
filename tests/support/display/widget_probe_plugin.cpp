// A Qt generic plugin that end-to-end tests load into a real program (QT_PLUGIN_PATH and
// QT_QPA_GENERIC_PLUGINS, see widget_probe.h). It only looks: ten times a second it writes what
// the program's visible windows show (titles, control ids, texts, states, the first list rows)
// as JSON to <HARVEXA_WIDGET_PROBE_DIR>/<pid>.json, replacing the file whole.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGenericPlugin>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kSnapshotIntervalMs = 100;
constexpr int kRowsShown = 200;

// Takes the rows directly below the view's root index, without descending into their children, and
// stops at kRowsShown. A list of 1000 rows yields 200 here, while the "rowCount" written by
// Describe still says 1000.
QJsonArray RowsOf(const QAbstractItemView& view) {
    QJsonArray rows;
    const QAbstractItemModel* model = view.model();
    if (!model) return rows;
    const int count = std::min(model->rowCount(view.rootIndex()), kRowsShown);
    for (int row = 0; row < count; ++row) {
        QJsonObject item;
        QJsonArray cells;
        for (int column = 0; column < model->columnCount(view.rootIndex()); ++column)
            cells.append(model->index(row, column, view.rootIndex()).data().toString());
        item["cells"] = cells;
        const QVariant check = model->index(row, 0, view.rootIndex()).data(Qt::CheckStateRole);
        // The key is left out when the first column has no check state. A partially checked item
        // is written as false.
        if (check.isValid()) item["checked"] = check.toInt() == Qt::Checked;
        rows.append(item);
    }
    return rows;
}

// Writes the facts common to all widgets first, then adds what each matching type offers. The
// casts also accept subclasses, so a program's own button class still reports its text, while
// "class" names the subclass.
QJsonObject Describe(const QWidget& widget) {
    QJsonObject control;
    control["class"] = widget.metaObject()->className();
    const QVariant id = widget.property("controlId");
    // An unset property gives an invalid variant. Leaving the key out keeps such a control
    // distinct from one whose id is 0.
    if (id.isValid()) control["id"] = id.toInt();
    control["visible"] = widget.isVisible();
    // Where it is on the screen, for a test's mouse click.
    const QPoint origin = widget.mapToGlobal(QPoint(0, 0));
    control["screenX"] = origin.x();
    control["screenY"] = origin.y();
    control["width"] = widget.width();
    control["height"] = widget.height();
    control["enabled"] = widget.isEnabled();
    // The window's focus widget, which has the keyboard focus whenever the window is active.
    control["focus"] = widget.window()->focusWidget() == &widget;
    if (auto* label = qobject_cast<const QLabel*>(&widget)) control["text"] = label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        // Kept with its '&' marks; ButtonLabelled strips them on the reading side.
        control["text"] = button->text();
        if (button->isCheckable()) control["checked"] = button->isChecked();
    }
    if (auto* line = qobject_cast<const QLineEdit*>(&widget)) control["text"] = line->text();
    if (auto* combo = qobject_cast<const QComboBox*>(&widget)) control["text"] = combo->currentText();
    if (auto* group = qobject_cast<const QGroupBox*>(&widget)) control["text"] = group->title();
    if (auto* bar = qobject_cast<const QProgressBar*>(&widget)) control["value"] = bar->value();
    if (auto* view = qobject_cast<const QAbstractItemView*>(&widget)) {
        control["rowCount"] = view->model() ? view->model()->rowCount(view->rootIndex()) : 0;
        control["rows"] = RowsOf(*view);
    }
    return control;
}

QByteArray Snapshot() {
    QJsonArray windows;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        QJsonObject window;
        window["title"] = top->windowTitle();
        window["class"] = top->metaObject()->className();
        window["width"] = top->width();
        window["height"] = top->height();
        window["active"] = top->isActiveWindow();
        QJsonArray controls;
        for (QWidget* child : top->findChildren<QWidget*>()) {
            // findChildren descends through the whole object tree, including dialogs parented to
            // this window and their contents. Those belong to another window(), and without this
            // test their controls would be listed under both.
            if (child->window() == top) controls.append(Describe(*child));
        }
        window["controls"] = controls;
        windows.append(window);
    }
    QJsonObject snapshot;
    snapshot["windows"] = windows;
    return QJsonDocument(snapshot).toJson(QJsonDocument::Compact);
}

// Rewrites one file from a timer for as long as it lives. last_ holds the snapshot that Write last
// saved successfully, so an unchanged display costs no disk write.
class WidgetProbe : public QObject {
public:
    explicit WidgetProbe(QString path) : path_(std::move(path)) {
        connect(&timer_, &QTimer::timeout, this, &WidgetProbe::Write);
        // Timeouts arrive only once the program's event loop runs, so the probe can be created
        // before there are any windows.
        timer_.start(kSnapshotIntervalMs);
    }
    // The program's windows are gone with its application object.
    ~WidgetProbe() override { Save(R"({"windows":[]})"); }

private:
    void Write() {
        // Widgets can only be listed under a QApplication. The cast gives null both for another
        // kind of application object and when there is none, and that tick is then skipped.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
        const QByteArray snapshot = Snapshot();
        // last_ moves on only after a successful save, so a failed write is tried again at the
        // next tick even if the windows have not changed.
        if (snapshot != last_ && Save(snapshot)) last_ = snapshot;
    }

    bool Save(const QByteArray& snapshot) const {
        QSaveFile file(path_);
        // QSaveFile puts the new content in place only at commit(). If opening or writing fails
        // first, the previous file stays, and a reader does not meet a half-written one.
        return file.open(QIODevice::WriteOnly) && file.write(snapshot) == snapshot.size() && file.commit();
    }

    QString path_;
    QTimer timer_;
    QByteArray last_;
};

}  // namespace

class WidgetProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "widget_probe_plugin.json")

public:
    QObject* create(const QString&, const QString&) override {
        const QString dir = qEnvironmentVariable("HARVEXA_WIDGET_PROBE_DIR");
        // Without the folder variable no probe is made, and the program runs on without snapshots.
        if (dir.isEmpty()) return nullptr;
        // The pid as file name is what WidgetProbe::Windows() parses to tell whether the writer is
        // still alive. It also keeps processes that share the folder from overwriting each other.
        return new WidgetProbe(QDir(dir).filePath(QString::number(QCoreApplication::applicationPid()) + ".json"));
    }
};

#include "widget_probe_plugin.moc"
