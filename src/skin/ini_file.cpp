#include "skin/ini_file.h"

#include "skin/skin_file.h"

#include <QFile>
#include <QStringDecoder>
#include <cstdint>

namespace mr {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

QStringView trimmed(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    return text.sliced(begin, end - begin);
}

// A value in a matching pair of quotes loses them, as the system's own reader does.
QStringView unquoted(QStringView value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front()) {
        return value.sliced(1, value.size() - 2);
    }
    return value;
}

struct Decoded {
    QString text;
    QString fault;  // empty when the bytes are text
};

Decoded decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes, const char* name) {
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    Decoded decoded{decoder.decode(bytes), {}};
    // A stateless decoder lets half a UTF-16 character at the end go by without a word.
    const bool halfCharacter = encoding != QStringConverter::Utf8 && bytes.size() % 2 != 0;
    if (decoder.hasError() || halfCharacter) {
        decoded.fault =
            QStringLiteral("not valid %1 after its byte-order mark").arg(QLatin1StringView(name));
    }
    return decoded;
}

// As the platform the skins come from reads them: UTF-16 (either byte order) and UTF-8 after
// their byte-order marks; without one, UTF-8 when the bytes are valid UTF-8, else a Western
// single-byte code page.
Decoded decode(QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        return decodeWith(QStringConverter::Utf8, bytes.sliced(3), "UTF-8");
    }
    if (bytes.startsWith("\xFF\xFE")) {
        return decodeWith(QStringConverter::Utf16LE, bytes.sliced(2), "UTF-16");
    }
    if (bytes.startsWith("\xFE\xFF")) {
        return decodeWith(QStringConverter::Utf16BE, bytes.sliced(2), "UTF-16");
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        return {std::move(text), {}};
    }
    return {QString::fromLatin1(bytes.data(), bytes.size()), {}};
}

// Text holds no control characters but tabs and line breaks (and the end-of-file mark old
// editors put last): a NUL is what a file in UTF-16 without its byte-order mark, or any binary
// file, shows first.
QString controlCharacterFault(QStringView text) {
    if (text.endsWith(u'\x1a')) {
        text.chop(1);
    }
    qsizetype line = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n' || (c == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))) {
            ++line;
        } else if (c.unicode() < 0x20 && c != u'\t' && c != u'\r') {
            return QStringLiteral("line %1 holds the control character 0x%2: not a text file")
                .arg(line)
                .arg(c.unicode(), 2, 16, QLatin1Char('0'));
        }
    }
    return {};
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    return -1;
}

}  // namespace

IniFile IniFile::fromFile(const QString& path, QString* error, const Keep& keep) {
    // A FIFO or a device is never opened: reading one could wait or run on without end.
    QFile file;
    QString reason;
    if (openSkinFile(file, path, &reason) != OpenedFile::State::Open) {
        if (error) {
            *error = reason;
        }
        return IniFile{};
    }
    // One byte past the limit tells a file cut short from one that ends there.
    const QByteArray bytes = file.read(kMaxBytes + 1);
    if (error && file.error() != QFileDevice::NoError) {
        *error = file.errorString();
    }
    return fromBytes(bytes, keep);
}

IniFile IniFile::fromBytes(QByteArrayView bytes, const Keep& keep) {
    IniFile ini;
    ini.m_truncated = bytes.size() > kMaxBytes;
    Decoded decoded = decode(bytes.first(std::min(bytes.size(), kMaxBytes)));
    const QString text = std::move(decoded.text);
    ini.m_textFault = decoded.fault.isEmpty() ? controlCharacterFault(text) : decoded.fault;
    const QStringView all(text);
    // Keys before any section header, keys of a repeated section and keys not kept go nowhere.
    Section* current = nullptr;
    QString currentName;
    qsizetype pos = 0;
    while (pos < all.size()) {
        qsizetype end = pos;
        while (end < all.size() && all[end] != u'\n' && all[end] != u'\r') {
            ++end;
        }
        const QStringView line = trimmed(all.sliced(pos, end - pos));
        pos = end + 1;
        if (line.isEmpty() || line.front() == u';') {
            continue;
        }
        if (line.front() == u'[') {
            qsizetype close = line.indexOf(u']');
            if (close < 0) {
                close = line.size();
            }
            QString name = trimmed(line.sliced(1, close - 1)).toString().toCaseFolded();
            if (ini.m_sections.contains(name) || (keep && !keep(name, {}))) {
                current = nullptr;
            } else {
                current = &ini.m_sections[name];
                currentName = std::move(name);
            }
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0 || current == nullptr) {
            continue;
        }
        const QString key = trimmed(line.first(equals)).toString().toCaseFolded();
        if (key.isEmpty() || current->contains(key) || (keep && !keep(currentName, key))) {
            continue;
        }
        current->insert(key, unquoted(trimmed(line.sliced(equals + 1))).toString());
    }
    return ini;
}

std::optional<QString> IniFile::value(QStringView section, QStringView key) const {
    const auto s = m_sections.constFind(section.toString().toCaseFolded());
    if (s == m_sections.constEnd()) {
        return std::nullopt;
    }
    const auto k = s->constFind(key.toString().toCaseFolded());
    if (k == s->constEnd()) {
        return std::nullopt;
    }
    return *k;
}

bool IniFile::hasSection(QStringView section) const {
    return m_sections.contains(section.toString().toCaseFolded());
}

QString IniFile::readString(QStringView section, QStringView key,
                            const QString& defaultValue) const {
    return value(section, key).value_or(defaultValue);
}

int IniFile::readInteger(QStringView section, QStringView key, int defaultValue) const {
    const auto text = value(section, key);
    int result = defaultValue;
    if (!text) {
        return defaultValue;
    }
    if (!parseIniInteger(*text, result)) {
        if (m_fallbacks) {
            m_fallbacks(section, key, *text, defaultValue);
        }
        return defaultValue;
    }
    return result;
}

QString IniFile::readFileName(QStringView section, QStringView key,
                              const QString& defaultValue) const {
    QString name = readString(section, key, defaultValue);
    name.replace(u'\\', u'/');
    return name;
}

QString IniFile::readFolder(QStringView section, QStringView key,
                            const QString& defaultValue) const {
    QString folder = readFileName(section, key, defaultValue);
    if (!folder.endsWith(u'/')) {
        folder += u'/';
    }
    return folder;
}

bool parseIniInteger(QStringView text, int& value) {
    text = trimmed(text);
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text = text.sliced(1);
    }
    int base = 10;
    if (text.startsWith(u'$')) {
        base = 16;
        text = text.sliced(1);
    } else if (text.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        text = text.sliced(2);
    }
    if (text.isEmpty()) {
        return false;
    }
    // Decimal may reach 2^31 only as -2^31; hex covers the whole 32 bits.
    const std::uint64_t limit =
        base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    std::uint64_t magnitude = 0;
    for (const QChar c : text) {
        const int digit = hexDigit(c);
        if (digit < 0 || digit >= base) {
            return false;
        }
        magnitude = magnitude * base + digit;
        if (magnitude > limit) {
            return false;
        }
    }
    auto bits = static_cast<std::uint32_t>(magnitude);
    if (negative) {
        bits = 0u - bits;
    }
    value = static_cast<std::int32_t>(bits);
    return true;
}

bool parseIniColor(QStringView text, QColor& color) {
    int value = 0;
    if (!parseIniInteger(text, value)) {
        return false;
    }
    const auto bits = static_cast<std::uint32_t>(value);
    color = QColor(bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF);
    return true;
}

QString invalidIntegerMessage(const QString& text) {
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

}  // namespace mr
