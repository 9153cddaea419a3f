// The date and time of day, as the station's clock gives them.
#pragma once

namespace exam {

// A date and time of day as the system clock reads it.
struct WallTime {
  int year = 2000;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};

}  // namespace exam
