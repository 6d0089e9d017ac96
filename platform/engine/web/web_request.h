#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/web/web_transfer.h"

namespace engine {

/// One HTTP request, owned by whoever makes it. Sending hands the transfer to the engine's
/// web worker; the caller polls IsDone once per frame (co_await Wait::Until) and then reads
/// the outcome. Destroying the request, or moving another one over it, cancels its transfer.
/// The outcome of a transfer changes only between frames in a headless run (WebRequests).
/// Main thread only.
class WebRequest {
 public:
  static WebRequest Get(std::string url, WebBodyKind kind = WebBodyKind::Text);
  /// A POST of body, sent as contentType.
  static WebRequest Post(std::string url, std::string body, std::string contentType = "application/json",
                         WebBodyKind kind = WebBodyKind::Text);

  WebRequest() = default;
  ~WebRequest();
  WebRequest(WebRequest&& other) noexcept;
  WebRequest& operator=(WebRequest&& other) noexcept;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  /// Adds a request header (before Send).
  WebRequest& SetHeader(std::string name, std::string value);
  /// Writes a successful reply's body to file instead of memory: to a temporary name beside
  /// it while it arrives, renamed over file only once the whole body is in. A failed or
  /// cancelled download leaves file as it was. An error reply's body stays in memory.
  WebRequest& SaveBodyTo(std::filesystem::path file);

  /// Starts the transfer, once. While the network is off the request fails at once.
  void Send();

  bool IsSent() const { return sent; }
  /// The transfer has finished, one way or another.
  bool IsDone() const;
  /// InProgress until done.
  WebResult Result() const;
  WebError Error() const;
  /// Why the request failed, in plain words ("HTTP/1.1 404 Not Found"); empty on success.
  /// Never holds the URL.
  const std::string& ErrorText() const;
  /// The HTTP status of the last reply that arrived (a refused redirect's 302); 0 when none did.
  long ResponseCode() const;
  /// From 0 to 1 while the reply's length is known, 0 while it is not, 1 once done.
  float DownloadProgress() const;
  /// The reply's body as text (the bytes as sent, UTF-8 by convention); empty when it was
  /// saved to a file.
  std::string_view Text() const;
  /// The reply's body, for a decoder (Texture::FromEncoded).
  const std::vector<uint8_t>& Bytes() const;
  /// The reply's body handed over, for a decoder on another thread: nothing is copied, and
  /// Text and Bytes read empty from then on.
  std::vector<uint8_t> TakeBytes();
  /// A header of the final reply by name (any case), or nothing.
  std::optional<std::string> ResponseHeader(std::string_view name) const;

  const std::string& Method() const { return method; }
  const std::string& Url() const { return url; }
  /// url with its user, query and fragment cut off, fit for a log line: a query may carry
  /// an access token.
  static std::string LoggableUrl(std::string_view url);

 private:
  WebRequest(std::string method, std::string url, WebBodyKind kind);
  /// Takes the outcome from the worker once it is visible.
  void Collect() const;
  void Finish(WebTransferOutcome finished) const;
  void Cancel();

  std::string method;
  std::string url;
  WebBodyKind kind = WebBodyKind::Text;
  WebHeaders headers;
  std::string body;
  std::filesystem::path saveTo;
  bool sent = false;
  /// The worker's name for the transfer while it is in flight; 0 when none.
  mutable uint64_t transfer = 0;
  mutable float progress = 0;
  mutable WebTransferOutcome outcome;
};

}  // namespace engine
