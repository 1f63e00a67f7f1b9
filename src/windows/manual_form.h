#pragma once
// TManualForm, the manual viewer: a borderless, always-on-top window that shows the eight manual
// pages one at a time, turned with two arrow buttons or the arrow keys, closed with its close
// button or Escape, and moved by dragging the page. Made hidden once; hiding keeps page and place.

#include "desktop/frame_centring.h"
#include "skin/manual_pages.h"
#include "skin/manual_settings.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>

namespace mr {

inline constexpr int kManualPageCount = 8;

// One image element of the window: its picture, drawn unscaled from the top-left corner of its
// place and clipped to it, and whether it shows.
struct ManualImage {
    QImage picture;
    QRect rect;
    bool visible = true;
};

// The window's elements, named as its components are; their stacking order, from the bottom, is
// im_page_08 .. im_page_01, im_page_top, sh_page_top (the frame), then the buttons.
struct ManualImages {
    std::array<ManualImage, kManualPageCount> im_page{};  // im_page_01 .. im_page_08
    ManualImage im_page_top;
    QRect sh_page_top;
    ManualImage btn_close_down, btn_close_up;
    ManualImage btn_left_down, btn_left_up;
    ManualImage btn_right_down, btn_right_up;
};

class TManualForm final : public QWidget {
  public:
    // configDir is the folder that holds Config.ini; its ManualDir is taken as written.
    explicit TManualForm(const QString& configDir, QWidget* parent = nullptr);
    // The pages and the window's size as given.
    explicit TManualForm(const ManualSettings& settings, QWidget* parent = nullptr);

    int manualPage() const { return ManualPage; }
    // The monitor it is centred on at its first showing; unset, the one the program starts on.
    void setMonitor(MonitorSource monitor);
    void setVisible(bool visible) override;
    // Every element, each page decoded (the window itself decodes a page when it first shows it).
    const ManualImages& images() const;

    // The six input steps that the buttons and keys drive.
    void Inp_left_down();
    void Inp_left_up();
    void Inp_right_down();
    void Inp_right_up();
    void Inp_esc_down();
    void Inp_esc_up();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // Which element took the left-button press; its release goes there, wherever the pointer is.
    enum class PressTarget { None, Page, Left, Right, Close };

    void LoadManualPages(const ManualSettings& settings);
    // Page n (1..8) decoded, the first time it is needed: pages cost memory while unseen.
    void ensurePage(int n) const;
    void placeButtons();
    void Vid_Show_Page();
    void FormKeyDown(int key);
    void FormKeyUp(int key);
    PressTarget elementAt(QPoint point) const;

    FrameCentring* m_centring;
    mutable ManualImages m_images;
    std::array<QString, kManualPageCount> m_pagePaths;
    // The page shown, 1..8; kept while the window is hidden.
    int ManualPage = 1;
    bool m_placedOnce = false;
    PressTarget m_pressTarget = PressTarget::None;
    QPoint m_dragStartPointer;  // screen coordinates of the press on the page
    QPoint m_dragStartWindow;
};

}  // namespace mr
