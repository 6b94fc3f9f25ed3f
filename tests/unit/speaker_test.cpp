// The speaker's subscriptions: any number of listeners, told in the order
// they subscribed, each until its subscription ends.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "machine/speaker.h"

namespace {

using machine::Speaker;
using machine::SpeakerSubscription;
using machine::ToneChange;
using machine::ToneLog;

// Notes which listener heard each change, in the order they heard it.
struct Ear : machine::SpeakerListener {
    Ear(std::vector<int>& heard, int who) : heard(heard), who(who) {}
    void tone_changed(const ToneChange& /*change*/) override { heard.push_back(who); }
    std::vector<int>& heard;
    int who;
};

TEST(Speaker, EveryListenerHearsEachChangeInTheOrderTheySubscribed) {
    Speaker speaker;
    std::vector<int> heard;
    Ear a(heard, 1), b(heard, 2), c(heard, 3);
    const SpeakerSubscription sa = speaker.subscribe(a);
    const SpeakerSubscription sb = speaker.subscribe(b);
    const SpeakerSubscription sc = speaker.subscribe(c);
    speaker.set(0, 1000);
    speaker.set(60, 0);
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(speaker.hz(), 0);
}

TEST(Speaker, ASubscriptionHearsUntilItEndsWhereverItWasMoved) {
    Speaker speaker;
    ToneLog first, second;
    std::vector<SpeakerSubscription> subs;
    subs.push_back(speaker.subscribe(first));
    subs.push_back(speaker.subscribe(second));  // the vector moves the first one on growing
    speaker.set(0, 500);
    subs.erase(subs.begin());  // the first ends; the second moves down
    speaker.set(50, 0);
    EXPECT_EQ(first.changes(), (std::vector<ToneChange>{{0, 500}}));
    EXPECT_EQ(second.changes(), (std::vector<ToneChange>{{0, 500}, {50, 0}}));

    SpeakerSubscription moved;
    moved = std::move(subs.front());
    subs.clear();  // the moved-from one ends nothing
    speaker.set(70, 800);
    moved.end();
    speaker.set(120, 0);
    EXPECT_EQ(second.changes().size(), 3u);
}

TEST(Speaker, ASubscriptionMayOutliveItsSpeakerAndACopiedSpeakerHasNoListeners) {
    ToneLog log;
    SpeakerSubscription outlives;
    {
        auto speaker = std::make_unique<Speaker>();
        outlives = speaker->subscribe(log);
        speaker->set(0, 1000);
        const Speaker copy = *speaker;  // a copied machine, say: it sounds the same, unheard
        EXPECT_EQ(copy.hz(), 1000);
    }
    outlives.end();  // the speaker is gone: nothing to undo
    EXPECT_EQ(log.changes().size(), 1u);
}

}  // namespace
