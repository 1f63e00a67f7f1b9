/*
 * Builds on disk the small program folder a test runs in, opens the main window on it with a
 * virtual clock, and probes whether that window still answers. A ProgramFolder comes first,
 * because WindowRun takes its paths from it and the program reads pictures and sounds through the
 * working directory, which the folder holds for its lifetime. Settings are edited as plain text
 * between starts. checkUsable then drives the window through key events and clock advances, while
 * the remaining helpers let a process started as root meet file permissions as another user would.
 */
#include "program_folder.h"

#include "beeps.h"

#include <unistd.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>

namespace mr::test {

namespace {

constexpr uid_t kNobody = 65534;

}  // namespace

// The old working directory is saved in the initializer, before the body moves the process into
// the new folder.
ProgramFolder::ProgramFolder() : m_previousDir(QDir::currentPath()) {
    write(QStringLiteral("Config.ini"), defaultConfig());
    write(QStringLiteral("Graphics/Skin/face.png"), facePng());
    const std::vector<std::int16_t> tone = beeps::renderTune({{880, 40}});
    const std::vector<std::uint8_t> wave = beeps::waveFile(tone);
    // All six sounds get the same bytes; only the file names differ.
    for (const char* name : {"Gameover", "Got", "Miss", "Start", "Moveup", "Movedown"}) {
        write(QStringLiteral("Sound/%1.wav").arg(QLatin1StringView(name)),
              QByteArrayView(reinterpret_cast<const char*>(wave.data()),
                             static_cast<qsizetype>(wave.size())));
    }
    QDir().mkpath(settingsFolder());
    // Pictures, sounds and folders are read from the working directory.
    QDir::setCurrent(path());
}

// The body runs before the members are destroyed, so the process has left the program folder by
// the time QTemporaryDir removes it.
ProgramFolder::~ProgramFolder() { QDir::setCurrent(m_previousDir); }

void ProgramFolder::write(const QString& relative, QByteArrayView bytes) const {
    const QString target = file(relative);
    QDir().mkpath(QFileInfo(target).path());
    QFile out(target);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        out.write(bytes.data(), bytes.size());
    }
}

QString ProgramFolder::settingsFolder() const {
    return m_config.filePath(QStringLiteral("Quenlar"));
}

QString ProgramFolder::settingsPath() const {
    return settingsFolder() + QStringLiteral("/MoonRmbl50.conf");
}

// The file's text is read and written here directly: QSettings keeps what it read of a file for
// the whole process, and these helpers must see what is on disk, as the next start would.
void ProgramFolder::storeSetting(const QString& name, const QString& value) const {
    QFile file(settingsPath());
    // With no settings file yet, the text starts as a bare [General] heading and the entry is
    // appended under it.
    QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                                  : QStringLiteral("[General]\n");
    file.close();
    // Anchoring at the line start and requiring the equals sign keeps similar names apart: Key1
    // matches "Key1=2" but not "Key10=2".
    const QRegularExpression line(QStringLiteral("^%1=.*$").arg(QRegularExpression::escape(name)),
                                  QRegularExpression::MultilineOption);
    const QString entry = name + u'=' + value;
    if (text.contains(line)) {
        text.replace(line, entry);
    } else {
        text += entry + u'\n';
    }
    QFile out(settingsPath());
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        out.write(text.toUtf8());
    }
}

QString ProgramFolder::storedSetting(const QString& name) const {
    QFile file(settingsPath());
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QString text = QString::fromUtf8(file.readAll());
    const QRegularExpression line(QStringLiteral("^%1=(.*)$").arg(QRegularExpression::escape(name)),
                                  QRegularExpression::MultilineOption);
    // A missing name gives an empty string, the same result as a missing file or an entry with an
    // empty value.
    return line.match(text).captured(1);
}

// The 558 x 370 here must agree with the picture facePng draws, and SkinDir and Filename with the
// path the constructor writes it to.
QByteArray ProgramFolder::defaultConfig() {
    return "[Common]\nSkinDir=Graphics\\Skin\nGameWidth=558\nGameHeight=370\n"
           "[Image1]\nFilename=face.png\nWidth=558\nHeight=370\n"
           "[Image4]\nLeft=40\nTop=300\nWidth=40\nHeight=24\n"
           "[Image18]\nFilename=nil\nLeft=100\nTop=50\nWidth=8\nHeight=8\n";
}

QByteArray ProgramFolder::facePng() {
    QImage face(558, 370, QImage::Format_ARGB32);
    face.fill(QColor(255, 0, 255));
    QPainter painter(&face);
    painter.setBrush(QColor(90, 110, 80));
    painter.drawRoundedRect(4, 4, 550, 362, 40, 40);
    // The painter must let go of the image before it is saved.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    face.save(&buffer, "PNG");
    return bytes;
}

// The window keeps pointers to this object's members and callbacks that capture it, so a WindowRun
// has to stay where it was built.
WindowRun::WindowRun(const ProgramFolder& folder) {
    TForm1::Services services;
    services.programFolder = folder.path();
    services.settingsPath = folder.settingsPath();
    services.showError = [this](const QString& text) { errors << text; };
    services.terminate = [this](int code) { exitCodes.push_back(code); };
    services.timers = &clock;
    services.localClock = &localClock;
    services.random = &random;
    m_form = std::make_unique<TForm1>(services);
}

// m_form is declared last and so destroyed first, while the clock, the random source and the error
// list it was given still exist.
WindowRun::~WindowRun() = default;

void tapKey(QWidget& widget, int qtKey) {
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &release);
}

// Shift, Ctrl and Alt need translating because Qt numbers them differently; a letter passes
// through, as 65 is both the code of A and Qt::Key_A.
int qtKeyOf(std::uint16_t keyCode) {
    switch (keyCode) {
        case 16:
            return Qt::Key_Shift;
        case 17:
            return Qt::Key_Control;
        case 18:
            return Qt::Key_Alt;
        default:
            // Digits, letters and the space bar share their codes with Qt's keys.
            return keyCode;
    }
}

// The checks build on each other, so the first failure is returned and the rest are skipped.
QString checkUsable(WindowRun& run) {
    TForm1& form = run.form();
    const QSize size = form.size();
    if (size.width() < 1 || size.height() < 1 || size.width() > 8192 || size.height() > 8192) {
        return QStringLiteral("window size %1 x %2").arg(size.width()).arg(size.height());
    }
    form.startDevice();
    if (!form.lcd().visible(El::im_panel_game_a)) {
        return QStringLiteral("the power-up pattern is not lit");
    }
    const std::uint16_t gameA = form.keys().binding(1).KeyCode;
    if (gameA != 0) {
        // The first press leaves the power-up pattern for the clock, the second selects game A.
        tapKey(form, qtKeyOf(gameA));
        tapKey(form, qtKeyOf(gameA));
    }
    // Five seconds pass on the virtual clock only. Afterwards the device must be in mode 8 if Game
    // A had a key, or in mode 0 if it had none.
    run.clock.advance(5000);
    const int mode = form.device().DeviceMode;
    if (gameA != 0 && mode != 8) {
        return QStringLiteral("Game A's key left the device in mode %1").arg(mode);
    }
    if (gameA == 0 && mode != 0) {
        return QStringLiteral("no key is bound to Game A, yet the mode is %1").arg(mode);
    }
    // Only a 200 x 150 corner is painted and its pixels are not compared: this step exercises the
    // painting code.
    QImage corner(200, 150, QImage::Format_ARGB32_Premultiplied);
    form.render(&corner, QPoint(), QRegion(0, 0, 200, 150));
    return {};
}

AsOrdinaryUser::AsOrdinaryUser() {
    if (geteuid() == 0) {
        // The group goes first, since changing it needs the root rights that seteuid gives up.
        // Only the effective ids change, so the destructor can go back.
        m_switched = setegid(kNobody) == 0 && seteuid(kNobody) == 0;
    }
}

AsOrdinaryUser::~AsOrdinaryUser() {
    if (m_switched) {
        // The reverse order of the constructor: root must be regained before the group can be set.
        [[maybe_unused]] const int u = seteuid(0);
        [[maybe_unused]] const int g = setegid(0);
    }
}

void openToEveryone(const QString& path) {
    const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                     QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                     QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // QTemporaryDir makes its folder for the owner alone, so the top must be opened as well as
    // what lies below it.
    QFile::setPermissions(path, all);
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        // Folders keep the execute bits, without which nobody could enter them; files lose them,
        // going from 0777 to 0666.
        QFile::setPermissions(entry, it.fileInfo().isDir()
                                         ? all
                                         : all & ~(QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                                   QFileDevice::ExeOther));
    }
}

}  // namespace mr::test
