/*
 * Shows a manual one page at a time in a frameless, fixed-size window, and turns pages or closes
 * it by keyboard or mouse. Key and mouse handlers both end in the same Inp_ steps: a down step
 * hides a button's raised picture so the pressed one beneath shows, and an up step acts. Page
 * turns go through Vid_Show_Page, which copies the current page into the top picture and decides
 * which arrows are visible. Painting then only draws what m_images holds. Page files are read when
 * first needed, and page numbers run from 1 while the arrays start at 0.
 */
#include "windows/manual_form.h"

#include "skin/manual_pages.h"
#include "skin/manual_settings.h"
#include "windows/manual_buttons.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace mr {

namespace {

// Buttons keep this distance to the edges they follow.
constexpr int kButtonMargin = 4;

// Draws at the picture's own size from the rectangle's top left. A larger picture is cut at the
// rectangle, a smaller one leaves the rest untouched. The save and restore pair keeps the clip
// from limiting whatever is drawn next.
void drawImage(QPainter& painter, const ManualImage& image) {
    if (!image.visible || image.picture.isNull() || image.rect.isEmpty()) {
        return;
    }
    painter.save();
    painter.setClipRect(image.rect);
    painter.drawImage(image.rect.topLeft(), image.picture);
    painter.restore();
}

}  // namespace

TManualForm::TManualForm(const QString& configDir, QWidget* parent)
    : TManualForm(readManualSettings(configDir), parent) {}

TManualForm::TManualForm(const ManualSettings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_centring(new FrameCentring(this)) {
    setWindowTitle(QStringLiteral("Manual"));
    // Qt does not erase the background for such a widget, so paintEvent must cover every pixel
    // itself; its white fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Closing a side window only hides it; it never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::StrongFocus);

    m_images.btn_close_down.picture = manualButtonPicture(ManualButton::Close, true);
    m_images.btn_close_up.picture = manualButtonPicture(ManualButton::Close, false);
    m_images.btn_left_down.picture = manualButtonPicture(ManualButton::Left, true);
    m_images.btn_left_up.picture = manualButtonPicture(ManualButton::Left, false);
    m_images.btn_right_down.picture = manualButtonPicture(ManualButton::Right, true);
    m_images.btn_right_up.picture = manualButtonPicture(ManualButton::Right, false);
    m_images.btn_left_down.visible = false;
    m_images.btn_left_up.visible = false;
    // Starts at index 1, so the holder of page 1 keeps its visibility and the others are hidden.
    // Turning pages never changes these flags; the chosen page appears through im_page_top
    // instead.
    for (int n = 1; n < kManualPageCount; ++n) {
        m_images.im_page[n].visible = false;
    }

    LoadManualPages(settings);
}

void TManualForm::LoadManualPages(const ManualSettings& settings) {
    // The size has to be set before placeButtons, which reads width() and height().
    setFixedSize(settings.width, settings.height);
    placeButtons();

    const QRect client(0, 0, settings.width, settings.height);
    m_images.im_page_top.rect = client;
    m_images.sh_page_top = client;
    for (int n = 1; n <= kManualPageCount; ++n) {
        // Fixed now: a relative folder means the working directory the window was made in.
        m_pagePaths[n - 1] = QFileInfo(manualPagePath(settings, n)).absoluteFilePath();
        // A null picture marks the page as not loaded, so ensurePage reads it from the new path
        // even if an earlier picture was there.
        m_images.im_page[n - 1].picture = QImage();
        m_images.im_page[n - 1].rect = client;
    }
}

// Loads page n, from 1 to kManualPageCount, unless it is already held. Being const, it can also
// serve images().
void TManualForm::ensurePage(int n) const {
    // A page once loaded is never null: its picture, or the placeholder.
    QImage& picture = m_images.im_page[n - 1].picture;
    if (picture.isNull()) {
        picture = loadManualPage(m_pagePaths[n - 1]).picture;
    }
}

// Loads all pages before handing out the reference, so a caller never meets a null page picture;
// the first call may therefore read every file.
const ManualImages& TManualForm::images() const {
    for (int n = 1; n <= kManualPageCount; ++n) {
        ensurePage(n);
    }
    return m_images;
}

void TManualForm::placeButtons() {
    const QSize size(kManualButtonWidth, kManualButtonHeight);
    // With a width of 400 this gives 400 - 16 - 4 = 380: the button covers columns 380 to 395 and
    // leaves 4 free.
    const int right = width() - kManualButtonWidth - kButtonMargin;
    const int bottom = height() - kManualButtonHeight - kButtonMargin;
    m_images.btn_close_down.rect = m_images.btn_close_up.rect =
        QRect(QPoint(right, kButtonMargin), size);
    m_images.btn_left_down.rect = m_images.btn_left_up.rect =
        QRect(QPoint(kButtonMargin, bottom), size);
    m_images.btn_right_down.rect = m_images.btn_right_up.rect = QRect(QPoint(right, bottom), size);
}

void TManualForm::Vid_Show_Page() {
    ensurePage(ManualPage);
    m_images.im_page_top.picture = m_images.im_page[ManualPage - 1].picture;
    // At an end only that end's button goes; the other keeps its look (it may be held down).
    if (ManualPage == 1) {
        m_images.btn_left_down.visible = m_images.btn_left_up.visible = false;
    } else if (ManualPage == kManualPageCount) {
        m_images.btn_right_down.visible = m_images.btn_right_up.visible = false;
    } else {
        // Besides bringing back an arrow hidden at an end, this shows the raised picture again
        // after a down step hid it.
        m_images.btn_left_down.visible = m_images.btn_left_up.visible = true;
        m_images.btn_right_down.visible = m_images.btn_right_up.visible = true;
    }
    update();
}

void TManualForm::Inp_left_down() {
    m_images.btn_left_up.visible = false;
    update();
}

// The page is redrawn even when it cannot go further back, so the arrows are always set afresh
// after a release.
void TManualForm::Inp_left_up() {
    if (ManualPage > 1) {
        --ManualPage;
    }
    Vid_Show_Page();
}

void TManualForm::Inp_right_down() {
    m_images.btn_right_up.visible = false;
    update();
}

void TManualForm::Inp_right_up() {
    if (ManualPage < kManualPageCount) {
        ++ManualPage;
    }
    Vid_Show_Page();
}

void TManualForm::Inp_esc_down() {
    m_images.btn_close_up.visible = false;
    update();
}

void TManualForm::Inp_esc_up() {
    // Raised again before hiding, otherwise the next showing would start with a pressed close
    // button.
    m_images.btn_close_up.visible = true;
    hide();
}

void TManualForm::setMonitor(MonitorSource monitor) { m_centring->setMonitor(std::move(monitor)); }

void TManualForm::setVisible(bool visible) {
    // Centred at the first showing, before its native window is made; later showings keep the
    // place it was left at.
    if (visible && !m_placedOnce) {
        m_placedOnce = true;
        m_centring->centre();
    }
    QWidget::setVisible(visible);
}

void TManualForm::showEvent(QShowEvent* event) {
    // Prepares the top picture and the arrows before the first paint of each showing. The page
    // number is not reset here.
    Vid_Show_Page();
    QWidget::showEvent(event);
}

void TManualForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // Page holders 8 .. 1 from the bottom, so page 1 shows where a smaller page leaves room.
    for (int n = kManualPageCount; n >= 1; --n) {
        // Hidden holders are not loaded, so painting does not read the whole manual.
        if (m_images.im_page[n - 1].visible) {
            ensurePage(n);
        }
        drawImage(painter, m_images.im_page[n - 1]);
    }
    drawImage(painter, m_images.im_page_top);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws the right and bottom lines at x + width and y + height. For a width of
    // 400 that is column 400, just outside; the adjustment moves it to 399.
    painter.drawRect(m_images.sh_page_top.adjusted(0, 0, -1, -1));
    // Each pressed picture comes before the raised one in the same place, so it is seen only while
    // the raised one is hidden.
    for (const ManualImage* image :
         {&m_images.btn_close_down, &m_images.btn_close_up, &m_images.btn_left_down,
          &m_images.btn_left_up, &m_images.btn_right_down, &m_images.btn_right_up}) {
        drawImage(painter, *image);
    }
}

void TManualForm::FormKeyDown(int key) {
    switch (key) {
        case Qt::Key_Escape:
            Inp_esc_down();
            break;
        case Qt::Key_Left:
            if (ManualPage > 1) {
                Inp_left_down();
            }
            break;
        case Qt::Key_Right:
            if (ManualPage < kManualPageCount) {
                Inp_right_down();
            }
            break;
        default:
            break;
    }
}

void TManualForm::FormKeyUp(int key) {
    switch (key) {
        case Qt::Key_Escape:
            Inp_esc_up();
            break;
        case Qt::Key_Left:
            if (ManualPage > 1) {
                Inp_left_up();
            }
            break;
        case Qt::Key_Right:
            if (ManualPage < kManualPageCount) {
                Inp_right_up();
            }
            break;
        default:
            break;
    }
}

void TManualForm::keyPressEvent(QKeyEvent* event) {
    // Auto-repeat repeats the down step only, which changes nothing more.
    FormKeyDown(event->key());
}

void TManualForm::keyReleaseEvent(QKeyEvent* event) {
    // Qt pairs every auto-repeated press with a release; only the real release turns a page.
    if (event->isAutoRepeat()) {
        return;
    }
    FormKeyUp(event->key());
}

TManualForm::PressTarget TManualForm::elementAt(QPoint point) const {
    // Topmost first; only the normal pictures and the page take the mouse.
    if (m_images.btn_right_up.visible && m_images.btn_right_up.rect.contains(point)) {
        return PressTarget::Right;
    }
    if (m_images.btn_left_up.visible && m_images.btn_left_up.rect.contains(point)) {
        return PressTarget::Left;
    }
    if (m_images.btn_close_up.visible && m_images.btn_close_up.rect.contains(point)) {
        return PressTarget::Close;
    }
    return PressTarget::Page;
}

void TManualForm::mousePressEvent(QMouseEvent* event) {
    // A press is ignored while an earlier one is still held, so each release matches the element
    // that was pressed.
    if (event->button() != Qt::LeftButton || m_pressTarget != PressTarget::None) {
        return;
    }
    m_pressTarget = elementAt(event->position().toPoint());
    switch (m_pressTarget) {
        case PressTarget::Left:
            Inp_left_down();
            break;
        case PressTarget::Right:
            Inp_right_down();
            break;
        case PressTarget::Close:
            Inp_esc_down();
            break;
        case PressTarget::Page:
            // Screen coordinates, so the grabbed point stays under the pointer however quickly
            // the window system follows the moves.
            m_dragStartPointer = event->globalPosition().toPoint();
            m_dragStartWindow = pos();
            break;
        case PressTarget::None:
            break;
    }
}

void TManualForm::mouseMoveEvent(QMouseEvent* event) {
    if (m_pressTarget != PressTarget::Page || !(event->buttons() & Qt::LeftButton)) {
        return;
    }
    // Always reckoned from the start of the drag, so rounding or skipped moves do not add up.
    // Window at (400, 200), pointer from (500, 300) to (510, 290): the window goes to (410, 190).
    move(m_dragStartWindow + (event->globalPosition().toPoint() - m_dragStartPointer));
}

void TManualForm::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // The element pressed decides, not the place of the release. The field is cleared first so
    // that the next press is accepted.
    const PressTarget target = m_pressTarget;
    m_pressTarget = PressTarget::None;
    switch (target) {
        case PressTarget::Left:
            Inp_left_up();
            break;
        case PressTarget::Right:
            Inp_right_up();
            break;
        case PressTarget::Close:
            Inp_esc_up();
            break;
        case PressTarget::Page:
        case PressTarget::None:
            break;
    }
}

}  // namespace mr
