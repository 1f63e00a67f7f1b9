/*
 * Obtains a descriptor from openRegularFile and hands it to the QFile, which never opens the path
 * itself. The descriptor has one owner at a time: opened until the QFile has accepted it, the
 * QFile afterwards. The reason is written only when the state returned is not Open.
 */
#include "skin/skin_file.h"

namespace mr {

OpenedFile::State openSkinFile(QFile& file, const QString& path, QString* reason) {
    OpenedFile opened = openRegularFile(QFile::encodeName(path).toStdString());
    switch (opened.state) {
        case OpenedFile::State::Open:
            if (!file.open(opened.fd.get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
                *reason = file.errorString();
                return OpenedFile::State::Failed;  // the descriptor closes with opened
            }
            opened.fd.release();  // the file closes it now
            break;
        case OpenedFile::State::NotRegular:
            *reason = QStringLiteral("not a regular file");
            break;
        case OpenedFile::State::Missing:
        case OpenedFile::State::Failed:
            *reason = qt_error_string(opened.error);
            break;
    }
    return opened.state;
}

}  // namespace mr
