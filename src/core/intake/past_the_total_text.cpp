/*
 * Words the refusal of a sound or bank whose length would break the limit on the total.
 */
#include "intake/past_the_total_text.hpp"

#include "intake/seconds_text.hpp"
#include "limits.hpp"

namespace zelk {

std::string pastTheTotalText(const std::string& file, std::int64_t frames) {
    return file + ": its " + secondsText(frames) + " s would take the total past " +
           std::to_string(SECOND_MAX) + " seconds";
}

} // namespace zelk
