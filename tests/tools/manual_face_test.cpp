// The face on the manual's pages is the default skin's: drawn at its own size with every figure
// lit, it matches the skin's own preview composed from the pictures in the program folder.

#include "face_drawing.h"
#include "preview.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>

namespace {

TEST(ManualFace, IsTheDefaultSkinsFaceWithEveryFigureLit) {
    // The preview puts the face 24 pixels in from its edges, on a plain desktop colour.
    constexpr int kMargin = 24;
    const QImage preview =
        mr::skin::composePreview(QStringLiteral(MR_DIST_DIR), mr::skin::PreviewKind::AllLit)
            .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(preview.size(), QSize(558 + 2 * kMargin, 370 + 2 * kMargin));
    QImage drawn(558, 370, QImage::Format_RGB32);
    drawn.fill(preview.pixel(0, 0));
    {
        QPainter p(&drawn);
        mr::manual::drawFace(p, QRectF(0, 0, 558, 370), mr::manual::allSegmentsLit());
    }
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb a = drawn.pixel(x, y);
            const QRgb b = preview.pixel(x + kMargin, y + kMargin);
            const int d = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                          std::abs(qBlue(a) - qBlue(b));
            differing += d > 24;
        }
    }
    // The same pictures in the same order: at most a trace of rounding at the figures' edges.
    EXPECT_LT(differing, 558 * 370 / 200) << differing << " pixels differ";
}

}  // namespace

int main(int argc, char** argv) {
    // Drawing needs fonts but no screen; test discovery runs without the tests' environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
