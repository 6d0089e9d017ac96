#pragma once

// Runs the real ad_server program on a loopback port with a test CA's certificate, and talks to
// it over HTTPS with libcurl, verifying the server against that CA.
#include <curl/curl.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tests/support/test_certificates.h"

namespace ad_server_test {

/// One HTTP exchange as the client saw it.
struct Reply {
  CURLcode result = CURLE_OK;
  long status = 0;
  std::string body;
  std::string contentType;
  std::string location;

  nlohmann::ordered_json Json() const { return nlohmann::ordered_json::parse(body, nullptr, false); }
};

/// The body the game posts with every command.
inline nlohmann::ordered_json DeviceRecord(const std::string& deviceId = "device-0123456789",
                                           const std::string& pushToken = "push-token-abcdef") {
  return {{"device_id", deviceId},    {"email", "player@example.invalid"},
          {"country_code", "GB"},     {"region_code", "ENG"},
          {"year_of_birth", "2020"},  {"gender", "m"},
          {"device_type", "Desktop"}, {"brand", "Unknow"},
          {"manufacturer", "Unknow"}, {"os_system", "Debian GNU/Linux 12"},
          {"os_version", "Unknow"},   {"screen_resolution", "1280x720"},
          {"game_store_id", "101"},   {"fb_token", pushToken},
          {"fb_topic", "Game"}};
}

/// The ad server program, started with the arguments a test gives and stopped with SIGTERM.
class ServerProcess {
 public:
  ~ServerProcess() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (output >= 0) close(output);
  }

  /// Starts the program; true once it printed its "listening on" line (port then set).
  bool Start(const std::vector<std::string>& arguments, const std::filesystem::path& errors) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    pid = fork();
    if (pid == 0) {
      dup2(pipeEnds[1], STDOUT_FILENO);
      int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err >= 0) dup2(err, STDERR_FILENO);
      close(pipeEnds[0]);
      std::vector<char*> argv{const_cast<char*>(AD_SERVER_EXECUTABLE)};
      for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(pipeEnds[1]);
    output = pipeEnds[0];
    std::string line = ReadLine();
    const std::string prefix = "listening on https://127.0.0.1:";
    if (!line.starts_with(prefix)) return false;
    port = std::stoi(line.substr(prefix.size()));
    return true;
  }

  /// Stops it as Ctrl-C would; its exit code, and everything it printed after the first line.
  int Stop(std::string* printed) {
    kill(pid, SIGTERM);
    return Finish(printed);
  }

  /// Waits for a program that ends by itself (bad arguments); its exit code and output.
  int Finish(std::string* printed) {
    printed->clear();
    return Wait(ReadAll(printed));
  }

  std::string Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port) + path;
  }
  int port = 0;

 private:
  // Bounded, so a server that never prints or never ends fails the test instead of hanging it.
  static constexpr int kPatienceMs = 20000;

  std::string ReadLine() {
    std::string line;
    char c = 0;
    while (Readable() && read(output, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  /// Reads to the end of the output; false when the program kept it open past the patience.
  bool ReadAll(std::string* text) {
    char buffer[4096];
    while (Readable()) {
      ssize_t got = read(output, buffer, sizeof buffer);
      if (got <= 0) return true;
      text->append(buffer, got);
    }
    return false;
  }
  bool Readable() const {
    pollfd entry{output, POLLIN, 0};
    return poll(&entry, 1, kPatienceMs) == 1;
  }
  // Called once the output reached its end (or the patience ran out): the program is ending.
  int Wait(bool ended) {
    if (!ended) {
      ADD_FAILURE() << "the ad server did not end";
      kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  pid_t pid = -1;
  int output = -1;
};

/// A creatives folder of two ads, a test CA and a database path, in a fresh temp folder.
/// Its helpers are public so that the fault table's checks can use them.
class AdServerTest : public ::testing::Test {
 public:
  static constexpr const char* kToken = "test-access-token";

  void SetUp() override {
    std::optional<test_support::TestCertificates> made = test_support::MakeTestCertificates(folder.path);
    ASSERT_TRUE(made) << "openssl could not make the test certificates";
    certificates = *made;
    creatives = folder.path / "creatives";
    db = folder.path / "received.db";
    iconBytes = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(600, 'i');
    videoBytes = std::string(
                     "\0\0\0\x18"
                     "ftypmp42",
                     12) +
                 std::string(900, 'v');
    for (const char* name : {"animals_icon.png", "ocean_icon.png", "animals_banner.png", "ocean_banner.png"})
      folder.Write(std::filesystem::path("creatives") / name, iconBytes);
    for (const char* name : {"animals_video.mp4", "ocean_video.mp4"})
      folder.Write(std::filesystem::path("creatives") / name, videoBytes);
    folder.Write("creatives/ads.json", AdList().dump());
  }

  static nlohmann::ordered_json AdList() {
    auto ad = [](int id, const std::string& theme, const std::string& title) {
      return nlohmann::ordered_json{{"id", id},
                                    {"ad_game_store_id", 200 + id},
                                    {"title", title},
                                    {"short", "Play with Pimbo"},
                                    {"website", "https://pimbo.example.invalid/"},
                                    {"install_url", "https://store.example.invalid/" + theme},
                                    {"icon", theme + "_icon.png"},
                                    {"banner", theme + "_banner.png"},
                                    {"video", theme + "_video.mp4"}};
    };
    return {{"ad_count", 5}, {"ads", {ad(1, "animals", "Pimbo Animals"), ad(2, "ocean", "Pimbo Ocean")}}};
  }

  std::vector<std::string> Arguments(const std::vector<std::string>& extra = {}) const {
    std::vector<std::string> all{"--port",      "0",
                                 "--cert",      certificates.certFile,
                                 "--key",       certificates.keyFile,
                                 "--token",     kToken,
                                 "--creatives", creatives,
                                 "--db",        db};
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
  }

  void StartServer(const std::vector<std::string>& extra = {}) {
    ASSERT_TRUE(server.Start(Arguments(extra), folder.path / "stderr.txt"))
        << "the server did not start: " << ErrorsPrinted();
  }

  std::string ErrorsPrinted() const {
    std::ifstream in(folder.path / "stderr.txt");
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::string CommandUrl(const std::string& command, const std::string& token = kToken) const {
    return server.Url("/api/v1/" + command + "/?access_token=" + token);
  }

  /// POST as the game does; timeoutMs 0 waits as long as it takes.
  Reply Post(const std::string& url, const std::string& body, long timeoutMs = 0) const {
    return Exchange(url, &body, timeoutMs);
  }
  Reply Get(const std::string& url, long timeoutMs = 0) const { return Exchange(url, nullptr, timeoutMs); }
  Reply Command(const std::string& command) const { return Post(CommandUrl(command), DeviceRecord().dump()); }

  engine::TempFolder folder;
  test_support::TestCertificates certificates;
  std::filesystem::path creatives;
  std::filesystem::path db;
  std::string iconBytes;
  std::string videoBytes;
  ServerProcess server;

 private:
  static size_t Collect(char* data, size_t size, size_t count, void* into) {
    static_cast<std::string*>(into)->append(data, size * count);
    return size * count;
  }

  Reply Exchange(const std::string& url, const std::string* body, long timeoutMs) const {
    Reply reply;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CAINFO, certificates.caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (timeoutMs > 0) curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    if (body) {
      curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->c_str());
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body->size()));
    }
    reply.result = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    char* type = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) reply.contentType = type;
    char* location = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
      reply.location = location;
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return reply;
  }
};

}  // namespace ad_server_test
