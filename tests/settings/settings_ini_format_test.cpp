// The settings file's text-only INI form: it reads what Qt's INI reader reads from the same bytes,
// what it writes reads back as written (by it and by Qt), and a stored Qt type stays text.
#include "settings/settings_ini_format.h"

#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace mr {
namespace {

QSettings::SettingsMap readByQt(const QByteArray& bytes) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/file.conf";
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QSettings settings(path, QSettings::IniFormat);
    QSettings::SettingsMap keys;
    for (const QString& key : settings.allKeys()) {
        keys.insert(key, settings.value(key));
    }
    return keys;
}

std::string shown(const QSettings::SettingsMap& keys) {
    std::string text;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        const QVariant& v = it.value();
        text += it.key().toStdString() + " = " +
                (v.typeId() == QMetaType::QStringList
                     ? "[" + v.toStringList().join("|").toStdString() + "]"
                     : "'" + v.toString().toStdString() + "'") +
                "\n";
    }
    return text;
}

// Files with no "@" value, where Qt's reader gives text and lists only: both readers must agree.
TEST(SettingsIniFormat, ReadsWhatQtsOwnReaderReads) {
    const std::vector<QByteArray> files = {
        "[General]\nKey1=5\nHiScore1=120\n",
        "Key1 = 5 \r\nKey2=\t6\r\n",                          // blanks, CRLF
        "\xef\xbb\xbf[General]\nSoundMode=1\n",               // a byte order mark
        "[general]\nA=1\n[Other]\nB=2\n[General]\nC=3\n",     // sections, [General] twice
        "[%General]\nA=1\n[GENERAL]\nB=2\n",                  // a section named General
        "Pad1=a, b ,c\nPad2=\"a, b\"\nPad3=\" x \", y\n",     // lists and quotes
        "A=\\x41\\101\\n\\t\\\\\\\"\\q\nB=\\x4g\nC=\\x\n",    // escapes
        "A=one \\\n two\nB=3\n",                              // an escaped line break
        "A=\"one\ntwo\"\nB=3\n",                              // a quoted line break
        "; note\nA=1 ; after\n#B=2\nC\nD=4\n",                // comments and odd lines
        "%41%20b=1\nc\\d=2\n%U00e9=3\n%zz=4\n%=5\n",          // escaped keys
        "[a%20b]\nk=1\n[open\nm=2\n[x\\y]\nn=3\n",            // section names
        "A=1\nA=2\n[s]\nk=1\n[t]\nj=0\n[s]\nk=3\n",           // the later value wins
        "A=\xc3\xa9t\xc3\xa9\nB=\xc3\\\"\xa9\nC=\xff\xfe\n",  // UTF-8, split and broken
        "A=\"\"\nB=\nC=,\nD= , \nE=\"a\"b\"c\"\n",            // empties
        "A=x=y\nB=\"p=q\"=r\n",                               // equals signs in values
    };
    for (const QByteArray& file : files) {
        EXPECT_EQ(shown(readSettingsIni(file)), shown(readByQt(file))) << file.toStdString();
    }
}

QSettings::SettingsMap sample() {
    QSettings::SettingsMap keys;
    keys.insert("Key1", "5");
    keys.insert("Plain", "text with spaces");
    keys.insert("Specials", "a;b,c=d\"e\\f");
    keys.insert("Breaks", "one\ntwo\r\tthree");
    keys.insert("Controls", QString("\x01"
                                    "a") +
                                QChar(0) + "b" + QChar(0x7f));
    keys.insert("Blanks", "  both ends  ");
    keys.insert("Unicode", QString::fromUtf8("\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae"));
    keys.insert("Halves", QString(QChar(0xd800)) + "a" + QChar(0xdc00) + "\xc3\xa9");
    keys.insert("Marks", QString(QChar(0xfeff)) + "a" + QChar(0xfeff));
    keys.insert("At", "@Variant(not a variant)");
    keys.insert("AtAt", "@@twice");
    keys.insert("Empty", "");
    keys.insert("List", QStringList{"a", " b ", "c,d", ""});
    keys.insert("Other/Key", "in a section");
    keys.insert("Other/Ends/", "a name ending in a slash");
    keys.insert("General/Key", "in a section named General");
    keys.insert(QString::fromUtf8("Sp ace/k\xc3\xa9y%"), "escaped names");
    return keys;
}

TEST(SettingsIniFormat, WhatItWritesReadsBackAsWritten) {
    const QSettings::SettingsMap keys = sample();
    const QByteArray file = writeSettingsIni(keys);
    EXPECT_EQ(shown(readSettingsIni(file)), shown(keys)) << file.toStdString();
    // Qt's reader reads the same, but for a text beginning with "@", which it reads as a type, and
    // a name ending in "/", which it cannot look up.
    QSettings::SettingsMap byQt = readByQt(file);
    QSettings::SettingsMap expected = keys;
    for (const char* name : {"At", "Other/Ends/"}) {
        byQt.remove(name);
        expected.remove(name);
    }
    EXPECT_EQ(shown(byQt), shown(expected)) << file.toStdString();
}

TEST(SettingsIniFormat, WritesTheLinesQtWrites) {
    QSettings::SettingsMap keys;
    keys.insert("HiScore1", "120");
    keys.insert("Key1", "5");
    keys.insert("Other/Key1", "7");
    EXPECT_EQ(writeSettingsIni(keys).toStdString(),
              "[General]\nHiScore1=120\nKey1=5\n\n[Other]\nKey1=7\n");
}

// A stored Qt type: a colour, and the damaged line a fuzzer found that made Qt's reader ask for
// gigabytes. Each stays the text the file holds, and the lines around it read as before.
TEST(SettingsIniFormat, AStoredQtTypeIsReadAsItsText) {
    const QByteArray colour = "@Variant(\\0\\0\\0\\x43\\x1\\xff\\xff\\0\\0\\0\\0\\0\\0\\0\\0)";
    const QByteArray damaged = "@Variant(\\0\\0\\0\\xGameHeight=8Q]Size)";
    for (const QByteArray& value : {colour, damaged}) {
        const QByteArray file = "[General]\nKey1=5\nName=" + value + "\nHiScore1=9\n";
        const QSettings::SettingsMap keys = readSettingsIni(file);
        ASSERT_EQ(keys.value("Name").typeId(), QMetaType::QString) << value.toStdString();
        EXPECT_TRUE(keys.value("Name").toString().startsWith("@Variant(")) << value.toStdString();
        EXPECT_EQ(keys.value("Key1").toString(), "5");
        EXPECT_EQ(keys.value("HiScore1").toString(), "9");
    }
}

// Through the store: the stored colour reads as its text, and a write keeps every other line.
TEST(SettingsIniFormat, TheStoreKeepsAStoredQtTypeAsText) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/MoonRmbl50.conf";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "[General]\nKey1=5\nPad1=@Variant(\\0\\0\\0\\x43\\x1\\xff\\xff\\0\\0\\0\\0\\0\\0\\0\\0)\n");
    file.close();
    {
        SettingsFile store(path);
        // Qt's reader gave the colour's name here, "#000000".
        ASSERT_TRUE(store.readText("Pad1").has_value());
        EXPECT_EQ(store.readText("Pad1")->rfind("@Variant(", 0), 0u);
        store.writeInteger("Key2", 6);
        EXPECT_TRUE(store.lastWriteStored());
    }
    SettingsFile again(path);
    EXPECT_EQ(again.readInteger("Key1", -1), 5);
    EXPECT_EQ(again.readInteger("Key2", -1), 6);
    EXPECT_EQ(again.readText("Pad1")->rfind("@Variant(", 0), 0u);
}

}  // namespace
}  // namespace mr
