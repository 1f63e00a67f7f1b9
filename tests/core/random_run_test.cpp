// Thousands of games on the virtual clock: a player of random skill presses the hero buttons at
// random times (and now and then a front button or a dead hero button), the random source falls
// as it may, and after every firing and every press the game's rules are checked, including an
// exact account of what each tick must do to the board.
//
// The run is seeded; the seed is printed, and MR_RANDOM_RUN_SEED=<n> repeats a run.
#include "device_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

// A check for the hot loop: free when it holds, a failure with its text when not.
#define RUN_CHECK(condition) \
    if (condition) {         \
    } else                   \
        ADD_FAILURE() << #condition << ": "

namespace mr::test {
namespace {

// What the level rule gives: limit is the CrowdLimit, the number of items on the board at which no
// more enter, and interval is the time between ticks in milliseconds.
struct Level {
    int limit;
    int interval;
};

// The level rule, from the score modulo 200.
Level levelFor(int mode, int score) {
    // The rule starts over every 200 points, so a score of 203 plays like 3.
    const int s = score % 200;
    // In game A a score of 35 gives limit 4 at 500 ms, and 150 gives 5 at 440 ms. Game B turns
    // these into 5 at 440 and 6 at 380.
    Level level{s < 4 ? 1 : s < 30 ? 3 : s < 40 ? 4 : 5, s < 100 ? 500 : 440};
    if (mode == 9) {
        // The first four points, 0 to 3, keep the limit of 1 in game B too; only the interval is
        // shorter there.
        level.limit += s < 4 ? 0 : 1;
        level.interval -= 60;
    }
    return level;
}

// The four-character panel text without leading zeros: 42 gives "  42" and 10007 gives "   7". The
// modulo keeps the text to four digits at most, so the padding length cannot go below zero.
std::string panelFor(int score) {
    std::string text = std::to_string(score < 0 ? 0 : score % 10000);
    return std::string(4 - text.size(), ' ') + text;
}

using Cells = std::array<std::array<int, 11>, 3>;  // [row][col], 1-based

// Counts how often each situation came up. The test adds them over its runs and demands that the
// rarer ones occurred, so that a run which never met a rule does not pass for a check of it.
struct Stats {
    long games = 0;
    long gamesB = 0;
    long ticks = 0;
    // The item moved onto the hero's post during the tick.
    long catchesAtArrival = 0;
    // The item was already waiting at the post and the hero reached it before the next tick.
    long catchesNextTick = 0;
    long misses = 0;
    long entries = 0;
    // The draw and the spacing would have let an item in, but the board was at its limit.
    long entriesBlockedByCrowd = 0;
    long ignoredPresses = 0;
    long heldStarts = 0;
    long ticksAt380 = 0;
    long newHighScores = 0;
    int maxScore = 0;
};

// Plays games on one rig and checks them from inside its timers. play() loops over playOneGame(),
// which chooses a game, hands over to playUntilOver() and sees the game-over picture out. The
// timer handlers are replaced by the on... methods, which note the state, call the device's own
// handler and compare the result. The m_ fields carry expected times and counts from one event to
// the next.
class RandomRun {
  public:
    // One seed feeds two streams, the rig's and the player's, so a run repeats exactly. The
    // unsigned product may wrap, which is well defined.
    explicit RandomRun(unsigned seed) : m_rig(seed), m_rng(seed * 2654435761u + 17) {
        Device& d = m_rig.device;
        // Each replacement must call the device's handler itself, or the game would stand still.
        // The lambdas hold this, so the object has to stay where it is.
        d.Timer_Game.setHandler([this] { onTick(); });
        d.Timer_Miss.setHandler([this] { onMiss(); });
        d.Timer_Game_Over.setHandler([this] { onGameOver(); });
        d.Timer_Fork.setHandler([this] { onFork(); });
        d.Timer_Game_Start.setHandler([this] { onGameStart(); });
    }

    // Leaves mode 0 with one Time press, because playOneGame() must start in mode 1, the mode to
    // which each finished game returns. It stops at the first failure.
    void play(int games) {
        Device& d = m_rig.device;
        d.DeviceMode = 0;
        d.Gam_Set_Mode();
        m_rig.pressTime();
        for (int g = 0; g < games && !failed(); ++g) {
            playOneGame();
        }
    }

    Stats stats;

  private:
    // An ASSERT leaves just the function it stands in, so the loops of the callers ask here
    // whether to go on.
    static bool failed() { return ::testing::Test::HasFailure(); }
    std::int64_t now() const { return m_rig.clock.now(); }
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_rng); }

    // Copies the board so that it can be compared as a whole. Row 0 and column 0 stay zero in each
    // copy and never differ.
    Cells board() const {
        Cells cells{};
        for (int r = 1; r <= 2; ++r) {
            for (int c = 1; c <= 10; ++c) {
                cells[r][c] = m_rig.device.Board(r, c);
            }
        }
        return cells;
    }

    std::vector<bool> figures() const {
        std::vector<bool> lit;
        for (El e : lcdFigures()) {
            lit.push_back(m_rig.lcd.visible(e));
        }
        return lit;
    }

    // Presses or releases the button of the current game, but not both, so the player can hold it
    // and repeat the press.
    void gameButton(bool down) {
        Device& d = m_rig.device;
        if (m_game == 8) {
            down ? d.Inp_game_a_down() : d.Inp_game_a_up();
        } else {
            down ? d.Inp_game_b_down() : d.Inp_game_b_up();
        }
    }

    // Fires whatever falls due up to target, one firing at a time, checking after each.
    void runTo(std::int64_t target) {
        while (!failed()) {
            // A negative value means that no timer is pending. A firing exactly at target is still
            // carried out.
            const std::int64_t next = m_rig.clock.untilNext();
            if (next < 0 || now() + next > target) {
                break;
            }
            m_rig.clock.fireNext();
            checkAlways();
        }
        // Covers the stretch after the last firing, so that the clock ends exactly at target even
        // if nothing was due.
        if (now() < target) {
            m_rig.clock.advance(target - now());
        }
    }

    void playOneGame() {
        Device& d = m_rig.device;
        runTo(now() + uniform(0, 3000));
        ASSERT_EQ(d.DeviceMode, 1);
        m_game = chance(0.5) ? 8 : 9;
        // The score to beat, and the other game's high score, which this game must leave alone.
        // onGameOver() compares both.
        m_hiBefore = m_game == 8 ? d.HiScoreA : d.HiScoreB;
        m_otherHi = m_game == 8 ? d.HiScoreB : d.HiScoreA;
        m_writesBefore = m_rig.settings.writes.size();
        const double skills[] = {0.0, 0.5, 0.8, 0.9, 0.95, 0.985};
        // The chance that the player goes where he is needed. The low values give short games; the
        // high ones can carry a score past 200, where the level rule starts over.
        m_skill = skills[uniform(0, 5)];
        m_inGame = false;

        // The choice: a short press or a hold beyond the wait, with auto-repeats.
        m_choiceAt = now();
        const auto played = m_rig.sound.played.size();
        m_held = true;
        gameButton(true);
        ASSERT_EQ(d.DeviceMode, m_game - 2);
        ASSERT_EQ(m_rig.sound.played.size(), played + 1);
        EXPECT_EQ(m_rig.sound.played.back().sample, Sample::Start);
        // Seven presses in ten end within the wait; the rest are held to its end or beyond. The
        // ranges meet at 1749 and 1750, so both sides of the edge can occur.
        const int hold = chance(0.7) ? uniform(0, 1749) : uniform(1750, 4000);
        stats.heldStarts += hold >= 1750;
        const std::int64_t releaseAt = m_choiceAt + hold;
        while (now() < releaseAt && !failed()) {
            runTo(std::min<std::int64_t>(releaseAt, now() + uniform(1, 400)));
            if (now() < releaseAt) {
                // A repeated press must not begin the wait afresh, and the game stays unstarted
                // while the button is down, even after 1750 ms.
                const auto restarts = d.Timer_Game_Start.restarts();
                gameButton(true);  // auto-repeat
                EXPECT_EQ(d.Timer_Game_Start.restarts(), restarts);
                EXPECT_EQ(d.DeviceMode, m_game - 2);
            }
        }
        // Cleared only after runTo() has reached the release, because a wait that fires at that
        // very moment still finds the button down, and onGameStart() expects the waiting mode
        // then.
        m_held = false;
        gameButton(false);
        // After a long hold the release itself begins play and no timer fires, so the start is
        // recorded here. After a short press onGameStart() does it.
        if (d.DeviceMode == m_game && !m_inGame) {
            playBegins();
        }
        runTo(std::max(releaseAt, m_choiceAt + 1750));
        ASSERT_TRUE(m_inGame);
        // Begins at the later of the two: a hold of 300 ms begins 1750 after the choice, one of
        // 2500 begins at the release.
        EXPECT_EQ(m_begunAt, std::max(releaseAt, m_choiceAt + 1750));
        EXPECT_EQ(m_rig.sound.played.size(), played + 1);

        playUntilOver();
        if (failed()) {
            return;
        }
        // The final picture holds for 30000 ms, then the clock.
        const auto finalPicture = figures();
        const std::string finalPanel = panelText(m_rig.lcd);
        // Stops while more than a full random step would still fit, so no step of up to 1000 ms
        // can run past the moment of the return.
        while (now() + 1000 < m_modeTenAt + 30000 && !failed()) {
            runTo(now() + uniform(1, 1000));
            // Hero buttons are dead in mode 10; the comparison with finalPicture below shows that
            // they changed nothing.
            if (chance(0.3)) {
                pressHero(uniform(1, 4));
            }
        }
        // One millisecond before the return everything must still stand; the next one brings the
        // clock.
        runTo(m_modeTenAt + 29999);
        EXPECT_EQ(d.DeviceMode, 10);
        EXPECT_EQ(figures(), finalPicture);
        EXPECT_EQ(panelText(m_rig.lcd), finalPanel);
        runTo(m_modeTenAt + 30000);
        EXPECT_EQ(d.DeviceMode, 1);
        m_inGame = false;
        ++stats.games;
        stats.gamesB += m_game == 9;
    }

    void playUntilOver() {
        Device& d = m_rig.device;
        long ticksThisGame = 0;
        long ticksSeen = stats.ticks;
        while ((d.DeviceMode == 8 || d.DeviceMode == 9) && !failed()) {
            // Plans once after each tick, and once after a miss has been shown, when play goes on
            // without a new tick.
            if (stats.ticks != ticksSeen || m_resumed) {
                ticksSeen = stats.ticks;
                m_resumed = false;
                plan();
                if (++ticksThisGame > 400000) {
                    FAIL() << "a game that never ends";
                }
            }
            const std::int64_t next = m_rig.clock.untilNext();
            ASSERT_GE(next, 0) << "no timer runs in play";
            // The press is made only if it comes before the next firing. Otherwise that firing
            // goes first and the plan stays for a later turn, so the clock never passes m_planAt
            // with the press still open.
            if (m_planPost != 0 && m_planAt < now() + next) {
                m_rig.clock.advance(m_planAt - now());
                pressHero(m_planPost);
                m_planPost = 0;
                continue;
            }
            // next must be above zero, since the range from 0 to next - 1 would be empty. The
            // press lands before the next firing.
            if (next > 0 && chance(0.03)) {
                // Noise: a press at a random moment, a hero button or now and then a front one.
                m_rig.clock.advance(uniform(0, static_cast<int>(next) - 1));
                if (chance(0.1)) {
                    pressFront(uniform(0, 2));
                } else {
                    pressHero(uniform(1, 4));
                }
                continue;
            }
            m_rig.clock.fireNext();
            checkAlways();
        }
    }

    // After each tick the player picks where to go before the next one: to a waiting uncaught
    // item, to where an item is about to arrive, or anywhere.
    void plan() {
        const Device& d = m_rig.device;
        m_planPost = 0;
        // Timer_Game is off while a miss is shown and presses are not accepted then, so there is
        // nothing to plan.
        if (!d.Timer_Game.enabled()) {
            return;
        }
        int threat = 0;
        int arrival = 0;
        for (int post = 1; post <= 4; ++post) {
            const auto [row, col] = kPosts[post - 1];
            const bool heroHere = d.HeroRow == row && d.HeroCol == col;
            // An item of value 1 at a post without the hero becomes a miss at the next tick unless
            // he gets there. A caught item holds 2 and is no threat.
            if (d.Board(row, col) == 1 && !heroHere) {
                threat = post;
            }
            // Row 1 moves towards higher columns and row 2 towards lower ones. An item at row 1,
            // column 3 therefore arrives at column 4 when Phase is 1.
            const int from = row == 1 ? col - 1 : col + 1;
            if (d.Phase == row && d.Board(row, from) != 0 && !heroHere) {
                arrival = post;
            }
        }
        // A waiting item comes first because it is lost at the next tick, while one that is just
        // arriving can still be caught in the tick after. If the skill fails, the player may still
        // wander to a random post.
        if (threat != 0 && chance(m_skill)) {
            m_planPost = threat;
        } else if (threat == 0 && arrival != 0 && chance(m_skill)) {
            m_planPost = arrival;
        } else if (chance(0.2)) {
            m_planPost = uniform(1, 4);
        }
        if (m_planPost != 0) {
            const int interval = d.Timer_Game.interval();
            // Any moment before the next tick, counted from the tick or the resumption that has
            // just happened.
            m_planAt = now() + uniform(0, interval - 1);
        }
    }

    // Sets the starting point for the checks of a new game. m_samplesSeen skips the samples of
    // earlier games, so m_gots counts only this game's catches, and the first tick is due one
    // interval for score 0 later: 500 or 440 ms.
    void playBegins() {
        const Device& d = m_rig.device;
        m_inGame = true;
        m_begunAt = now();
        m_caughtLit = true;
        m_gots = 0;
        m_samplesSeen = m_rig.sound.played.size();
        m_nextTickAt = now() + levelFor(m_game, 0).interval;
        EXPECT_EQ(d.Score, 0);
        EXPECT_EQ(d.MissCount, 0);
        EXPECT_EQ(d.Phase, 1);
        EXPECT_EQ(board(), Cells{});
    }

    // Notes the state, presses and releases one hero button, and expects one of two outcomes
    // depending on whether input was accepted and whether the hero was already at that post.
    void pressHero(int post) {
        Device& d = m_rig.device;
        const bool accepted = d.InputAccepted;
        const auto [row, col] = kPosts[post - 1];
        const bool samePost = d.HeroRow == row && d.HeroCol == col;
        const auto before = figures();
        const bool forkBefore = d.Timer_Fork.enabled();
        const auto played = m_rig.sound.played.size();
        switch (post) {
            case 1:
                d.Inp_1_nw_down();
                d.Inp_1_nw_up();
                break;
            case 2:
                d.Inp_2_ne_down();
                d.Inp_2_ne_up();
                break;
            case 3:
                d.Inp_3_sw_down();
                d.Inp_3_sw_up();
                break;
            default:
                d.Inp_4_se_down();
                d.Inp_4_se_up();
                break;
        }
        EXPECT_EQ(m_rig.sound.played.size(), played);
        // An ignored press must leave the picture alone and neither start nor stop the fork timer.
        if (!accepted || samePost) {
            ++stats.ignoredPresses;
            EXPECT_EQ(figures(), before);
            EXPECT_EQ(d.Timer_Fork.enabled(), forkBefore);
        } else {
            // The hero moves at once with his fork down, and further presses are locked out until
            // Timer_Fork fires 70 ms later. Reaching an item scores nothing yet; that is left to
            // the next tick.
            EXPECT_EQ(d.HeroRow, row);
            EXPECT_EQ(d.HeroCol, col);
            EXPECT_FALSE(d.InputAccepted);
            EXPECT_TRUE(d.Timer_Fork.enabled());
            EXPECT_EQ(d.Timer_Fork.interval(), 70);
            EXPECT_TRUE(m_rig.lcd.visible(HeroFigures(row, col).down));
            m_lastMoveAt = now();
        }
        checkAlways();
    }

    // Front buttons during play only show their pictures.
    void pressFront(int which) {
        Device& d = m_rig.device;
        const auto before = figures();
        const auto mode = d.DeviceMode;
        const auto running = m_rig.running();
        const auto played = m_rig.sound.played.size();
        if (which == 0) {
            m_rig.pressA();
        } else if (which == 1) {
            m_rig.pressB();
        } else {
            m_rig.pressTime();
        }
        EXPECT_EQ(d.DeviceMode, mode);
        EXPECT_EQ(figures(), before);
        EXPECT_EQ(m_rig.running(), running);
        EXPECT_EQ(m_rig.sound.played.size(), played);
    }

    // The wait fires once, 1750 ms after the first press, however many repeats came. If the button
    // is still held the mode stays as it is, and playOneGame() records the start at the release.
    void onGameStart() {
        Device& d = m_rig.device;
        EXPECT_EQ(now(), m_choiceAt + 1750);
        d.Timer_Game_StartTimer();
        EXPECT_FALSE(d.Timer_Game_Start.enabled());
        EXPECT_EQ(d.DeviceMode, m_held ? m_game - 2 : m_game);
        if (d.DeviceMode == m_game) {
            playBegins();
        }
    }

    // Ends a move: the fork goes up and input is accepted again. A miss in the meantime stops
    // Timer_Fork, so this does not run then.
    void onFork() {
        Device& d = m_rig.device;
        EXPECT_EQ(now(), m_lastMoveAt + 70);
        d.Timer_ForkTimer();
        EXPECT_TRUE(d.InputAccepted);
        EXPECT_FALSE(d.Timer_Fork.enabled());
        EXPECT_TRUE(m_rig.lcd.visible(HeroFigures(d.HeroRow, d.HeroCol).up));
    }

    // One tick, checked against what the rules make of the board it starts from.
    void onTick() {
        Device& d = m_rig.device;
        ++stats.ticks;
        EXPECT_EQ(now(), m_nextTickAt) << "tick out of time";
        // The board, hero, score, phase and number of draws are noted before the device acts,
        // because the expected result is worked out from them alone.
        const Cells b0 = board();
        const int hr = d.HeroRow;
        const int hc = d.HeroCol;
        const int s0 = d.Score;
        const int p0 = d.Phase;
        const int draws0 = m_rig.random.draws;
        const auto played = m_rig.sound.played.size();
        stats.ticksAt380 += d.Timer_Game.interval() == 380;

        // Finds the first post, in the order of kPosts, with an uncaught item and no hero. An item
        // under the hero is counted as uncaught but is no miss, since this tick will catch it.
        int uncaught = 0;
        int expectMiss = 0;
        for (int post = 1; post <= 4; ++post) {
            const auto [row, col] = kPosts[post - 1];
            uncaught += b0[row][col] == 1;
            if (expectMiss == 0 && b0[row][col] == 1 && !(hr == row && hc == col)) {
                expectMiss = post;
            }
        }
        EXPECT_LE(uncaught, 1) << "two uncaught items at posts when a tick starts";

        d.Timer_GameTimer();

        // A miss freezes the game: nothing moves, nothing scores, no random number is drawn, and
        // no sound comes until Timer_Miss fires. That timer alone keeps running, so a fork still
        // down is raised here.
        if (expectMiss != 0) {
            ++stats.misses;
            EXPECT_EQ(d.MissedPost, expectMiss);
            EXPECT_EQ(m_rig.sound.played.size(), played);
            EXPECT_EQ(board(), b0);
            EXPECT_EQ(d.Phase, p0);
            EXPECT_EQ(d.Score, s0);
            EXPECT_EQ(d.MissStep, 1);
            EXPECT_FALSE(d.InputAccepted);
            EXPECT_EQ(m_rig.random.draws, draws0);
            EXPECT_EQ(m_rig.running(), (std::map<std::string, int>{{"Timer_Miss", 1}}));
            EXPECT_TRUE(m_rig.lcd.visible(HeroFigures(hr, hc).up));
            m_missTickAt = now();
            return;
        }
        EXPECT_EQ(d.MissedPost, 0);
        // A tick without a miss draws exactly once, even when the draw cannot matter, such as on
        // an empty board.
        ASSERT_EQ(m_rig.random.draws, draws0 + 1);
        const int draw = m_rig.random.last;

        // What the tick must leave behind.
        Cells want = b0;
        int score = s0;
        bool caught = false;
        // First the item the hero has reached since the last tick is caught, before anything
        // moves. The mark 2 keeps it from being counted again.
        if (want[hr][hc] == 1) {
            want[hr][hc] = 2;
            ++score;
            caught = true;
            ++stats.catchesNextTick;
        }
        // Counted over both rows before the move, caught items included, so an item about to leave
        // the board still takes up a place for this tick.
        int count = 0;
        for (int r = 1; r <= 2; ++r) {
            for (int c = 1; c <= 10; ++c) {
                count += want[r][c] != 0;
            }
        }
        // Uses the score after the first catch but before a catch at arrival. In game A a first
        // catch that takes 3 to 4 lifts the limit from 1 to 3 for this very tick.
        const int limit = levelFor(m_game, score).limit;
        auto& row = want[p0];
        // The caught mark lasts only while the item stays at its post. It is dropped in the row
        // about to move; the other row keeps its marks.
        for (int c = 1; c <= 10; ++c) {
            row[c] = row[c] == 0 ? 0 : 1;
        }
        const int entry = p0 == 1 ? 1 : 10;
        const int next = p0 == 1 ? 2 : 9;
        const int threeOn = p0 == 1 ? 4 : 7;
        // Each loop starts at the far end, so a cell is read before it is overwritten. The item in
        // the last cell drops off the board.
        if (p0 == 1) {
            for (int c = 10; c >= 2; --c) {
                row[c] = row[c - 1];
            }
        } else {
            for (int c = 1; c <= 9; ++c) {
                row[c] = row[c + 1];
            }
        }
        // The new item would have a neighbour at next or another item three cells on at threeOn,
        // the two spacings that checkAlways() forbids. The cells are looked at after the move.
        bool enters = draw == 0 && row[next] == 0 && row[threeOn] == 0;
        if (enters && count >= limit) {
            enters = false;
            ++stats.entriesBlockedByCrowd;
        }
        // An empty board gets an item whatever was drawn, so play cannot run dry.
        if (count == 0) {
            enters = true;
        }
        row[entry] = enters ? 1 : 0;
        stats.entries += enters;
        // Only an item in the row that has just moved can arrive under the hero. Neighbours are
        // forbidden, so this and the first catch do not both happen in one tick, which fits the
        // single Got sample.
        if (hr == p0 && want[hr][hc] == 1) {
            want[hr][hc] = 2;
            ++score;
            caught = true;
            ++stats.catchesAtArrival;
        }

        EXPECT_EQ(board(), want) << "tick with phase " << p0 << ", draw " << draw;
        EXPECT_EQ(d.Score, score);
        EXPECT_EQ(d.Phase, p0 == 1 ? 2 : 1);
        EXPECT_EQ(m_rig.sound.played.size(), played + 1) << "one sample per tick";
        if (m_rig.sound.played.size() == played + 1) {
            const Sample expected = caught    ? Sample::Got
                                    : p0 == 1 ? Sample::Moveup
                                              : Sample::Movedown;
            EXPECT_EQ(m_rig.sound.played.back().sample, expected);
        }
        // Worked out again from the final score, so a catch at arrival changes the limit and the
        // interval from here on, though not the entry just decided.
        const Level level = levelFor(m_game, score);
        EXPECT_EQ(d.CrowdLimit, level.limit);
        EXPECT_EQ(d.Timer_Game.interval(), level.interval);
        EXPECT_EQ(panelText(m_rig.lcd), panelFor(score));
        m_caughtLit = true;
        m_nextTickAt = now() + level.interval;
        stats.maxScore = std::max(stats.maxScore, score);
    }

    void onMiss() {
        Device& d = m_rig.device;
        // Read before the call, because the handler moves the step on and may raise the miss
        // count.
        const int step = d.MissStep;
        const int misses = d.MissCount;
        const int post = d.MissedPost;
        const auto played = m_rig.sound.played.size();
        const auto before = figures();
        d.Timer_MissTimer();
        EXPECT_EQ(d.MissStep, step + 1);
        if (step == 1) {
            EXPECT_EQ(now(), m_missTickAt + 1);
            EXPECT_EQ(d.MissCount, misses + 1);
            ASSERT_EQ(m_rig.sound.played.size(), played + 1);
            EXPECT_EQ(m_rig.sound.played.back().sample, Sample::Miss);
            const auto [row, col] = kPosts[post - 1];
            // The missed item is taken off the board, and the miss figure stands in place of both
            // the obstacle and the item at that post.
            EXPECT_EQ(d.Board(row, col), 0);
            EXPECT_TRUE(m_rig.lcd.visible(MissFigures(row, col)));
            EXPECT_FALSE(m_rig.lcd.visible(ObstacleFigures(row, col)));
            EXPECT_FALSE(m_rig.lcd.visible(ItemFigures(row, col)));
            // The picture of a miss stays for one tick interval plus 400 ms, so 900 ms at 500.
            // After the fifth miss it is 120 ms, since the game-over sequence follows.
            m_missWait = d.MissCount == 5 ? 120 : d.Timer_Game.interval() + 400;
            EXPECT_EQ(d.Timer_Miss.interval(), m_missWait);
            m_missStep1At = now();
        } else if (step == 2) {
            EXPECT_EQ(now(), m_missStep1At + m_missWait);
            EXPECT_EQ(m_rig.sound.played.size(), played);
            // Phase is put to use again as the step counter of the game-over sequence, which is
            // why it must be 1 here. Input stays locked.
            if (misses == 5) {
                EXPECT_EQ(d.Phase, 1);
                EXPECT_TRUE(d.Timer_Game_Over.enabled());
                EXPECT_EQ(d.Timer_Game_Over.interval(), 1);
                EXPECT_FALSE(d.InputAccepted);
                EXPECT_EQ(figures(), before);
                m_fifthMissDoneAt = now();
            } else {
                EXPECT_TRUE(d.InputAccepted);
                EXPECT_TRUE(d.Timer_Game.enabled());
                EXPECT_FALSE(d.Timer_Miss.enabled());
                for (const auto& p : kPosts) {
                    EXPECT_FALSE(m_rig.lcd.visible(MissFigures(p.row, p.col)));
                }
                // After a miss a caught item stays dark although the board still holds 2 for it;
                // the next tick lights it again.
                m_caughtLit = false;
                m_resumed = true;
                // The next tick comes a full interval after play resumes, not at the time it would
                // have had without the miss.
                m_nextTickAt = now() + d.Timer_Game.interval();
            }
        } else {
            // Left running after the fifth miss; it does nothing.
            EXPECT_EQ(misses, 5);
            EXPECT_EQ(m_rig.sound.played.size(), played);
            EXPECT_EQ(figures(), before);
        }
    }

    // The three steps of the end: the Gameover sample, mode 10 with the high score 1750 ms later,
    // and the clock 30000 ms after that. The step is read before the call because the handler may
    // change it.
    void onGameOver() {
        Device& d = m_rig.device;
        const int phase = d.Phase;
        const auto played = m_rig.sound.played.size();
        d.Timer_Game_OverTimer();
        auto& writes = m_rig.settings.writes;
        if (phase == 1) {
            EXPECT_EQ(now(), m_fifthMissDoneAt + 1);
            ASSERT_EQ(m_rig.sound.played.size(), played + 1);
            EXPECT_EQ(m_rig.sound.played.back().sample, Sample::Gameover);
            m_gameOverAt = now();
        } else if (phase == 2) {
            EXPECT_EQ(now(), m_gameOverAt + 1750);
            EXPECT_EQ(d.DeviceMode, 10);
            const int hi = m_game == 8 ? d.HiScoreA : d.HiScoreB;
            const int other = m_game == 8 ? d.HiScoreB : d.HiScoreA;
            EXPECT_EQ(other, m_otherHi);
            // Only a higher score counts as new. One that equals the old high score must write
            // nothing; a new one writes exactly one setting, the score as decimal text under the
            // key of its game.
            if (d.Score > m_hiBefore) {
                ++stats.newHighScores;
                EXPECT_EQ(hi, d.Score);
                ASSERT_EQ(writes.size(), m_writesBefore + 1);
                EXPECT_EQ(writes.back(),
                          (std::pair<std::string, std::string>{
                              m_game == 8 ? "HiScore1" : "HiScore2", std::to_string(d.Score)}));
            } else {
                EXPECT_EQ(hi, m_hiBefore);
                EXPECT_EQ(writes.size(), m_writesBefore);
            }
            m_modeTenAt = now();
        } else if (phase == 3) {
            EXPECT_EQ(now(), m_modeTenAt + 30000);
            EXPECT_EQ(d.DeviceMode, 1);
            EXPECT_EQ(m_rig.running(), (std::map<std::string, int>{{"Timer_Clock", 1}}));
        }
    }

    // The rules that hold after every event of a game. They run millions of times, so each
    // is a plain test that reports only when it fails.
    void checkAlways() {
        const Device& d = m_rig.device;
        const LcdModel& lcd = m_rig.lcd;
        RUN_CHECK(d.MissCount >= 0 && d.MissCount <= 5) << d.MissCount;
        // Outside a game the board and the figures follow other rules, so just the miss count is
        // checked there.
        if (!m_inGame || (d.DeviceMode != 8 && d.DeviceMode != 9 && d.DeviceMode != 10)) {
            return;
        }
        const auto& played = m_rig.sound.played;
        // Looks only at samples added since the last call, so the cost does not grow with the
        // length of the run.
        for (; m_samplesSeen < played.size(); ++m_samplesSeen) {
            m_gots += played[m_samplesSeen].sample == Sample::Got;
        }
        // Each point has its own Got sample, which ties the score to something the device does
        // separately.
        RUN_CHECK(d.Score == m_gots) << d.Score << " points, " << m_gots << " Got samples";
        RUN_CHECK(lcd.visible(El::im_panel_game_a) == (m_game == 8));
        RUN_CHECK(lcd.visible(El::im_panel_game_b) == (m_game == 9));
        for (int r = 1; r <= 2; ++r) {
            // Low enough that neither c - 1 nor c - 3 can equal it, so the first item of a row
            // passes.
            int previous = -10;
            int beforePrevious = -10;
            for (int c = 1; c <= 10; ++c) {
                const int v = d.Board(r, c);
                RUN_CHECK(v == 0 || v == 1 || (v == 2 && (c == 4 || c == 7)))
                    << "cell " << r << "," << c << " holds " << v;
                const bool shouldLight = v == 1 || (v == 2 && m_caughtLit);
                RUN_CHECK(lcd.visible(ItemFigures(r, c)) == shouldLight)
                    << "item figure " << r << "," << c << " for cell " << v;
                if (v == 0) {
                    continue;
                }
                // Neighbours, or three apart (seen from either of the two items before).
                RUN_CHECK(previous != c - 1 && previous != c - 3 && beforePrevious != c - 3)
                    << "row " << r << ": items at " << beforePrevious << ", " << previous << " and "
                    << c;
                // Since items three apart are ruled out, one row never has items at both of its
                // posts, columns 4 and 7, at the same time.
                beforePrevious = previous;
                previous = c;
            }
        }
        // All ten marks are checked though a game ends at five misses, so marks 6 to 10 must stay
        // dark.
        for (int i = 1; i <= 10; ++i) {
            RUN_CHECK(lcd.visible(MissMarks(i)) == (i <= d.MissCount))
                << "mark " << i << " with " << d.MissCount << " misses";
        }
        // While Timer_Fork runs the fork is down; once it has stopped the fork is up. The figures,
        // the obstacles and the accepted input below all follow from this.
        const bool fork = d.Timer_Fork.enabled();
        for (const auto& p : kPosts) {
            const bool here = d.HeroRow == p.row && d.HeroCol == p.col;
            const auto& hero = HeroFigures(p.row, p.col);
            RUN_CHECK(lcd.visible(hero.body) == here) << p.row << p.col;
            RUN_CHECK(lcd.visible(hero.down) == (here && fork)) << p.row << p.col;
            RUN_CHECK(lcd.visible(hero.up) == (here && !fork)) << p.row << p.col;
            const bool missShown = lcd.visible(MissFigures(p.row, p.col));
            // The obstacle gives way only to a hero with his fork raised or to a miss figure.
            // During the 70 ms after a move it is still visible at the hero's post.
            RUN_CHECK(lcd.visible(ObstacleFigures(p.row, p.col)) ==
                      (!(here && !fork) && !missShown))
                << p.row << p.col;
        }
        if (d.DeviceMode == 10) {
            RUN_CHECK(!d.InputAccepted);
            return;
        }
        // Presses count only while ticks are running and the fork is up, which shuts them out
        // during a miss as well.
        RUN_CHECK(d.InputAccepted == (d.Timer_Game.enabled() && !fork));
        const Level level = levelFor(m_game, d.Score);
        RUN_CHECK(d.CrowdLimit == level.limit) << d.CrowdLimit << " at score " << d.Score;
        RUN_CHECK(d.Timer_Game.interval() == level.interval)
            << d.Timer_Game.interval() << " ms at score " << d.Score;
    }

    DeviceRig m_rig;
    std::mt19937 m_rng;
    int m_game = 8;
    double m_skill = 0.5;
    bool m_held = false;
    bool m_inGame = false;
    // Whether items of value 2 should be lit: false from the end of a miss until the next tick.
    bool m_caughtLit = true;
    bool m_resumed = false;
    int m_hiBefore = 0;
    int m_otherHi = 0;
    std::size_t m_writesBefore = 0;
    std::size_t m_samplesSeen = 0;
    int m_gots = 0;
    // Zero means that no press is planned; m_planAt has a meaning only while this is not zero.
    int m_planPost = 0;
    int m_missWait = 0;
    std::int64_t m_planAt = 0;
    std::int64_t m_choiceAt = 0;
    std::int64_t m_begunAt = 0;
    std::int64_t m_nextTickAt = 0;
    std::int64_t m_lastMoveAt = 0;
    std::int64_t m_missTickAt = 0;
    std::int64_t m_missStep1At = 0;
    std::int64_t m_fifthMissDoneAt = 0;
    std::int64_t m_gameOverAt = 0;
    std::int64_t m_modeTenAt = 0;
};

// Uses the environment variable if it is set, otherwise a fixed seed, so ordinary runs are the
// same each time. Text that does not begin with a number gives seed 0.
unsigned baseSeed() {
    if (const char* text = std::getenv("MR_RANDOM_RUN_SEED")) {
        return static_cast<unsigned>(std::strtoul(text, nullptr, 10));
    }
    return 20240611u;
}

TEST(RandomRun, ThousandsOfGamesKeepTheRules) {
    const unsigned base = baseSeed();
    Stats total;
    for (unsigned run = 0; run < 4 && !::testing::Test::HasFailure(); ++run) {
        const unsigned seed = base + run;
        // Printed before the run starts, so the seed is known even if the run crashes. Given back
        // through the variable, it becomes the first of the four seeds.
        std::cout << "[ random   ] seed " << seed << " (MR_RANDOM_RUN_SEED=" << seed
                  << " repeats it)" << std::endl;
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomRun runner(seed);
        runner.play(600);
        const Stats& s = runner.stats;
        total.games += s.games;
        total.gamesB += s.gamesB;
        total.ticks += s.ticks;
        total.catchesAtArrival += s.catchesAtArrival;
        total.catchesNextTick += s.catchesNextTick;
        total.misses += s.misses;
        total.entries += s.entries;
        total.entriesBlockedByCrowd += s.entriesBlockedByCrowd;
        total.ignoredPresses += s.ignoredPresses;
        total.heldStarts += s.heldStarts;
        total.ticksAt380 += s.ticksAt380;
        total.newHighScores += s.newHighScores;
        total.maxScore = std::max(total.maxScore, s.maxScore);
    }
    std::cout << "[ random   ] " << total.games << " games (" << total.gamesB << " of B), "
              << total.ticks << " ticks, " << total.catchesAtArrival << " + "
              << total.catchesNextTick << " catches, " << total.misses << " misses, best "
              << total.maxScore << std::endl;
    // A run cut short has incomplete totals, and the checks below would only add misleading
    // failures.
    if (::testing::Test::HasFailure()) {
        return;
    }
    // The run reached what it is meant to exercise.
    EXPECT_EQ(total.games, 2400);
    // Each game ends with exactly its fifth miss, so 2400 games make 12000.
    EXPECT_EQ(total.misses, 5 * total.games);
    EXPECT_GT(total.gamesB, 0);
    EXPECT_GT(total.catchesAtArrival, 0);
    EXPECT_GT(total.catchesNextTick, 0);
    EXPECT_GT(total.entriesBlockedByCrowd, 0);
    EXPECT_GT(total.ignoredPresses, 0);
    EXPECT_GT(total.heldStarts, 0);
    // An interval of 380 ms needs game B and a score of at least 100 modulo 200, so this also
    // shows that the player got that far.
    EXPECT_GT(total.ticksAt380, 0);
    EXPECT_GT(total.newHighScores, 0);
    // From 200 on the level rule starts over, so at least one game has to get there for the modulo
    // to be tested.
    EXPECT_GE(total.maxScore, 200);
}

}  // namespace
}  // namespace mr::test
