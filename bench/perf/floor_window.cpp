// The floor the program's figures are measured against: a frameless Qt window that loads one
// picture and paints it, nothing else. Options give it the same kinds of work the program does,
// so each figure has a like-for-like floor:
//   --picture FILE   the picture (required); the window takes its size and stands centred
//   --tick-ms N      a precise timer every N ms that repaints a small square, as a game tick does
//   --trace FILE     one line per timer firing: CLOCK_MONOTONIC nanoseconds
// A key press shows an inverted square in the top-left corner, its release hides it.

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

namespace {

long long monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

class FloorWindow final : public QWidget {
  public:
    FloorWindow(QImage picture, int tickMs, std::FILE* trace)
        : QWidget(nullptr, Qt::FramelessWindowHint), m_picture(std::move(picture)), m_trace(trace) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(m_picture.size());
        if (tickMs > 0) {
            m_timer.setTimerType(Qt::PreciseTimer);
            m_timer.setInterval(tickMs);
            connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
            m_timer.start();
        }
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, m_picture);
        if (m_keyDown) {
            painter.fillRect(kKeySquare, Qt::white);
        }
        if (m_tickOn) {
            painter.fillRect(kTickSquare, Qt::black);
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (!event->isAutoRepeat()) {
            m_keyDown = true;
            update(kKeySquare);
        }
    }
    void keyReleaseEvent(QKeyEvent* event) override {
        if (!event->isAutoRepeat()) {
            m_keyDown = false;
            update(kKeySquare);
        }
    }

  private:
    static constexpr QRect kKeySquare{40, 40, 40, 40};
    static constexpr QRect kTickSquare{100, 40, 20, 20};

    void tick() {
        if (m_trace != nullptr) {
            std::fprintf(m_trace, "%lld\n", monotonicNs());
            std::fflush(m_trace);
        }
        m_tickOn = !m_tickOn;
        update(kTickSquare);
    }

    QImage m_picture;
    std::FILE* m_trace;
    QTimer m_timer;
    bool m_keyDown = false;
    bool m_tickOn = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString picturePath;
    int tickMs = 0;
    std::string tracePath;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--picture")) {
            picturePath = args[++i];
        } else if (args[i] == QLatin1String("--tick-ms")) {
            tickMs = args[++i].toInt();
        } else if (args[i] == QLatin1String("--trace")) {
            tracePath = args[++i].toStdString();
        }
    }
    QImage picture(picturePath);
    if (picture.isNull()) {
        std::fprintf(stderr, "floor_window: cannot read the picture '%s'\n",
                     picturePath.toLocal8Bit().constData());
        return 2;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> trace(
        tracePath.empty() ? nullptr : std::fopen(tracePath.c_str(), "w"), &std::fclose);
    FloorWindow window(picture.convertToFormat(QImage::Format_RGB32), tickMs, trace.get());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    window.move((screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2);
    window.show();
    window.activateWindow();
    return app.exec();
}
