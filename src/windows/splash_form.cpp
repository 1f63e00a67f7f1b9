#include "windows/splash_form.h"

#include "core/settings_names.h"
#include "desktop/frame_centring.h"
#include "desktop/x11_window_hints.h"
#include "input/key_table.h"
#include "sound/sound_drivers.h"
#include "windows/links.h"
#include "windows/splash_art.h"
#include "windows/splash_click_label.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QUrl>
#include <algorithm>
#include <string>

namespace mr {

namespace {

const QColor kLinkColour(24, 83, 148);
const QColor kBottomBand(8, 41, 82);

QFont arial(int pixels, bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void openFixedUrl(const char* address) {
    // A fixed address handed to the desktop, never to a shell.
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(address)));
}

QLabel* textLabel(QWidget* parent, const char* name, QRect place, const QString& text,
                  const QFont& font, const QColor& colour, Qt::Alignment alignment) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

}  // namespace

TSplashForm::TSplashForm(SettingsStore& settings, SplashHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_settings(settings),
      m_host(host) {
    setWindowTitle(QStringLiteral("About this game..."));
    setFixedSize(splash::kWidth, splash::kHeight);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    FormCreate();
    if (!m_playDone) {
        // The window sees every key before its controls, the open drop-down list (a window of
        // its own) included.
        qApp->installEventFilter(this);
    }
}

void TSplashForm::setVisible(bool visible) {
    if (visible) {
        ensureControls();
        // Centred by its frame at its first showing, on the monitor the main window will start
        // on, before the native window is made; the automatic start keeps it out of sight.
        if (!m_centring && !m_autoStarted) {
            // Made only now, after the controls, which keep their stacking among its children.
            m_centring = new FrameCentring(this);
            m_centring->setMonitor([this] { return m_host.monitor(); });
            m_centring->centre();
        }
    }
    QWidget::setVisible(visible);
}

void TSplashForm::showEvent(QShowEvent* event) {
    // Before Play this is the program's only window: the desktop may close it (see closeEvent).
    // Told as it is made and before it is mapped, when window managers read it.
    askTitleButtons(*this, TitleButtons::CloseOnly);
    QWidget::showEvent(event);
}

void TSplashForm::ensureControls() {
    if (m_built) {
        return;
    }
    m_built = true;
    buildControls();
    la_game_title->setText(QString::fromLatin1(kSplashGameTitle));
    la_version->setText(QString::fromLatin1(kSplashVersion));
    la_release_date->setText(QString::fromLatin1(kSplashReleaseLine));
    cb_sound->setCurrentIndex(m_driverIndex);
    chb_splashscreen->setChecked(m_showNextTime);
    // Connected only now: choosing the stored entry is not a change by the user.
    connect(cb_sound, &QComboBox::currentIndexChanged, this, [this] {
        m_driverIndex = cb_sound->currentIndex();
        cb_soundChange();
    });
    connect(chb_splashscreen, &QCheckBox::toggled, this,
            [this](bool checked) { m_showNextTime = checked; });
    updatePlayButton();
}

void TSplashForm::buildControls() {
    // Created in the order of the form data, which is also their stacking order.
    im_background = new QLabel(this);
    im_background->setObjectName(QStringLiteral("im_background"));
    im_background->setGeometry(0, 0, splash::kWidth, splash::kHeight);
    im_background->setPixmap(QPixmap::fromImage(splash::backgroundPicture()));

    im_box_picture = new QLabel(this);
    im_box_picture->setObjectName(QStringLiteral("im_box_picture"));
    im_box_picture->setGeometry(0, 56, splash::kWidth, splash::kBoxPictureHeight);
    im_box_picture->setAlignment(Qt::AlignCenter);
    im_box_picture->setAttribute(Qt::WA_TranslucentBackground);
    im_box_picture->setPixmap(QPixmap::fromImage(splash::boxPicture()));

    la_game_title = textLabel(this, "la_game_title", {0, 12, 460, 15}, QString(), arial(12, true),
                              Qt::white, Qt::AlignHCenter);
    la_version = textLabel(this, "la_version", {0, 28, 460, 15}, QString(), arial(12, true),
                           Qt::white, Qt::AlignHCenter);
    la_release_date = textLabel(this, "la_release_date", {0, 236, 460, 15}, QString(), arial(12),
                                Qt::black, Qt::AlignHCenter);

    QFont linkFont = arial(12, true);
    linkFont.setUnderline(true);
    const auto makeLink = [&](const char* name, QRect place, const char* text) {
        auto* link = new SplashClickLabel(this);
        link->setObjectName(QString::fromLatin1(name));
        link->setGeometry(place);
        link->setText(QString::fromLatin1(text));
        link->setFont(linkFont);
        QPalette linkPalette = link->palette();
        linkPalette.setColor(QPalette::WindowText, kLinkColour);
        link->setPalette(linkPalette);
        link->setAttribute(Qt::WA_TranslucentBackground);
        link->setCursor(Qt::PointingHandCursor);
        return link;
    };
    la_email_2 = makeLink("la_email_2", {174, 282, 168, 15}, links::kMailAddress);
    la_email_2->setOnClick([this] { la_email_2Click(); });
    la_website_2 = makeLink("la_website_2", {174, 259, 168, 15}, links::kSimulatorPageShown);
    la_website_2->setOnClick([this] { la_website_2Click(); });

    la_sound_select =
        textLabel(this, "la_sound_select", {98, 308, 116, 15},
                  QStringLiteral("Select sound driver:"), arial(12), Qt::black, Qt::AlignLeft);
    la_website_1 = textLabel(this, "la_website_1", {118, 259, 56, 15}, QStringLiteral("website:"),
                             arial(12), Qt::black, Qt::AlignLeft);
    la_email_1 = textLabel(this, "la_email_1", {118, 282, 56, 15}, QStringLiteral("email:"),
                           arial(12), Qt::black, Qt::AlignLeft);

    btn_paypal = new SplashClickLabel(this);
    btn_paypal->setObjectName(QStringLiteral("btn_paypal"));
    btn_paypal->setGeometry(237, 340, splash::kButtonWidth, splash::kButtonHeight);
    btn_paypal->setPixmap(QPixmap::fromImage(splash::donationButtonPicture()));
    btn_paypal->setCursor(Qt::PointingHandCursor);
    btn_paypal->setOnClick([this] { btn_paypalClick(); });

    btn_play = new SplashClickLabel(this);
    btn_play->setObjectName(QStringLiteral("btn_play"));
    btn_play->setGeometry(116, 340, splash::kButtonWidth, splash::kButtonHeight);
    btn_play->setPixmap(QPixmap::fromImage(splash::playButtonPicture(true)));
    btn_play->setCursor(Qt::PointingHandCursor);
    btn_play->setOnClick([this] { btn_playClick(); });

    btn_play_disabled = new QLabel(this);
    btn_play_disabled->setObjectName(QStringLiteral("btn_play_disabled"));
    btn_play_disabled->setGeometry(116, 340, splash::kButtonWidth, splash::kButtonHeight);
    btn_play_disabled->setPixmap(QPixmap::fromImage(splash::playButtonPicture(false)));
    btn_play_disabled->setCursor(Qt::WhatsThisCursor);
    btn_play_disabled->setToolTip(QString::fromLatin1(kSplashPlayHint));
    btn_play_disabled->hide();

    cb_sound = new QComboBox(this);
    cb_sound->setObjectName(QStringLiteral("cb_sound"));
    cb_sound->setGeometry(217, 308, 144, 21);
    cb_sound->setEditable(false);
    cb_sound->setFont(arial(11));
    cb_sound->setMaxVisibleItems(static_cast<int>(sound::kDriverEntries.size()));
    for (const std::string_view entry : sound::kDriverEntries) {
        cb_sound->addItem(QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size())));
    }
    QPalette comboPalette = cb_sound->palette();
    comboPalette.setColor(QPalette::Base, Qt::white);
    comboPalette.setColor(QPalette::Button, Qt::white);
    cb_sound->setPalette(comboPalette);

    chb_splashscreen = new QCheckBox(QStringLiteral("Display this splash screen at startup"), this);
    chb_splashscreen->setObjectName(QStringLiteral("chb_splashscreen"));
    chb_splashscreen->setGeometry(12, 391, 444, 17);
    QFont checkFont;
    checkFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Arial")});
    checkFont.setPixelSize(12);
    chb_splashscreen->setFont(checkFont);
    QPalette checkPalette = chb_splashscreen->palette();
    checkPalette.setColor(QPalette::WindowText, Qt::white);
    checkPalette.setColor(QPalette::Window, kBottomBand);
    chb_splashscreen->setPalette(checkPalette);
    // A button paints its ground in the Button role unless told otherwise.
    chb_splashscreen->setBackgroundRole(QPalette::Window);
    chb_splashscreen->setAutoFillBackground(true);
    chb_splashscreen->setChecked(true);

    setTabOrder(cb_sound, chb_splashscreen);
}

void TSplashForm::FormCreate() {
    const int mode = m_settings.readInteger(setting::SoundMode, sound::kSoundModeUnchosen);
    const bool known = mode >= 0 && mode < static_cast<int>(sound::kDriverEntries.size());
    m_driverIndex = known ? mode : -1;
    m_showNextTime = m_settings.readBool(setting::SplashScreen, true);

    if (m_driverIndex >= 0 && !m_showNextTime) {
        m_autoStarted = true;
        move(-width(), -height());
        m_host.clearSplashPending();
        btn_playClick();
    }
}

void TSplashForm::showAtStart() {
    if (m_autoStarted) {
        // Out of sight after its Play step (or after a sound failure, with the program ending).
        return;
    }
    show();
    raise();
    activateWindow();
}

void TSplashForm::updatePlayButton() {
    if (!m_built) {
        return;
    }
    btn_play->setEnabled(!cb_sound->currentText().isEmpty());
    btn_play->setVisible(btn_play->isEnabled());
    btn_play_disabled->setVisible(!btn_play->isEnabled());
}

void TSplashForm::cb_soundChange() { updatePlayButton(); }

void TSplashForm::FormActivate() {
    ensureControls();
    cb_sound->setFocus(Qt::ActiveWindowFocusReason);
}

void TSplashForm::btn_playClick() {
    // Sound starts once per run; the window is gone after the first Play.
    if (m_playDone) {
        return;
    }
    const std::string entry =
        m_driverIndex >= 0 ? std::string(sound::kDriverEntries[m_driverIndex]) : std::string();
    if (!m_host.startSound(entry)) {
        return;
    }
    m_playDone = true;
    const bool showNextTime = m_showNextTime;
    m_settings.writeBool(setting::SplashScreen, showNextTime);
    m_host.setSplashMenuChecked(showNextTime);
    m_host.startDevice();
    hide();
    qApp->removeEventFilter(this);
}

bool TSplashForm::FormKeyDown(const QKeyEvent& event) {
    // Key codes as the main window reads them: the digit row's 1 is the code of '1' with Shift
    // held and on layouts whose digit row types other characters; the keypad's 1 is another key.
    const std::uint16_t code = keyCodeOf(event, m_keySource);
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    const bool enter = code == key_code::Enter;
    const bool one = code == key_code::character('1') && !keypad;
    if (enter || one) {
        if (m_driverIndex < 0) {
            return false;
        }
        btn_playClick();
        return true;
    }
    if (code == key_code::Escape) {
        m_host.endApplication();
        return true;
    }
    return false;
}

bool TSplashForm::isOwnWidget(const QObject* object) const {
    // Walks parents across window borders: the drop-down list's popup is a child of cb_sound.
    for (const QObject* o = object; o != nullptr; o = o->parent()) {
        if (o == this) {
            return true;
        }
    }
    return false;
}

bool TSplashForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && !m_playDone && isVisible() && isOwnWidget(watched) &&
        FormKeyDown(*static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool TSplashForm::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        FormActivate();
    }
    return QWidget::event(event);
}

void TSplashForm::closeEvent(QCloseEvent* event) {
    // The window asks for no close box, but before Play it is the program's only window on the
    // desktop, so a task bar's or window manager's close (Alt+F4 included) means the program: it
    // ends through the main window's close. After Play the window is gone and nothing is asked.
    event->accept();
    if (!m_playDone) {
        m_host.closeMainWindow();
    }
}

void TSplashForm::la_website_2Click() { openFixedUrl(links::kSimulatorPage); }

void TSplashForm::la_email_2Click() { openFixedUrl(links::kMailto); }

void TSplashForm::btn_paypalClick() { openFixedUrl(links::kDonationPage); }

bool TSplashForm::splashOptionChecked() const { return m_showNextTime; }

}  // namespace mr
