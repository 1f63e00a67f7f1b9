/*
 * Defers the window icon until something has been painted: a temporary event filter on the
 * application waits for a widget's first paint, then queues one call that builds the icon from the
 * program folder's pictures or the theme, sets it and deletes the filter.
 */
#include "desktop/window_icon.h"

#include "desktop/window_state.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QObject>
#include <QWidget>

namespace mr {

namespace {

class FirstFrameIcon final : public QObject {
  public:
    explicit FirstFrameIcon(QString programFolder)
        : QObject(qApp), m_programFolder(std::move(programFolder)) {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            // Removed at the first paint, so the icon is queued only once however many widgets
            // paint.
            qApp->removeEventFilter(this);
            // Queued: the painted frame goes to the screen before the icon is read.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    QApplication::setWindowIcon(programIcon(m_programFolder));
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        // False lets the event, the paint included, go on to its widget.
        return false;
    }

  private:
    const QString m_programFolder;
};

}  // namespace

QIcon programIcon(const QString& programFolder) {
    QIcon icon;
    const QDir folder(programFolder + QStringLiteral("/Graphics/Icon"));
    for (const int size : {48, 128, 256}) {
        const QString file = folder.filePath(QString::number(size) + QStringLiteral(".png"));
        if (QFileInfo::exists(file)) {
            icon.addFile(file, QSize(size, size));
        }
    }
    if (icon.isNull()) {
        icon = QIcon::fromTheme(QString::fromLatin1(kApplicationId));
    }
    return icon;
}

void setWindowIconAfterFirstFrame(const QString& programFolder) {
    // qApp is both the parent and the watched object, so the QApplication must exist before this
    // call.
    new FirstFrameIcon(programFolder);
}

}  // namespace mr
