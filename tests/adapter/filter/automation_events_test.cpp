// The automation queue: time order with the newest first among equal times,
// 64-bit times (a point far into a project fires at its own time), flushing
// by parameter and range, and the cursor that rewinds on every edit.
#include "adapter/filter/automation_events.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using ambrel::AutomationEvents;
using Applied = std::vector<std::pair<std::uint32_t, float>>;

constexpr std::int64_t kSecond = 10000000;

Applied ApplyBefore(AutomationEvents& queue, std::int64_t stop) {
    Applied applied;
    queue.ApplyBefore(stop, [&](std::uint32_t index, float value) { applied.emplace_back(index, value); });
    return applied;
}

TEST(AutomationEvents, KeepsTimeOrderWithTheNewestFirstAmongEqualTimes) {
    AutomationEvents queue;
    queue.Add({2 * kSecond, 0, 0.2f});
    queue.Add({1 * kSecond, 1, 0.1f});
    queue.Add({2 * kSecond, 0, 0.7f});  // later segment, same end: applied first, so 0.2 stays
    queue.Add({3 * kSecond, 2, 0.3f});
    EXPECT_EQ((Applied{{1, 0.1f}, {0, 0.7f}, {0, 0.2f}}), ApplyBefore(queue, 2 * kSecond + 1));
    EXPECT_EQ((Applied{}), ApplyBefore(queue, 3 * kSecond));  // due only before a later stop
    EXPECT_EQ((Applied{{2, 0.3f}}), ApplyBefore(queue, 3 * kSecond + 1));
}

TEST(AutomationEvents, APointAtFiveHundredSecondsFiresAtFiveHundredSeconds) {
    AutomationEvents queue;
    queue.Add({500 * kSecond, 4, 1.0f});
    // By time stamps: not before 70.5 s (where a 32-bit time would wrap to).
    EXPECT_TRUE(ApplyBefore(queue, 71 * kSecond).empty());
    EXPECT_TRUE(ApplyBefore(queue, 500 * kSecond).empty());
    EXPECT_EQ(1u, ApplyBefore(queue, 500 * kSecond + 1).size());

    // By running time: one-second buffers at 44100 Hz, the 500th ends at 500 s.
    queue.Rewind();
    int buffers = 0, firedAfter = 0;
    while (buffers < 600 && firedAfter == 0) {
        ++buffers;
        queue.ApplyByRunningTime(44100, 44100, [&](std::uint32_t, float) { firedAfter = buffers; });
    }
    EXPECT_EQ(501, firedAfter);
    EXPECT_EQ(501 * kSecond, queue.RunningTime());
}

TEST(AutomationEvents, BufferDurationTruncatesAndNeedsARate) {
    EXPECT_EQ(kSecond, AutomationEvents::BufferDuration(48000, 48000));
    EXPECT_EQ(226757, AutomationEvents::BufferDuration(10000, 441000));  // 226757.3 truncated
    EXPECT_EQ(0, AutomationEvents::BufferDuration(1024, 0));
}

TEST(AutomationEvents, FlushRemovesOneParametersEventsInTheInclusiveRangeAndRewinds) {
    AutomationEvents queue;
    for (std::int64_t t : {1, 2, 3, 4}) queue.Add({t * kSecond, 0, static_cast<float>(t)});
    queue.Add({2 * kSecond, 1, 9.0f});
    EXPECT_EQ(5u, ApplyBefore(queue, 10 * kSecond).size());

    EXPECT_FALSE(queue.Flush(0, 3 * kSecond, 2 * kSecond));  // start after end: nothing
    EXPECT_FALSE(queue.Flush(7, 0, 10 * kSecond));           // no events of that parameter
    EXPECT_TRUE(ApplyBefore(queue, 10 * kSecond).empty());   // nothing removed: no rewind

    EXPECT_TRUE(queue.Flush(0, 2 * kSecond, 3 * kSecond));
    EXPECT_EQ((Applied{{0, 1.0f}, {1, 9.0f}, {0, 4.0f}}), ApplyBefore(queue, 10 * kSecond));
}

TEST(AutomationEvents, AddingAnEnvelopeAppliesDueEventsAgain) {
    AutomationEvents queue;
    queue.Add({1 * kSecond, 0, 0.5f});
    EXPECT_EQ(1u, ApplyBefore(queue, 2 * kSecond).size());
    EXPECT_TRUE(ApplyBefore(queue, 3 * kSecond).empty());
    queue.Add({5 * kSecond, 1, 0.25f});
    EXPECT_EQ((Applied{{0, 0.5f}}), ApplyBefore(queue, 3 * kSecond));
}

}  // namespace
