/*
 * Computes window, logo and element positions from plain numbers, without any state. Sizes and
 * places are clamped on their way in, by usableClientSize and skinRect, so later arithmetic can
 * rely on bounded values.
 */
#include "skin/presentation.h"

#include "skin/ini_file.h"

#include <algorithm>
#include <cstdint>

namespace mr {

namespace {

int clampedPlace(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, -kMaxPlace, kMaxPlace));
}

}  // namespace

QPoint centredTopLeft(QSize screen, QSize window) {
    return {(screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2};
}

int gameOffset(const QString& text, int screen, int client) {
    int offset = 0;
    if (parseIniInteger(text, offset) && offset != 0) {
        return offset;
    }
    // Negative when the client is larger than the screen, which centres the overhang: 800 and 1000
    // give -100.
    return (screen - client) / 2;
}

QPoint logoTopLeft(int position, QSize client, QSize logo, QPoint current) {
    const int right = client.width() - logo.width();
    const int bottom = client.height() - logo.height();
    switch (position) {
        case 0:
            return {0, 0};
        case 1:
            return {right, 0};
        case 2:
            return {0, bottom};
        case 3:
            return {right, bottom};
        default:
            return current;
    }
}

QSize usableClientSize(int width, int height) {
    return {std::clamp(width, kMinClientSide, kMaxClientSide),
            std::clamp(height, kMinClientSide, kMaxClientSide)};
}

Rect skinRect(int left, int top, int width, int height, QPoint offset) {
    // Added in 64 bits and narrowed only after clamping: 2000000000 + 2000000000 would overflow an
    // int, but here becomes 1048576.
    return Rect{clampedPlace(std::int64_t{left} + offset.x()),
                clampedPlace(std::int64_t{top} + offset.y()), std::clamp(width, 0, kMaxPlace),
                std::clamp(height, 0, kMaxPlace)};
}

}  // namespace mr
