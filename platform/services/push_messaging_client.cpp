/*
 * Gets a registration token on a worker thread: the stored one when it can be read back, else a
 * random one that is made and stored. LoadOrCreateToken goes by what ReadToken found: an absent or
 * malformed token leads to MakeToken and then StoreToken, a path that is not a regular file gives
 * a token that is not stored, and other read errors give nothing. RequestToken and the destructor
 * join the last worker first, so one client runs one request at a time.
 */
#include "platform/services/push_messaging_client.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <span>
#include <system_error>
#include <utility>
#include <variant>

#include "platform/engine/core/log.h"
#include "platform/engine/storage/durable_file.h"

namespace services {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// New bytes enter the buffer from the right and characters are taken from the top of the bits not
// yet used. Used bits stay in the buffer until they shift out on the left; the 0x3F mask hides
// them.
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
  // 32 bytes are 256 bits: 42 characters take 252 of them, and the last 4, shifted left by 2, make
  // the 43rd, which gives kTokenLength.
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
  // getrandom may return fewer bytes than asked for or be interrupted by a signal, so the loop
  // goes on until all 32 are filled.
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

enum class ReadResult { Absent, Malformed, NotAFile, Failed };

// Reads the stored token; an error says whether a new one may take its place.
std::variant<std::string, ReadResult> ReadToken(const std::filesystem::path& path) {
  // Room for a token and then some: a longer file holds no token.
  constexpr std::uintmax_t kMaxTokenFileBytes = 128;
  engine::DurableRead read = engine::DurableFile::Read(path, kMaxTokenFileBytes);
  switch (read.reason) {
    case engine::DurableFileError::None:
      break;
    case engine::DurableFileError::Missing:
      return ReadResult::Absent;
    case engine::DurableFileError::TooLarge:
      return ReadResult::Malformed;
    case engine::DurableFileError::NotRegular:
      engine::Log::Error("Push messaging: " + read.error + "; a token is made for this run only");
      return ReadResult::NotAFile;
    // The file may still hold a good token, so Failed keeps the caller from storing a new one over
    // it.
    default:
      engine::Log::Error("Push messaging: " + read.error);
      return ReadResult::Failed;
  }
  std::error_code error;
  const auto permissions = std::filesystem::status(path, error).permissions();
  // Any bit for group or others, even execute alone, sets the file back to owner read and write.
  if (!error && (permissions & (std::filesystem::perms::group_all | std::filesystem::perms::others_all)) !=
                    std::filesystem::perms::none) {
    engine::Log::Warning("Push messaging: " + path.string() +
                         " was readable by others; restricting it to the user");
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, error);
  }
  std::string token(read.bytes->begin(), read.bytes->end());
  // The whole file must be the token: a newline at its end makes 44 characters, and so Malformed.
  if (!IsWellFormed(token)) return ReadResult::Malformed;
  return token;
}

// Never half a token for a reader, and of two runs starting together both keep the one that
// was stored first.
std::optional<std::string> StoreToken(const std::filesystem::path& path, const std::string& token,
                                      bool replace) {
  std::string error;
  if (replace) {
    if (engine::DurableFile::Write(path, token, &error, engine::DurableAccess::Private)) return token;
  } else {
    const engine::DurableFileError created =
        engine::DurableFile::Create(path, token, engine::DurableAccess::Private, &error);
    if (created == engine::DurableFileError::None) return token;
    // Another run stored its token after ours was found absent. That one is returned and ours is
    // dropped, so both runs end up with the same token.
    if (created == engine::DurableFileError::Taken) {
      auto stored = ReadToken(path);
      if (auto* text = std::get_if<std::string>(&stored)) return *text;
      return std::nullopt;
    }
  }
  engine::Log::Error("Push messaging: cannot store the token: " + error);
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
  // Nothing is kept in this case, so each call makes a different token.
  if (reason == ReadResult::NotAFile) return MakeToken();
  if (reason == ReadResult::Malformed) {
    engine::Log::Warning("Push messaging: " + path.string() + " does not hold a token; making a new one");
  }
  std::error_code error;
  std::filesystem::create_directories(dataFolder, error);
  auto token = MakeToken();
  if (!token) return std::nullopt;
  // Only a malformed file may be overwritten; an absent one goes through Create, which lets a
  // token stored meanwhile win. The result can therefore differ from the token just made, and it
  // is the one to hand out.
  auto kept = StoreToken(path, *token, reason == ReadResult::Malformed);
  if (kept) engine::Log::Debug("Push messaging: registration token ready");
  return kept;
}

}  // namespace services
