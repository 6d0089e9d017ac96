#include "platform/services/push_messaging_client.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <span>
#include <system_error>
#include <utility>
#include <variant>

#include "platform/engine/core/log.h"

namespace services {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string EncodeBase64Url(std::span<const uint8_t> bytes) {
  std::string text;
  uint32_t bits = 0;
  int bitCount = 0;
  for (uint8_t byte : bytes) {
    bits = (bits << 8) | byte;
    bitCount += 8;
    while (bitCount >= 6) {
      bitCount -= 6;
      text += kAlphabet[(bits >> bitCount) & 0x3F];
    }
  }
  if (bitCount > 0) text += kAlphabet[(bits << (6 - bitCount)) & 0x3F];
  return text;
}

bool IsWellFormed(std::string_view token) {
  return token.size() == PushMessagingClient::kTokenLength &&
         token.find_first_not_of(kAlphabet) == std::string_view::npos;
}

std::optional<std::string> MakeToken() {
  std::array<uint8_t, 32> bytes{};
  size_t filled = 0;
  while (filled < bytes.size()) {
    ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      engine::Log::Error(std::string("Push messaging: no random source for the token: ") +
                         std::generic_category().message(errno));
      return std::nullopt;
    }
    filled += static_cast<size_t>(got);
  }
  return EncodeBase64Url(bytes);
}

enum class ReadResult { Absent, Malformed, Failed };

// Reads the stored token; an error says whether a new one may take its place.
std::variant<std::string, ReadResult> ReadToken(const std::filesystem::path& path) {
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadResult::Absent;
    engine::Log::Error("Push messaging: cannot read " + path.string() + ": " + std::generic_category().message(errno));
    return ReadResult::Failed;
  }
  struct stat info {};
  if (fstat(fd, &info) == 0 && (info.st_mode & 077) != 0) {
    engine::Log::Warning("Push messaging: " + path.string() +
                         " was readable by others; restricting it to the user");
    fchmod(fd, S_IRUSR | S_IWUSR);
  }
  std::array<char, 128> buffer{};
  ssize_t got = read(fd, buffer.data(), buffer.size());
  close(fd);
  if (got < 0) {
    engine::Log::Error("Push messaging: cannot read " + path.string() + ": " + std::generic_category().message(errno));
    return ReadResult::Failed;
  }
  std::string token(buffer.data(), static_cast<size_t>(got));
  if (!IsWellFormed(token)) return ReadResult::Malformed;
  return token;
}

// Writes the token beside its final name and only then links it in, so no reader ever
// sees half a token and two runs starting together agree on one.
std::optional<std::string> StoreToken(const std::filesystem::path& path, const std::string& token,
                                      bool replace) {
  std::string temporary = path.string() + ".XXXXXX";
  int fd = mkostemp(temporary.data(), O_CLOEXEC);  // made with mode 0600
  if (fd < 0) {
    engine::Log::Error("Push messaging: cannot create " + temporary + ": " + std::generic_category().message(errno));
    return std::nullopt;
  }
  bool written =
      write(fd, token.data(), token.size()) == static_cast<ssize_t>(token.size()) && fsync(fd) == 0;
  close(fd);
  if (!written) {
    engine::Log::Error("Push messaging: cannot write " + temporary);
    unlink(temporary.c_str());
    return std::nullopt;
  }
  if (replace) {
    if (rename(temporary.c_str(), path.c_str()) == 0) return token;
  } else if (link(temporary.c_str(), path.c_str()) == 0) {
    unlink(temporary.c_str());
    return token;
  } else if (errno == EEXIST) {
    unlink(temporary.c_str());
    auto stored = ReadToken(path);
    if (auto* text = std::get_if<std::string>(&stored)) return *text;
    return std::nullopt;
  }
  engine::Log::Error("Push messaging: cannot store " + path.string() + ": " + std::generic_category().message(errno));
  unlink(temporary.c_str());
  return std::nullopt;
}

}  // namespace

PushMessagingClient::PushMessagingClient(std::filesystem::path dataFolder)
    : dataFolder(std::move(dataFolder)) {}

PushMessagingClient::~PushMessagingClient() {
  Join();
}

void PushMessagingClient::RequestToken(Completion completion) {
  Join();
  worker = std::thread([folder = dataFolder, done = std::move(completion)] {
    auto token = LoadOrCreateToken(folder);
    if (done) done(std::move(token));
  });
}

void PushMessagingClient::Join() {
  if (worker.joinable()) worker.join();
}

std::optional<std::string> PushMessagingClient::LoadOrCreateToken(const std::filesystem::path& dataFolder) {
  auto path = dataFolder / kTokenFileName;
  auto stored = ReadToken(path);
  if (auto* token = std::get_if<std::string>(&stored)) {
    engine::Log::Debug("Push messaging: registration token read back");
    return *token;
  }
  ReadResult reason = std::get<ReadResult>(stored);
  if (reason == ReadResult::Failed) return std::nullopt;
  if (reason == ReadResult::Malformed) {
    engine::Log::Warning("Push messaging: " + path.string() + " does not hold a token; making a new one");
  }
  std::error_code error;
  std::filesystem::create_directories(dataFolder, error);
  auto token = MakeToken();
  if (!token) return std::nullopt;
  auto kept = StoreToken(path, *token, reason == ReadResult::Malformed);
  if (kept) engine::Log::Debug("Push messaging: registration token ready");
  return kept;
}

}  // namespace services
