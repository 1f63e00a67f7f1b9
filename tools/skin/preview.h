#pragma once
// Pictures for checking a generated skin by eye: the face composed from Config.ini and the files
// it names, in the handheld's stacking order, with every figure lit or with a plausible game.

#include <QImage>
#include <QString>

namespace mr::skin {

enum class PreviewKind {
    AllLit,      // the power-up pattern: every figure on, 8 in every digit
    Game,        // a game in play, one button held
    Fullscreen,  // the game on the backdrop, as a 1920 x 1080 screen shows it
};

// Composes the skin found in distDir (its Config.ini and pictures). Throws std::runtime_error
// with a readable message when the skin cannot be read.
QImage composePreview(const QString& distDir, PreviewKind kind);

}  // namespace mr::skin
