#include "skin/jpeg_scans.h"

#include <QByteArray>
#include <algorithm>

namespace mr {

namespace {

// Reads the device a block at a time and hands it out a byte at a time.
class ByteReader {
  public:
    explicit ByteReader(QIODevice& device) : m_device(device) {}

    // The next byte, or -1 at the end of the data.
    int next() {
        if (m_at == m_block.size()) {
            m_block = m_device.read(kBlock);
            m_at = 0;
            if (m_block.isEmpty()) {
                return -1;
            }
        }
        return static_cast<unsigned char>(m_block[m_at++]);
    }

    // Skips count bytes; false when the data ends first.
    bool skip(qint64 count) {
        const qint64 buffered = m_block.size() - m_at;
        if (count <= buffered) {
            m_at += count;
            return true;
        }
        count -= buffered;
        m_at = m_block.size();
        while (count > 0) {
            const QByteArray skipped = m_device.read(std::min(count, kBlock));
            if (skipped.isEmpty()) {
                return false;
            }
            count -= skipped.size();
        }
        return true;
    }

  private:
    static constexpr qint64 kBlock = 64 * 1024;
    QIODevice& m_device;
    QByteArray m_block;
    qsizetype m_at = 0;
};

constexpr int kStartOfImage = 0xD8;
constexpr int kEndOfImage = 0xD9;
constexpr int kStartOfScan = 0xDA;

// Markers that stand alone, with no length after them.
bool standsAlone(int marker) {
    return marker == 0x01 || marker == kStartOfImage || (marker >= 0xD0 && marker <= 0xD7);
}

}  // namespace

int countJpegScans(QIODevice& device, int stopAfter) {
    ByteReader in(device);
    if (in.next() != 0xFF || in.next() != kStartOfImage) {
        return 0;
    }
    int scans = 0;
    // Inside a scan's entropy-coded data, which runs to the next marker: a 0xFF that is neither
    // a stuffed zero nor a restart marker.
    bool inScan = false;
    for (;;) {
        const int byte = in.next();
        if (byte < 0) {
            return scans;
        }
        if (byte != 0xFF) {
            if (inScan) {
                continue;
            }
            return scans;  // no marker where one must be
        }
        int marker = in.next();
        while (marker == 0xFF) {  // fill bytes before a marker
            marker = in.next();
        }
        if (marker < 0 || marker == kEndOfImage) {
            return scans;
        }
        if (standsAlone(marker) || (inScan && marker == 0x00)) {
            continue;
        }
        if (marker == 0x00) {
            return scans;
        }
        inScan = false;
        const int high = in.next();
        const int low = in.next();
        const int length = high << 8 | low;
        if (high < 0 || low < 0 || length < 2 || !in.skip(length - 2)) {
            return scans;
        }
        if (marker == kStartOfScan) {
            if (++scans > stopAfter) {
                return scans;
            }
            inScan = true;
        }
    }
}

}  // namespace mr
