// The question banks the benchmark's stations read: answer 1 of every
// question is worth 1 and the others 0, every weight is 1, so a scripted
// student's mark is the number of questions it answered with answer 1.
#pragma once

#include <filesystem>
#include <string>

namespace exam::bench {

inline constexpr int kBenchQuestions = 10;

// The bank file's bytes: CP866, CR LF line ends.
std::string BenchBankBytes();

// Writes work1.dan to work12.dan into the directory, whichever entry of the
// menu a run ends up choosing.
void WriteBenchBanks(const std::filesystem::path& directory);

}  // namespace exam::bench
