// An hour of play on the virtual clock through the real main window: random keys, clicks and now
// and then the full-screen switch. Memory and open files must end where they stood after the first
// minutes, and the device must still answer.

#include "program_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QSemaphore>
#include <QThreadPool>
#include <random>

#if defined(__SANITIZE_ADDRESS__)
#define MR_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MR_UNDER_ASAN 1
#endif
#endif

namespace mr::test {
namespace {

long residentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').front().toLong();
        }
    }
    return -1;
}

qsizetype openFiles() {
    return QDir(QStringLiteral("/proc/self/fd"))
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
        .size();
}

void click(QWidget& widget, QPoint point, Qt::MouseButton button) {
    QMouseEvent press(QEvent::MouseButtonPress, point, widget.mapToGlobal(point), button, button,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, widget.mapToGlobal(point), button,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &release);
}

void sendKey(QWidget& widget, QEvent::Type type, int key) {
    QKeyEvent event(type, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

// Qt's global thread pool (large image conversions and blits) starts a thread when the work
// finds none idle and ends it after 30 idle seconds; each thread holds an event file descriptor.
// Started all at once and kept, its threads cannot make the count of open files drift.
void fillQtThreadPool() {
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    const int threads = pool->maxThreadCount();
    QSemaphore running;
    QSemaphore go;
    QSemaphore done;
    for (int i = 0; i < threads; ++i) {
        pool->start([&] {
            running.release();
            go.acquire();
            done.release();
        });
    }
    running.acquire(threads);
    go.release(threads);
    done.acquire(threads);
}

TEST(Soak, AnHourOfRandomPlayKeepsMemoryAndFilesFlat) {
    fillQtThreadPool();
    ProgramFolder folder;
    folder.storeSetting(QStringLiteral("FullscreenMode"), QStringLiteral("0"));
    WindowRun run(folder);
    TForm1& form = run.form();
    form.startDevice();
    form.show();
    std::mt19937 random(20241220);
    const int keys[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_Q,
                        Qt::Key_P, Qt::Key_A, Qt::Key_L, Qt::Key_X};
    bool held[std::size(keys)] = {};

    constexpr std::int64_t kHour = 3600 * 1000;
    constexpr std::int64_t kWarmUp = 10 * 60 * 1000;
    long rssAfterWarmUp = -1;
    qsizetype filesAfterWarmUp = -1;
    int switches = 0;
    int steps = 0;
    std::set<int> modesSeen;
    while (run.clock.now() < kHour) {
        const int action = std::uniform_int_distribution<int>(0, 99)(random);
        if (action < 60) {
            const auto k =
                std::uniform_int_distribution<std::size_t>(0, std::size(keys) - 1)(random);
            sendKey(form, held[k] ? QEvent::KeyRelease : QEvent::KeyPress, keys[k]);
            held[k] = !held[k];
        } else if (action < 95) {
            const QPoint point(std::uniform_int_distribution<int>(0, form.width() - 1)(random),
                               std::uniform_int_distribution<int>(0, form.height() - 1)(random));
            click(form, point, Qt::LeftButton);
        } else if (action == 99 && std::uniform_int_distribution<int>(0, 19)(random) == 0) {
            // The switch reloads the whole skin: pictures come and go.
            sendKey(form, QEvent::KeyPress, Qt::Key_F12);
            sendKey(form, QEvent::KeyRelease, Qt::Key_F12);
            ++switches;
        }
        run.clock.advance(std::uniform_int_distribution<int>(5, 250)(random));
        modesSeen.insert(form.device().DeviceMode);
        if (++steps % 200 == 0) {
            // Paint what changed, as the event loop would.
            QApplication::processEvents();
        }
        if (rssAfterWarmUp < 0 && run.clock.now() >= kWarmUp) {
            rssAfterWarmUp = residentKilobytes();
            filesAfterWarmUp = openFiles();
        }
    }
    QApplication::processEvents();
    const long rssAtEnd = residentKilobytes();
    const qsizetype filesAtEnd = openFiles();
    RecordProperty("Steps", steps);
    RecordProperty("Switches", switches);
    RecordProperty("RssAfterWarmUpKb", static_cast<int>(rssAfterWarmUp));
    RecordProperty("RssAtEndKb", static_cast<int>(rssAtEnd));

    EXPECT_GT(switches, 2);
    EXPECT_TRUE(modesSeen.count(8) || modesSeen.count(9)) << "no game was ever played";
    EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join(u'|').toStdString();
    EXPECT_EQ(filesAtEnd, filesAfterWarmUp);
#ifndef MR_UNDER_ASAN
    // AddressSanitizer holds freed memory back on purpose; its leak checker covers that build.
    ASSERT_GT(rssAfterWarmUp, 0);
    EXPECT_LT(rssAtEnd - rssAfterWarmUp, 4 * 1024)
        << "resident memory grew from " << rssAfterWarmUp << " kB to " << rssAtEnd << " kB";
#endif
    // Still answering: let go of every key, and a new start plays a game as on the first day.
    for (std::size_t k = 0; k < std::size(keys); ++k) {
        if (held[k]) {
            sendKey(form, QEvent::KeyRelease, keys[k]);
        }
    }
    if (form.FullscreenMode) {
        form.pm_10_fullscreenClick();
    }
    EXPECT_EQ(checkUsable(run).toStdString(), "");
}

}  // namespace
}  // namespace mr::test
