#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

/// What the parents' area tells about Pimbo itself: its version, the folder it keeps its
/// data in and what each file there is, and the licences of what it is built on.
class AboutPimbo {
 public:
  struct KeptFile {
    std::string name;  ///< the file's name; one '*' stands for a number ("temp_video_*.mp4")
    std::string purpose;
    bool Matches(std::string_view fileName) const;
  };

  static std::string Version();
  /// Every file Pimbo may write in its data folder, with what it holds.
  static std::vector<KeptFile> KeptFiles();
  /// The whole text for the data folder given, in lines short enough for a narrow column.
  static std::string Text(const std::filesystem::path& dataFolder);
};
