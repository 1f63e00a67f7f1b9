#pragma once
// The program's window icon. Reading and converting it costs more than a tenth of start-up (the
// icon engines looked up, three pictures decoded and handed to the window system), and nothing
// shows it before a window is on the screen, so it is set just after the first frame is painted.

#include <QIcon>
#include <QString>

namespace mr {

// Our icon at the sizes the build draws into the program folder, else the installed theme's.
QIcon programIcon(const QString& programFolder);

// Sets programIcon(programFolder) as every window's icon once the first paint of any widget has
// been delivered, from the event loop after that paint.
void setWindowIconAfterFirstFrame(const QString& programFolder);

}  // namespace mr
