#pragma once
// TAboutForm, the about window: a small dark-blue window that stays on top and tells who made this
// simulator, with links to its web page and its makers' mail address. Made hidden once; Escape, the
// close box or following a link hide it again, and it reopens unchanged where it was.

#include "desktop/frame_centring.h"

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
    // The monitor it is centred on, by its frame, at its first showing; unset, the one the
    // program starts on.
    void setMonitor(MonitorSource monitor);

    void la_website_2Click();
    void la_email_2Click();

    // The portrait and the labels, made at the first showing (or here, for whoever needs them
    // before): most runs never open the window, and its fonts and picture cost start-up time.
    void buildContents();
    void setVisible(bool visible) override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void buildLabels();

    UrlOpener m_openUrl;
    FrameCentring* m_centring;
    bool m_placedOnce = false;
    bool m_built = false;
};

}  // namespace mr
