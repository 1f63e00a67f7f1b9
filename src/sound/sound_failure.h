#pragma once
// What the sound layer needs from the user interface when the sound folder is broken: a modal
// error message and a request to end the program. The program binds it to its message box and
// event loop; tests bind a recorder.

#include <string_view>

namespace mr::sound {

class SoundFailureReporter {
  public:
    virtual ~SoundFailureReporter() = default;
    // A modal error message with an error icon and one OK button; returns once it is dismissed.
    virtual void showError(std::string_view title, std::string_view text) = 0;
    // The event loop should end as soon as control returns to it.
    virtual void endApplication() = 0;
};

}  // namespace mr::sound
