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

    // The portrait and the labels, made at the first showing (or here, for whoever needs them
    // before): most runs never open the window, and its fonts and picture cost start-up time.
    void buildContents();
    void setVisible(bool visible) override;

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildLabels();

    UrlOpener m_openUrl;
    bool m_placedOnce = false;
    bool m_built = false;
};

}  // namespace mr
