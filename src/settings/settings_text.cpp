#include "settings/settings_text.h"

#include <QString>
#include <QStringView>
#include <algorithm>
#include <array>

namespace mr {

namespace {

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
constexpr std::size_t kNone = std::string_view::npos;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isTrimmed(char c) { return isSpace(c) || c == '\v' || c == '\f'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isTrimmed(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isTrimmed(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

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

// An escaped character (at most 0xFFFF, as the escapes give it) as UTF-8.
void appendCode(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

struct Line {
    std::size_t start = 0;
    std::size_t length = 0;
    std::size_t equals = kNone;  // in the data; none when the line has no '=' outside quotes
    // Ended by the end of the data inside quotes, just after a backslash or just after an
    // escaped line break: whatever came after it would be read as part of it.
    bool open = false;
};

// The next logical line from pos: leading blanks and whole-line comments skipped, a quoted run
// or an escaped line break carrying it over into the next physical line, a comment after the
// value ending it. False at the end of the data.
bool nextLine(std::string_view data, std::size_t& pos, Line& line) {
    const std::size_t size = data.size();
    bool inQuotes = false;
    bool escapeAtEnd = false;
    line.equals = kNone;
    line.start = pos;
    while (line.start < size && isSpace(data[line.start])) {
        ++line.start;
    }
    std::size_t i = line.start;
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
            if (!inQuotes && line.equals == kNone) {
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
            escapeAtEnd = i == size;
            if (i < size) {
                const char escaped = data[i++];
                if (i < size) {
                    const char after = data[i];
                    if ((escaped == '\n' && after == '\r') || (escaped == '\r' && after == '\n')) {
                        ++i;
                    }
                }
                // An escaped line break that ends the data joins the next line written after it.
                escapeAtEnd = i == size && (escaped == '\n' || escaped == '\r');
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
    line.open = i == size && (inQuotes || escapeAtEnd);
    return line.length > 0;
}

// A key: "\\" stands for "/", "%XX" and "%UXXXX" for one character. Qt's reader decoded the key
// as UTF-8 first, which drops a byte order mark at its start, counted the digits in UTF-16 units
// and read them as QString reads a number (blanks around them, a plus sign and a "0x" allowed, a
// NUL ending them): through QString here too.
std::string unescapedKey(std::string_view key) {
    if (key.find('%') == kNone) {
        std::string out(key.starts_with(kByteOrderMark) ? key.substr(kByteOrderMark.size()) : key);
        std::replace(out.begin(), out.end(), '\\', '/');
        return out;
    }
    const QString decoded = QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
    const qsizetype size = decoded.size();
    QString out;
    out.reserve(size);
    qsizetype i = 0;
    while (i < size) {
        const QChar c = decoded[i];
        if (c == u'\\') {
            out += u'/';
            ++i;
            continue;
        }
        if (c != u'%' || i + 1 == size) {
            out += c;
            ++i;
            continue;
        }
        qsizetype first = i + 1;
        qsizetype digits = 2;
        if (decoded[first] == u'U') {
            ++first;
            digits = 4;
        }
        bool ok = false;
        const ushort code = first + digits <= size
                                ? QStringView(decoded).sliced(first, digits).toUShort(&ok, 16)
                                : 0;
        if (!ok) {
            out += u'%';
            ++i;
            continue;
        }
        out += QChar(code);
        i = first + digits;
    }
    return out.toStdString();
}

// Whether the file's byte order mark is part of the line with a value at start. Qt's reader
// read the lines before the first section again from the file's very start, mark included: a
// name on the first line lost the mark as a name's first one, and kept the blanks after it.
bool holdsTheMark(std::string_view text, std::size_t start, std::size_t from) {
    return from != 0 && text.substr(from, start - from).find_first_of("\r\n") == kNone;
}

// The name of a line with a value.
std::string keyOf(std::string_view text, const Line& line, std::size_t from) {
    const std::size_t start = holdsTheMark(text, line.start, from) ? 0 : line.start;
    return unescapedKey(trimmed(text.substr(start, line.equals - start)));
}

void chopTrailingBlanks(std::string& text, std::size_t limit) {
    while (text.size() > limit && (text.back() == ' ' || text.back() == '\t')) {
        text.pop_back();
    }
}

// A text marked as one by a leading "@" ("@@..."), or wrapped as "@String(...)", unmarked. Every
// other "@" form stays the text it is: the store keeps integers and text, and decodes no stored
// Qt type.
std::string storedText(std::string text) {
    if (text.starts_with("@@")) {
        text.erase(0, 1);
    } else if (text.starts_with("@String(") && text.ends_with(')')) {
        text = text.substr(8, text.size() - 9);
    }
    return text;
}

// A value's text: quotes, C escapes (\n, \x41, \101), blanks around it dropped unless quoted,
// and the items of a list, where unquoted commas part it, joined by plain commas.
std::string decodedValue(std::string_view raw) {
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
    std::string text;
    std::vector<std::string> items;
    bool inQuotes = false;
    bool quoted = false;
    bool firstRun = true;
    unsigned code = 0;
    int base = 16;
    std::size_t i = 0;
    std::size_t chopLimit = 0;
    const std::size_t size = raw.size();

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
                        text += escape[1];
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
                    code = static_cast<unsigned>(octValue(c));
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
                    items.push_back(std::move(text));
                    text.clear();
                    quoted = false;
                    ++i;
                    goto skipBlanks;
                }
                [[fallthrough]];
            default: {
                std::size_t j = i + 1;
                while (j < size && raw[j] != '\\' && raw[j] != '"' && raw[j] != ',') {
                    ++j;
                }
                // Qt's reader decoded the plain runs of a value as one stream of UTF-8, which
                // drops a byte order mark at its start.
                std::string_view run = raw.substr(i, j - i);
                if (firstRun && run.starts_with(kByteOrderMark)) {
                    run.remove_prefix(kByteOrderMark.size());
                }
                firstRun = false;
                text.append(run);
                i = j;
            }
        }
    }
    if (!quoted) {
        chopTrailingBlanks(text, chopLimit);
    }
    goto end;

numberEscape:
    // "\x41" or "\101": as many digits of the base as follow, kept to 16 bits.
    for (int digit = 0; i < size && (digit = digitValue(raw[i], base)) != -1; ++i) {
        code = (code * static_cast<unsigned>(base) + static_cast<unsigned>(digit)) & 0xFFFFu;
    }
    appendCode(text, code);
    if (i >= size) {
        goto end;
    }
    goto normal;

end:
    if (items.empty()) {
        return storedText(std::move(text));
    }
    items.push_back(std::move(text));
    std::string joined;
    for (std::size_t n = 0; n < items.size(); ++n) {
        if (n != 0) {
            joined += ',';
        }
        joined += storedText(std::move(items[n]));
    }
    return joined;
}

bool isGeneralHeader(std::string_view line) {
    std::size_t close = line.find(']');
    if (close == kNone) {
        close = line.size();
    }
    const std::string_view name = trimmed(line.substr(1, close - 1));
    constexpr std::string_view kGeneral = "general";
    return std::equal(name.begin(), name.end(), kGeneral.begin(), kGeneral.end(),
                      [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a + 32 : a) == b; });
}

// One logical line of the file, as the rewriting sees it.
struct Entry {
    std::size_t start = 0;
    std::size_t end = 0;
    bool header = false;
    bool general = false;  // a header of [General], or a line in it
    std::string key;       // for a line with a value
    bool hasValue = false;
    bool open = false;  // see Line
};

std::vector<Entry> entriesOf(std::string_view text, std::size_t from) {
    std::vector<Entry> entries;
    bool general = true;
    std::size_t pos = from;
    Line line;
    while (nextLine(text, pos, line)) {
        const std::string_view body = text.substr(line.start, line.length);
        Entry entry;
        entry.start = line.start;
        entry.end = line.start + line.length;
        if (body.front() == '[') {
            general = isGeneralHeader(body);
            entry.header = true;
        } else if (line.equals != kNone) {
            entry.hasValue = true;
            entry.key = keyOf(text, line, from);
        }
        entry.general = general;
        entry.open = line.open;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Where the physical line holding pos ends, past its line break; the text's size at its end.
std::size_t pastLineBreak(std::string_view text, std::size_t pos) {
    const std::size_t at = text.find_first_of("\r\n", pos);
    if (at == kNone) {
        return text.size();
    }
    return text.compare(at, 2, "\r\n") == 0 ? at + 2 : at + 1;
}

struct Edit {
    std::size_t at = 0;
    std::size_t length = 0;
    std::string text;
};

}  // namespace

bool isPlainSettingName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '.';
    });
}

std::map<std::string, std::string, std::less<>> readGeneralValues(std::string_view text) {
    const std::size_t from = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    std::map<std::string, std::string, std::less<>> values;
    bool general = true;
    std::size_t pos = from;
    Line line;
    while (nextLine(text, pos, line)) {
        const std::string_view body = text.substr(line.start, line.length);
        if (body.front() == '[') {
            general = isGeneralHeader(body);
        } else if (general && line.equals != kNone) {
            values.insert_or_assign(keyOf(text, line, from),
                                    decodedValue(body.substr(line.equals - line.start + 1)));
        }
    }
    return values;
}

std::string withIntegers(std::string_view text,
                         const std::vector<std::pair<std::string, int>>& values) {
    const std::size_t from = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    const std::vector<Entry> entries = entriesOf(text, from);
    const std::size_t firstBreak = text.find('\n');
    const std::string_view eol =
        firstBreak != kNone && firstBreak > 0 && text[firstBreak - 1] == '\r' ? "\r\n" : "\n";

    // New names go after the last value of the first stretch of [General] (the lines before any
    // section, or the first [General]), or after its header; never after a line left open at the
    // end of the text, which would take them in.
    const Entry* generalHeader = nullptr;
    const Entry* lastGeneralValue = nullptr;
    bool inFirst = true;
    for (const Entry& e : entries) {
        if (e.header) {
            if (lastGeneralValue || generalHeader) {
                break;
            }
            inFirst = e.general;
            if (e.general && !e.open) {
                generalHeader = &e;
            }
        } else if (inFirst && e.general && e.hasValue && !e.open) {
            lastGeneralValue = &e;
        }
    }

    std::vector<Edit> edits;
    std::string added;
    for (const auto& [name, value] : values) {
        if (!isPlainSettingName(name)) {
            continue;
        }
        const std::string line = name + '=' + std::to_string(value);
        std::vector<const Entry*> same;
        for (const Entry& e : entries) {
            if (e.general && e.hasValue && e.key == name) {
                same.push_back(&e);
            }
        }
        if (same.empty()) {
            added += line;
            added += eol;
            continue;
        }
        // The last line is the one read; earlier ones with the name go, with their line breaks.
        // A line of ours begins after a line feed, for readers that know no other line break.
        const std::size_t start = same.back()->start;
        edits.push_back({start, same.back()->end - start,
                         start > from && text[start - 1] == '\r' ? "\n" + line : line});
        for (std::size_t n = 0; n + 1 < same.size(); ++n) {
            std::size_t start = same[n]->start;
            while (start > from && (text[start - 1] == ' ' || text[start - 1] == '\t')) {
                --start;
            }
            // The first line keeps its line break, so that the mark does not join the next.
            std::size_t end = same[n]->end;
            if (end < text.size() && (text[end] == '\n' || text[end] == '\r') &&
                !holdsTheMark(text, same[n]->start, from)) {
                end = pastLineBreak(text, end);
            }
            edits.push_back({start, end - start, {}});
        }
    }
    if (!added.empty()) {
        if (lastGeneralValue || generalHeader) {
            const Entry& after = lastGeneralValue ? *lastGeneralValue : *generalHeader;
            const std::size_t at = pastLineBreak(text, after.end);
            edits.push_back({at, 0, text[at - 1] != '\n' ? std::string(eol) + added : added});
        } else {
            std::string block = "[General]" + std::string(eol) + added;
            if (from < text.size()) {
                block += eol;
            }
            // A mark that is part of the first name stays with it.
            const bool markInName = !entries.empty() && entries.front().hasValue &&
                                    holdsTheMark(text, entries.front().start, from);
            edits.push_back({markInName ? 0 : from, 0, std::move(block)});
        }
    }
    // From the end, so that each edit's place still holds; at one place the replacement first,
    // so that an addition there lands before it.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
        return a.at != b.at ? a.at > b.at : a.length > b.length;
    });
    std::string out(text);
    for (const Edit& edit : edits) {
        out.replace(edit.at, edit.length, edit.text);
    }
    return out;
}

}  // namespace mr
