/*
 * Checks the file operations meant to survive crashes: whole replacement through a temporary name,
 * create-once, append, capped read, copy, and setting bad files aside. Each test works in its own
 * temporary folder and reads the result back through DurableFile or the file system. Failures are
 * checked twice over: the old content must still be there, and the error must name the file. Pipes
 * appear often because an ordinary open of one can block for ever.
 */
#include "platform/engine/storage/durable_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iterator>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Text(const DurableRead& read) {
  return read ? std::string(read.bytes->begin(), read.bytes->end()) : std::string("<none>");
}

class DurableFileTest : public ::testing::Test {
 protected:
  TempFolder folder;
};

TEST_F(DurableFileTest, AWriteReplacesTheWholeContentAndLeavesNoTemporaryName) {
  const fs::path file = folder.path / "creative.png";
  ASSERT_TRUE(DurableFile::Write(file, std::string_view("a long first content")));
  // Shorter than the first content, so any bytes left over from it would show.
  ASSERT_TRUE(DurableFile::Write(file, std::string_view("new")));
  EXPECT_EQ(Text(DurableFile::Read(file, 100)), "new");
  EXPECT_FALSE(DurableFile::Exists(DurableFile::TemporaryName(file)));
}

TEST_F(DurableFileTest, AFailedWriteKeepsTheOldContent) {
  const fs::path file = folder.path / "creative.png";
  ASSERT_TRUE(DurableFile::Write(file, std::string_view("old")));
  // A folder in the way of the temporary name makes the write fail before the rename.
  fs::create_directory(DurableFile::TemporaryName(file));
  // The message must name the file the caller asked for, not just the temporary one that got in
  // the way.
  std::string error;
  EXPECT_FALSE(DurableFile::Write(file, std::string_view("new"), &error));
  EXPECT_NE(error.find("creative.png"), std::string::npos) << error;
  EXPECT_EQ(Text(DurableFile::Read(file, 100)), "old");
}

// Whatever a crash or someone else left at the temporary name is replaced, never followed
// or waited on.
TEST_F(DurableFileTest, AWriteIsNotMisledByWhatStandsAtTheTemporaryName) {
  const fs::path file = folder.path / "book.jvt";
  const fs::path temporary = DurableFile::TemporaryName(file);
  const fs::path elsewhere = folder.Write("elsewhere", "untouched");
  // Opening a pipe for writing waits until someone reads, so a write that simply opened this name
  // would hang.
  ASSERT_EQ(::mkfifo(temporary.c_str(), 0600), 0);
  EXPECT_TRUE(DurableFile::Write(file, std::string_view("one")));
  // This works only because the write before it cleared the name. Following the link would put
  // "two" into the other file, which is why that file is read back below.
  fs::create_symlink(elsewhere, temporary);
  EXPECT_TRUE(DurableFile::Write(file, std::string_view("two")));
  EXPECT_EQ(Text(DurableFile::Read(file, 100)), "two");
  EXPECT_EQ(Text(DurableFile::Read(elsewhere, 100)), "untouched");
  EXPECT_FALSE(DurableFile::Exists(temporary));
}

TEST_F(DurableFileTest, ACreateKeepsWhatWasThereFirstAndCanBePrivate) {
  const fs::path token = folder.path / "push_token";
  EXPECT_EQ(DurableFile::Create(token, "first", DurableAccess::Private), DurableFileError::None);
  std::string error;
  // Taken is distinct from other failures, so a caller can tell that someone else came first and
  // read that value instead.
  EXPECT_EQ(DurableFile::Create(token, "second", DurableAccess::Private, &error), DurableFileError::Taken);
  EXPECT_NE(error.find("push_token"), std::string::npos) << error;
  EXPECT_EQ(Text(DurableFile::Read(token, 100)), "first");
  struct stat info {};
  ASSERT_EQ(::stat(token.c_str(), &info), 0);
  // The mask keeps the nine permission bits: read and write for the owner, nothing for group or
  // others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // The replacement is given the same access as the original, so the mode has to hold after a
  // rewrite too.
  ASSERT_TRUE(DurableFile::Write(token, std::string_view("third"), nullptr, DurableAccess::Private));
  ASSERT_EQ(::stat(token.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), {}), 1) << "no temporary is left";
}

TEST_F(DurableFileTest, AppendsGrowARegularFileAndRefuseAPipe) {
  const fs::path journal = folder.path / "events.jsonl";
  ASSERT_TRUE(DurableFile::Append(journal, "one\n"));
  ASSERT_TRUE(DurableFile::Append(journal, "two\n"));
  EXPECT_EQ(Text(DurableFile::Read(journal, 100)), "one\ntwo\n");
  // Two appends of four bytes, newline included.
  EXPECT_EQ(DurableFile::Size(journal), 8u);

  const fs::path pipe = folder.path / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string error;
  EXPECT_FALSE(DurableFile::Append(pipe, "lost\n", &error));  // must not wait for a reader
  EXPECT_NE(error.find("pipe"), std::string::npos) << error;
  // The size is empty on failure, and the reason tells a pipe from a missing file.
  DurableFileError reason = DurableFileError::None;
  EXPECT_FALSE(DurableFile::Size(pipe, &reason));
  EXPECT_EQ(reason, DurableFileError::NotRegular);
  EXPECT_FALSE(DurableFile::Size(folder.path / "missing", &reason));
  EXPECT_EQ(reason, DurableFileError::Missing);
}

TEST_F(DurableFileTest, ReadsRefuseWhatIsNotAWholeRegularFileWithinTheCap) {
  const fs::path pipe = folder.path / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // One byte over the cap of 100 used in the loop.
  folder.Write("big", std::string(101, 'x'));
  struct Case {
    fs::path path;
    DurableFileError reason;
  } cases[] = {
      {folder.path / "missing", DurableFileError::Missing},
      {folder.path, DurableFileError::NotRegular},
      {pipe, DurableFileError::NotRegular},  // must not hang waiting for a writer
      {folder.path / "big", DurableFileError::TooLarge},
  };
  for (const Case& c : cases) {
    DurableRead read = DurableFile::Read(c.path, 100);
    EXPECT_FALSE(read) << c.path;
    EXPECT_EQ(read.reason, c.reason) << c.path << ": " << read.error;
    EXPECT_NE(read.error.find(c.path.filename().string()), std::string::npos) << read.error;
  }
  // The cap is inclusive: 101 bytes are refused at 100 and returned whole at 101.
  EXPECT_EQ(Text(DurableFile::Read(folder.path / "big", 101)), std::string(101, 'x'));
}

TEST_F(DurableFileTest, ACopyThatCannotReadItsSourceLeavesTheDestinationAsItWas) {
  const fs::path to = folder.path / "default_video.mp4";
  ASSERT_TRUE(DurableFile::Write(to, std::string_view("old video")));
  folder.Write("temp_video_0.mp4", "new video");
  // The file temp_video_1 was never written, so the copy fails, and it must do so before the
  // destination is touched.
  EXPECT_FALSE(DurableFile::Copy(folder.path / "temp_video_1.mp4", to, 100));
  EXPECT_EQ(Text(DurableFile::Read(to, 100)), "old video");
  EXPECT_TRUE(DurableFile::Copy(folder.path / "temp_video_0.mp4", to, 100));
  EXPECT_EQ(Text(DurableFile::Read(to, 100)), "new video");
}

TEST_F(DurableFileTest, MovingAsideKeepsOnlyTheNewestCopies) {
  const fs::path file = folder.path / "default_icon.png";
  for (int i = 1; i <= 4; ++i) {
    folder.Write("default_icon.png", "bad " + std::to_string(i));
    // Keeps two copies. Numbers go on rising while old copies are dropped, so the fourth move
    // makes copy 4 and leaves 3 beside it, with 2 gone.
    std::optional<fs::path> aside = DurableFile::MoveAside(file, 2);
    ASSERT_TRUE(aside);
    EXPECT_EQ(aside->filename(), "default_icon.png.unreadable-" + std::to_string(i));
  }
  EXPECT_FALSE(DurableFile::Exists(file));
  EXPECT_FALSE(DurableFile::Exists(folder.path / "default_icon.png.unreadable-2"));
  EXPECT_EQ(Text(DurableFile::Read(folder.path / "default_icon.png.unreadable-3", 100)), "bad 3");
  EXPECT_EQ(Text(DurableFile::Read(folder.path / "default_icon.png.unreadable-4", 100)), "bad 4");
}

TEST_F(DurableFileTest, MovingAsideFailsWhenEveryNameIsTaken) {
  const fs::path file = folder.Write("book.jvt", "bad");
  folder.Write("book.jvt.unreadable-2", "older");
  // The largest 32-bit signed number is in use, so there is no next name.
  folder.Write("book.jvt.unreadable-2147483647", "last name");
  // Listed by number, lowest first, with gaps allowed.
  EXPECT_EQ(DurableFile::AsideCopies(file),
            (std::vector<fs::path>{folder.path / "book.jvt.unreadable-2",
                                   folder.path / "book.jvt.unreadable-2147483647"}));
  std::string error;
  // Number 1 is free, but numbering continues from the highest and does not fill gaps, so the move
  // fails and the file stays where it was.
  EXPECT_FALSE(DurableFile::MoveAside(file, 10, &error));
  EXPECT_NE(error.find("book.jvt"), std::string::npos) << error;
  EXPECT_EQ(Text(DurableFile::Read(file, 100)), "bad");
}

TEST_F(DurableFileTest, RemovingAMissingFileIsNoError) {
  // The wanted end state already holds, so callers need not check for the file first.
  EXPECT_TRUE(DurableFile::Remove(folder.path / "missing"));
}

}  // namespace
}  // namespace engine
