#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace services {

/// The push-messaging service's registration token. The token is made once per
/// installation and kept in the persistent data folder, readable by the user only.
/// It is a secret of this device: nothing here ever writes it to the log.
class PushMessagingClient {
 public:
  /// Receives the token, or nothing when it could be neither read nor made.
  using Completion = std::function<void(std::optional<std::string>)>;

  static constexpr std::string_view kTokenFileName = "push_token";
  /// 32 random bytes in URL-safe base64 without padding.
  static constexpr size_t kTokenLength = 43;

  explicit PushMessagingClient(std::filesystem::path dataFolder);
  /// Joins the worker, so the completion never outlives its client.
  ~PushMessagingClient();
  PushMessagingClient(const PushMessagingClient&) = delete;
  PushMessagingClient& operator=(const PushMessagingClient&) = delete;

  /// Asks for the token; `completion` is called once, on a worker thread. A request that
  /// is still running is joined first.
  void RequestToken(Completion completion);
  /// Blocks until the running request (if any) has called its completion.
  void Join();

  std::filesystem::path TokenPath() const { return dataFolder / kTokenFileName; }

  /// The request itself, on the calling thread: reads the stored token back, or makes and
  /// stores a new one.
  static std::optional<std::string> LoadOrCreateToken(const std::filesystem::path& dataFolder);

 private:
  std::filesystem::path dataFolder;
  std::thread worker;
};

}  // namespace services
