/*
 * Passes tone changes on to subscribed listeners. Speaker and subscription point at each other:
 * the speaker lists the addresses of its subscriptions, so each move must update that list, and
 * whichever side ends first must clear the link.
 */
#include "speaker.h"

#include <algorithm>

namespace machine {

SpeakerSubscription::SpeakerSubscription(Speaker* speaker, SpeakerListener* listener)
    : speaker_(speaker), listener_(listener) {
    speaker_->subscriptions_.push_back(this);
}

SpeakerSubscription::SpeakerSubscription(SpeakerSubscription&& other) noexcept
    : speaker_(other.speaker_), listener_(other.listener_) {
    // Replacing the address in place keeps the listener's turn in the order.
    if (speaker_) std::replace(speaker_->subscriptions_.begin(), speaker_->subscriptions_.end(), &other, this);
    other.speaker_ = nullptr;
    other.listener_ = nullptr;
}

SpeakerSubscription& SpeakerSubscription::operator=(SpeakerSubscription&& other) noexcept {
    if (this == &other) return *this;
    // The old place must go first, or the list would keep this object under its former speaker as
    // well.
    end();
    speaker_ = other.speaker_;
    listener_ = other.listener_;
    if (speaker_) std::replace(speaker_->subscriptions_.begin(), speaker_->subscriptions_.end(), &other, this);
    other.speaker_ = nullptr;
    other.listener_ = nullptr;
    return *this;
}

void SpeakerSubscription::end() {
    if (!speaker_) return;
    auto& subs = speaker_->subscriptions_;
    subs.erase(std::remove(subs.begin(), subs.end(), this), subs.end());
    speaker_ = nullptr;
    listener_ = nullptr;
}

Speaker::~Speaker() {
    // A subscription that outlives the speaker then finds null in end() and leaves the destroyed
    // list alone.
    for (SpeakerSubscription* s : subscriptions_) s->speaker_ = nullptr;
}

void Speaker::set(std::uint64_t now_ms, int hz) {
    // Stored before the calls, so a listener that asks hz() gets the new tone.
    hz_ = hz;
    const ToneChange change{now_ms, hz};
    // By index: a listener may end its own subscription while it is told.
    for (std::size_t i = 0; i < subscriptions_.size(); ++i) subscriptions_[i]->listener_->tone_changed(change);
}

SpeakerSubscription Speaker::subscribe(SpeakerListener& listener) { return {this, &listener}; }

}  // namespace machine
