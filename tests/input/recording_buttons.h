#pragma once
// A button sink that writes down every press and release, as "NW+" and "NW-".

#include "input/buttons.h"

#include <string>
#include <vector>

namespace mr::test {

class RecordingButtons final : public ButtonSink {
  public:
    void press(Button b) override { calls.push_back(std::string(buttonName(b)) + "+"); }
    void release(Button b) override { calls.push_back(std::string(buttonName(b)) + "-"); }
    std::vector<std::string> calls;
};

}  // namespace mr::test
