// Shows the key settings dialog over a stand-in main window, with one clash, for a look at it.
#include "fakes.h"
#include "windows/keys_form.h"

#include <QApplication>
#include <QComboBox>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    mr::test::MemorySettings settings;
    mr::KeyConfig keys(settings);
    keys.startUp();
    QWidget mainWindow;
    mainWindow.resize(300, 200);
    mainWindow.show();
    mr::TKeysForm form(keys, &mainWindow);
    if (app.arguments().contains(QStringLiteral("--clash"))) {
        form.list(7)->setCurrentIndex(form.list(4)->currentIndex());
    }
    form.openDialog();
    return app.exec();
}
