#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Moon Rambler (Korvex, Playclock) Simulator "));
    window.resize(558, 370);
    window.show();
    return app.exec();
}
