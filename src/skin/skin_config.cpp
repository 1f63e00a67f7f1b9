/*
 * Decides which section and key pairs of Config.ini are kept while it is read. readSkinConfig
 * passes isSkinKey to IniFile::fromFile, and isSkinKey tries the record sections, then the table
 * of named ones, and refuses the rest.
 */
#include "skin/skin_config.h"

#include "skin/skin_loader.h"

#include <QStringList>
#include <algorithm>
#include <array>

namespace mr {

namespace {

struct SectionKeys {
    QStringView section;
    // Shorter lists are padded with empty views, which match nothing because listed answers an
    // empty key before it searches. [Fullscreen] fills all eight places, so another key there
    // needs a larger array.
    std::array<QStringView, 8> keys;
};

// Case-folded, as the reader matches them.
constexpr SectionKeys kNamedSections[] = {
    {u"common", {u"skindir", u"gamewidth", u"gameheight"}},
    {u"fullscreen",
     {u"backdropdir", u"backdropfile", u"backdropstretch", u"bgcolor", u"gameoffsetx",
      u"gameoffsety", u"logofile", u"logoposition"}},
    {u"videomode", {u"transpcolor"}},
    {u"manual", {u"manualdir", u"manualwidth", u"manualheight"}},
};
constexpr std::array<QStringView, 5> kRecordKeys = {u"filename", u"left", u"top", u"width",
                                                    u"height"};

bool listed(QStringView key, const auto& keys) {
    return key.isEmpty() || std::find(keys.begin(), keys.end(), key) != keys.end();
}

// "image" and a record number 1..84 written as the loader writes it, without leading zeros.
bool isRecordSection(QStringView section) {
    // One or two characters must follow "image", which also keeps section[5] in range; "image07"
    // fails here, "image85" at the final range check.
    if (!section.startsWith(u"image") || section.size() < 6 || section.size() > 7 ||
        section[5] == u'0') {
        return false;
    }
    int number = 0;
    for (const QChar c : section.sliced(5)) {
        // isDigit also accepts digits of other scripts, for which subtracting u'0' would give a
        // wrong number.
        if (!c.isDigit() || c.unicode() > u'9') {
            return false;
        }
        number = number * 10 + (c.unicode() - u'0');
    }
    return number >= 1 && number <= kSkinRecordCount;
}

}  // namespace

bool isSkinKey(QStringView section, QStringView key) {
    if (isRecordSection(section)) {
        return listed(key, kRecordKeys);
    }
    for (const SectionKeys& named : kNamedSections) {
        if (section == named.section) {
            return listed(key, named.keys);
        }
    }
    return false;
}

IniFile readSkinConfig(const QString& path, QString* error) {
    return IniFile::fromFile(path, error, isSkinKey);
}

}  // namespace mr
