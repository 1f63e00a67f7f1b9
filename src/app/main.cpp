// Program start: the application object, the five windows in their order of creation, the event
// loop. The main window is created first; closing it ends the program.

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>

#include "app/main_window.h"

namespace {

void showError(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok);
    box.exec();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("moonrambler"));
    QApplication::setApplicationDisplayName(QString());

    bool terminating = false;
    int exitCode = 0;
    mr::TForm1::Services services;
    services.programFolder = QCoreApplication::applicationDirPath();
    services.showError = showError;
    services.terminate = [&](int code) {
        terminating = true;
        exitCode = code;
        QMetaObject::invokeMethod(
            &app, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
    };

    mr::TForm1 form1(services);
    if (terminating) {
        return exitCode;
    }
    form1.show();
    // Until the splash window exists, start-up runs the display half of its Play step itself.
    form1.startDevice();
    form1.activateWindow();
    return app.exec();
}
