// What the station's screens look like at each stage a scripted student
// passes, as conditions on the terminal, and the keys that move it on.
#pragma once

#include <string>

#include "pty_session.h"

namespace exam::bench {

inline constexpr int kMenuEntries = 12;
inline constexpr int kAnswers = 5;
inline constexpr int kQuestionsAsked = 5;

// The test menu drawn in full, the bar on `selection` (1 to 12; entries 9
// to 12 are empty and show no bar, only the cursor moves there).
bool StationMenuBarOn(const e2e::PtySession& session, int selection);
bool StationMenuShown(const e2e::PtySession& session);

bool StationSurnamePrompt(const e2e::PtySession& session);
bool StationGroupPrompt(const e2e::PtySession& session);
bool StationInstructions(const e2e::PtySession& session);

// Question `position` (1 to 5) with its countdown running and the bar on
// answer `item` (1 to 5).
bool StationAnswerBarOn(const e2e::PtySession& session, int item);
bool StationQuestionShown(const e2e::PtySession& session, int position);

bool StationLocked(const e2e::PtySession& session);
bool StationFarewell(const e2e::PtySession& session);

// The countdown line on row 1, "" when none is shown.
std::string CountdownText(const e2e::PtySession& session);

}  // namespace exam::bench
