#include "windows/manual_settings.h"

#include <QFile>
#include <QStringList>

#include <optional>

namespace mr {

namespace {

// Window sizes beyond this are typing errors, not windows.
constexpr int kLargestManualSide = 16384;

// A small reader of the sections-and-keys form, enough for one section: names are matched
// regardless of case and the first occurrence of a key wins.
std::optional<QString> readIniValue(const QString& text, const QString& section,
                                    const QString& key) {
    bool inSection = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection) {
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) {
            continue;
        }
        if (line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            return line.mid(equals + 1).trimmed();
        }
    }
    return std::nullopt;
}

// Decimal, or hexadecimal after "$" or "0x", with an optional sign; nothing else.
std::optional<int> parseIniInteger(QString text) {
    text = text.trimmed();
    bool negative = false;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
        negative = text.startsWith(QLatin1Char('-'));
        text.remove(0, 1);
    }
    int base = 10;
    if (text.startsWith(QLatin1Char('$'))) {
        base = 16;
        text.remove(0, 1);
    } else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        text.remove(0, 2);
    }
    if (text.isEmpty() || text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'))) {
        return std::nullopt;
    }
    bool ok = false;
    const qlonglong magnitude = text.toLongLong(&ok, base);
    if (!ok) {
        return std::nullopt;
    }
    const qlonglong value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

int readSide(const QString& text, const char* key, int fallback) {
    const auto value = readIniValue(text, QStringLiteral("Manual"), QLatin1String(key));
    if (!value) {
        return fallback;
    }
    const auto number = parseIniInteger(*value);
    // A window needs at least one pixel each way.
    if (!number || *number < 1 || *number > kLargestManualSide) {
        return fallback;
    }
    return *number;
}

}  // namespace

QString manualDirFromConfig(const QString& value) {
    QString dir = value;
    dir.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!dir.endsWith(QLatin1Char('/'))) {
        dir += QLatin1Char('/');
    }
    return dir;
}

ManualSettings readManualSettings(const QString& configDir) {
    ManualSettings settings;
    QFile file(configDir + QStringLiteral("/Config.ini"));
    if (!file.open(QIODevice::ReadOnly)) {
        return settings;
    }
    const QString text = QString::fromUtf8(file.readAll());
    if (const auto dir =
            readIniValue(text, QStringLiteral("Manual"), QStringLiteral("ManualDir"))) {
        settings.dir = manualDirFromConfig(*dir);
    }
    settings.height = readSide(text, "ManualHeight", kManualDefaultHeight);
    settings.width = readSide(text, "ManualWidth", kManualDefaultWidth);
    return settings;
}

}  // namespace mr
