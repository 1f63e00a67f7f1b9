#include "app/main_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include "display/face_view.h"
#include "display/skin_loader.h"

namespace mr {

namespace {

const QString kTitle = QStringLiteral("Moon Rambler (Korvex, Playclock) Simulator ");

bool startsDrag(El e) {
    return e == El::im_background || e == El::im_background_screen_top || e == El::btn_set_top;
}

}  // namespace

TForm1::TForm1(Services services, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint),
      m_services(std::move(services)),
      m_settings(m_services.settingsPath.isEmpty()
                     ? std::make_unique<SettingsFile>()
                     : std::make_unique<SettingsFile>(m_services.settingsPath)),
      m_sound(m_mixer, *m_settings, m_soundFailure),
      m_device(DeviceSeams{m_timers, m_lcd, m_sound, *m_settings, m_localClock, m_random}) {
    m_faceView = new FaceView(m_lcd, this);
    m_faceView->setAttribute(Qt::WA_TransparentForMouseEvents);
    FormCreate();
}

TForm1::~TForm1() = default;

QSize TForm1::screenSize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

void TForm1::moveOutOfSight() {
    const QSize screen = screenSize();
    move(-screen.width(), -screen.height());
}

void TForm1::FormCreate() {
    setWindowTitle(kTitle);
    moveOutOfSight();
    FullscreenMode = m_settings->readBool("FullscreenMode", true);
    Gfx_Load_Skin();
    MenuOpen = false;
    m_device.readHiScores();
    m_device.HeldGameA = false;
    m_device.HeldGameB = false;
    m_device.HeldTime = false;
    m_device.InputAccepted = false;
    m_device.DeviceMode = 0;
}

void TForm1::Gfx_Load_Skin() {
    const SkinOutcome outcome = mr::Gfx_Load_Skin(
        m_lcd, SkinRequest{m_services.programFolder + QStringLiteral("/Config.ini"), FullscreenMode,
                           screenSize()});
    for (const QString& message : outcome.messages) {
        m_services.showError(message);
    }
    if (!outcome.configFound) {
        m_services.terminate(1);
        return;
    }
    m_colorKeyOn = outcome.colorKeyOn;
    m_colorKey = outcome.colorKey;
    m_faceView->setWindowColor(outcome.windowColor);
    setFixedSize(outcome.clientSize);
    m_faceView->setGeometry(QRect(QPoint(0, 0), outcome.clientSize));
    updateWindowMask();
}

void TForm1::updateWindowMask() {
    if (!m_colorKeyOn) {
        clearMask();
        return;
    }
    setMask(m_faceView->keyMask(m_colorKey));
}

void TForm1::centreOnScreen() {
    move(centredTopLeft(screenSize(), size()));
}

void TForm1::startDevice() {
    centreOnScreen();
    m_device.DeviceMode = 0;
    m_device.Gam_Set_Mode();
}

void TForm1::pm_10_fullscreenClick() {
    FullscreenMode = !FullscreenMode;
    MenuOpen = false;
    m_settings->writeBool("FullscreenMode", FullscreenMode);
    moveOutOfSight();
    Gfx_Load_Skin();
    centreOnScreen();
}

bool TForm1::elementAt(const LcdModel& lcd, QPoint point, El& element) {
    for (std::size_t i = kElementCount; i-- > 0;) {
        const auto& e = lcd[static_cast<El>(i)];
        if (!e.visible || e.rect.isEmpty()) {
            continue;
        }
        if (point.x() >= e.rect.left && point.x() < e.rect.left + e.rect.width &&
            point.y() >= e.rect.top && point.y() < e.rect.top + e.rect.height) {
            element = static_cast<El>(i);
            return true;
        }
    }
    return false;
}

void TForm1::mousePressEvent(QMouseEvent* event) {
    El element{};
    if (!elementAt(m_lcd, event->position().toPoint(), element)) {
        return;
    }
    if (startsDrag(element) && !FullscreenMode && event->button() == Qt::LeftButton) {
        const auto& rect = m_lcd[element].rect;
        m_dragging = true;
        m_dragElement = element;
        m_dragStart = event->position().toPoint() - QPoint(rect.left, rect.top);
    }
}

void TForm1::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging || FullscreenMode || !(event->buttons() & Qt::LeftButton)) {
        return;
    }
    const auto& rect = m_lcd[m_dragElement].rect;
    const QPoint inElement = event->position().toPoint() - QPoint(rect.left, rect.top);
    move(pos() + inElement - m_dragStart);
}

void TForm1::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_dragging = false;
    }
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_faceView->setGeometry(rect());
}

bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        FormActivate();
    }
    return QWidget::event(event);
}

void TForm1::FormActivate() {
    if (SplashPending) {
        SplashPending = false;
        emit splashWanted();
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TForm1::FormClose() {
    m_sound.Snd_Release();
    // The settings store wrote every value when it changed; nothing is left to save.
}

void TForm1::SoundFailure::showError(std::string_view /*title*/, std::string_view text) {
    m_services.showError(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void TForm1::SoundFailure::endApplication() {
    m_services.terminate(1);
}

}  // namespace mr
