/*
 * Judges a loaded skin and reports what would look or act wrong though it loaded, as warnings in a
 * SkinFindings sink. ElementCheck goes over the records of the windowed model one by one, then
 * compares the digits with each other and looks for the see-through outline in a rendered frame.
 * The remaining functions stand alone and check picture variants, the full-screen position, the
 * largest zoom and the manual's pages. Records are numbered from 1 throughout, and the record
 * ranges at the top decide which rule applies to which record. Nothing here changes the model.
 */
#include "skin/check/skin_rules.h"

#include "skin/face_painter.h"
#include "skin/manual_pages.h"
#include "skin/picture_budget.h"
#include "skin/picture_loader.h"
#include "skin/picture_variants.h"
#include "skin/qt_picture.h"
#include "skin/zoom.h"

#include <QRect>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace mr {

namespace {

using Level = SkinFinding::Level;

// The records by their part of the face.
constexpr int kFace = 1;
// Each pressed picture n has its clickable area at n + 1, as 3 with 4 and 16 with 17. Area 9 is
// the odd one: 8 is itself an area. checkClickable relies on this pairing.
constexpr std::array<int, 7> kPressed = {3, 5, 7, 10, 12, 14, 16};
constexpr std::array<int, 8> kClickable = {4, 6, 8, 9, 11, 13, 15, 17};
constexpr int kFirstSlot = 30, kLastSlot = 33;
// The digit is the record less kFirstDigit: 43 is 0 and 52 is 9.
constexpr int kFirstDigit = 43, kLastDigit = 52;

bool isPressed(int n) { return std::find(kPressed.begin(), kPressed.end(), n) != kPressed.end(); }
bool isSlot(int n) { return n >= kFirstSlot && n <= kLastSlot; }
// The figures the device lights: labels, miss marks, colon and signs, hero, obstacles, items.
bool isLcdFigure(int n) { return n >= 18 && !isSlot(n) && !isDigitPictureRecord(n); }

// Records count from 1 and SkinElements from 0, so n must be at least 1.
El elementOf(int n) { return SkinElements[n - 1]; }

QString sizeText(int width, int height) { return QStringLiteral("%1 x %2").arg(width).arg(height); }
QString sizeText(QSize size) { return sizeText(size.width(), size.height()); }

QString rectText(const Rect& r) {
    return QStringLiteral("%1,%2 %3").arg(r.left).arg(r.top).arg(sizeText(r.width, r.height));
}

QRect toQRect(const Rect& r) { return QRect(r.left, r.top, r.width, r.height); }

// The real picture of an element, or null for none and for the missing-file placeholder (which
// the loader has already reported).
const QtPicture* realPicture(const ImageElement& element) {
    // The placeholder is recognised by identity with placeholderPicture(), not by its looks. The
    // pointer returned is borrowed from the element and lasts no longer than its picture.
    if (!element.picture || element.picture == placeholderPicture()) {
        return nullptr;
    }
    return qtPicture(element.picture);
}

// Where the picture of an element shows: its own size from the corner, clipped to the element.
QRect shownArea(const ImageElement& element) {
    // Without a picture the whole box is the answer. With one, a 30 x 50 picture in a 40 x 40
    // element shows 30 x 40: the narrower width and the lower height.
    const QRect box = toQRect(element.rect);
    if (!element.picture) {
        return box;
    }
    return box & QRect(box.topLeft(), QSize(element.picture->width(), element.picture->height()));
}

// Runs the rules that need the model together with the record table. It keeps references to all
// its arguments, so it must not outlive the call that made it; checkElements uses it as a
// temporary.
class ElementCheck {
  public:
    ElementCheck(const LcdModel& lcd, const SkinOutcome& windowed, const RecordsRead& records,
                 SkinFindings& findings)
        : m_lcd(lcd),
          m_windowed(windowed),
          m_records(records),
          m_present(records.present),
          m_files(records.file),
          m_findings(findings) {}

    // Records without a section in Config.ini are skipped. The digit and outline checks follow
    // because they look across records or at the whole face.
    void run() {
        for (int n = 1; n <= kSkinRecordCount; ++n) {
            if (m_present[n]) {
                checkRecord(n);
            }
        }
        checkDigits();
        checkFaceOutline();
    }

  private:
    const ImageElement& element(int n) const { return m_lcd[elementOf(n)]; }

    // n also indexes the file table, so it must be a real record number.
    void warn(int n, const QString& text) {
        m_findings.add(SkinFinding{Level::Warning, n, skinRecordName(n), m_files[n], text});
    }

    void checkRecord(int n) {
        const ImageElement& e = element(n);
        const QtPicture* picture = realPicture(e);
        const bool sized = !e.rect.isEmpty();
        // Areas have their own rule, where a missing size matters and a missing picture does not.
        // Digit pictures are let off the size rule because they are shown through the slots, not
        // at a place of their own.
        if (isClickableRecord(n)) {
            checkClickable(n);
        } else if (e.picture && !sized && !isDigitPictureRecord(n)) {
            warn(n, QStringLiteral("a picture but no size: it never shows"));
        }
        // A picture that failed to load has its error already.
        const bool noPicture = !e.picture && !m_records.pictureFailed[n];
        // Slots are left out, as their pictures come from the digit records, and so are clickable
        // areas, which draw nothing themselves.
        if (noPicture && sized && (n == kFace || isPressed(n) || isLcdFigure(n))) {
            warn(n, QStringLiteral("a size (%1) but no picture: nothing shows there")
                        .arg(sizeText(e.rect.width, e.rect.height)));
        }
        if (isDigitPictureRecord(n) && noPicture) {
            warn(n, QStringLiteral("no picture: the digit %1 shows blank").arg(n - kFirstDigit));
        }
        if (picture && sized && !isDigitPictureRecord(n)) {
            checkPictureSize(n, *picture);
        }
        // The rectangle must lie wholly inside the client area; touching the edge is fine. On an
        // 800 x 600 face an element at 780,10 of 30 x 20 ends at 810 and is reported.
        if (sized && !isDigitPictureRecord(n) &&
            !QRect(QPoint(0, 0), m_windowed.clientSize).contains(toQRect(e.rect))) {
            warn(n, QStringLiteral("the element at %1 reaches outside the face (%2)")
                        .arg(rectText(e.rect), sizeText(m_windowed.clientSize)));
        }
        // The face is left out because the key colour is wanted there: it makes the outline that
        // checkFaceOutline looks for.
        if (picture && n != kFace && m_windowed.colorKeyOn) {
            checkKeyColour(n, *picture);
        }
    }

    void checkPictureSize(int n, const QtPicture& picture) {
        const Rect& r = element(n).rect;
        const int w = picture.width(), h = picture.height();
        // Too large in one direction is enough. A 50 x 20 picture in a 40 x 30 element is reported
        // as cut by 10 across and 0 down, and its missing height is not mentioned separately.
        if (w > r.width || h > r.height) {
            warn(n, QStringLiteral("the picture (%1) is larger than its element (%2): %3 "
                                   "pixels across and %4 down are cut off")
                        .arg(sizeText(w, h), sizeText(r.width, r.height))
                        .arg(std::max(0, w - r.width))
                        .arg(std::max(0, h - r.height)));
        } else if (w < r.width || h < r.height) {
            warn(n, QStringLiteral("the picture (%1) is smaller than its element (%2)")
                        .arg(sizeText(w, h), sizeText(r.width, r.height)));
        }
    }

    void checkClickable(int n) {
        const ImageElement& area = element(n);
        if (area.rect.isEmpty()) {
            warn(n, QStringLiteral("the clickable area has no size: the mouse cannot press it"));
            return;
        }
        // Records 3/4, 5/6, ...: the pressed picture comes just before its area (9 has none).
        const int pressed = n - 1;
        // Nothing to compare for area 9, or when the pressed record is absent or has no size.
        if (!isPressed(pressed) || !m_present[pressed] || element(pressed).rect.isEmpty()) {
            return;
        }
        // Only the part that shows has to be covered, so a pressed element larger than its picture
        // gives no false warning.
        const QRect shown = shownArea(element(pressed));
        if (!shown.isEmpty() && !toQRect(area.rect).contains(shown)) {
            warn(n, QStringLiteral("the clickable area (%1) does not cover its pressed picture "
                                   "(record %2 at %3)")
                        .arg(rectText(area.rect))
                        .arg(pressed)
                        .arg(rectText(Rect{shown.x(), shown.y(), shown.width(), shown.height()})));
        }
    }

    // Windowed, every pixel of the key colour is see-through, also inside a lit figure.
    void checkKeyColour(int n, const QtPicture& picture) {
        const ImageElement& e = element(n);
        // Converted to ARGB32 so that a scan line can be read as QRgb values with plain, not
        // premultiplied, colours.
        const QImage image = picture.imageFor(e.transparent).convertToFormat(QImage::Format_ARGB32);
        // Moves the visible part into the picture's own coordinates. An element at 100,50 of 40 x
        // 30 with a 50 x 20 picture gives 0,0 40 x 20, so the loops stay within the picture and
        // skip its cut-off columns.
        const QRect shown = shownArea(e).translated(-e.rect.left, -e.rect.top);
        const QRgb key = m_windowed.colorKey.rgb() & RGB_MASK;
        int count = 0;
        // QRect's bottom and right are the last row and column inside, hence <=. For an empty area
        // they lie before top and left, and the loops do not run.
        for (int y = shown.top(); y <= shown.bottom(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = shown.left(); x <= shown.right(); ++x) {
                // Only fully opaque pixels count: a translucent one is blended with what lies
                // beneath and need not end up in the key colour. The mask drops the alpha byte
                // before comparing.
                if (qAlpha(line[x]) == 255 && (line[x] & RGB_MASK) == key) {
                    ++count;
                }
            }
        }
        if (count > 0) {
            warn(n, QStringLiteral("%1 visible pixel%2 the colour key %3: see-through in a window")
                        .arg(count)
                        .arg(count == 1 ? QStringLiteral(" has") : QStringLiteral("s have"))
                        .arg(iniColorText(m_windowed.colorKey)));
        }
    }

    // The number pictures are copied into the four slots, so all fourteen share one size.
    void checkDigits() {
        // 0 can stand for "none found" because records start at 1.
        int reference = 0;
        for (int n = kFirstDigit; n <= kLastDigit; ++n) {
            if (m_present[n] && realPicture(element(n))) {
                reference = n;
                break;
            }
        }
        // Without one usable digit there is no size to hold the others or the slots to.
        if (reference == 0) {
            return;
        }
        const QtPicture& first = *realPicture(element(reference));
        const QSize size(first.width(), first.height());
        // Starts after the reference, since every digit before it was absent or had no real
        // picture.
        for (int n = reference + 1; n <= kLastDigit; ++n) {
            const QtPicture* picture = m_present[n] ? realPicture(element(n)) : nullptr;
            if (picture && QSize(picture->width(), picture->height()) != size) {
                warn(n, QStringLiteral("the digit picture (%1) differs in size from the digit "
                                       "%2 (%3)")
                            .arg(sizeText(picture->width(), picture->height()))
                            .arg(reference - kFirstDigit)
                            .arg(sizeText(size)));
            }
        }
        // Slots are measured by their rectangle, digits by their picture. With 20 x 30 digits a
        // slot of 20 x 32 is reported.
        for (int n = kFirstSlot; n <= kLastSlot; ++n) {
            const Rect& r = element(n).rect;
            if (m_present[n] && QSize(r.width, r.height) != size) {
                warn(n, QStringLiteral("the digit slot (%1) is not the size of the digit "
                                       "pictures (%2)")
                            .arg(sizeText(r.width, r.height), sizeText(size)));
            }
        }
    }

    // The face as the window first shows it: some pixel must have the key colour, or the window
    // is a plain rectangle.
    void checkFaceOutline() {
        if (!m_windowed.colorKeyOn || !m_present[kFace] || !realPicture(element(kFace))) {
            return;
        }
        // Rendered from the model as loaded, before any device has lit a figure, so checkElements
        // must be given a model nothing has driven yet. Reading the lines as QRgb takes the frame
        // to have 32 bits a pixel.
        const QImage frame = renderFace(m_lcd, m_windowed.clientSize, m_windowed.colorKey);
        const QRgb key = m_windowed.colorKey.rgb() & RGB_MASK;
        for (int y = 0; y < frame.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
            for (int x = 0; x < frame.width(); ++x) {
                if ((line[x] & RGB_MASK) == key) {
                    // One matching pixel anywhere settles it, so the full scan is paid only by a
                    // face without any.
                    return;
                }
            }
        }
        warn(kFace, QStringLiteral("no pixel of the face has the colour key %1: the window has "
                                   "no see-through outline")
                        .arg(iniColorText(m_windowed.colorKey)));
    }

    const LcdModel& m_lcd;
    const SkinOutcome& m_windowed;
    const RecordsRead& m_records;
    // One entry more than there are records, so that the record number is the index; entry 0 is
    // not used.
    const std::array<bool, kSkinRecordCount + 1>& m_present;
    const std::array<QString, kSkinRecordCount + 1>& m_files;
    SkinFindings& m_findings;
};

}  // namespace

bool isClickableRecord(int record) {
    return std::find(kClickable.begin(), kClickable.end(), record) != kClickable.end();
}

bool isDigitPictureRecord(int record) { return record >= kFirstDigit && record <= kLastDigit; }

void checkElements(const LcdModel& lcd, const SkinOutcome& windowed, const RecordsRead& records,
                   SkinFindings& findings) {
    ElementCheck(lcd, windowed, records, findings).run();
}

void checkVariants(const QList<SkinFindings::LoadedPicture>& pictures, SkinFindings& findings) {
    for (const auto& picture : pictures) {
        const std::vector<PictureVariant> variants = pictureVariants(picture.path);
        // The plain picture has to come first with a readable size, since the variants are
        // measured against it. Otherwise there is nothing to compare.
        if (variants.empty() || variants.front().scale != 1 || !variants.front().size.isValid()) {
            continue;
        }
        const QSize one = variants.front().size;
        for (const PictureVariant& v : variants) {
            if (v.scale == 1) {
                continue;
            }
            QString text;
            // An invalid size marks a variant whose image could not be read, and it must be tested
            // before the sizes are compared.
            if (!v.size.isValid()) {
                text = QStringLiteral("the @%1x variant cannot be read: it is passed over")
                           .arg(v.scale);
            } else if (v.size != one * v.scale) {
                // The program decodes no variant past its multiple of the picture.
                const bool larger = v.size.width() > one.width() * v.scale ||
                                    v.size.height() > one.height() * v.scale;
                text = QStringLiteral(
                           "the @%1x variant (%2) is not %1 times the picture (%3 "
                           "would be)%4")
                           .arg(v.scale)
                           .arg(sizeText(v.size), sizeText(one * v.scale),
                                larger ? QStringLiteral(": it is passed over") : QString());
            }
            if (!text.isEmpty()) {
                // Carries the record and file of the plain picture, so that the warning is sorted
                // in with that record.
                findings.add(SkinFinding{Level::Warning, picture.record, picture.subject,
                                         picture.file, text});
            }
        }
    }
}

void checkFullScreenFace(const SkinOutcome& fullscreen, QSize face, QSize screen,
                         SkinFindings& findings) {
    // A numeric offset may be anywhere in 32 bits: no QRect, whose right edge could overflow.
    const std::int64_t left = fullscreen.gameOffset.x();
    const std::int64_t top = fullscreen.gameOffset.y();
    // Ending exactly at the screen's edge fits. On a 1920 wide screen an 800 wide face may stand
    // at up to 1120; at 1200 it would end at 2000 and be reported.
    if (left >= 0 && top >= 0 && left + face.width() <= screen.width() &&
        top + face.height() <= screen.height()) {
        return;
    }
    findings.add(SkinFinding{Level::Warning,
                             0,
                             QStringLiteral("[Fullscreen] GameOffsetX, GameOffsetY"),
                             {},
                             QStringLiteral("the face at %1,%2 (%3) reaches outside a %4 screen")
                                 .arg(left)
                                 .arg(top)
                                 .arg(sizeText(face), sizeText(screen))});
}

void checkZoom(const LcdModel& windowed, QSize face, qint64 pictureBudget, SkinFindings& findings) {
    // The upper bound handed in is the smaller of the menu's own limit and what the window size
    // allows, so a result below kMaxZoom can come from either that or the picture budget. The
    // message therefore names both causes.
    const int largest = largestZoomWithin(
        windowed, std::min(kMaxZoom, largestWindowZoom(face)),
        [face](int zoom) { return face * zoom; }, 1.0, pictureBudget);
    if (largest >= kMaxZoom) {
        return;
    }
    findings.add(SkinFinding{
        Level::Warning,
        0,
        QStringLiteral("[Common] GameWidth, GameHeight"),
        {},
        QStringLiteral("the Size menu offers up to %1x: a larger window would pass %2 x %2 "
                       "pixels or the budget of %3 MiB for the pictures")
            .arg(largest)
            .arg(kMaxClientSide)
            .arg(pictureBudget / (1024 * 1024))});
}

void checkManualPages(const ManualSettings& settings, SkinFindings& findings) {
    const QSize window(settings.width, settings.height);
    // Each page is decoded only to be measured and is let go before the next one is loaded.
    for (int page = 1; page <= 8; ++page) {
        const ManualPageLoad load = loadManualPage(manualPagePath(settings, page));
        const QString subject = QStringLiteral("[Manual] page %1").arg(page);
        // The finding names the folder as the skin wrote it, while the page is loaded through
        // manualPagePath.
        const QString file = settings.dirAsWritten + QString::number(page) + QStringLiteral(".bmp");
        QString text;
        switch (load.state) {
            case ManualPageLoad::State::Missing:
                text = QStringLiteral("not found: the page shows the red placeholder");
                break;
            case ManualPageLoad::State::NotABitmap:
                text = QStringLiteral(
                    "not a bitmap that decodes: the page shows the red "
                    "placeholder");
                break;
            case ManualPageLoad::State::Loaded:
                // Only a page that decoded has a size worth comparing. When it matches, the text
                // stays empty and nothing is reported.
                if (load.picture.size() != window) {
                    text = QStringLiteral(
                               "the page (%1) is not the size of the manual window "
                               "(%2)")
                               .arg(sizeText(load.picture.size()), sizeText(window));
                }
                break;
        }
        if (!text.isEmpty()) {
            findings.add(SkinFinding{Level::Warning, 0, subject, file, text});
        }
    }
}

QString iniColorText(const QColor& color) {
    // Red goes in the lowest byte and blue in the third, the reverse of the usual RRGGBB. Red 255,
    // green 128, blue 0 gives $000080FF. Alpha is left out, so the top byte is always 00.
    const unsigned value = static_cast<unsigned>(color.red()) |
                           (static_cast<unsigned>(color.green()) << 8) |
                           (static_cast<unsigned>(color.blue()) << 16);
    return QStringLiteral("$%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

}  // namespace mr
