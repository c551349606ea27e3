// Where a running send stands against its schedule: when each message is due, given when the
// ones before it actually went, and when the synthesizer will have everything.
//
// A send can be held up (a loaded machine, a laptop that slept, a slow port). The messages it
// owes then must not go out back to back: a 5-pin interface's small buffer would overflow. So a
// message is due at the later of its scheduled time and the previous message's actual sending
// time plus the gap the schedule keeps between the two (ScheduledMessage::afterPrevious). Times
// count from the moment the first message went, as the schedule's do.
#pragma once

#include "send/send_schedule.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace zelk::send {

/// A message sent this close after its time counts as on time. The few tens of microseconds by
/// which every wake-up is late would otherwise add up over a bank's thousands of messages and
/// draw an undisturbed send out beyond its announced duration.
inline constexpr Nanos kOnTimeSlack = std::chrono::milliseconds(1);

class SendTimeline {
  public:
    /// `schedule` must outlive the timeline.
    explicit SendTimeline(const SendSchedule& schedule)
        : schedule_(schedule), laterGaps_(schedule.messages.size()),
          laterFloor_(schedule.messages.size()) {
        // From message i sent at t, the last one goes at max(t + laterGaps_[i], laterFloor_[i]):
        // each later message is due at the later of its schedule and the one before plus its
        // gap, and that chain unrolls into these two suffix figures. Worked out once here, so
        // that a late message costs the sending loop no walk over the rest.
        const auto& messages = schedule.messages;
        Nanos gaps{0};
        Nanos floor = Nanos::min();
        for (std::size_t i = messages.size(); i-- > 0;) {
            laterGaps_[i] = gaps;
            laterFloor_[i] = floor;
            floor = std::max(floor, messages[i].sendAt + gaps);
            gaps += messages[i].afterPrevious;
        }
    }

    /// When message `index` may go: never before its schedule, and never closer to the previous
    /// message's actual sending than the schedule's gap between them. Ask in order, after
    /// sent() of the message before.
    Nanos dueAt(std::size_t index) const {
        const ScheduledMessage& message = schedule_.messages[index];
        if (index == 0) {
            return message.sendAt;
        }
        return std::max(message.sendAt, previousSentAt_ + message.afterPrevious);
    }

    /// Message `index` went at `time`.
    void sent(std::size_t index, Nanos time) {
        const Nanos due = dueAt(index);
        const bool late = time - due > kOnTimeSlack;
        previousSentAt_ = late ? time : due;
        if (late) {
            // The rest going as due from here on; on time, it goes as already foreseen.
            const Nanos last = std::max(time + laterGaps_[index], laterFloor_[index]);
            end_ = last + (schedule_.duration - schedule_.messages.back().sendAt);
        }
    }

    /// When the synthesizer will have everything, by what has been sent so far (the cable
    /// pacing counts the last message's time on the line): the schedule's duration, or later
    /// when the send has been held up.
    Nanos end() const { return end_; }

  private:
    const SendSchedule& schedule_;
    /// For message i: the gaps of all the messages after it, summed.
    std::vector<Nanos> laterGaps_;
    /// For message i: the latest that the last message can go because of the schedule alone,
    /// max over j > i of (sendAt of j + the gaps after j); Nanos::min() for the last message.
    std::vector<Nanos> laterFloor_;
    Nanos previousSentAt_{0}; ///< as it counts for the next message
    Nanos end_ = schedule_.duration;
};

} // namespace zelk::send
