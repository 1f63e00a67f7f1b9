// Runs every row of bad_inputs.tsv through the main window: the row's setup breaks one input, the
// window is made as start-up makes it, and the row's checks say what the user must get.

#include "picture_fixtures.h"
#include "program_folder.h"
#include "skin/picture_loader.h"
#include "skin/qt_picture.h"
#include "skin/skin_loader.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStringEncoder>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace mr::test {
namespace {

// Turns each table line into a Row of ordered directives and plays it as one parameterised test.
// The setup directives change files in a temporary ProgramFolder and set a few flags; only when
// all are applied does the window start, since it must meet the broken input at start-up. Results
// that depend on the moment, such as the last write, are saved in locals while the window is being
// driven. The expect directives are then compared with those locals, the window's state and the
// settings file. The helpers above the test build the broken bytes, the odd file nodes and the
// competing process.
struct Row {
    std::string name;
    std::vector<std::pair<std::string, std::string>> setup;
    std::vector<std::pair<std::string, std::string>> expect;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name as the parameter of
// a test, in place of a dump of the struct.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// Handles the escapes a table cell needs, as a real tab or line break would end the column or the
// row. Backslash n and backslash t become those characters, and a backslash before anything else
// gives that character itself, so two backslashes give one. A lone backslash at the very end
// stays.
QString unescaped(const std::string& text) {
    QString out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            out += next == 'n' ? QChar(u'\n') : next == 't' ? QChar(u'\t') : QChar(next);
        } else {
            out += QChar::fromLatin1(text[i]);
        }
    }
    return out;
}

// "a=b;c~d;e" -> (a, "=b"), (c, "~d"), (e, ""): the operator stays with the value.
std::vector<std::pair<std::string, std::string>> directives(const std::string& column) {
    std::vector<std::pair<std::string, std::string>> out;
    std::stringstream parts(column);
    std::string part;
    // The split comes before unescaped() sees the text, so a backslash does not protect a
    // semicolon. An empty column gives no directives.
    while (std::getline(parts, part, ';')) {
        // Only the first operator splits: "error~a=b" becomes (error, "~a=b"), so a value may hold
        // further = and ~ signs.
        const auto at = part.find_first_of("=~");
        if (at == std::string::npos) {
            out.emplace_back(part, "");
        } else {
            out.emplace_back(part.substr(0, at), part.substr(at));
        }
    }
    return out;
}

// Columns are name, setup and expect, parted by single tabs; later columns are ignored. A row that
// stops early leaves the rest empty, which means no setup or no checks.
std::vector<Row> loadRows() {
    std::vector<Row> rows;
    std::ifstream in(MR_BAD_INPUTS_TABLE);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::stringstream columns(line);
        Row row;
        std::string setup, expect;
        std::getline(columns, row.name, '\t');
        std::getline(columns, setup, '\t');
        std::getline(columns, expect, '\t');
        row.setup = directives(setup);
        row.expect = directives(expect);
        rows.push_back(std::move(row));
    }
    return rows;
}

// A linear congruential generator on wrapping unsigned arithmetic: the same count and seed give
// the same bytes on each run, so a failing row can be repeated. The byte comes from bits 16 to 23,
// as the low bits of such a generator repeat after short periods.
QByteArray binaryBytes(int count, unsigned seed) {
    QByteArray bytes(count, '\0');
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(seed >> 16);
    }
    return bytes;
}

// The checksum PNG uses for its chunks, worked out bit by bit with no table. It must match
// exactly, or a decoder could refuse the altered header for its checksum before it looks at the
// size.
std::uint32_t crc32(QByteArrayView bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) {
            // Subtracting the low bit from zero makes a mask: 1 gives all ones and applies the
            // polynomial, 0 gives zero and leaves just the shift.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Our face picture with its header saying 100000 x 100000 pixels (and a checksum to match).
QByteArray pngClaimingEnormousSize() {
    // The chunk length before the type stays right, because the new width and height take the same
    // four bytes each as the old. 100000 is 0x000186A0, written high byte first as PNG wants.
    QByteArray png = ProgramFolder::facePng();
    // IHDR's type and data sit at 12..28, width and height first; its checksum follows.
    const char side[4] = {0x00, 0x01, static_cast<char>(0x86), static_cast<char>(0xA0)};
    png.replace(16, 4, side, 4);
    png.replace(20, 4, side, 4);
    // 17 bytes are the 4 of the type and the 13 of the data; the checksum does not cover the
    // length field. It is taken after both sides are replaced, so it fits the new numbers.
    const std::uint32_t crc = crc32(QByteArrayView(png).sliced(12, 17));
    const char sum[4] = {static_cast<char>(crc >> 24), static_cast<char>(crc >> 16),
                         static_cast<char>(crc >> 8), static_cast<char>(crc)};
    png.replace(29, 4, sum, 4);
    return png;
}

// The program's own messages on stderr (qWarning) while alive.
class CapturedWarnings {
  public:
    CapturedWarnings() {
        // Set before the handler goes in, since a message may arrive at once and the handler uses
        // this pointer unchecked. The destructor undoes the two in reverse order for the same
        // reason.
        s_current = this;
        m_previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext&, const QString& text) {
                // Messages of other types are dropped while this object lives; nothing is passed
                // on to the previous handler.
                if (type == QtWarningMsg) {
                    s_current->lines << text;
                }
            });
    }
    ~CapturedWarnings() {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    // A copy would put the old handler back and clear the pointer when it died, while the first
    // object still counted on both.
    CapturedWarnings(const CapturedWarnings&) = delete;
    CapturedWarnings& operator=(const CapturedWarnings&) = delete;
    QStringList lines;

  private:
    // Qt takes a plain function pointer, so the lambda can capture nothing and reaches the object
    // through this static. Hence only one CapturedWarnings may be alive at a time.
    static inline CapturedWarnings* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};

// The default Config.ini with one-key sections after it up to size bytes.
QByteArray configOfManySections(qsizetype size) {
    QByteArray text = ProgramFolder::defaultConfig();
    for (int n = 0; text.size() < size; ++n) {
        text += "[Extra" + QByteArray::number(n) + "]\nLeft=" + QByteArray::number(n) + "\n";
    }
    // The loop stops at the first section that reaches size, so the cut gives exactly size bytes
    // and may fall in the middle of the last section.
    text.truncate(size);
    return text;
}

// A grey PNG of side x side pixels, small as a file and four bytes a pixel decoded.
QByteArray squarePng(int side) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    test::solidImage(side, side, Qt::gray, QImage::Format_Grayscale8).save(&buffer, "PNG");
    return png;
}

// Something that is not a regular file in the settings file's place: a FIFO no one writes to, a
// socket no one listens on, a character device (/dev/null's numbers; only root may make one).
bool makeNode(const QString& path, const QString& kind) {
    const QByteArray name = QFile::encodeName(path);
    if (kind == u"fifo") {
        return ::mkfifo(name.constData(), 0644) == 0;
    }
    if (kind == u"device") {
        return ::mknod(name.constData(), S_IFCHR | 0644, makedev(1, 3)) == 0;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Zero-filled, so the name copied in below is followed by a zero byte that ends it.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd < 0 || static_cast<std::size_t>(name.size()) >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    const bool made = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);  // the socket file stays
    return made;
}

// Looks at the node without opening it, as opening a FIFO for reading would wait for a writer.
// lstat does not follow a symbolic link, which would therefore be reported as "file".
QString nodeKind(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        return QStringLiteral("missing");
    }
    return S_ISFIFO(info.st_mode)   ? QStringLiteral("fifo")
           : S_ISSOCK(info.st_mode) ? QStringLiteral("socket")
           : S_ISCHR(info.st_mode)  ? QStringLiteral("device")
           : S_ISDIR(info.st_mode)  ? QStringLiteral("directory")
                                    : QStringLiteral("file");
}

// The second program writing the same settings file while the window writes its own values.
class SecondInstance {
  public:
    void start(const QString& path, const QString& name) {
        m_process.setProgram(QStringLiteral(MR_SETTINGS_WRITER));
        // A bounded number of writes: a writer that never pauses would keep the lock from us.
        m_process.setArguments({path, name, QStringLiteral("--count"), QStringLiteral("100")});
        m_process.start();
        m_process.waitForStarted();
        // Its first write has landed before the window writes anything.
        while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) {
        }
    }
    // Stops it and returns the last value it wrote, or -1.
    int finish() {
        // The end of its input is the sign for the writer to stop. Its output is read only after
        // the wait, so that the closing "last N" line is there.
        m_process.closeWriteChannel();
        m_process.waitForFinished(20000);
        int last = -1;
        for (const QByteArray& line : m_process.readAllStandardOutput().split('\n')) {
            if (line.startsWith("last ")) {
                // The number starts after the five characters of "last ", so "last 57" gives 57.
                // Without such a line the result stays -1, which the helper check rejects.
                last = line.mid(5).toInt();
            }
        }
        return last;
    }
    bool running() const { return m_process.state() != QProcess::NotRunning; }

  private:
    QProcess m_process;
};

class BadInput : public ::testing::TestWithParam<Row> {};

TEST_P(BadInput, GivesItsExpectedOutcome) {
    const Row& row = GetParam();
    ProgramFolder folder;
    // Stores FullscreenMode as 0 after the setup loop unless a directive turns this off.
    bool windowed = true;
    bool asOrdinaryUser = false;
    bool secondInstance = false;
    int switches = 0;
    QString driver;
    QString face = QStringLiteral("Graphics/Skin/face.png");
    // Kept until the loop is done and stored after the windowed default, so a seed for
    // FullscreenMode wins over that 0.
    std::vector<std::pair<QString, QString>> seeds;

    for (const auto& [key, raw] : row.setup) {
        // The first character of raw is the operator, which setup directives do not tell apart.
        const QString value = raw.empty() ? QString() : unescaped(raw.substr(1));
        if (key == "mode") {
            windowed = value != u"fullscreen";
        } else if (key == "config") {
            const QString config = QStringLiteral("Config.ini");
            if (value == u"missing") {
                QFile::remove(folder.file(config));
            } else if (value == u"directory") {
                // The file has to go first: mkpath cannot make a folder where a file of that name
                // stands.
                QFile::remove(folder.file(config));
                QDir().mkpath(folder.file(config));
            } else if (value == u"empty") {
                folder.write(config, "");
            } else if (value == u"binary") {
                folder.write(config, binaryBytes(64 * 1024, 3));
            } else if (value == u"long_lines") {
                // A 2 MiB comment line and a 1 MiB number stand before the default text and a 1
                // MiB file name after it, so a reader must get past very long lines to reach the
                // ordinary records.
                folder.write(config, "; " + QByteArray(2 * 1024 * 1024, 'x') +
                                         "\n[Common]\nX=" + QByteArray(1024 * 1024, '7') + "\n" +
                                         ProgramFolder::defaultConfig() + "[Image2]\nFilename=" +
                                         QByteArray(1024 * 1024, 'f') + ".png\n");
            } else if (value.startsWith(u"sections:")) {
                QByteArray text = ProgramFolder::defaultConfig();
                // Nine is the length of "sections:"; the other mid() calls skip their own prefixes
                // in the same way. A count of 2 adds Extra0 and Extra1 after the default text.
                const int count = value.mid(9).toInt();
                for (int n = 0; n < count; ++n) {
                    text += "[Extra" + QByteArray::number(n) + "]\nLeft=" + QByteArray::number(n) +
                            "\n";
                }
                folder.write(config, text);
            } else if (value.startsWith(u"text:")) {
                folder.write(config, value.mid(5).toUtf8());
            } else if (value.startsWith(u"sections_mib:")) {
                // The product is an int, so the number of MiB must stay below 2048; 2 gives
                // 2097152 bytes.
                folder.write(config, configOfManySections(value.mid(13).toInt() * 1024 * 1024));
            } else if (value == u"oversize") {
                // Just 1024 bytes over the limit, and made of ordinary sections, so that the size
                // is what sets this file apart.
                folder.write(config, configOfManySections(IniFile::kMaxBytes + 1024));
            } else if (value.startsWith(u"utf16le:") || value.startsWith(u"utf16be:")) {
                // WriteBom puts the byte order mark in front: FF FE for little-endian, FE FF for
                // big-endian.
                QStringEncoder encoder(value.startsWith(u"utf16le") ? QStringConverter::Utf16LE
                                                                    : QStringConverter::Utf16BE,
                                       QStringConverter::Flag::WriteBom);
                folder.write(config, QByteArray(encoder.encode(value.mid(8))));
            } else if (value == u"unreadable") {
                openToEveryone(folder.path());
                openToEveryone(QFileInfo(folder.settingsFolder()).path());
                // Permissions are cleared last, so the file ends up with none whatever the opening
                // calls did to it. Root may read a file regardless of its permission bits, so the
                // window has to run as an ordinary user for this to count.
                QFile::setPermissions(folder.file(config), {});
                asOrdinaryUser = true;
            } else {
                // FAIL returns from the test, so a misspelt recipe stops the row before a window
                // is made and cannot pass by testing nothing.
                FAIL() << "unknown config recipe " << value.toStdString();
            }
        } else if (key == "picture") {
            // Done for each picture recipe, so "missing" has nothing left to do, a folder can take
            // the name, and a recipe with another file name leaves no old picture to fall back on.
            QFile::remove(folder.file(face));
            if (value == u"missing") {
            } else if (value == u"empty") {
                folder.write(face, "");
            } else if (value == u"truncated") {
                // The signature and the header chunk end at byte 33, so the file starts as a
                // proper PNG and breaks off later.
                folder.write(face, ProgramFolder::facePng().first(100));
            } else if (value == u"huge_header") {
                folder.write(face, pngClaimingEnormousSize());
            } else if (value == u"directory") {
                QDir().mkpath(folder.file(face));
            } else if (value == u"unreadable") {
                folder.write(face, ProgramFolder::facePng());
                openToEveryone(folder.path());
                openToEveryone(QFileInfo(folder.settingsFolder()).path());
                QFile::setPermissions(folder.file(face), {});
                asOrdinaryUser = true;
            } else if (value.startsWith(u"jpeg_scans:")) {
                folder.write(QStringLiteral("Graphics/Skin/face.jpg"),
                             test::progressiveJpeg(QSize(200, 100), value.mid(11).toInt()));
                // The config has to name the new file, or the row would test a missing picture
                // instead of a slow one.
                folder.write(QStringLiteral("Config.ini"),
                             ProgramFolder::defaultConfig().replace("face.png", "face.jpg"));
            } else if (value.startsWith(u"every_record:")) {
                // Every record's picture a file of its own of that many pixels a side.
                const QByteArray png = squarePng(value.mid(13).toInt());
                // This text replaces the default config altogether. Each record is only 8 x 8 on
                // the window, so the load comes from the files: with a side of 1000, each picture
                // takes 4,000,000 bytes decoded.
                QByteArray text = "[Common]\nSkinDir=Graphics\\Skin\n";
                for (int n = 1; n <= kSkinRecordCount; ++n) {
                    const QByteArray name = "p" + QByteArray::number(n) + ".png";
                    folder.write(QStringLiteral("Graphics/Skin/") + QString::fromLatin1(name), png);
                    text += "[Image" + QByteArray::number(n) + "]\nFilename=" + name +
                            "\nWidth=8\nHeight=8\n";
                }
                folder.write(QStringLiteral("Config.ini"), text);
            } else if (value.startsWith(u"as:")) {
                // PNG bytes under another ending: "as:bmp" makes face.bmp, so the name and the
                // content disagree.
                const QString name = QStringLiteral("face.") + value.mid(3);
                folder.write(QStringLiteral("Graphics/Skin/") + name, ProgramFolder::facePng());
                folder.write(QStringLiteral("Config.ini"),
                             ProgramFolder::defaultConfig().replace("face.png", name.toUtf8()));
            } else {
                FAIL() << "unknown picture recipe " << value.toStdString();
            }
        } else if (key == "wave") {
            // The value is "name:how". The wave is removed before how is looked at, which is all
            // that "missing" needs.
            const QString file = QStringLiteral("Sound/%1.wav").arg(value.section(u':', 0, 0));
            const QString how = value.section(u':', 1);
            QFile::remove(folder.file(file));
            if (how == u"empty") {
                folder.write(file, "");
            } else if (how == u"corrupt") {
                folder.write(file, "RIFF\x24\x00\x00\x00WAVEfmt " + binaryBytes(400, 5));
            } else if (how != u"missing") {
                FAIL() << "unknown wave recipe " << how.toStdString();
            }
        } else if (key == "sound") {
            driver = value;
        } else if (key == "seed") {
            // "HiScore1:42" gives the name and the value; everything after the first colon belongs
            // to the value.
            seeds.emplace_back(value.section(u':', 0, 0), value.section(u':', 1));
        } else if (key == "switch") {
            switches = value.toInt();
        } else if (key == "settings") {
            // The later store of FullscreenMode would write into the very file this directive
            // breaks. Recipes that need the setting therefore store it themselves.
            windowed = false;
            const QString path = folder.settingsPath();
            if (value == u"binary") {
                QFile out(path);
                ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                out.write(binaryBytes(4096, 11));
            } else if (value.startsWith(u"text:")) {
                QFile out(path);
                ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                out.write(value.mid(5).toUtf8());
            } else if (value == u"directory") {
                QDir().mkpath(path);
            } else if (value == u"fifo" || value == u"socket" || value == u"device") {
                if (!makeNode(path, value)) {
                    // A skip and not a failure, since the row cannot be set up without the right
                    // to make the node.
                    GTEST_SKIP() << "cannot make a " << value.toStdString() << " here";
                }
            } else if (value == u"unreadable") {
                // Real values go in while the file can still be written; after the permissions are
                // cleared it is too late.
                folder.storeSetting(QStringLiteral("FullscreenMode"), QStringLiteral("0"));
                folder.storeSetting(QStringLiteral("HiScore1"), QStringLiteral("42"));
                openToEveryone(folder.path());
                openToEveryone(QFileInfo(folder.settingsFolder()).path());
                QFile::setPermissions(path, {});
                asOrdinaryUser = true;
            } else if (value == u"readonly_folder") {
                folder.storeSetting(QStringLiteral("FullscreenMode"), QStringLiteral("0"));
                folder.storeSetting(QStringLiteral("HiScore1"), QStringLiteral("42"));
                openToEveryone(folder.path());
                openToEveryone(QFileInfo(folder.settingsFolder()).path());
                QFile::setPermissions(
                    path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
                // Without write permission no file can be created, renamed or removed in the
                // folder. The execute bits stay, because without them the file inside could not be
                // reached even for reading.
                QFile::setPermissions(folder.settingsFolder(),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                          QFileDevice::ReadOther | QFileDevice::ExeOther);
                asOrdinaryUser = true;
            } else if (value == u"second_instance") {
                folder.storeSetting(QStringLiteral("FullscreenMode"), QStringLiteral("0"));
                secondInstance = true;
            } else {
                FAIL() << "unknown settings recipe " << value.toStdString();
            }
        } else {
            FAIL() << "unknown setup " << key;
        }
    }
    if (windowed) {
        folder.storeSetting(QStringLiteral("FullscreenMode"), QStringLiteral("0"));
    }
    for (const auto& [name, value] : seeds) {
        folder.storeSetting(name, value);
    }

    SecondInstance second;
    if (secondInstance) {
        // Started after the seeds are stored and given HiScore2, a value of its own, so the helper
        // check can tell whether its last write survived the window's writes.
        second.start(folder.settingsPath(), QStringLiteral("HiScore2"));
        ASSERT_TRUE(second.running());
    }
    // The usable check wants an empty string, so this text makes it fail if checkUsable() was
    // never run.
    QString usable = QStringLiteral("not checked");
    bool soundGoesOn = true;
    bool lastWriteStored = true;
    int helperLast = -1;
    // Optional and declared outside the block, so that the window is made inside it, after any
    // change of user, and is still there for the checks.
    std::optional<WindowRun> run;
    // In place before the window is made, so warnings from start-up count in warned_once.
    CapturedWarnings warnings;
    {
        // Destroyed at the end of this block, before the checks read the settings file. What must
        // happen as the ordinary user belongs inside the block, after emplace().
        std::optional<AsOrdinaryUser> user;
        if (asOrdinaryUser) {
            user.emplace();
        }
        run.emplace(folder);
        TForm1& form = run->form();
        if (!driver.isEmpty()) {
            soundGoesOn = form.startSound(driver.toStdString());
        }
        const bool wantsUsable = std::any_of(row.expect.begin(), row.expect.end(),
                                             [](const auto& e) { return e.first == "usable"; });
        if (wantsUsable) {
            usable = checkUsable(*run);
        }
        // These clicks come between start() and finish() of the second instance, so the writes of
        // both programs can meet on the same file.
        for (int i = 0; i < switches; ++i) {
            form.pm_10_fullscreenClick();
        }
        if (secondInstance) {
            helperLast = second.finish();
        }
        // Only SettingsFile can tell whether its last write landed. With another kind of store the
        // flag keeps its starting value, true.
        if (auto* file = dynamic_cast<SettingsFile*>(&form.settings())) {
            // A write that met the other instance's lock waits for the event loop's retry; with
            // that instance gone, the retry is the one that must land.
            if (secondInstance) {
                file->flush(std::chrono::seconds(5));
            }
            lastWriteStored = file->lastWriteStored();
        }
    }
    TForm1& form = run->form();

    for (const auto& [key, raw] : row.expect) {
        const QString value = raw.empty() ? QString() : unescaped(raw.substr(1));
        // Only the error check heeds this: "error~text" accepts a message that contains the text,
        // "error=text" needs the whole message. The other checks treat both operators alike.
        const bool contains = !raw.empty() && raw[0] == '~';
        // Puts the directive as written in the table into each failure message, as many checks
        // share these few lines.
        SCOPED_TRACE(key + raw);
        if (key == "errors") {
            EXPECT_EQ(run->errors.size(), value.toInt()) << run->errors.join(u'|').toStdString();
        } else if (key == "error") {
            const bool found =
                contains ? std::any_of(run->errors.begin(), run->errors.end(),
                                       [&](const QString& e) { return e.contains(value); })
                         : run->errors.contains(value);
            EXPECT_TRUE(found) << run->errors.join(u'|').toStdString();
        } else if (key == "exit") {
            if (value == u"none") {
                EXPECT_TRUE(run->exitCodes.empty());
            } else {
                // Compares the whole list, so a second exit fails the row even if its code is the
                // same.
                EXPECT_EQ(run->exitCodes, std::vector<int>{value.toInt()});
            }
        } else if (key == "client") {
            const QSize expected =
                value == u"screen"
                    ? QGuiApplication::primaryScreen()->geometry().size()
                    : QSize(value.section(u'x', 0, 0).toInt(), value.section(u'x', 1).toInt());
            EXPECT_EQ(form.size(), expected);
        } else if (key.rfind("picture", 0) == 0) {
            const int record = std::stoi(key.substr(7));
            // "picture12" asks for record 12. Records count from 1 and SkinElements from 0, so the
            // range is checked before the number is used as an index.
            ASSERT_TRUE(record >= 1 && record <= kSkinRecordCount) << key;
            const PictureHandle& picture = form.lcd()[SkinElements[record - 1]].picture;
            const QString seen = !picture                          ? QStringLiteral("none")
                                 : picture == placeholderPicture() ? QStringLiteral("placeholder")
                                                                   : QStringLiteral("loaded");
            EXPECT_EQ(seen.toStdString(), value.toStdString());
        } else if (key == "kept_sections") {
            EXPECT_EQ(form.skinConfig().sectionCount(), value.toInt());
        } else if (key == "warned_once") {
            // Exactly one warning may contain the text: none fails, and so does a warning repeated
            // for each use of the bad input.
            EXPECT_EQ(warnings.lines.filter(value).size(), 1)
                << warnings.lines.join(u'|').toStdString();
        } else if (key == "zoom") {
            EXPECT_EQ(form.zoom().shownZoom(), value.toInt());
        } else if (key == "sizes") {
            // In the order of the first five items of the size menu, which the loop pairs with
            // them by index. Hidden items are left out, so a value reads like "1,2,fit".
            const char* names[] = {"1", "2", "3", "4", "fit"};
            QStringList offered;
            for (std::size_t i = 0; i < 5; ++i) {
                if (form.zoom().sizeMenu().items()[i]->isVisible()) {
                    offered << QString::fromLatin1(names[i]);
                }
            }
            EXPECT_EQ(offered.join(u',').toStdString(), value.toStdString());
        } else if (key == "usable") {
            EXPECT_EQ(usable.toStdString(), "");
        } else if (key == "fullscreen") {
            EXPECT_EQ(form.FullscreenMode, value == u"1");
        } else if (key == "hiscore1") {
            EXPECT_EQ(form.device().HiScoreA, value.toInt());
        } else if (key == "hiscore2") {
            EXPECT_EQ(form.device().HiScoreB, value.toInt());
        } else if (key.rfind("binding", 0) == 0) {
            // The number follows the seven letters of "binding", and likewise of "keycode" below:
            // "binding3" looks at binding 3.
            EXPECT_EQ(form.keys().binding(std::stoi(key.substr(7))).KeyIndex, value.toInt());
        } else if (key.rfind("keycode", 0) == 0) {
            EXPECT_EQ(form.keys().binding(std::stoi(key.substr(7))).KeyCode, value.toInt());
        } else if (key == "sound") {
            EXPECT_EQ(soundGoesOn, value == u"go_on");
        } else if (key == "stored") {
            const QString name = value.section(u':', 0, 0);
            const QString stored = folder.storedSetting(name);
            // "absent" is compared as an empty string, so a setting stored with an empty value
            // passes as well.
            const QString expected =
                value.section(u':', 1) == u"absent" ? QString() : value.section(u':', 1);
            EXPECT_EQ(stored.toStdString(), expected.toStdString());
        } else if (key == "written") {
            EXPECT_EQ(lastWriteStored, value == u"yes");
        } else if (key == "node") {
            // Looked up after the window has done its writing, so a node that was replaced by a
            // regular file shows as "file".
            EXPECT_EQ(nodeKind(folder.settingsPath()).toStdString(), value.toStdString());
        } else if (key == "helper") {
            // Rules out the -1 of a helper that reported nothing. The file must then still hold
            // the helper's last value, which a window writing back an older copy of the file would
            // have undone.
            ASSERT_GT(helperLast, 0);
            EXPECT_EQ(folder.storedSetting(QStringLiteral("HiScore2")).toInt(), helperLast);
        } else {
            ADD_FAILURE() << "unknown check " << key;
        }
    }
}

// The row's name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits and underscores; GoogleTest stops the program otherwise.
INSTANTIATE_TEST_SUITE_P(Table, BadInput, ::testing::ValuesIn(loadRows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });

}  // namespace
}  // namespace mr::test
