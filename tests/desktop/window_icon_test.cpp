// The window icon: our pictures at their sizes, set only after the first paint.

#include "desktop/window_icon.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QWidget>

namespace mr {
namespace {

// Builds a temporary program folder with two real PNG files, then checks both the icon read from
// it and the moment that icon is installed. The application's window icon is process-wide, so it
// is cleared around each test. Paints and posted events are delivered by hand, which lets each
// stage be inspected on its own.
class WindowIconTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // QImage::save creates no directories, so both levels must exist first.
        QDir(folder.path()).mkpath(QStringLiteral("Graphics/Icon"));
        for (const int size : {48, 256}) {
            QImage image(size, size, QImage::Format_ARGB32);
            image.fill(Qt::darkBlue);
            ASSERT_TRUE(
                image.save(folder.filePath(QStringLiteral("Graphics/Icon/%1.png").arg(size))));
        }
        QApplication::setWindowIcon(QIcon());
    }
    void TearDown() override { QApplication::setWindowIcon(QIcon()); }

    QTemporaryDir folder;
};

TEST_F(WindowIconTest, TheProgramFoldersPicturesAtTheirSizes) {
    const QIcon icon = programIcon(folder.path());
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(48, 48)));
    EXPECT_TRUE(sizes.contains(QSize(256, 256)));
}

TEST_F(WindowIconTest, IsSetFromTheEventLoopAfterTheFirstPaint) {
    setWindowIconAfterFirstFrame(folder.path());
    QWidget window;
    // Flushes the queue, so an icon merely posted without waiting for a paint would show up here.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(QApplication::windowIcon().isNull()) << "before any paint";

    QPaintEvent paint(QRect(0, 0, 10, 10));
    QCoreApplication::sendEvent(&window, &paint);
    // sendEvent delivers synchronously, so work the paint posted is still queued here.
    EXPECT_TRUE(QApplication::windowIcon().isNull()) << "not inside the paint itself";
    QCoreApplication::sendPostedEvents();
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_TRUE(icon.availableSizes().contains(QSize(48, 48)));
    // The widget has no icon of its own and falls back to the application's; equal cache keys mean
    // the same icon.
    EXPECT_EQ(window.windowIcon().cacheKey(), icon.cacheKey()) << "the window takes it";

    // Only the first paint sets it: a later one leaves the icon as it is.
    QApplication::setWindowIcon(QIcon());
    QCoreApplication::sendEvent(&window, &paint);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(QApplication::windowIcon().isNull());
}

}  // namespace
}  // namespace mr
