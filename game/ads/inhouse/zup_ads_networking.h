#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/ads/inhouse/data_post.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/routine.h"

namespace engine {
class Component;
}

namespace JVT::Ads {

enum class RequestMethob { POST = 0, GET = 1, PUT = 2 };

/// The in-house ad server's client. It builds the device record once per run (with the
/// country and region of a geolocation lookup) and posts it under a command name. Commands
/// given before the record exists wait, in order, and all go once it is built. The access
/// token and the record (which carries the push token) never reach a log line. Its routines
/// run on the host given to Init (else on the facade's in-house manager) and end with it.
/// Main loop only.
class ZupAdsNetworking {
 public:
  /// (success, the reply's text or why it failed).
  using Completion = std::function<void(bool success, const std::string& text)>;

  /// Outside the development editor tracking is always sent; there is no editor here.
  static bool IsSendTracking();

  /// Keeps host and enableLog, then posts "token".
  static void Init(engine::Component* host, bool enableLog, Completion onComplete);
  /// Sends cmd with the device record; onComplete (may be null) gets (true, reply) for a
  /// reply whose "code" is 200, (false, reply or error) otherwise, (true, "No send tracking")
  /// for a suppressed command.
  static void PostData(std::string cmd, Completion onComplete);
  /// Builds the device record if needed (one geolocation lookup at a time), then calls
  /// onComplete.
  static engine::Routine WaitPostData(std::function<void()> onComplete);
  /// One request to the server: POST data to the base URL + "/" + cmd + "/?access_token=" +
  /// header.
  static engine::Routine RequestServer(std::string cmd, RequestMethob requestMethob, std::string data,
                                       std::string header, Completion onComplete);

  static bool IsDataPostable() { return isDataPostable; }
  /// The device record, once built.
  static const std::optional<DataPost>& Record() { return dataPost; }
  /// Forgets the record, the host and the waiting commands. For tests.
  static void Reset();

 private:
  struct WaitingCommand {
    std::string cmd;
    Completion onComplete;
  };

  static engine::Component* Host();
  static void BuildRecord(bool located, const std::string& reply);
  static void SendWaitingCommands();
  static void Send(std::string cmd, Completion onComplete);

  static inline engine::Ref<engine::Component> host;
  static inline bool enableLog = false;
  static inline std::optional<DataPost> dataPost;
  static inline bool isDataPostable = false;
  /// The host running WaitPostData while the record is built; null when none is.
  static inline engine::Ref<engine::Component> waitPostDataHost;
  static inline std::vector<WaitingCommand> waitingCommands;
};

}  // namespace JVT::Ads
