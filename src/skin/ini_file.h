#pragma once
// Reads a sections-and-keys configuration file (Config.ini) the way the skin expects: names
// matched regardless of case, the first of duplicate sections and keys wins, `;` lines are
// comments. Values come back as text; the typed readers below apply the skin's conversions.
// A reader may keep only the sections and keys it asks for: the rest of the file is read past
// and let go, so that a file of a million other sections costs no more than its own text.

#include <QByteArrayView>
#include <QColor>
#include <QHash>
#include <QString>
#include <functional>
#include <optional>

namespace mr {

class IniFile final {
  public:
    // Whether a section's key is kept, both names case-folded; an empty key asks whether the
    // section itself (hasSection) is. None keeps everything.
    using Keep = std::function<bool(QStringView section, QStringView key)>;

    // A file that is missing or cannot be read gives an empty configuration, so every key reads
    // as its default; error, when given, says why it could not be read. What is not a regular
    // file is not opened. Only the first kMaxBytes of a file are read.
    static IniFile fromFile(const QString& path, QString* error = nullptr, const Keep& keep = {});
    static IniFile fromBytes(QByteArrayView bytes, const Keep& keep = {});
    static constexpr qsizetype kMaxBytes = 16 * 1024 * 1024;

    // The file went on past kMaxBytes; what follows them was not read.
    bool truncated() const { return m_truncated; }
    // Why the file is not text to trust (a control character where text belongs, or bytes that
    // its byte-order mark's encoding does not allow), empty when it is. It is read all the
    // same: as UTF-8 or UTF-16 after a byte-order mark, else as UTF-8 when it is valid, else
    // one byte a character.
    const QString& textFault() const { return m_textFault; }

    // The value of a key, trimmed of blanks, or nothing when the section or key is absent.
    std::optional<QString> value(QStringView section, QStringView key) const;

    QString readString(QStringView section, QStringView key, const QString& defaultValue) const;
    // Decimal, `$` hex or `0x` hex; a missing key or any other text gives the default.
    int readInteger(QStringView section, QStringView key, int defaultValue) const;
    // A file name with backslashes read as `/`; see isNoFile().
    QString readFileName(QStringView section, QStringView key, const QString& defaultValue) const;
    // A folder with backslashes read as `/` and a `/` appended when it does not end in one.
    QString readFolder(QStringView section, QStringView key, const QString& defaultValue) const;

    qsizetype sectionCount() const { return m_sections.size(); }
    bool hasSection(QStringView section) const;

    // Told whenever readInteger() gives the default for text that is there but is no integer.
    using FallbackObserver = std::function<void(QStringView section, QStringView key,
                                                const QString& text, int defaultValue)>;
    void setFallbackObserver(FallbackObserver observer) { m_fallbacks = std::move(observer); }

  private:
    using Section = QHash<QString, QString>;
    QHash<QString, Section> m_sections;  // keys case-folded
    FallbackObserver m_fallbacks;
    bool m_truncated = false;
    QString m_textFault;
};

// The integer syntax of the file: an optional sign, then decimal digits, `$` and hex digits, or
// `0x` and hex digits, within 32 bits (hex up to FFFFFFFF, read as two's complement). Returns
// false and leaves value alone for any other text.
bool parseIniInteger(QStringView text, int& value);

// A colour written as an integer: low byte red, then green, then blue; the top byte is ignored.
// Returns false for text that is not an integer.
bool parseIniColor(QStringView text, QColor& color);
// The message of a failed colour conversion.
QString invalidIntegerMessage(const QString& text);

// The empty name and "nil" (exactly lower case) name no file.
inline bool isNoFile(const QString& name) { return name.isEmpty() || name == u"nil"; }

}  // namespace mr
