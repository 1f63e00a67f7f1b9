#pragma once
// What the splash window's tests share: a main window that records what the splash window asks
// of it, and the window made from a store as the program makes it at start.

#include "fakes.h"
#include "windows/splash_form.h"
#include "windows/splash_host.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <memory>
#include <string>
#include <vector>

namespace mr::test {

// Records what the window asks of the main window, with the number of settings written so far.
class FakeHost final : public SplashHost {
  public:
    explicit FakeHost(const MemorySettings& settings) : m_settings(settings) {}
    bool startSound(std::string_view entry) override {
        log("sound " + std::string(entry));
        return soundStarts;
    }
    void setSplashMenuChecked(bool checked) override { log(checked ? "menu on" : "menu off"); }
    void startDevice() override { log("device"); }
    void clearSplashPending() override { log("pending off"); }
    void endApplication() override { log("end"); }
    void closeMainWindow() override { log("close"); }
    QRect monitor() const override { return monitorRect; }

    bool soundStarts = true;
    QRect monitorRect = QGuiApplication::primaryScreen()->geometry();
    std::vector<std::string> calls;

  private:
    void log(std::string call) {
        calls.push_back(std::move(call) + " @" + std::to_string(m_settings.writes.size()));
    }
    const MemorySettings& m_settings;
};

class SplashTest : public ::testing::Test {
  protected:
    // Creates the window from what the store holds, as the program does at start.
    TSplashForm& create() {
        form = std::make_unique<TSplashForm>(settings, host);
        form->showAtStart();
        return *form;
    }

    template <typename T = QWidget>
    T* control(const char* name) {
        form->ensureControls();  // as the first showing does
        T* widget = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    bool shown(const char* name) { return !control(name)->isHidden(); }

    void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &event);
    }

    void click(QWidget* target) {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        const QPointF global = target->mapToGlobal(at);
        QMouseEvent down(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(target, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(target, &up);
    }

    MemorySettings settings;
    FakeHost host{settings};
    std::unique_ptr<TSplashForm> form;
};

}  // namespace mr::test
