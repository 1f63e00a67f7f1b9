#include "settings/settings_ini_format.h"

#include <QIODevice>
#include <QStringDecoder>
#include <QStringList>
#include <array>

namespace mr {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The characters that end a run of plain text in a line: line breaks, quotes, comments, the
// equals sign and the backslash that escapes the next character (a line break among them).
bool isSpecial(char c) {
    return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

int octValue(char c) { return c >= '0' && c <= '7' ? c - '0' : -1; }

int digitValue(char c, int base) { return base == 16 ? hexValue(c) : octValue(c); }

struct IniLine {
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype equals = -1;  // in the data, -1 when the line has none outside quotes
};

// The next logical line from pos: leading blanks and whole-line comments skipped, a quoted run
// or an escaped line break carrying it over into the next physical line, a comment after the
// value ending it. False at the end of the data.
bool nextLine(QByteArrayView data, qsizetype& pos, IniLine& line) {
    const qsizetype size = data.size();
    bool inQuotes = false;
    line.equals = -1;
    line.start = pos;
    while (line.start < size && isSpace(data[line.start])) {
        ++line.start;
    }
    qsizetype i = line.start;
    while (i < size) {
        char c = data[i];
        while (!isSpecial(c)) {
            if (++i == size) {
                goto done;
            }
            c = data[i];
        }
        ++i;
        if (c == '=') {
            if (!inQuotes && line.equals == -1) {
                line.equals = i - 1;
            }
        } else if (c == '\n' || c == '\r') {
            if (i == line.start + 1) {
                ++line.start;
            } else if (!inQuotes) {
                --i;
                goto done;
            }
        } else if (c == '\\') {
            if (i < size) {
                const char escaped = data[i++];
                if (i < size) {
                    const char after = data[i];
                    if ((escaped == '\n' && after == '\r') || (escaped == '\r' && after == '\n')) {
                        ++i;
                    }
                }
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else {  // ';'
            if (i == line.start + 1) {
                while (i < size && data[i] != '\n' && data[i] != '\r') {
                    ++i;
                }
                while (i < size && isSpace(data[i])) {
                    ++i;
                }
                line.start = i;
            } else if (!inQuotes) {
                --i;
                goto done;
            }
        }
    }
done:
    pos = i;
    line.length = i - line.start;
    return line.length > 0;
}

// A key or section name: "\" stands for "/", "%XX" and "%UXXXX" for one character.
QString unescapedKey(QByteArrayView key) {
    const QString decoded = QString::fromUtf8(key);
    const qsizetype size = decoded.size();
    QString result;
    result.reserve(size);
    qsizetype i = 0;
    while (i < size) {
        const QChar c = decoded[i];
        if (c == u'\\') {
            result += u'/';
            ++i;
            continue;
        }
        if (c != u'%' || i == size - 1) {
            result += c;
            ++i;
            continue;
        }
        qsizetype first = i + 1;
        int digits = 2;
        if (decoded[first] == u'U') {
            ++first;
            digits = 4;
        }
        bool ok = false;
        const ushort code = first + digits > size
                                ? 0
                                : QStringView(decoded).sliced(first, digits).toUShort(&ok, 16);
        if (!ok) {
            result += u'%';
            ++i;
            continue;
        }
        result += QChar(code);
        i = first + digits;
    }
    return result;
}

void appendEscapedKey(const QString& key, QByteArray& out) {
    for (qsizetype n = 0; n < key.size(); ++n) {
        uint c = key[n].unicode();
        // A "\" just before the "=" would escape it, and the line would hold no value.
        if (c == '/' && n + 1 < key.size()) {
            out += '\\';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '_' || c == '-' || c == '.') {
            out += static_cast<char>(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += kHexDigits[c / 16];
            out += kHexDigits[c % 16];
        } else {
            out += "%U";
            std::array<char, 4> hex{};
            for (int n = 3; n >= 0; --n) {
                hex[static_cast<std::size_t>(n)] = kHexDigits[c % 16];
                c >>= 4;
            }
            out.append(hex.data(), 4);
        }
    }
}

void chopTrailingBlanks(QString& text, qsizetype limit) {
    qsizetype n = text.size() - 1;
    while (n >= limit && (text[n] == u' ' || text[n] == u'\t')) {
        text.truncate(n--);
    }
}

// The text, or the items of a list (at least two, as a list starts at its first comma).
struct UnescapedValue {
    QString text;
    QStringList list;
};

// A value's text: quotes, C escapes (\n, \x41, \101), blanks around it dropped unless quoted,
// and a list where unquoted commas part it.
UnescapedValue unescapedValue(QByteArrayView raw) {
    static constexpr std::array<std::array<char, 2>, 11> kEscapes{{{'a', '\a'},
                                                                   {'b', '\b'},
                                                                   {'f', '\f'},
                                                                   {'n', '\n'},
                                                                   {'r', '\r'},
                                                                   {'t', '\t'},
                                                                   {'v', '\v'},
                                                                   {'"', '"'},
                                                                   {'?', '?'},
                                                                   {'\'', '\''},
                                                                   {'\\', '\\'}}};
    UnescapedValue v;
    QString& text = v.text;
    bool inQuotes = false;
    bool quoted = false;
    char16_t code = 0;
    int base = 16;
    qsizetype i = 0;
    qsizetype chopLimit = 0;
    // One decoder for the whole value: a character's bytes may be split by an escape.
    QStringDecoder fromUtf8(QStringDecoder::Utf8);
    const qsizetype size = raw.size();

skipBlanks:
    while (i < size && (raw[i] == ' ' || raw[i] == '\t')) {
        ++i;
    }
normal:
    chopLimit = text.size();
    while (i < size) {
        switch (raw[i]) {
            case '\\': {
                ++i;
                if (i >= size) {
                    goto end;
                }
                const char c = raw[i++];
                for (const auto& escape : kEscapes) {
                    if (c == escape[0]) {
                        text += QLatin1Char(escape[1]);
                        goto normal;
                    }
                }
                if (c == 'x') {
                    code = 0;
                    if (i >= size) {
                        goto end;
                    }
                    if (hexValue(raw[i]) != -1) {
                        base = 16;
                        goto numberEscape;
                    }
                } else if (octValue(c) != -1) {
                    code = static_cast<char16_t>(octValue(c));
                    base = 8;
                    goto numberEscape;
                } else if (c == '\n' || c == '\r') {
                    if (i < size && (raw[i] == '\n' || raw[i] == '\r') && raw[i] != c) {
                        ++i;
                    }
                }
                // any other escaped character is dropped
                chopLimit = text.size();
                break;
            }
            case '"':
                ++i;
                quoted = true;
                inQuotes = !inQuotes;
                if (!inQuotes) {
                    goto skipBlanks;
                }
                break;
            case ',':
                if (!inQuotes) {
                    if (!quoted) {
                        chopTrailingBlanks(text, chopLimit);
                    }
                    v.list.append(text);
                    text.clear();
                    quoted = false;
                    ++i;
                    goto skipBlanks;
                }
                [[fallthrough]];
            default: {
                qsizetype j = i + 1;
                while (j < size && raw[j] != '\\' && raw[j] != '"' && raw[j] != ',') {
                    ++j;
                }
                text += fromUtf8(raw.sliced(i, j - i));
                i = j;
            }
        }
    }
    if (!quoted) {
        chopTrailingBlanks(text, chopLimit);
    }
    goto end;

numberEscape:
    // "\x41" or "\101": as many digits of the base as follow.
    for (int digit = 0; i < size && (digit = digitValue(raw[i], base)) != -1; ++i) {
        code = static_cast<char16_t>(code * base + digit);
    }
    text += QChar(code);
    if (i >= size) {
        goto end;
    }
    goto normal;

end:
    if (!v.list.isEmpty()) {
        v.list.append(text);
    }
    return v;
}

// Qt marks a text that begins with "@" by doubling it, and may wrap one holding a zero
// character as "@String(...)". Every other "@" form stays the text it is: this store keeps
// integers and text, and a stored Qt type is decoded for nobody.
QString storedText(const QString& text) {
    if (text.startsWith(u"@@")) {
        return text.sliced(1);
    }
    if (text.startsWith(u"@String(") && text.endsWith(u')')) {
        return text.sliced(8).chopped(1);
    }
    return text;
}

QVariant valueOf(QByteArrayView raw) {
    UnescapedValue v = unescapedValue(raw);
    if (v.list.isEmpty()) {
        return storedText(v.text);
    }
    for (QString& item : v.list) {
        item = storedText(item);
    }
    return v.list;
}

void appendEscapedText(const QString& text, QByteArray& out) {
    const qsizetype start = out.size();
    bool needsQuotes = false;
    bool escapeNextIfHexDigit = false;
    for (qsizetype n = 0; n < text.size(); ++n) {
        const QChar qc = text[n];
        const uint c = qc.unicode();
        if (c == ';' || c == ',' || c == '=') {
            needsQuotes = true;
        }
        // "\x1" followed by "a" would read back as "\x1a": the digit gets an escape of its own.
        if (escapeNextIfHexDigit && c < 0x80 && hexValue(static_cast<char>(c)) != -1) {
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeNextIfHexDigit = false;
        switch (c) {
            case '\0':
                out += "\\0";
                escapeNextIfHexDigit = true;
                break;
            case '\a':
                out += "\\a";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\v':
                out += "\\v";
                break;
            case '"':
            case '\\':
                out += '\\';
                out += static_cast<char>(c);
                break;
            default:
                if (qc.isHighSurrogate() && n + 1 < text.size() && text[n + 1].isLowSurrogate()) {
                    out += QStringView(text).sliced(n, 2).toUtf8();
                    ++n;
                } else if (c <= 0x1F || qc.isSurrogate() || c == 0xFEFF) {
                    // A half of a pair alone has no UTF-8 form, and the reader's decoder drops a
                    // byte-order mark it meets first; an escape keeps either.
                    out += "\\x" + QByteArray::number(c, 16);
                    escapeNextIfHexDigit = true;
                } else {
                    out += QStringView(text).sliced(n, 1).toUtf8();
                }
        }
    }
    if (needsQuotes ||
        (start < out.size() && (out.at(start) == ' ' || out.at(out.size() - 1) == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

void appendValue(const QVariant& value, QByteArray& out) {
    const auto appendText = [&out](const QString& text) {
        appendEscapedText(text.startsWith(u'@') ? u'@' + text : text, out);
    };
    if (value.typeId() != QMetaType::QStringList) {
        appendText(value.toString());
        return;
    }
    const QStringList list = value.toStringList();
    // A list has at least two items when read; one or none is kept as text.
    if (list.size() < 2) {
        appendText(list.join(u','));
        return;
    }
    for (qsizetype n = 0; n < list.size(); ++n) {
        if (n != 0) {
            out += ", ";
        }
        appendText(list[n]);
    }
}

bool readDevice(QIODevice& device, QSettings::SettingsMap& keys) {
    keys = readSettingsIni(device.readAll());
    // A line not understood is passed over; refusing the file would lose every other value.
    return true;
}

bool writeDevice(QIODevice& device, const QSettings::SettingsMap& keys) {
    const QByteArray bytes = writeSettingsIni(keys);
    return device.write(bytes) == bytes.size();
}

}  // namespace

QSettings::Format settingsIniFormat() {
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("conf"), readDevice, writeDevice);
    return format;
}

QSettings::SettingsMap readSettingsIni(QByteArrayView data) {
    if (data.startsWith("\xef\xbb\xbf")) {
        data = data.sliced(3);
    }
    QSettings::SettingsMap keys;
    QString section;  // "" for [General], else the name and "/"
    qsizetype pos = 0;
    IniLine line;
    while (nextLine(data, pos, line)) {
        const QByteArrayView text = data.sliced(line.start, line.length);
        if (text.startsWith('[')) {
            qsizetype close = text.indexOf(']');
            if (close < 0) {
                close = text.size();
            }
            const QByteArrayView name = text.first(close).sliced(1).trimmed();
            if (name.compare("general", Qt::CaseInsensitive) == 0) {
                section.clear();
                continue;
            }
            section = name.compare("%general", Qt::CaseInsensitive) == 0
                          ? QString::fromLatin1(name.sliced(1))
                          : unescapedKey(name);
            section += u'/';
            continue;
        }
        if (line.equals < 0) {
            continue;
        }
        const qsizetype equals = line.equals - line.start;
        keys.insert(section + unescapedKey(text.first(equals).trimmed()),
                    valueOf(text.sliced(equals + 1)));
    }
    return keys;
}

QByteArray writeSettingsIni(const QSettings::SettingsMap& keys) {
    // Sections in the order of their names, [General] (the keys without a "/") first.
    QMap<QString, QList<QSettings::SettingsMap::const_iterator>> sections;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        const qsizetype slash = it.key().indexOf(u'/');
        sections[slash < 0 ? QString() : it.key().first(slash)].append(it);
    }
    QByteArray out;
    for (auto section = sections.cbegin(); section != sections.cend(); ++section) {
        if (!out.isEmpty()) {
            out += '\n';
        }
        QByteArray header;
        appendEscapedKey(section.key(), header);
        if (header.isEmpty()) {
            header = "General";
        } else if (header.compare("general", Qt::CaseInsensitive) == 0) {
            header = "%General";
        }
        out += '[' + header + "]\n";
        const qsizetype skip = section.key().isEmpty() ? 0 : section.key().size() + 1;
        for (const auto& entry : section.value()) {
            appendEscapedKey(entry.key().sliced(skip), out);
            out += '=';
            appendValue(entry.value(), out);
            out += '\n';
        }
    }
    return out;
}

}  // namespace mr
