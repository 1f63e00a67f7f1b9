#pragma once
// TAboutForm, the about window: a small dark-blue window that stays on top and tells who made this
// simulator, with links to its web page and its makers' mail address. Made hidden once; Escape, the
// close box or following a link hide it again, and it reopens unchanged where it was.

#include <QUrl>
#include <QWidget>

#include <functional>

namespace mr {

class TAboutForm final : public QWidget {
  public:
    using UrlOpener = std::function<void(const QUrl&)>;

    explicit TAboutForm(QWidget* parent = nullptr);

    // Links go through QDesktopServices unless tests give another opener.
    void setUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }

    void la_website_2Click();
    void la_email_2Click();

  protected:
    // The portrait and the labels are made when the window is first polished (shown, grabbed):
    // most runs never open it, and its fonts and picture cost start-up time and memory.
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildContents();
    void buildLabels();

    UrlOpener m_openUrl;
    bool m_placedOnce = false;
    bool m_built = false;
};

}  // namespace mr
