#pragma once
// Loading one manual page: a Windows bitmap file, or the placeholder when the file is missing or
// does not decode as a bitmap. The manual window and the skin checker read pages through here.

#include <QImage>
#include <QString>

namespace mr {

struct ManualPageLoad {
    enum class State { Loaded, Missing, NotABitmap };
    QImage picture;  // the page, or the placeholder
    State state = State::Loaded;
};

ManualPageLoad loadManualPage(const QString& path);

// The mark of a page whose file is missing: 10 x 10, pure red inside a one-pixel black outline.
QImage manualPlaceholderPicture();

}  // namespace mr
