#pragma once
// What a skin's readers did that the program does not say: a value they could not convert, a
// size they clamped, a file they replaced by the placeholder or left out. The skin checker
// passes a sink and prints what arrives; the program passes none, and the readers stay silent.

#include <QString>

namespace mr {

struct SkinFinding {
    enum class Level { Error, Warning };
    Level level = Level::Warning;
    // The record (1..84) the finding belongs to, or 0 for the file's other sections.
    int record = 0;
    // Where it is: an element's name for a record, "[Section] Key" otherwise.
    QString subject;
    // The file concerned, as Config.ini names it (folder and name), or empty.
    QString file;
    // What is wrong, and what the program does about it.
    QString text;
};

class SkinFindings {
  public:
    virtual ~SkinFindings() = default;
    virtual void add(const SkinFinding& finding) = 0;
    // Each record as the loader read it: whether its section is there, and the file its picture
    // comes from as Config.ini names it (empty for none).
    virtual void recordRead(int /*record*/, bool /*sectionFound*/, const QString& /*file*/) {}
    // A picture that loaded: its record (0 for the backdrop and the logo), its subject and file
    // as findings name them, and the path it was opened from.
    struct LoadedPicture {
        int record = 0;
        QString subject;
        QString file;
        QString path;
    };
    virtual void pictureLoaded(const LoadedPicture& /*picture*/) {}
    // A picture file the load opens (or weighs and leaves), by the path it is opened from.
    virtual void fileRead(const QString& /*path*/) {}
    // A picture left undecoded, for the placeholder, because the budget was spent.
    virtual void pictureOverBudget(const LoadedPicture& /*picture*/) {}
};

}  // namespace mr
