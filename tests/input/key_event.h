#pragma once
// Key events as the platform plugins deliver them: Qt key, modifiers, the physical key's code and
// the keysym.

#include <QKeyEvent>

namespace mr::test {

inline QKeyEvent keyEvent(QEvent::Type type, int qtKey, Qt::KeyboardModifiers modifiers,
                          quint32 scanCode, quint32 keysym, bool autoRepeat = false) {
    return QKeyEvent(type, qtKey, modifiers, scanCode, keysym, 0, QString(), autoRepeat);
}

}  // namespace mr::test
