/*
 * Turns the collected bench results into a JSON tree, a text table and a list of what is missing
 * or failed. The raw runs and keys are summarised on demand by SummarizeIdle and SummarizeKeys, so
 * the outputs follow the same rules on what to leave out. ResultsJson and PrintTable also share
 * Comparisons, which sets the station's figures beside those of the dialog boxes. The results are
 * only read and nothing is kept between calls, so the three public functions can run in any order.
 */
#include "report.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <ostream>

namespace exam::bench {

namespace {

// SummarizeIdle fills this by position, so the order of the fields is part of its contract: a swap
// of two fields here must be repeated there, and the compiler would not notice a mismatch.
struct IdleSummary {
  Summary cpuPercent;  // utime + stime
  Summary runPercent;  // schedstat
  Summary wakeups;
  Summary involuntary;
  Summary bytes;
  Summary writes;
  Summary bytesPerWrite;
};

// The counts nest: of 40 keys with 2 missed and 5 disturbed, latencyMs covers 38 and bytes covers
// 33.
struct KeySummary {
  Summary latencyMs;
  Summary bytes;  // keys whose output held nothing else
  int count = 0;
  int missed = 0;     // the expected change never came
  int disturbed = 0;  // a countdown tick came with it: left out of the bytes
};

// Makes one list per figure across the runs and summarises each list by itself. With no runs,
// Summarize gets empty lists.
IdleSummary SummarizeIdle(const std::vector<IdleFigures>& runs) {
  std::vector<double> cpu, run, wakeups, involuntary, bytes, writes, perWrite;
  for (const IdleFigures& f : runs) {
    // Zero means that the run saw no output, so it has no burst size to offer. Runs of 0, 120 and
    // 130 bytes are summarised as 120 and 130, while the silent run still counts in the other
    // lists.
    if (f.bytesPerBurst > 0) perWrite.push_back(f.bytesPerBurst);
    // Shares are fractions of a core and become percentages here: 0.0025 turns into 0.25. Code
    // that uses runShare directly, as LabJson does, works in cores.
    cpu.push_back(f.proc.cpuShare * 100);
    run.push_back(f.proc.runShare * 100);
    wakeups.push_back(f.proc.wakeupsPerSecond);
    involuntary.push_back(f.proc.involuntaryPerSecond);
    bytes.push_back(f.bytesPerSecond);
    writes.push_back(f.burstsPerSecond);
  }
  // Same order as the fields of IdleSummary.
  return {Summarize(cpu),   Summarize(run),    Summarize(wakeups), Summarize(involuntary),
          Summarize(bytes), Summarize(writes), Summarize(perWrite)};
}

// Sorts keys into missed, disturbed and undisturbed ones, since not every key can give both a
// latency and a byte count.
KeySummary SummarizeKeys(const std::vector<KeyFigures>& keys) {
  KeySummary summary;
  std::vector<double> latency, bytes;
  for (const KeyFigures& k : keys) {
    ++summary.count;
    if (!k.arrived) {
      ++summary.missed;
      // The latency of a missed key is only how long the probe waited, and would pull the median
      // towards the timeout.
      continue;
    }
    latency.push_back(k.latencyMs);
    // A tick drawn meanwhile adds its own bytes to the key's, so the byte count is dropped. The
    // latency is kept.
    if (k.disturbed) {
      ++summary.disturbed;
    } else {
      bytes.push_back(static_cast<double>(k.bytes));
    }
  }
  summary.latencyMs = Summarize(latency);
  summary.bytes = Summarize(bytes);
  return summary;
}

// "ESC O B" for the bytes of a key.
std::string KeyText(const std::string& bytes) {
  std::string text;
  for (const char c : bytes) {
    if (!text.empty()) text += ' ';
    // Only the escape byte is spelled out; other bytes are copied as they are. The three bytes of
    // ESC, '[' and 'B' become "ESC [ B".
    text += c == '\x1b' ? std::string("ESC") : std::string(1, c);
  }
  return text;
}

Json SummaryJson(const Summary& s) {
  Json json = Json::MakeObject();
  json.Set("median", s.median);
  json.Set("p95", s.p95);
  json.Set("min", s.min);
  json.Set("max", s.max);
  json.Set("q1", s.q1);
  json.Set("q3", s.q3);
  // The number of values behind the other figures. It can be smaller than the number of runs or
  // keys, because the summarising functions leave some out.
  json.Set("n", static_cast<unsigned long>(s.count));
  return json;
}

// Units differ by key: the two CPU entries are already in percent, the rest are per second or per
// write. A "write" is a burst as MeasureIdle counts them.
Json IdleJson(const IdleSummary& s) {
  Json json = Json::MakeObject();
  json.Set("cpu_percent_of_core", SummaryJson(s.cpuPercent));
  json.Set("cpu_percent_of_core_schedstat", SummaryJson(s.runPercent));
  json.Set("wakeups_per_second", SummaryJson(s.wakeups));
  json.Set("involuntary_switches_per_second", SummaryJson(s.involuntary));
  json.Set("bytes_per_second", SummaryJson(s.bytes));
  json.Set("writes_per_second", SummaryJson(s.writes));
  json.Set("bytes_per_write", SummaryJson(s.bytesPerWrite));
  return json;
}

Json KeysJson(const KeySummary& s) {
  Json json = Json::MakeObject();
  json.Set("latency_ms", SummaryJson(s.latencyMs));
  json.Set("bytes_per_key", SummaryJson(s.bytes));
  // Counts the missed keys as well, so "keys" minus "missed" is the n of latency_ms, and taking
  // off "with_countdown_tick" too gives the n of bytes_per_key.
  json.Set("keys", s.count);
  json.Set("missed", s.missed);
  json.Set("with_countdown_tick", s.disturbed);
  return json;
}

// Writes one program's figures, with the raw lists reduced to summaries. Failures are passed on
// word for word.
Json ProgramJson(const ProgramFigures& p) {
  Json json = Json::MakeObject();
  json.Set("command", p.command);
  json.Set("down_key_sent", KeyText(p.downKey));
  json.Set("start_to_complete_screen_ms", SummaryJson(Summarize(p.startMs)));
  json.Set("peak_resident_kb", SummaryJson(Summarize(p.peakKb)));
  json.Set("peak_resident_kb_at_the_menu", SummaryJson(Summarize(p.menuPeakKb)));
  Json idle = Json::MakeObject();
  // The stage names come from the map itself, so a stage that was not measured has no entry here,
  // rather than one full of zeros.
  for (const auto& [stage, runs] : p.idle) idle.Set(stage, IdleJson(SummarizeIdle(runs)));
  json.Set("idle", idle);
  Json keys = Json::MakeObject();
  for (const auto& [where, list] : p.keys) keys.Set(where, KeysJson(SummarizeKeys(list)));
  json.Set("down_keys", keys);
  Json failures = Json::MakeArray();
  for (const std::string& f : p.failures) failures.Push(f);
  json.Set("failures", failures);
  return json;
}

// Writes one lab run: the stations' shared result files first, then the load they put on the
// machine. The problem and failure lists go in full, whereas the table cuts the failures short.
Json LabJson(const LabFigures& lab) {
  Json json = Json::MakeObject();
  json.Set("stations", lab.stations);
  json.Set("finished", lab.finished);
  json.Set("wall_seconds", lab.wallSeconds);
  json.Set("finish_spread_seconds", lab.finishSpreadSeconds);
  json.Set("cpus", lab.cpus);
  json.Set("start_key_to_question_1_seconds", SummaryJson(lab.startBurstSeconds));
  json.Set("last_answer_to_lock_seconds", SummaryJson(lab.finishBurstSeconds));
  Json records = Json::MakeObject();
  records.Set("lines", lab.records.lines);
  records.Set("whole", lab.records.whole);
  records.Set("right_mark", lab.records.rightMark);
  records.Set("duplicates", lab.records.duplicates);
  records.Set("trailing_bytes", lab.records.trailingBytes);
  // One whole record per station and nothing else. With 30 stations, 30 lines of which 29 are
  // whole give false. MissingMeasurements tests the exact opposite, so change both together.
  records.Set("all_whole", lab.records.lines == lab.stations && lab.records.whole == lab.stations &&
                               lab.records.duplicates == 0 && !lab.records.trailingBytes);
  Json problems = Json::MakeArray();
  for (const std::string& p : lab.records.problems) problems.Push(p);
  records.Set("problems", problems);
  json.Set("records", records);
  Json journal = Json::MakeObject();
  journal.Set("lines", lab.journal.lines);
  journal.Set("whole", lab.journal.whole);
  journal.Set("matching", lab.journal.matching);
  journal.Set("duplicates", lab.journal.duplicates);
  journal.Set("trailing_bytes", lab.journal.trailingBytes);
  Json journalProblems = Json::MakeArray();
  for (const std::string& p : lab.journal.problems) journalProblems.Push(p);
  journal.Set("problems", journalProblems);
  json.Set("journal", journal);
  json.Set("countdown_idle_per_station", IdleJson(SummarizeIdle(lab.countdownIdle)));
  // Adds up the stations' shares instead of taking a median: 30 stations at 0.002 of a core each
  // come to 0.06 cores for the room.
  double countdownCores = 0;
  for (const IdleFigures& f : lab.countdownIdle) countdownCores += f.proc.runShare;
  json.Set("countdown_idle_cores_all_stations", countdownCores);
  json.Set("cpu_seconds_per_station", SummaryJson(lab.cpuSecondsPerStation));
  json.Set("cpu_seconds_per_station_schedstat", SummaryJson(lab.runSecondsPerStation));
  Json share = SummaryJson(lab.cpuSharePerStation);
  json.Set("cpu_share_of_core_per_station", share);
  json.Set("cores_used", lab.coresUsed);
  json.Set("down_key_latency_ms", SummaryJson(lab.keyLatencyMs));
  json.Set("peak_resident_kb", SummaryJson(lab.peakKb));
  Json failures = Json::MakeArray();
  for (const std::string& f : lab.failures) failures.Push(f);
  json.Set("failures", failures);
  return json;
}

// Says how many times the station's figure the other one is: station 2 and other 5 give 2.5, so
// above 1 the station uses less. Two zeros count as equal and give 1; a zero station against
// anything else gives infinity, which Number prints as "inf".
double Ratio(double other, double station) {
  if (station == 0) return other == 0 ? 1.0 : std::numeric_limits<double>::infinity();
  return other / station;
}

// The figures compared with dialog: name, the station's, dialog's.
struct Comparison {
  std::string figure;
  std::string against;  // which dialog box
  // Both values are in the unit named in `figure`, which is why one row can be divided but
  // different rows cannot be added.
  double station = 0;
  double dialog = 0;
};

// Builds one row per figure for each dialog box that was measured, each box being set against the
// matching stage of the station. Without the station there is nothing to compare with and the list
// is empty.
std::vector<Comparison> Comparisons(const BenchResults& r) {
  std::vector<Comparison> list;
  if (!r.station) return list;
  const ProgramFigures& s = *r.station;
  auto idle = [](const ProgramFigures& p, const std::string& stage) {
    const auto found = p.idle.find(stage);
    // A stage without figures is summarised from an empty list, so its row still appears.
    // MissingMeasurements is what reports the gap.
    return SummarizeIdle(found == p.idle.end() ? std::vector<IdleFigures>{} : found->second);
  };
  auto keys = [](const ProgramFigures& p, const std::string& where) {
    const auto found = p.keys.find(where);
    return SummarizeKeys(found == p.keys.end() ? std::vector<KeyFigures>{} : found->second);
  };
  if (r.dialogMenu) {
    const ProgramFigures& d = *r.dialogMenu;
    const IdleSummary si = idle(s, "menu"), di = idle(d, "menu");
    const KeySummary sk = keys(s, "menu"), dk = keys(d, "menu");
    const std::string m = "dialog --menu";
    list.push_back(
        {"idle CPU at the menu, % of a core", m, si.cpuPercent.median, di.cpuPercent.median});
    list.push_back({"idle CPU at the menu, % of a core (schedstat)", m, si.runPercent.median,
                    di.runPercent.median});
    list.push_back(
        {"idle wake-ups per second at the menu", m, si.wakeups.median, di.wakeups.median});
    list.push_back({"bytes per Down key in the menu", m, sk.bytes.median, dk.bytes.median});
    list.push_back({"Down key latency, median ms", m, sk.latencyMs.median, dk.latencyMs.median});
    list.push_back({"Down key latency, p95 ms", m, sk.latencyMs.p95, dk.latencyMs.p95});
    // The two memory rows use the same dialog figure, its one peak. The station has two: the peak
    // noted at the menu, before a test adds to it, and the final one.
    list.push_back({"peak resident memory at the menu, kB", m, Summarize(s.menuPeakKb).median,
                    Summarize(d.peakKb).median});
    list.push_back({"peak resident memory after a test, kB", m, Summarize(s.peakKb).median,
                    Summarize(d.peakKb).median});
    list.push_back({"start to complete screen, ms", m, Summarize(s.startMs).median,
                    Summarize(d.startMs).median});
  }
  if (r.dialogPause) {
    // The pause box is compared by its idle output alone, since no key figures are read from it.
    const IdleSummary si = idle(s, "countdown"), di = idle(*r.dialogPause, "countdown");
    const std::string p = "dialog --pause";
    list.push_back(
        {"idle wake-ups per second in the countdown", p, si.wakeups.median, di.wakeups.median});
    list.push_back({"bytes per second in the countdown", p, si.bytes.median, di.bytes.median});
    list.push_back({"writes per second in the countdown", p, si.writes.median, di.writes.median});
    // A median over the runs that wrote something, because SummarizeIdle leaves silent runs out of
    // bytesPerWrite.
    list.push_back(
        {"bytes per countdown tick (write)", p, si.bytesPerWrite.median, di.bytesPerWrite.median});
  }
  if (r.dialogInput) {
    const std::string i = "dialog --inputbox";
    // Letters and backspaces are kept apart, since adding a character and removing one can cost
    // different numbers of bytes.
    const KeySummary sl = keys(s, "letters"), dl = keys(*r.dialogInput, "letters");
    const KeySummary sb = keys(s, "backspaces"), db = keys(*r.dialogInput, "backspaces");
    list.push_back({"bytes per typed letter", i, sl.bytes.median, dl.bytes.median});
    list.push_back({"bytes per Backspace", i, sb.bytes.median, db.bytes.median});
    list.push_back(
        {"typed letter latency, median ms", i, sl.latencyMs.median, dl.latencyMs.median});
  }
  return list;
}

// Fixed decimals: 1.5 with two decimals gives "1.50". The check comes first so that infinity from
// Ratio, and likewise NaN, prints as "inf" on any platform.
std::string Number(double value, int decimals) {
  if (!std::isfinite(value)) return "inf";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Nothing measured gives "-", one value stands alone, and more show the range too: 10, 12 and 15
// with no decimals give "12 [10-15]".
std::string Spread(const Summary& s, int decimals) {
  if (s.count == 0) return "-";
  if (s.count == 1) return Number(s.median, decimals);
  return Number(s.median, decimals) + " [" + Number(s.min, decimals) + "-" +
         Number(s.max, decimals) + "]";
}

// Text that fills or exceeds its column is never cut but gets one space, so the next column stays
// separate even when the row shifts. "N" at width 6 gets five spaces.
std::string Pad(const std::string& text, std::size_t width) {
  // Bytes count as characters: every label and figure here is ASCII.
  return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

// Prints idle, key and memory tables for the programs given, then the comparison. Column widths
// are repeated in heading and rows, so a width changed in one must be changed in the other.
void PrintPrograms(const BenchResults& r, const std::vector<const ProgramFigures*>& programs,
                   std::ostream& out) {
  out << "\nIdle: nothing pressed (median [min-max] over runs)\n";
  out << Pad("program, stage", 26) << Pad("CPU %core", 22) << Pad("CPU %core ns", 22)
      << Pad("wake-ups/s", 22) << Pad("bytes/s", 22) << Pad("writes/s", 22) << "bytes/write\n";
  for (const ProgramFigures* p : programs) {
    // A fixed list, which sets the order of the rows. A new stage in the idle map stays out of the
    // table until it is named here, though ProgramJson picks it up by itself.
    for (const char* stage : {"menu", "surname", "countdown", "lock"}) {
      const auto found = p->idle.find(stage);
      // Not every program goes through every stage; such a stage gets no row.
      if (found == p->idle.end()) continue;
      const IdleSummary s = SummarizeIdle(found->second);
      out << Pad(p->name + ", " + stage, 26) << Pad(Spread(s.cpuPercent, 3), 22)
          << Pad(Spread(s.runPercent, 4), 22) << Pad(Spread(s.wakeups, 2), 22)
          << Pad(Spread(s.bytes, 1), 22) << Pad(Spread(s.writes, 2), 22)
          << Spread(s.bytesPerWrite, 1) << "\n";
    }
  }

  out << "\nKeys (every key of every run): Down in the menu and the answers, letters and\n"
         "Backspace in a text field\n";
  out << Pad("program, where", 26) << Pad("latency ms median", 19) << Pad("p95", 9) << Pad("max", 9)
      << Pad("bytes/key median [min-max]", 28) << "keys\n";
  for (const ProgramFigures* p : programs) {
    for (const auto& [where, list] : p->keys) {
      const KeySummary k = SummarizeKeys(list);
      // Builds up text such as "40, 2 missed, 5 with a tick, sent as ESC O B", with the parts that
      // do not apply left out.
      std::string keysText = std::to_string(k.count);
      if (k.missed > 0) keysText += ", " + std::to_string(k.missed) + " missed";
      if (k.disturbed > 0) keysText += ", " + std::to_string(k.disturbed) + " with a tick";
      // downKey is what was pressed in these two places only; the text fields got letters and
      // Backspace.
      if (where == "menu" || where == "answers") keysText += ", sent as " + KeyText(p->downKey);
      out << Pad(p->name + ", " + where, 26) << Pad(Number(k.latencyMs.median, 2), 19)
          << Pad(Number(k.latencyMs.p95, 2), 9) << Pad(Number(k.latencyMs.max, 2), 9)
          << Pad(Spread(k.bytes, 0), 28) << keysText << "\n";
    }
  }

  out << "\nMemory and start\n";
  out << Pad("program", 26) << Pad("VmHWM kB at the menu", 24) << Pad("VmHWM kB at the end", 24)
      << "start to complete screen ms\n";
  for (const ProgramFigures* p : programs) {
    out << Pad(p->name, 26) << Pad(Spread(Summarize(p->menuPeakKb), 0), 24)
        << Pad(Spread(Summarize(p->peakKb), 0), 24) << Spread(Summarize(p->startMs), 1) << "\n";
  }

  const std::vector<Comparison> comparisons = Comparisons(r);
  // Empty without the station or without any dialog box; then the heading is left out too.
  if (!comparisons.empty()) {
    out << "\nSide by side (medians)\n";
    out << Pad("figure", 48) << Pad("station", 12) << Pad("dialog", 12) << "dialog/station\n";
    for (const Comparison& c : comparisons) {
      out << Pad(c.figure, 48) << Pad(Number(c.station, 3), 12) << Pad(Number(c.dialog, 3), 12)
          << Number(Ratio(c.dialog, c.station), 2) << "  (" << c.against << ")\n";
    }
  }
}

}  // namespace

// Starts from the run's context and adds its own entries beside what that holds, so the context
// should not use the names "programs", "dialog_compared" or "lab".
Json ResultsJson(const BenchResults& r) {
  Json json = r.context;
  Json programs = Json::MakeObject();
  // A program that was not measured has no entry at all, so readers must check for the name first.
  if (r.station) programs.Set("station", ProgramJson(*r.station));
  if (r.otherStation) programs.Set("other_station", ProgramJson(*r.otherStation));
  if (r.dialogMenu) programs.Set("dialog_menu", ProgramJson(*r.dialogMenu));
  if (r.dialogPause) programs.Set("dialog_pause", ProgramJson(*r.dialogPause));
  if (r.dialogInput) programs.Set("dialog_inputbox", ProgramJson(*r.dialogInput));
  json.Set("programs", programs);
  Json ratios = Json::MakeArray();
  // The same rows as the table's comparison, but unrounded.
  for (const Comparison& c : Comparisons(r)) {
    Json entry = Json::MakeObject();
    entry.Set("figure", c.figure);
    entry.Set("against", c.against);
    entry.Set("station", c.station);
    entry.Set("dialog", c.dialog);
    entry.Set("dialog_over_station", Ratio(c.dialog, c.station));
    ratios.Push(entry);
  }
  json.Set("dialog_compared", ratios);
  Json labs = Json::MakeArray();
  for (const LabFigures& lab : r.labs) labs.Push(LabJson(lab));
  json.Set("lab", labs);
  return json;
}

// Prints the program tables, then the labs, then the programs' failures, leaving out parts that
// have nothing to show.
void PrintTable(const BenchResults& r, std::ostream& out) {
  std::vector<const ProgramFigures*> programs;
  // Goes over pointers to the optionals so that no figures are copied. `*p` asks whether one holds
  // a value, and `&**p` is the address of the figures inside it, valid as long as `r` is.
  for (const auto* p :
       {&r.station, &r.otherStation, &r.dialogMenu, &r.dialogPause, &r.dialogInput}) {
    if (*p) programs.push_back(&**p);
  }

  if (!programs.empty()) PrintPrograms(r, programs, out);
  if (!r.labs.empty()) {
    out << "\nLab: N stations on this machine, one directory; all press the start key together\n"
           "(start burst: to question 1 on every screen) and give their last answers together\n"
           "(finish burst: to the lock screen), seconds median/p95/max\n";
    out << Pad("N", 6) << Pad("cpus", 8) << Pad("start burst s", 22) << Pad("finish burst s", 22)
        << "test CPU ms per station (schedstat) median/p95/max\n";
    for (const LabFigures& lab : r.labs) {
      // Median, p95 and maximum in one cell, such as "0.120/0.200/0.350".
      auto burst = [](const Summary& s) {
        return Number(s.median, 3) + "/" + Number(s.p95, 3) + "/" + Number(s.max, 3);
      };
      out << Pad(std::to_string(lab.stations), 6) << Pad(lab.cpus.empty() ? "any" : lab.cpus, 8)
          << Pad(burst(lab.startBurstSeconds), 22) << Pad(burst(lab.finishBurstSeconds), 22)
          << Number(lab.runSecondsPerStation.median * 1000, 1) << "/"
          << Number(lab.runSecondsPerStation.p95 * 1000, 1) << "/"
          << Number(lab.runSecondsPerStation.max * 1000, 1) << "\n";
    }
    out << "\n";
    out << Pad("N", 6) << Pad("finished", 10) << Pad("records whole", 15)
        << Pad("journal matching", 18) << Pad("right marks", 13) << Pad("finish spread s", 17)
        << Pad("test CPU s [max]", 18) << Pad("cores used", 12) << Pad("countdown %core", 17)
        << Pad("wake-ups/s", 12) << Pad("latency ms med/p95", 20) << "wall s\n";
    for (const LabFigures& lab : r.labs) {
      const IdleSummary idle = SummarizeIdle(lab.countdownIdle);
      out << Pad(std::to_string(lab.stations), 6) << Pad(std::to_string(lab.finished), 10)
          << Pad(std::to_string(lab.records.whole) + "/" + std::to_string(lab.records.lines), 15)
          << Pad(std::to_string(lab.journal.matching) + "/" + std::to_string(lab.journal.lines), 18)
          << Pad(std::to_string(lab.records.rightMark), 13)
          << Pad(Number(lab.finishSpreadSeconds, 3), 17)
          << Pad(Number(lab.cpuSecondsPerStation.median, 3) + " [" +
                     Number(lab.cpuSecondsPerStation.max, 3) + "]",
                 18)
          << Pad(Number(lab.coresUsed, 2), 12) << Pad(Number(idle.runPercent.median, 4), 17)
          << Pad(Number(idle.wakeups.median, 2), 12)
          << Pad(Number(lab.keyLatencyMs.median, 2) + "/" + Number(lab.keyLatencyMs.p95, 2), 20)
          << Number(lab.wallSeconds, 1) << "\n";
      for (const std::string& p : lab.records.problems) out << "    record: " << p << "\n";
      for (const std::string& p : lab.journal.problems) out << "    journal: " << p << "\n";
      // At most three failures per lab and 300 bytes of each, to keep the table readable. LabJson
      // and MissingMeasurements carry them in full.
      for (std::size_t i = 0; i < lab.failures.size() && i < 3; ++i) {
        out << "    failed: " << lab.failures[i].substr(0, 300) << "\n";
      }
    }
  }
  for (const ProgramFigures* p : programs) {
    for (const std::string& f : p->failures) out << "\n" << p->name << " failed: " << f << "\n";
  }
}

// Returns one line of text per gap or failure, and an empty list when all that was asked for is
// there. What is required depends on the program, since a dialog box shows just one part of what
// the station does.
std::vector<std::string> MissingMeasurements(const BenchResults& r) {
  std::vector<std::string> missing;
  auto need = [&missing](const std::optional<ProgramFigures>& p,
                         const std::vector<std::string>& stages,
                         const std::vector<std::string>& keyPlaces, bool start) {
    // A program without figures is passed over, not reported as missing.
    if (!p) return;
    for (const std::string& f : p->failures) missing.push_back(p->name + ": " + f);
    if (start && p->startMs.empty()) missing.push_back(p->name + ": no start time");
    if (p->peakKb.empty()) missing.push_back(p->name + ": no peak memory");
    for (const std::string& stage : stages) {
      if (p->idle.find(stage) == p->idle.end()) {
        missing.push_back(p->name + ": no idle figures at " + stage);
      }
    }
    for (const std::string& where : keyPlaces) {
      const auto found = p->keys.find(where);
      // A list of keys is not enough: when all of them were missed, no latency is left and the
      // place counts as unmeasured. The test for end() must come first, because it guards the use
      // of `found`.
      if (found == p->keys.end() || SummarizeKeys(found->second).latencyMs.count == 0) {
        missing.push_back(p->name + ": no key figures in " + where);
      }
    }
  };
  need(r.station, {"menu", "surname", "countdown", "lock"},
       {"menu", "answers", "letters", "backspaces"}, true);
  // Asked of the station alone, as Comparisons reads menuPeakKb from no other program.
  if (r.station && r.station->menuPeakKb.empty()) missing.push_back("station: no peak at the menu");
  need(r.otherStation, {"menu", "surname", "countdown", "lock"},
       {"menu", "answers", "letters", "backspaces"}, true);
  need(r.dialogMenu, {"menu"}, {"menu"}, true);
  need(r.dialogInput, {"surname"}, {"letters", "backspaces"}, true);
  // Neither keys nor a start time are required of the pause box, in line with Comparisons, which
  // uses neither.
  need(r.dialogPause, {"countdown"}, {}, false);
  for (const LabFigures& lab : r.labs) {
    const std::string name = "lab of " + std::to_string(lab.stations);
    if (lab.finished != lab.stations) {
      missing.push_back(name + ": " + std::to_string(lab.finished) + " students finished");
    }
    if (lab.records.lines != lab.stations || lab.records.whole != lab.stations ||
        lab.records.duplicates != 0 || lab.records.trailingBytes) {
      missing.push_back(name + ": " + std::to_string(lab.records.whole) + " whole records in " +
                        std::to_string(lab.records.lines) + " lines");
    }
    // Stricter than the records check: a line must match, not merely be whole, to count here.
    if (lab.journal.lines != lab.stations || lab.journal.matching != lab.stations ||
        lab.journal.duplicates != 0 || lab.journal.trailingBytes) {
      missing.push_back(name + ": " + std::to_string(lab.journal.matching) +
                        " matching journal lines in " + std::to_string(lab.journal.lines));
    }
    // Each station owes one start and one finish figure. A lab of 30 with 29 start figures is
    // reported, since its burst summary would leave a station out.
    if (lab.startBurstSeconds.count != static_cast<std::size_t>(lab.stations) ||
        lab.finishBurstSeconds.count != static_cast<std::size_t>(lab.stations)) {
      missing.push_back(name + ": burst figures of " + std::to_string(lab.startBurstSeconds.count) +
                        " and " + std::to_string(lab.finishBurstSeconds.count) + " stations");
    }
    // Holds when the number of right marks equals the number of stations.
    if (lab.records.rightMark != lab.stations) {
      missing.push_back(name + ": " + std::to_string(lab.records.rightMark) + " right marks");
    }
    for (const std::string& f : lab.failures) missing.push_back(name + ": " + f);
  }
  return missing;
}

}  // namespace exam::bench
