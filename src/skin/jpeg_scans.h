#pragma once
// Counts the scans of a JPEG file from its markers, without decoding it. A progressive JPEG is
// decoded scan by scan over the whole picture, so thousands of scans cost minutes of decoding;
// the loader refuses a picture with more than kMaxJpegScans before its decoder sees it.

#include <QIODevice>

namespace mr {

// Real pictures hold one scan (baseline) or about ten (progressive); this is far above any.
inline constexpr int kMaxJpegScans = 100;

// The start-of-scan markers of the JPEG that starts at the device's position, counted up to
// stopAfter + 1 at most, so a file of a million scans is not read to its end. The count stops at
// the end-of-image marker, at the end of the data, or where the markers make no sense (the
// decoder then says what is wrong). The device is left wherever the count stopped.
int countJpegScans(QIODevice& device, int stopAfter = kMaxJpegScans);

}  // namespace mr
