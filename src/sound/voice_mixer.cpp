/*
 * Sums the active playbacks into one block of stereo samples per mix call. A started voice shares
 * ownership of its samples; mix first prunes overtaken waiting voices, then adds each voice from
 * its position, clamps the sums and erases what has finished. m_mutex guards the voice list and
 * the observer between the threads.
 */
#include "sound/voice_mixer.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace mr::sound {

bool VoiceMixer::start(std::shared_ptr<const Pcm> pcm, Clock::time_point now) {
    if (!pcm || pcm->empty()) {
        return false;
    }
    std::lock_guard lock(m_mutex);
    if (static_cast<int>(m_voices.size()) >= m_maxVoices) {
        return false;
    }
    m_voices.push_back(Voice{std::move(pcm), 0, now, false});
    return true;
}

void VoiceMixer::stopAll() {
    std::lock_guard lock(m_mutex);
    m_voices.clear();
}

void VoiceMixer::stop(const Pcm* pcm) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_voices, [pcm](const Voice& v) { return v.pcm.get() == pcm; });
}

void VoiceMixer::dropOvertaken() {
    // Only voices no device has taken yet: the device has just come after a wait. Of a game's
    // beeps that piled up meanwhile the last one plays, with those that came just before it.
    std::optional<Clock::time_point> newest;
    // With a limit of 250 ms, voices waiting since 0, 100 and 300 ms make 300 the newest: the
    // first is 300 older and goes, the second is 200 older and stays. A gap of exactly 250 stays
    // too.
    for (const Voice& v : m_voices) {
        if (!v.mixed && (!newest || v.started > *newest)) {
            newest = v.started;
        }
    }
    if (newest) {
        std::erase_if(m_voices, [this, &newest](const Voice& v) {
            return !v.mixed && *newest - v.started > m_overtaken;
        });
    }
}

void VoiceMixer::mix(std::int16_t* out, int frames) {
    const auto samples = static_cast<std::size_t>(frames) * 2;
    std::unique_lock lock(m_mutex);
    if (m_voices.empty()) {
        std::fill(out, out + samples, std::int16_t{0});
    } else {
        dropOvertaken();
        // Summed in 32 bits, so two voices at 30000 give 60000 and clamp to 32767 instead of
        // wrapping.
        m_sum.assign(samples, 0);
        for (Voice& voice : m_voices) {
            const Pcm& pcm = *voice.pcm;
            // A sample's last block may be short. Finished voices are erased below, so position
            // stays under size here and the unsigned subtraction cannot wrap.
            const std::size_t n = std::min(samples, pcm.size() - voice.position);
            for (std::size_t i = 0; i < n; ++i) {
                m_sum[i] += pcm[voice.position + i];
            }
            voice.position += n;
            // From now on dropOvertaken leaves this voice alone.
            voice.mixed = true;
        }
        constexpr std::int32_t low = std::numeric_limits<std::int16_t>::min();
        constexpr std::int32_t high = std::numeric_limits<std::int16_t>::max();
        for (std::size_t i = 0; i < samples; ++i) {
            out[i] = static_cast<std::int16_t>(std::clamp(m_sum[i], low, high));
        }
        std::erase_if(m_voices, [](const Voice& v) { return v.position >= v.pcm->size(); });
    }
    if (m_observer) {
        // Outside the lock, so an observer may ask the mixer how it stands.
        const MixObserver observer = m_observer;
        lock.unlock();
        observer(out, frames);
    }
}

bool VoiceMixer::sounding() const {
    std::lock_guard lock(m_mutex);
    return !m_voices.empty();
}

int VoiceMixer::voiceCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_voices.size());
}

void VoiceMixer::setMixObserver(MixObserver observer) {
    std::lock_guard lock(m_mutex);
    m_observer = std::move(observer);
}

}  // namespace mr::sound
