#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// How a finished request went, in the classes a caller decides on.
enum class WebResult {
  InProgress,
  Success,
  /// No answer could be had: no connection, a name that does not resolve, a time-out, a
  /// certificate not trusted, a redirect refused, a reply over its size cap.
  ConnectionError,
  /// The server answered with an error status (400 or above).
  ProtocolError,
  /// The reply arrived but its handler could not keep it (the file could not be written).
  DataProcessingError,
};

/// What exactly went wrong; each belongs to one WebResult class (WebResultOf).
enum class WebError {
  None,
  Offline,           ///< the device has no network (or the automation said "network off")
  BadUrl,            ///< not an http or https URL
  NameResolution,    ///< the host name does not resolve
  Connect,           ///< nobody accepts connections there
  Timeout,           ///< the connect or the total time-out passed
  Tls,               ///< the server's certificate is not trusted, or TLS failed
  InsecureRedirect,  ///< a redirect to anything but https, or too many redirects
  TooLarge,          ///< the reply is larger than the request's body cap
  Transfer,          ///< the connection broke off
  Cancelled,         ///< the engine shut down before the request finished
  HttpStatus,        ///< the server answered 400 or above
  FileWrite,         ///< the body could not be written to its file
};

WebResult WebResultOf(WebError error);
/// The error in plain words, the same on every run (no addresses, no timings).
std::string_view WebErrorText(WebError error);

/// What the reply is meant to be; it picks the body's size cap from WebSettings.
enum class WebBodyKind { Text, Image, Video };

using WebHeaders = std::vector<std::pair<std::string, std::string>>;

/// Everything the worker needs to run one transfer, copied out of the request.
struct WebTransferSpec {
  std::string method;
  std::string url;
  WebHeaders headers;
  std::string body;
  /// Where a successful body goes; empty for memory.
  std::filesystem::path saveTo;
  std::size_t maxBodyBytes = 0;
  double connectTimeoutSeconds = 0;
  double totalTimeoutSeconds = 0;
  /// Trusted beside the system's certificates; empty for none.
  std::filesystem::path caFile;
};

/// What came of a transfer, handed from the worker to the request once it finished.
struct WebTransferOutcome {
  WebResult result = WebResult::InProgress;
  WebError error = WebError::None;
  std::string errorText;
  long status = 0;
  std::vector<uint8_t> body;
  /// The final reply's headers, names in lower case.
  WebHeaders headers;
};

}  // namespace engine
