// Root writing a page or a workbook into a folder a kiosk account could
// have replaced with a link: LAB/out leading to a web server's folder puts
// nothing there, and says why; a link only root could have made is
// followed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iterator>

#include "admin/admin_test_support.h"
#include "admin/core/atomic_file.h"
#include "admin/examctl_run.h"
#include "admin/lab_fixture.h"
#include "records/station_settings.h"
#include "support/file_fixture.h"
#include "support/temp_dir.h"

namespace exam::admin {
namespace {

using exam::fixtures::TempDir;
using fixtures::Has;

constexpr uid_t kKioskUid = 4242;  // no account needed: the link's owner is a number

struct PlantedFolder {
  const char* plant;
  bool needsRoot;
  // Makes lab/out a link to www the way the plant says.
  void (*make)(const std::filesystem::path& lab, const std::filesystem::path& www);
};

void KioskLink(const std::filesystem::path& lab, const std::filesystem::path& www) {
  std::filesystem::create_directory_symlink(www, lab / "out");
  ASSERT_EQ(lchown((lab / "out").c_str(), kKioskUid, kKioskUid), 0);
}

void LinkInAFolderOthersWrite(const std::filesystem::path& lab, const std::filesystem::path& www) {
  ASSERT_EQ(chmod(lab.c_str(), 0777), 0);
  std::filesystem::create_directory_symlink(www, lab / "out");
}

TEST(OutputFolderTest, NoWriterFollowsALinkToItsFolderThatOthersCouldHaveMade) {
  const PlantedFolder plants[] = {
      {"a link the kiosk account owns", true, KioskLink},
      {"a link in a folder anyone may write", false, LinkInAFolderOthersWrite},
  };
  for (const auto& plant : plants) {
    SCOPED_TRACE(plant.plant);
    if (plant.needsRoot && geteuid() != 0) continue;
    TempDir dir;
    std::filesystem::create_directory(dir / "www");
    std::filesystem::create_directory(dir / "lab");
    plant.make(dir / "lab", dir / "www");
    const std::string refusal = (dir / "lab/out").string() + " is a symbolic link to " +
                                (dir / "www").string() + ", which ";
    const std::string tail = " could have made or replaced: examctl writes nothing through it";

    std::string error;
    EXPECT_FALSE(WriteFileAtomically(dir / "lab/out/index.html", "page", 0644, error));
    EXPECT_TRUE(Has(error, refusal)) << error;
    EXPECT_TRUE(Has(error, tail)) << error;
    AtomicFile piecewise;
    EXPECT_FALSE(piecewise.Open(dir / "lab/out/book.xlsx", FileAccess{}, error));

    // The commands that write a page, a workbook or station.conf, as a
    // teacher runs them.
    dir.Write("lab/student.rez", fixtures::LabRecord("IVANOV", "EL-12-99", 4.5F, 1));
    dir.Write("www/station.conf", FormatStationSettings(DefaultLockCodes()));
    for (const char* command : {"report lab/student.rez -o lab/out/index.html",
                                "results lab/student.rez --xlsx lab/out/results.xlsx",
                                "codes set lab/out", "labels set 9 'Моя тема' lab/out"}) {
      SCOPED_TRACE(command);
      dir.Write("stdin.txt", "abc\nabc\ndef\ndef\nghi\nghi\n");
      const auto run = fixtures::RunExamctl(dir, command, fixtures::kEnglish);
      EXPECT_EQ(run.status, 2) << run.out << run.err;
      EXPECT_TRUE(Has(run.err, "examctl: error: ")) << run.err;
      EXPECT_TRUE(Has(run.err, tail)) << run.err;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "www"),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_EQ(dir.Read("www/station.conf"), FormatStationSettings(DefaultLockCodes()));
  }
}

TEST(OutputFolderTest, ALinkOnlyTheRunningUserCouldHaveMadeIsFollowed) {
  TempDir dir;
  std::filesystem::create_directory(dir / "www");
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  std::filesystem::create_directory_symlink(dir / "www", dir / "out");
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(dir / "out/index.html", "page", 0644, error)) << error;
  EXPECT_EQ(dir.Read("www/index.html"), "page");
}

}  // namespace
}  // namespace exam::admin
