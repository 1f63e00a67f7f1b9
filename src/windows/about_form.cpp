/*
 * Shows a fixed-size about window whose contents are made only when needed. The constructor sets
 * up the frame, the colours and the default link opener; setVisible(true) then has buildContents
 * add the picture and buildLabels lay out a caption and a value for each entry of kRows. Clicking
 * a link value runs its handler, which hands a URL to m_openUrl and hides the window. m_built and
 * m_placedOnce limit building and centring to one time each.
 */
#include "windows/about_form.h"

#include "desktop/frame_centring.h"
#include "desktop/x11_window_hints.h"
#include "windows/about_portrait.h"
#include "windows/links.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <utility>

namespace mr {

namespace {

constexpr int kClientWidth = 397;
constexpr int kClientHeight = 176;
constexpr int kCaptionLeft = 132;
constexpr int kValueLeft = 212;
constexpr int kFirstRowTop = 8;
constexpr int kRowStep = 24;
constexpr int kTextPixels = 11;
constexpr int kLinkPixels = 12;
constexpr int kLinkWidth = 168;
constexpr int kLinkHeight = 15;

const QColor kBackground(8, 41, 82);
const QColor kLinkColour(255, 255, 0);

enum class ValueStyle { Bold, BoldItalic, Link };

struct AboutRow {
    const char* captionName;
    const char* caption;
    int captionWidth;  // 0: sized to its text
    const char* valueName;
    const char* value;
    int valueWidth;
    ValueStyle style;
};

// The order here is the order on screen. For link rows valueName also selects the click handler,
// so renaming la_website_2 here alone would send its click to the mail handler; their valueWidth
// is not read, as buildLabels uses kLinkWidth.
const AboutRow kRows[] = {
    {"la_name_1", "Name:", 72, "la_name_2", "The Moon Rambler team", 147, ValueStyle::Bold},
    {"la_birthplace_1", "Birthplace:", 72, "la_birthplace_2", "A Linux desktop", 101,
     ValueStyle::Bold},
    {"la_birthdate_1", "Birth date:", 72, "la_birthdate_2", "December 2026", 101, ValueStyle::Bold},
    {"la_job_1", "Occupation:", 72, "la_job_2", "Handheld simulator", 133, ValueStyle::Bold},
    {"la_hobby_1", "Hobby:", 0, "la_hobby_2", "Keeping time", 93, ValueStyle::BoldItalic},
    {"la_website_1", "Website:", 0, "la_website_2", links::kWebsiteShown, kLinkWidth,
     ValueStyle::Link},
    {"la_email_1", "Email:", 0, "la_email_2", links::kMailAddress, kLinkWidth, ValueStyle::Link},
};

QFont textFont(int pixels, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    // Steers the choice to another sans serif font where the named family is not installed.
    font.setStyleHint(QFont::SansSerif);
    // Pixels rather than points keep the text the same size relative to the fixed geometry,
    // whatever the screen's dots per inch.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A label that runs its action on a left click: press and release on it.
class LinkLabel final : public QLabel {
  public:
    LinkLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
        : QLabel(text, parent), m_onClick(std::move(onClick)) {}

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        // Pressing another button while the left one is held clears the flag, which cancels the
        // click.
        m_pressed = event->button() == Qt::LeftButton;
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Qt sends the release to the label that was pressed even when the pointer has left it, so
        // the position is tested: letting go outside cancels.
        const bool click = m_pressed && event->button() == Qt::LeftButton &&
                           rect().contains(event->position().toPoint());
        // Reset before the action runs, because the action hides the window.
        m_pressed = false;
        if (click) {
            m_onClick();
        }
    }

  private:
    std::function<void()> m_onClick;
    bool m_pressed = false;
};

}  // namespace

TAboutForm::TAboutForm(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_openUrl([](const QUrl& url) { QDesktopServices::openUrl(url); }),
      m_centring(new FrameCentring(this)) {
    setWindowTitle(QStringLiteral("About the author..."));
    setFixedSize(kClientWidth, kClientHeight);
    // Closing a side window only hides it; it never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Lets the window itself take the keyboard focus, so that keyPressEvent gets Escape.
    setFocusPolicy(Qt::StrongFocus);
    QPalette colours = palette();
    // The labels inherit this palette as children, which makes their text white; the links replace
    // WindowText with their own colour.
    colours.setColor(QPalette::Window, kBackground);
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    setAutoFillBackground(true);
}

// Both show() and hide() come through here, so the preparation happens whichever way the window is
// opened.
void TAboutForm::setVisible(bool visible) {
    if (visible) {
        // Children added to a widget that is already visible stay hidden until shown themselves,
        // so the contents are made before the base call.
        buildContents();
        // Centred at the first showing, before its native window is made; later showings keep
        // the place it was left at.
        if (!m_placedOnce) {
            m_placedOnce = true;
            m_centring->centre();
        }
    }
    QWidget::setVisible(visible);
}

void TAboutForm::showEvent(QShowEvent* event) {
    // The close box alone: Qt's hints for it add a window menu and resizing.
    askTitleButtons(*this, TitleButtons::CloseOnly);
    QWidget::showEvent(event);
}

void TAboutForm::buildContents() {
    if (m_built) {
        return;
    }
    m_built = true;
    // Owned by the form as its Qt parent, like the labels, and deleted with it.
    auto* im_picture = new QLabel(this);
    im_picture->setObjectName(QStringLiteral("im_picture"));
    im_picture->setGeometry(8, 8, kAboutPortraitWidth, kAboutPortraitHeight);
    im_picture->setPixmap(QPixmap::fromImage(drawAboutPortrait()));
    buildLabels();
}

void TAboutForm::buildLabels() {
    const QFont captionFont = textFont(kTextPixels, false);
    // Tops run 8, 32, 56 and so on: the sixth row, the website, starts at 128 and the seventh at
    // 152, where its 15 pixel high link ends at 167, inside the client height of 176.
    int top = kFirstRowTop;
    for (const AboutRow& row : kRows) {
        auto* caption = new QLabel(QString::fromUtf8(row.caption), this);
        caption->setObjectName(QString::fromUtf8(row.captionName));
        caption->setFont(captionFont);
        const int textHeight = QFontMetrics(captionFont).height();
        // Measured with the same font the label is given; another font's width could cut the text
        // off.
        const int captionWidth = row.captionWidth > 0
                                     ? row.captionWidth
                                     : QFontMetrics(captionFont).horizontalAdvance(caption->text());
        caption->setGeometry(kCaptionLeft, top, captionWidth, textHeight);

        const QString text = QString::fromUtf8(row.value);
        QLabel* value = nullptr;
        if (row.style == ValueStyle::Link) {
            const bool website = QLatin1String(row.valueName) == QLatin1String("la_website_2");
            // Capturing this is sound because the label is a child of the form and cannot outlive
            // it.
            value = new LinkLabel(
                text, this, [this, website] { website ? la_website_2Click() : la_email_2Click(); });
            QFont font = textFont(kLinkPixels, true);
            font.setUnderline(true);
            value->setFont(font);
            value->setGeometry(kValueLeft, top, kLinkWidth, kLinkHeight);
            QPalette colours = value->palette();
            colours.setColor(QPalette::WindowText, kLinkColour);
            value->setPalette(colours);
            value->setCursor(Qt::PointingHandCursor);
        } else {
            value = new QLabel(text, this);
            QFont font = textFont(kTextPixels, true);
            font.setItalic(row.style == ValueStyle::BoldItalic);
            value->setFont(font);
            value->setGeometry(kValueLeft, top, row.valueWidth, QFontMetrics(font).height());
        }
        value->setObjectName(QString::fromUtf8(row.valueName));
        top += kRowStep;
    }
}

// The opener reports no result, so the window hides whether or not the page could be opened. The
// mail link works the same way.
void TAboutForm::la_website_2Click() {
    m_openUrl(QUrl(QString::fromUtf8(links::kSimulatorPage)));
    hide();
}

void TAboutForm::la_email_2Click() {
    m_openUrl(QUrl(QString::fromUtf8(links::kMailto)));
    hide();
}

void TAboutForm::setMonitor(MonitorSource monitor) { m_centring->setMonitor(std::move(monitor)); }

void TAboutForm::keyPressEvent(QKeyEvent* event) {
    // A plain QWidget does not hide on Escape as a QDialog does, so it is handled here; other keys
    // go on to the base class.
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace mr
