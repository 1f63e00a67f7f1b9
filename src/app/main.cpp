// Program start: the application object, the five windows in their order of creation, the event
// loop. The main window is created first; closing it ends the program.

#include "app/command_line.h"
#include "app/main_window.h"
#include "desktop/platform_choice.h"
#include "desktop/window_state.h"
#include "sdl/sdl_preload.h"
#include "skin/manual_settings.h"
#include "windows/about_form.h"
#include "windows/keys_form.h"
#include "windows/manual_form.h"
#include "windows/splash_form.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QTextStream>
#include <memory>

namespace {

void showError(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok);
    box.exec();
}

}  // namespace

int main(int argc, char** argv) {
    const mr::CommandLine commandLine = mr::parseCommandLine(argc, argv);
    if (commandLine.action != mr::CommandLine::Action::Run) {
        return mr::runWithoutWindow(commandLine, argc, argv);
    }
    {
        // A --skin folder that cannot be run is told before any window, with its reason; the
        // program's own folder keeps the message the main window shows.
        QTextStream err(stderr);
        if (const int status = mr::refuseUnusableSkinFolder(commandLine, err); status != 0) {
            return status;
        }
    }
    mr::applyPlatformChoice();
    QApplication app(argc, argv);
    // Beside the skin's decoding, after Qt's own libraries; the Play step is the first to need it.
    mr::sdl::preload();
    mr::setApplicationIdentity(QCoreApplication::applicationDirPath());
    QApplication::setApplicationDisplayName(QString());

    // Ending is always queued: a request made before the event loop runs ends it at its start,
    // and start-up stops creating windows once one has been made.
    bool terminating = false;
    int exitCode = 0;
    mr::TForm1::Services services;
    services.programFolder = QCoreApplication::applicationDirPath();
    services.folders = mr::SkinFolders::forProgram(services.programFolder, commandLine.skinFolder);
    services.showError = showError;
    services.terminate = [&](int code) {
        if (terminating) {
            return;
        }
        terminating = true;
        exitCode = code;
        QMetaObject::invokeMethod(
            &app, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
    };

    mr::TForm1 form1(services);
    if (terminating) {
        return exitCode;
    }
    mr::TAboutForm about;
    auto keys = std::make_unique<mr::TKeysForm>(form1.keys(), &form1);
    // The manual's section from the Config.ini the skin load has just read, not read again.
    mr::TManualForm manual(mr::readManualSettings(form1.skinFolders(), form1.skinConfig()));
    mr::TSplashForm splash(form1.settings(), form1);
    // Each side window is centred on the monitor of the main window, as the splash window is.
    const mr::MonitorSource mainMonitor = [&form1] { return form1.monitor(); };
    about.setMonitor(mainMonitor);
    keys->setMonitor(mainMonitor);
    manual.setMonitor(mainMonitor);
    form1.setSideWindows(
        {&about, keys.get(), &manual, [&splash] { return splash.splashOptionChecked(); }});
    if (terminating) {
        return exitCode;
    }
    QObject::connect(&form1, &mr::TForm1::splashWanted, &splash, [&splash] {
        splash.raise();
        splash.activateWindow();
    });
    // The main window is first shown by the Play step: until then only the splash window is seen.
    splash.showAtStart();
    return app.exec();
}
