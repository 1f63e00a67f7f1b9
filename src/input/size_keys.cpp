#include "input/size_keys.h"

namespace mr {

namespace {

quint64 physicalKey(const QKeyEvent& event) {
    return event.nativeScanCode() != 0 ? event.nativeScanCode()
                                       : (quint64{1} << 32) | static_cast<quint32>(event.key());
}

}  // namespace

std::optional<SizeStep> sizeStepOf(const QKeyEvent& event, KeySource source) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (!mods.testFlag(Qt::ControlModifier) || mods.testFlag(Qt::AltModifier) ||
        mods.testFlag(Qt::MetaModifier)) {
        return std::nullopt;
    }
    switch (event.key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            return SizeStep::Grow;
        case Qt::Key_Minus:
            return SizeStep::Shrink;
        case Qt::Key_0:
            return SizeStep::Normal;
        default:
            break;
    }
    // The 0 of the digit row, whatever character the layout puts on it.
    if (keyCodeOf(event, source) == '0' && !mods.testFlag(Qt::KeypadModifier)) {
        return SizeStep::Normal;
    }
    return std::nullopt;
}

bool SizeKeys::take(const QKeyEvent& event, std::optional<SizeStep>& step) {
    step.reset();
    const quint64 key = physicalKey(event);
    if (event.type() == QEvent::KeyRelease) {
        if (!m_held.contains(key)) {
            return false;
        }
        // A release between auto-repeated presses keeps the key held.
        if (!event.isAutoRepeat()) {
            m_held.erase(key);
        }
        return true;
    }
    if (event.type() != QEvent::KeyPress) {
        return false;
    }
    step = sizeStepOf(event, m_source);
    if (step && m_keys.drivesAButton(keyCodeOf(event, m_source))) {
        step.reset();  // the button's, Ctrl or not
    }
    if (!step) {
        // A repeat of a shortcut's key after Ctrl was let go is still the shortcut's.
        return m_held.contains(key);
    }
    m_held.insert(key);
    return true;
}

}  // namespace mr
