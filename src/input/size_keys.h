#pragma once
// The size shortcuts of the main window: Ctrl with Plus (or =) grows the handheld, Ctrl with
// Minus shrinks it, Ctrl with 0 gives back its normal size. They act with Ctrl held and Alt not
// (Shift may be, as it types the Plus on many layouts), and only for keys bound to no button:
// bindings ignore the modifiers, so a key the user gave a button keeps it with Ctrl too. A
// shortcut's key never reaches the device, its release neither; Ctrl itself does, as a button
// may be bound to it.

#include "input/key_bindings.h"
#include "input/key_codes.h"
#include "skin/zoom.h"

#include <QKeyEvent>
#include <optional>
#include <unordered_set>

namespace mr {

// The step a key press asks for, or none when it is no size shortcut.
std::optional<SizeStep> sizeStepOf(const QKeyEvent& event, KeySource source = platformKeySource());

class SizeKeys final {
  public:
    explicit SizeKeys(const KeyConfig& keys, KeySource source = platformKeySource())
        : m_keys(keys), m_source(source) {}

    // True when the event belongs to a size shortcut: its press and each repeat (step set), or
    // the release of a key whose press was one (step left empty).
    bool take(const QKeyEvent& event, std::optional<SizeStep>& step);

  private:
    const KeyConfig& m_keys;
    KeySource m_source;
    // The keys held down as size shortcuts, by physical key (by Qt key where none is known).
    std::unordered_set<quint64> m_held;
};

}  // namespace mr
