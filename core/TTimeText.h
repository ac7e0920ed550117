#pragma once

#include <QString>
#include <cstdint>

// A time's magnitude split for display. Hundredths are the milliseconds / 10 rounded
// half to even; a result of 100 is carried into the seconds (and on into minutes and
// hours), so 10996 ms splits as 0:00:11.00 and 59996 ms as 0:01:00.00.
struct TTimeParts
{
    int32_t Hours = 0;
    int32_t Minutes = 0;
    int32_t Seconds = 0;
    int32_t Hundredths = 0;
};

// Splits |milliseconds|; the sign is the caller's to show.
TTimeParts SplitTime(int32_t milliseconds);

// "H:MM:SS.hh", with "-" in front for negative times: 3723450 gives "1:02:03.45".
QString TimeText(int32_t milliseconds);

// "H:MM:SS.hh" of a time's magnitude with the hours within a day, as the status
// bar and burned-in times show it: 3723450 gives "1:02:03.45".
QString TimeDigits(int32_t milliseconds);
