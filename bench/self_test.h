// Checks of the benchmark's own verdicts that need no station: the record
// checker on made-up results files, the summaries on known values. Run by
// `station-bench --self-test` from the smoke run.
#pragma once

namespace exam::bench {

// Prints each failed check; returns the number of failures.
int RunSelfTest();

}  // namespace exam::bench
