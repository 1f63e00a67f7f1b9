// Watches a few pixels of the X screen closely enough to time what a user sees, for
// scripts/perf. Points are read from a file, one "x y r g b" per line.
//   screen_probe appear POINTS TIMEOUT_S
//       waits until nine in ten points show their colours; prints CLOCK_MONOTONIC ns then
//   screen_probe key POINTS KEYSYM REPEATS GAP_MS
//       presses and releases the key REPEATS times through XTest; prints, per press, the ms
//       from the key-down to the first frame where half the points changed, and from the
//       key-up to the frame where they are back

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Point {
    int x, y, r, g, b;
};

// Wall-clock adjustments do not move this clock, and it is shared by every process on the machine,
// so the value `appear` prints can be compared with stamps taken elsewhere.
long long monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Holds the display connection and the smallest rectangle that encloses the points. Each read
// fetches that rectangle in one request, so the colours it returns belong to the same moment.
class Screen {
  public:
    explicit Screen(const std::vector<Point>& points) : m_points(points) {
        m_display = XOpenDisplay(nullptr);
        if (m_display == nullptr) {
            std::fprintf(stderr, "screen_probe: no X display\n");
            std::exit(2);
        }
        // Start values that any real point replaces. Points at x 10 and 50 give left 10 and width
        // 41, as both edges count. With no points the size would be nonsense; readPoints exits
        // before that can happen.
        m_left = m_top = 1 << 30;
        int right = -1, bottom = -1;
        for (const Point& p : m_points) {
            m_left = std::min(m_left, p.x);
            m_top = std::min(m_top, p.y);
            right = std::max(right, p.x);
            bottom = std::max(bottom, p.y);
        }
        m_width = right - m_left + 1;
        m_height = bottom - m_top + 1;
    }
    ~Screen() { XCloseDisplay(m_display); }
    // The destructor closes the connection, so a copy would close it twice.
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    Display* display() const { return m_display; }

    // The points' present colours, packed 0xRRGGBB.
    std::vector<unsigned long> read() const {
        // The rectangle must lie inside the root window: X answers one that reaches outside with
        // an error, which by default ends the process.
        XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), m_left, m_top,
                                  static_cast<unsigned>(m_width), static_cast<unsigned>(m_height),
                                  AllPlanes, ZPixmap);
        std::vector<unsigned long> colours;
        colours.reserve(m_points.size());
        for (const Point& p : m_points) {
            // Pixel positions count from the rectangle's corner, not the screen's. A failed grab
            // yields 0 for each point, so the result always matches the points in length and
            // order.
            colours.push_back(image ? XGetPixel(image, p.x - m_left, p.y - m_top) & 0xffffff : 0);
        }
        if (image != nullptr) {
            XDestroyImage(image);
        }
        return colours;
    }

  private:
    Display* m_display;
    std::vector<Point> m_points;
    int m_left, m_top, m_width, m_height;
};

// The three channel differences are summed: 10 + 10 + 9 = 29 still matches, 10 + 10 + 10 = 30 does
// not.
bool near(unsigned long colour, int r, int g, int b) {
    const int cr = static_cast<int>((colour >> 16) & 0xff);
    const int cg = static_cast<int>((colour >> 8) & 0xff);
    const int cb = static_cast<int>(colour & 0xff);
    return std::abs(cr - r) + std::abs(cg - g) + std::abs(cb - b) < 30;
}

// Both lists must come from the same points in the same order, since they are compared index by
// index.
std::size_t changed(const std::vector<unsigned long>& now,
                    const std::vector<unsigned long>& before) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < now.size(); ++i) {
        const unsigned long b = before[i];
        n += near(now[i], static_cast<int>((b >> 16) & 0xff), static_cast<int>((b >> 8) & 0xff),
                  static_cast<int>(b & 0xff))
                 ? 0
                 : 1;
    }
    return n;
}

std::vector<Point> readPoints(const char* path) {
    std::ifstream in(path);
    std::vector<Point> points;
    Point p{};
    // Stops at the end or at the first value that is not a number; points read before that are
    // kept.
    while (in >> p.x >> p.y >> p.r >> p.g >> p.b) {
        points.push_back(p);
    }
    if (points.empty()) {
        std::fprintf(stderr, "screen_probe: no points in %s\n", path);
        std::exit(2);
    }
    return points;
}

int appear(const std::vector<Point>& points, double timeoutS) {
    Screen screen(points);
    const long long deadline = monotonicNs() + static_cast<long long>(timeoutS * 1e9);
    while (monotonicNs() < deadline) {
        const auto colours = screen.read();
        std::size_t good = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            good += near(colours[i], points[i].r, points[i].g, points[i].b) ? 1 : 0;
        }
        // Nine in ten without fractions: 10 points need 9, but 5 points need all 5, as 4 * 10 is
        // below 45.
        if (good * 10 >= points.size() * 9) {
            std::printf("%lld\n", monotonicNs());
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    std::fprintf(stderr, "screen_probe: the points did not appear\n");
    return 1;
}

// Waits until the test holds for the points; returns the ms since `since`, or -1 after 2 s.
template <typename Test>
double waitFor(const Screen& screen, long long since, Test test) {
    // There is no sleep between grabs, so the time of one grab sets the resolution.
    while (monotonicNs() - since < 2000000000LL) {
        if (test(screen.read())) {
            return (monotonicNs() - since) / 1e6;
        }
    }
    return -1;
}

int key(const std::vector<Point>& points, const char* keysym, int repeats, int gapMs) {
    Screen screen(points);
    Display* display = screen.display();
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keysym));
    if (code == 0) {
        std::fprintf(stderr, "screen_probe: unknown key %s\n", keysym);
        return 2;
    }
    // Rounded up, so 5 points need 3, and a single point needs 1 rather than 0, which would hold
    // at once.
    const std::size_t half = (points.size() + 1) / 2;
    for (int i = 0; i < repeats; ++i) {
        // Taken afresh for every press; the release is also judged against this picture.
        const auto before = screen.read();
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        // Xlib buffers requests, so the event is sent before the clock is read for waitFor.
        XFlush(display);
        const double down = waitFor(screen, monotonicNs(),
                                    [&](const auto& now) { return changed(now, before) >= half; });
        std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XFlush(display);
        // If the press changed nothing, this holds at the first grab, so a second figure after -1
        // means little.
        const double up = waitFor(screen, monotonicNs(),
                                  [&](const auto& now) { return changed(now, before) < half; });
        std::printf("%.3f %.3f\n", down, up);
        // Lets a reader on a pipe see each press as it is measured.
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "appear" && argc == 4) {
        return appear(readPoints(argv[2]), std::atof(argv[3]));
    }
    if (command == "key" && argc == 6) {
        return key(readPoints(argv[2]), argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
    }
    std::fprintf(stderr,
                 "usage: screen_probe appear POINTS TIMEOUT_S\n"
                 "       screen_probe key POINTS KEYSYM REPEATS GAP_MS\n");
    return 2;
}
