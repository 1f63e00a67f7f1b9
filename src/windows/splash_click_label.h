#pragma once
// A label that acts on a click: the splash window's links and its picture buttons. Like a
// button, it fires when the left button is released over it after being pressed there.

#include <QLabel>
#include <functional>

namespace mr {

class SplashClickLabel final : public QLabel {
  public:
    explicit SplashClickLabel(QWidget* parent) : QLabel(parent) {}
    void setOnClick(std::function<void()> onClick) { m_onClick = std::move(onClick); }

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    std::function<void()> m_onClick;
    bool m_pressed = false;
};

}  // namespace mr
