/*
 * Turns a notification's local wall-clock time and repeat interval into points in time: the latest
 * one up to a given moment and the first one after it. Both searches estimate how many repeats
 * have passed and let Occurrence work out the exact candidates near that number; LatestDue and
 * EarliestNext run them over a whole schedule. No state is kept, but results depend on the time
 * zone mktime uses.
 */
#include "services/notifications/reminder_schedule.h"

#include <string_view>

namespace services {

namespace {

std::optional<std::tm> ParseFields(const std::string& text) {
    // Exactly "DDDD-DD-DDTDD:DD:DD".
    static constexpr std::string_view kShape = "0000-00-00T00:00:00";
    if (text.size() != kShape.size()) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == '0' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    auto number = [&](std::size_t at, std::size_t length) { return std::stoi(text.substr(at, length)); };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59 ||
        year < 1970)
        return std::nullopt;
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so 2024-05 is stored as 124 and 4.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    return local;
}

// Fire times more than about 100 years out are not followed.
constexpr long long kHorizonSeconds = 100LL * 366 * 86400;

// The k-th fire time: the first one's wall clock plus k repeats, normalised by mktime.
std::optional<std::time_t> Occurrence(std::tm first, long long repeatSeconds, long long k) {
    long long offset = 0;
    if (__builtin_mul_overflow(repeatSeconds, k, &offset) || offset > kHorizonSeconds) return std::nullopt;
    // Whole days go to the day of the month so that the time of day is kept across summer time.
    first.tm_mday += static_cast<int>(offset / 86400);
    // A repeat of 43200 s with k = 3 gives an offset of 129600: one day goes to tm_mday and 43200
    // s are added here.
    first.tm_sec += static_cast<int>(offset % 86400);
    // -1 lets mktime decide whether summer time applies on the resulting date; the 0 left by
    // ParseFields would claim that it does not.
    first.tm_isdst = -1;
    const std::time_t t = std::mktime(&first);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return t;
}

}  // namespace

std::optional<std::time_t> ParseLocalDateTime(const std::string& text) {
    auto fields = ParseFields(text);
    if (!fields) return std::nullopt;
    return Occurrence(*fields, 0, 0);
}

std::optional<std::time_t> LatestFireTime(const LocalNotifications::Notification& n, std::time_t now) {
    auto fields = ParseFields(n.fireTime);
    if (!fields) return std::nullopt;
    auto first = Occurrence(*fields, 0, 0);
    if (!first || *first > now) return std::nullopt;
    if (n.repeatSeconds <= 0) return first;
    if (now - *first > kHorizonSeconds) return std::nullopt;
    // An estimate from the plain difference, corrected by a step either way for summer time.
    long long k = (now - *first) / n.repeatSeconds;
    // Tried from the latest down, here for a daily repeat. If the clocks went forward, the second
    // fire time is only 82800 s after the first, so k is 0 and k + 1 is right. If they went back,
    // 86400 s gives k = 1 although that repeat is due at 90000 s, and k - 1 is right.
    for (long long at = k + 1; at >= 0 && at >= k - 1; --at) {
        auto t = Occurrence(*fields, n.repeatSeconds, at);
        if (t && *t <= now) return t;
    }
    return first;
}

std::optional<std::time_t> NextFireTime(const LocalNotifications::Notification& n, std::time_t after) {
    auto fields = ParseFields(n.fireTime);
    if (!fields) return std::nullopt;
    auto first = Occurrence(*fields, 0, 0);
    if (!first) return std::nullopt;
    // Strictly later: a fire time equal to `after` is not the next one, whereas LatestFireTime
    // accepts one equal to `now`.
    if (*first > after) return first;
    if (n.repeatSeconds <= 0 || after - *first > kHorizonSeconds) return std::nullopt;
    long long k = (after - *first) / n.repeatSeconds;
    // When a daily repeat crosses a 23-hour day and `after` is 82800 s past the first, k is 0 and
    // repeats 0 and 1 are not later, so k + 2 is needed.
    for (long long at = k; at <= k + 2; ++at) {
        auto t = Occurrence(*fields, n.repeatSeconds, at);
        if (t && *t > after) return t;
    }
    return std::nullopt;
}

std::optional<DueReminder> LatestDue(const std::vector<LocalNotifications::Scheduled>& scheduled,
                                     std::time_t now) {
    std::optional<DueReminder> due;
    for (const auto& s : scheduled) {
        auto t = LatestFireTime(s.notification, now);
        // On a tie the entry listed first is kept.
        if (t && (!due || *t > due->fireTime)) due = DueReminder{s, *t};
    }
    return due;
}

std::optional<std::time_t> EarliestNext(const std::vector<LocalNotifications::Scheduled>& scheduled,
                                        std::time_t after) {
    std::optional<std::time_t> next;
    for (const auto& s : scheduled) {
        auto t = NextFireTime(s.notification, after);
        if (t && (!next || *t < *next)) next = t;
    }
    return next;
}

}  // namespace services
