// No beep is lost to the device's own closing or opening: the device's thread on a test's clock
// with an output that takes as long to close and to open as the test holds it there. A beep that
// comes while the device closes opens it again and plays; one that waits for a slow open or for
// the retry after a failed one still plays when the device comes, however late, unless a newer
// beep has overtaken it.

#include "case_names.h"
#include "sound/audio_device.h"
#include "sound_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace mr::test {
namespace {

using namespace std::chrono_literals;
using sound::AudioDevice;
using Event = AudioDevice::Event;

// Bounds each wait for the device's thread, which never waits on the wall clock itself.
constexpr auto kThreadLimit = 10s;

// An output whose open and close each last until the test lets them return.
class HeldBackend final : public sound::AudioBackend {
  public:
    bool open(sound::VoiceMixer& mixer) override {
        std::unique_lock lock(m_mutex);
        ++m_opens;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_openAnswers > 0 || m_released; });
        m_openAnswers = m_released ? 0 : m_openAnswers - 1;
        m_mixer = &mixer;
        return m_released || m_openSucceeds;
    }
    void close() override {
        std::unique_lock lock(m_mutex);
        ++m_closes;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_closeAnswers > 0 || m_released; });
        m_closeAnswers = m_released ? 0 : m_closeAnswers - 1;
    }
    bool lost() override { return false; }

    // Waits until the thread has entered open() or close() that many times in all.
    bool waitForOpens(int count) { return waitFor(m_opens, count); }
    bool waitForCloses(int count) { return waitFor(m_closes, count); }
    void answerOpen(bool ok) {
        std::lock_guard lock(m_mutex);
        m_openSucceeds = ok;
        ++m_openAnswers;
        m_changed.notify_all();
    }
    void answerClose() {
        std::lock_guard lock(m_mutex);
        ++m_closeAnswers;
        m_changed.notify_all();
    }
    // Every call returns at once from now on (the test is ending).
    void release() {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    // The first of `frames` frames the device pulls from the mixer now.
    std::int16_t pull(int frames) {
        std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
        m_mixer->mix(out.data(), frames);
        return out[0];
    }

  private:
    bool waitFor(int& counter, int count) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kThreadLimit, [&] { return counter >= count; });
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_opens = 0;
    int m_closes = 0;
    int m_openAnswers = 0;
    int m_closeAnswers = 0;
    bool m_openSucceeds = true;
    bool m_released = false;
    sound::VoiceMixer* m_mixer = nullptr;
};

struct Moment {
    const char* name;
    // After the common start (a first beep opens the device, plays out, and 3000 ms of quiet
    // later the thread is inside the close), in tokens: +V a beep of value V; ~N the clock moves
    // N ms; "closed" the close returns; "open" the thread is inside an open; "ok" or "fail" the
    // open returns so; hearV the first frame the device pulls then is V, the sum of the beeps
    // it plays.
    const char* steps;

    friend void PrintTo(const Moment& m, std::ostream* os) { *os << m.name << ": " << m.steps; }
};

const Moment kMoments[] = {
    {"a beep during the close", "~40 +2 ~60 closed open ok hear2"},
    {"a beep during a slow close", "~100 +2 ~900 closed open ok hear2"},
    {"a beep just after the close", "~100 closed +2 open ok hear2"},
    {"a beep kept waiting by a slow open", "~100 closed +2 open ~1500 ok hear2"},
    {"two beeps together kept waiting by a slow open", "~100 closed +2 +4 open ~1500 ok hear6"},
    {"a newer beep overtakes one kept waiting by a slow open",
     "~100 closed +2 open ~1750 +4 ~250 ok hear4"},
    {"a beep waiting for the retry after a failed open",
     "~100 closed +2 open fail ~500 +4 ~1500 open ok hear4"},
};

class DeviceMoments : public ::testing::TestWithParam<Moment> {
  protected:
    void play(int value) {
        mixer->start(std::make_shared<const sound::Pcm>(200, static_cast<std::int16_t>(value)),
                     clock->now());
        device.played();
    }
    void TearDown() override {
        backend->release();
        device.shutdown();
    }

    std::shared_ptr<SteppedClock> clock = std::make_shared<SteppedClock>();
    std::shared_ptr<HeldBackend> backend = std::make_shared<HeldBackend>();
    std::shared_ptr<sound::VoiceMixer> mixer = std::make_shared<sound::VoiceMixer>(64);
    // The program's times: quiet close 3000 ms, retry 2000 ms, loss check 500 ms.
    AudioDevice device{backend, mixer, sound::LifetimeTimes{}, {}, clock};
    DeviceEvents events;
    void SetUp() override { device.setObserver(events.observer()); }
};

TEST_P(DeviceMoments, NoBeepIsLostToTheDevicesOwnClosingOrOpening) {
    int opens = 0;
    const auto enterOpen = [&] { ASSERT_TRUE(backend->waitForOpens(++opens)) << "no open"; };
    // Lets the held open return and waits until the thread has taken its answer.
    const auto answer = [&](bool ok) {
        const Event event = ok ? Event::Opened : Event::OpenFailed;
        const int wanted = events.count(event) + 1;
        backend->answerOpen(ok);
        ASSERT_TRUE(events.waitFor(event, wanted, kThreadLimit));
    };

    // The common start: the first beep opens the device and plays out; after the quiet spell
    // the device closes.
    play(1);
    enterOpen();
    answer(true);
    ASSERT_EQ(backend->pull(200), 1);
    clock->advance(3000ms);
    ASSERT_TRUE(backend->waitForCloses(1)) << "no close after the quiet spell";

    std::istringstream steps(GetParam().steps);
    for (std::string token; steps >> token;) {
        SCOPED_TRACE(token);
        if (token[0] == '+') {
            play(std::stoi(token.substr(1)));
        } else if (token[0] == '~') {
            clock->advance(std::chrono::milliseconds(std::stoi(token.substr(1))));
        } else if (token == "closed") {
            const int wanted = events.count(Event::ClosedQuiet) + 1;
            backend->answerClose();
            ASSERT_TRUE(events.waitFor(Event::ClosedQuiet, wanted, kThreadLimit));
        } else if (token == "open") {
            enterOpen();
        } else if (token == "ok" || token == "fail") {
            answer(token == "ok");
        } else if (token.rfind("hear", 0) == 0) {
            EXPECT_EQ(backend->pull(10), std::stoi(token.substr(4)));
        } else {
            FAIL() << "bad step";
        }
        if (HasFatalFailure()) {
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Device, DeviceMoments, ::testing::ValuesIn(kMoments),
                         [](const auto& info) { return test::caseName(info.param.name); });

}  // namespace
}  // namespace mr::test
