#pragma once
// The settings file's INI form, read and written with every value as text. It keeps the lines,
// sections, quoting and escapes of Qt's own INI format, so files written before read the same,
// but never turns a value into a stored Qt type: Qt's reader decodes "@Variant(...)" lines
// through QDataStream into any registered type (pictures among them), and a damaged or hostile
// line could make it decode a picture or ask for gigabytes.

#include <QByteArray>
#include <QByteArrayView>
#include <QSettings>

namespace mr {

// The format to open a QSettings with; registered with Qt on the first call.
QSettings::Format settingsIniFormat();

// Every key of the file as QSettings names it ("Key1", "Section/Key"), each value a QString, or
// a QStringList where the file holds unquoted commas. Nothing is ever refused: a line that is
// not understood is passed over, as Qt's reader does.
QSettings::SettingsMap readSettingsIni(QByteArrayView data);
// The file for the keys: [General] first, then the other sections; values given as anything
// but a string list are written as their text.
QByteArray writeSettingsIni(const QSettings::SettingsMap& keys);

}  // namespace mr
