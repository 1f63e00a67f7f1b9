#pragma once
// The eight pages of the manual: how to play the handheld, from the cover to the menu.

#include <QImage>

namespace mr::manual {

QImage drawCoverPage();       // 1
QImage drawWatchPage();       // 2
QImage drawGameChoicePage();  // 3
QImage drawPostsPage();       // 4
QImage drawScoringPage();     // 5
QImage drawMissesPage();      // 6
QImage drawKeysPage();        // 7
QImage drawMenuPage();        // 8

// Page n, 1..8.
QImage drawManualPage(int n);

}  // namespace mr::manual
