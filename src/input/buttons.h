#pragma once
// The handheld's seven working buttons, in binding order, and the sink that keys and clicks are
// routed into. The program routes into the device; tests route into a recorder.

#include <array>
#include <string_view>

namespace mr {

class Device;

enum class Button { GameA, GameB, Time, NW, NE, SW, SE };
inline constexpr int kButtonCount = 7;

// Binding number 1..7 of a button, and back.
constexpr int bindingNumber(Button b) { return static_cast<int>(b) + 1; }
constexpr Button buttonOfBinding(int number) { return static_cast<Button>(number - 1); }

inline constexpr std::array<Button, kButtonCount> kAllButtons{
    Button::GameA, Button::GameB, Button::Time, Button::NW, Button::NE, Button::SW, Button::SE};

std::string_view buttonName(Button b);

class ButtonSink {
  public:
    virtual ~ButtonSink() = default;
    virtual void press(Button b) = 0;
    virtual void release(Button b) = 0;
};

// Calls the device's Inp_*_down / Inp_*_up pair of each button.
class DeviceButtons final : public ButtonSink {
  public:
    explicit DeviceButtons(Device& device) : m_device(device) {}
    void press(Button b) override;
    void release(Button b) override;

  private:
    Device& m_device;
};

}  // namespace mr
