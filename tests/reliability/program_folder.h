#pragma once
// The world a reliability test runs the program in: a program folder of our own making (Config.ini,
// a face picture, the six beeps), a separate settings folder, the working directory moved into
// the program folder for the test's life, and the main window built on a virtual clock.

#include "app/main_window.h"
#include "core/virtual_clock.h"
#include "fakes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace mr::test {

class ProgramFolder {
  public:
    ProgramFolder();
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    QString path() const { return m_program.path(); }
    QString file(const QString& relative) const { return m_program.filePath(relative); }
    void write(const QString& relative, QByteArrayView bytes) const;

    // $XDG_CONFIG_HOME/Quenlar of the test, and the settings file in it.
    QString settingsFolder() const;
    QString settingsPath() const;
    void storeSetting(const QString& name, const QString& value) const;
    QString storedSetting(const QString& name) const;

    // A 558 x 370 skin: the face picture as Image1 and the Game A button (Image4) at 40,300.
    static QByteArray defaultConfig();
    static QByteArray facePng();

  private:
    QTemporaryDir m_program;
    QTemporaryDir m_config;
    QString m_previousDir;
};

// The main window on a virtual clock, with what it showed and asked for recorded.
class WindowRun {
  public:
    explicit WindowRun(const ProgramFolder& folder);
    ~WindowRun();

    TForm1& form() { return *m_form; }
    VirtualClock clock;
    FixedClock localClock;
    ScriptedRandom random{7};
    QStringList errors;
    std::vector<int> exitCodes;

  private:
    std::unique_ptr<TForm1> m_form;
};

// The window still works: the device starts, the Game A key (when bound) begins a game, time
// passes, the face paints. Returns what went wrong, empty when nothing did.
QString checkUsable(WindowRun& run);

// Sends a press and a release of a Qt key to the widget.
void tapKey(QWidget& widget, int qtKey);

// The Qt key for a key code of the bindings (digits, letters, Shift, Ctrl, Alt, space).
int qtKeyOf(std::uint16_t keyCode);

// While alive, file permissions apply to this process even when it runs as root: the effective
// user becomes "nobody". Files the test makes beforehand must be open to everyone.
class AsOrdinaryUser {
  public:
    AsOrdinaryUser();
    ~AsOrdinaryUser();
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

  private:
    bool m_switched = false;
};

// Opens a folder tree to everyone (folders 0777, files 0666), so AsOrdinaryUser can use it.
void openToEveryone(const QString& path);

}  // namespace mr::test
